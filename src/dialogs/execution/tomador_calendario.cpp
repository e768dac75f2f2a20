/*
 * Shows a calendar that starts on a given date and closes as soon as a day is picked, leaving that
 * day in fecha_ for Fecha().
 */
#include "dialogs/execution/tomador_calendario.hpp"

#include "messages/resource_strings.hpp"

namespace orvex::dialogs {

using messages::Recurso;
using messages::resourceString;

TTomadorCalendario::TTomadorCalendario(const toolkit::Date& inicial)
    : Form({}, "TTomadorCalendario"), Calendario(Add<toolkit::DatePicker>("Calendario")),
      Aceptar(Add<toolkit::Button>("Aceptar", "")), Cancelar(Add<toolkit::Button>("Cancelar", "")) {
    leerTextos();
    Aceptar.SetModalResult(toolkit::ModalResult::Ok);
    Cancelar.SetModalResult(toolkit::ModalResult::Cancel);
    // Both buttons keep their modal results but are hidden, so the only ways out are picking a day
    // or closing the window.
    Aceptar.SetVisible(false);
    Cancelar.SetVisible(false);
    Calendario.SetDate(inicial);
    // The date is stored before the modal result is set, so Fecha() holds the pick once ShowModal
    // returns Ok.
    Calendario.OnChange = [this](toolkit::DatePicker& picker) {
        fecha_ = picker.GetDate();
        SetModalResult(toolkit::ModalResult::Ok);
    };
}

void TTomadorCalendario::leerTextos() {
    SetCaption(resourceString(Recurso::TTomadorCalendario_Caption));
    Aceptar.SetCaption(resourceString(Recurso::TTomadorCalendario_Aceptar));
    Cancelar.SetCaption(resourceString(Recurso::TTomadorCalendario_Cancelar));
}

} // namespace orvex::dialogs
