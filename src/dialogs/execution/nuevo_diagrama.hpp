#pragma once
// The new-diagram dialog: asks for the name of a diagram that the form which opened it will create. It only
// reports the name; it touches neither the host nor the space.
#include "dialogs/model/textos_dialogo.hpp"
#include "model/records.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/std_controls.hpp"

#include <functional>
#include <string>

namespace orvex::dialogs {

class TForm6 : public toolkit::Form, public IConTextos {
public:
    // The opener is told with the typed name; the diagram is always null here (the opener makes it).
    using Aceptado =
        std::function<void(toolkit::Form& sender, const std::string& NombreDiagrama, model::Nodo* Diagrama)>;
    using Cancelado = std::function<void(toolkit::Form& sender)>;

    TForm6();

    void leerTextos() override;

    toolkit::Label& lblNombre;
    toolkit::Edit& NombreDiagrama;
    toolkit::Button& Aceptar;
    toolkit::Button& Cancelar;

    // Aceptar: told with the typed name before the form closes with OK.
    Aceptado AceptarApretado;
    // Cancelar, Escape or closing the window: told before the form closes.
    Cancelado CancelarApretado;

private:
    void habilitar();
};

} // namespace orvex::dialogs
