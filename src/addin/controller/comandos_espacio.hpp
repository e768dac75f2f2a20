#pragma once
// The object-space commands that the model commands need (emptying a space before a recompilation,
// deleting the spaces of a deleted model). The execution commands provide the full form (host package,
// diagram and panel entry); the default form does the in-memory part only.
#include <cstdint>
#include <string>

namespace orvex::addin {

class IComandosEspacio {
public:
    virtual ~IComandosEspacio() = default;
    // Empties the space named nombre of the model whose root package is idModelo.
    virtual void VaciarEspacio(std::int32_t idModelo, const std::string& nombre) = 0;
    // Deletes the space named nombre of the model whose root package is idModelo.
    virtual void EliminarEspacio(std::int32_t idModelo, const std::string& nombre) = 0;
};

// In-memory only: the space's own emptying operation, and the model's EliminarEspacio.
class ComandosEspacioEnMemoria : public IComandosEspacio {
public:
    void VaciarEspacio(std::int32_t idModelo, const std::string& nombre) override;
    void EliminarEspacio(std::int32_t idModelo, const std::string& nombre) override;
};

} // namespace orvex::addin
