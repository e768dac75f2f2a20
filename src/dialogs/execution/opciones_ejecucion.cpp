/*
 * Edits the execution options: the form shows the stored empty-space flag and association-class
 * colour, and Guardar writes them back through the options object's guardar. The one-argument
 * constructor uses the options of model::unidad(). With a null options pointer the form shows
 * default values, and Guardar is disabled.
 */
#include "dialogs/execution/opciones_ejecucion.hpp"

#include "dialogs/model/teclado.hpp"
#include "messages/resource_strings.hpp"
#include "model/unit.hpp"

namespace orvex::dialogs {

using messages::Recurso;
using messages::resourceString;

TopcionesEjecucion::TopcionesEjecucion(IControladorDialogos& controlador)
    : TopcionesEjecucion(controlador, model::unidad().opcionesEjecucion.get()) {}

TopcionesEjecucion::TopcionesEjecucion(IControladorDialogos& controlador, model::Opciones_Ejecucion* opciones)
    : Form({}, "TopcionesEjecucion"), grpEspacio(Add<toolkit::GroupBox>("grpEspacio", "")),
      VaciarEspacio(grpEspacio.Add<toolkit::CheckBox>("VaciarEspacio", "")),
      grpClaseAsociativa(Add<toolkit::GroupBox>("grpClaseAsociativa", "")),
      lblColor(grpClaseAsociativa.Add<toolkit::Label>("")),
      ColorClaseAsociativa(grpClaseAsociativa.Add<toolkit::ColorBox>("ColorClaseAsociativa")),
      Guardar(Add<toolkit::Button>("Guardar", "")), Cancelar(Add<toolkit::Button>("Cancelar", "")),
      Ayuda(Add<toolkit::Button>("Ayuda", "")), controlador_(controlador), opciones_(opciones) {
    leerTextos();
    lblColor.SetName("lblColor");
    lblColor.SetFocusControl(&ColorClaseAsociativa);
    Guardar.SetDefault(true);
    Guardar.SetModalResult(toolkit::ModalResult::Ok);
    // With no options there is nothing to save into, so Guardar cannot be pressed, and guardar
    // also returns early on null.
    Guardar.SetEnabled(opciones_ != nullptr);
    Cancelar.SetCancel(true);
    Cancelar.SetModalResult(toolkit::ModalResult::Cancel);

    // The controls are loaded once from a copy, so changes reach the options object only through
    // guardar; default-constructed options fill the controls when there are none.
    const model::Opciones_Ejecucion actuales = opciones_ ? *opciones_ : model::Opciones_Ejecucion{};
    VaciarEspacio.SetChecked(actuales.Vaciar_Espacio);
    ColorClaseAsociativa.SetSelected(actuales.ColorClaseAsociativa);

    Guardar.OnClick = [this](toolkit::Button&) { guardar(); };
    Ayuda.OnClick = [this](toolkit::Button&) { controlador_.MostrarAyuda(kAyudaOpcionesEjecucion); };
    instalarTeclado(*this, Guardar, Cancelar);
}

void TopcionesEjecucion::guardar() {
    if (!opciones_) return;
    // Host elements are always generated and removed when a space is emptied; the preset is never used.
    opciones_->guardar(true, id_pre_diag, Nombre_Pre_Espacio, id_Pre_Paquete, false, VaciarEspacio.Checked(),
                       ColorClaseAsociativa.Selected(), true);
}

void TopcionesEjecucion::leerTextos() {
    SetCaption(resourceString(Recurso::TopcionesEjecucion_Caption));
    grpEspacio.SetCaption(resourceString(Recurso::TopcionesEjecucion_grpEspacio));
    VaciarEspacio.SetCaption(resourceString(Recurso::TopcionesEjecucion_chkVaciar));
    grpClaseAsociativa.SetCaption(resourceString(Recurso::TopcionesEjecucion_grpClaseAsociativa));
    lblColor.SetCaption(resourceString(Recurso::TopcionesEjecucion_lblColor));
    Guardar.SetCaption(resourceString(Recurso::TopcionesEjecucion_Guardar));
    Cancelar.SetCaption(resourceString(Recurso::TopcionesEjecucion_Cancelar));
    Ayuda.SetCaption(resourceString(Recurso::TopcionesEjecucion_Ayuda));
}

} // namespace orvex::dialogs
