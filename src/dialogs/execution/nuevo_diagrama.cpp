/*
 * Asks for a diagram name. Aceptar is enabled only while the name is non-empty and reports the
 * text through AceptarApretado, while the close handler calls CancelarApretado whenever the form
 * closes with any modal result other than Ok.
 */
#include "dialogs/execution/nuevo_diagrama.hpp"

#include "dialogs/model/teclado.hpp"
#include "messages/resource_strings.hpp"

namespace orvex::dialogs {

using messages::Recurso;
using messages::resourceString;

TForm6::TForm6()
    : Form({}, "TForm6"), lblNombre(Add<toolkit::Label>("")),
      NombreDiagrama(Add<toolkit::Edit>("NombreDiagrama")), Aceptar(Add<toolkit::Button>("Aceptar", "")),
      Cancelar(Add<toolkit::Button>("Cancelar", "")) {
    leerTextos();
    lblNombre.SetName("lblNombre");
    lblNombre.SetFocusControl(&NombreDiagrama);
    Aceptar.SetDefault(true);
    Aceptar.SetModalResult(toolkit::ModalResult::Ok);
    Cancelar.SetCancel(true);
    Cancelar.SetModalResult(toolkit::ModalResult::Cancel);
    // Runs once before any typing so that Aceptar starts disabled for the empty name, then again
    // on each change.
    habilitar();

    NombreDiagrama.OnChange = [this](toolkit::Edit&) { habilitar(); };
    Aceptar.OnClick = [this](toolkit::Button&) {
        // The callback may be unset, in which case Aceptar only closes the form with Ok.
        if (AceptarApretado) AceptarApretado(*this, NombreDiagrama.Text(), nullptr);
    };
    // Every way of leaving without Aceptar lets the opener know, so that it never stays disabled.
    OnClose = [this](toolkit::Form&, toolkit::CloseAction&) {
        if (GetModalResult() != toolkit::ModalResult::Ok && CancelarApretado) CancelarApretado(*this);
    };
    instalarTeclado(*this, Aceptar, Cancelar);
}

void TForm6::habilitar() {
    Aceptar.SetEnabled(!NombreDiagrama.Text().empty());
}

void TForm6::leerTextos() {
    SetCaption(resourceString(Recurso::TForm6_Caption));
    lblNombre.SetCaption(resourceString(Recurso::TForm6_lblNombre));
    Aceptar.SetCaption(resourceString(Recurso::TForm6_Aceptar));
    Cancelar.SetCaption(resourceString(Recurso::TForm6_Cancelar));
}

} // namespace orvex::dialogs
