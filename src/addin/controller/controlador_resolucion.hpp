#pragma once
// What the problem dialog and the resolution dialogs ask of the controller, answered by TOrvex: its help, and
// the enabling check for instantiating a class.
#include "dialogs/analysis/controlador_resolucion.hpp"

namespace orvex::addin {

class TOrvex;

class ControladorResolucion : public dialogs::IControladorResolucion {
public:
    explicit ControladorResolucion(TOrvex& orvex) : orvex_(orvex) {}

    void MostrarAyuda(const std::string& pagina) override;
    // OperacionHabilidata(InstanciarClase) for the class, not a package.
    bool PuedeInstanciar(const model::Clase& clase) override;

private:
    TOrvex& orvex_;
};

} // namespace orvex::addin
