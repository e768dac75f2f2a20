#pragma once
// What the problem dialog and the resolution dialogs ask of the controller that opened them. The controller
// (TOrvex) implements it; tests give a recording stand-in.
#include "model/records.hpp"

#include <string>

namespace orvex::dialogs {

class IControladorResolucion {
public:
    virtual ~IControladorResolucion() = default;

    // Every "Ayuda" button, with the dialog's help topic.
    virtual void MostrarAyuda(const std::string& pagina) = 0;
    // Whether the enabling check allows instantiating clase now ("Crear Objeto" of the missing-link dialog).
    virtual bool PuedeInstanciar(const model::Clase& clase) = 0;
};

} // namespace orvex::dialogs
