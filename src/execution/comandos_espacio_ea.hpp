#pragma once
// The space commands the model commands call (recompiling empties each space, deleting a model deletes
// them), with their host side: the space's host elements, its package and its panel entry.
#include "addin/controller/comandos_espacio.hpp"

namespace orvex::addin {
class TOrvex;
}

namespace orvex::execution {

class ComandosEspacioEA : public addin::IComandosEspacio {
public:
    explicit ComandosEspacioEA(addin::TOrvex& orvex) : orvex_(orvex) {}
    void VaciarEspacio(std::int32_t idModelo, const std::string& nombre) override;
    void EliminarEspacio(std::int32_t idModelo, const std::string& nombre) override;

private:
    addin::TOrvex& orvex_;
};

} // namespace orvex::execution
