/*
 * Builds the dialogs that ask for a diagram's name and description, and the question asked when a
 * sequence stops. TDatosDiagrama lays out the shared group and wires both fields to comprobar, so
 * Aceptar follows their content. It also binds Ayuda to the help page the subclass passes in. Each
 * subclass passes its form class name and help page, then sets its own captions in leerTextos.
 * That call comes at the end of each derived constructor, because a virtual call made during the
 * base constructor would not reach the override.
 */
#include "dialogs/outputs/datos_diagrama.hpp"

#include "dialogs/model/teclado.hpp"
#include "messages/resource_strings.hpp"

namespace orvex::dialogs {

using messages::Recurso;
using messages::resourceString;

TDatosDiagrama::TDatosDiagrama(IControladorDialogos& controlador, const char* clase, const char* ayuda)
    : Form({}, clase), grpDatos(Add<toolkit::GroupBox>("grpDatos", "")),
      lblNombre(grpDatos.Add<toolkit::Label>("")), nombre(grpDatos.Add<toolkit::Edit>("Nombre")),
      lblDescripcion(grpDatos.Add<toolkit::Label>("")),
      Descripcion(grpDatos.Add<toolkit::Memo>("Descripcion")), Aceptar(Add<toolkit::Button>("Aceptar", "")),
      Cancelar(Add<toolkit::Button>("Cancelar", "")), Ayuda(Add<toolkit::Button>("Ayuda", "")) {
    lblNombre.SetName("lblNombre");
    // Ties each label to the control it names, so the label can hand focus to that control.
    lblNombre.SetFocusControl(&nombre);
    lblDescripcion.SetName("lblDescripcion");
    lblDescripcion.SetFocusControl(&Descripcion);
    Aceptar.SetDefault(true);
    // Aceptar starts disabled because both fields start empty; comprobar enables it once both hold
    // text.
    Aceptar.SetEnabled(false);
    Aceptar.SetModalResult(toolkit::ModalResult::Ok);
    Cancelar.SetCancel(true);
    Cancelar.SetModalResult(toolkit::ModalResult::Cancel);
    nombre.OnChange = [this](toolkit::Edit&) { comprobar(); };
    Descripcion.OnChange = [this](toolkit::Edit&) { comprobar(); };
    // The page pointer is captured by value. The subclasses pass the constant page names declared
    // in the header.
    Ayuda.OnClick = [&controlador, ayuda](toolkit::Button&) { controlador.MostrarAyuda(ayuda); };
    // Enter presses Aceptar only while both fields hold text; Escape presses Cancelar.
    instalarTeclado(*this, Aceptar, Cancelar);
}

void TDatosDiagrama::comprobar() {
    // Only emptiness is checked. A name of " " with the description "x" enables Aceptar, while an
    // empty name with any description does not.
    Aceptar.SetEnabled(!nombre.Text().empty() && !Descripcion.Text().empty());
}

// The three extra labels are added after the base has placed the group and the buttons.
Tdatosfoto::Tdatosfoto(IControladorDialogos& interfazOrvex)
    : TDatosDiagrama(interfazOrvex, "Tdatosfoto", kAyudaFotos), Linea1(Add<toolkit::Label>("")),
      Linea2(Add<toolkit::Label>("")), Linea3(Add<toolkit::Label>("")) {
    // The three lines of text label nothing: they stay after the last control, where a label names none
    // (placed before the group, the first of them would name the edit that "Nombre:" labels).
    Linea1.SetName("Linea1");
    Linea2.SetName("Linea2");
    Linea3.SetName("Linea3");
    // The base constructor sets no captions, so this call is what fills every caption of this
    // form.
    leerTextos();
}

void Tdatosfoto::leerTextos() {
    SetCaption(resourceString(Recurso::Tdatosfoto_Caption));
    Linea1.SetCaption(resourceString(Recurso::Tdatosfoto_Linea1));
    Linea2.SetCaption(resourceString(Recurso::Tdatosfoto_Linea2));
    Linea3.SetCaption(resourceString(Recurso::Tdatosfoto_Linea3));
    grpDatos.SetCaption(resourceString(Recurso::Tdatosfoto_grpDatos));
    lblNombre.SetCaption(resourceString(Recurso::Tdatosfoto_lblNombre));
    lblDescripcion.SetCaption(resourceString(Recurso::Tdatosfoto_lblDescripcion));
    Aceptar.SetCaption(resourceString(Recurso::Tdatosfoto_Aceptar));
    Cancelar.SetCaption(resourceString(Recurso::Tdatosfoto_Cancelar));
    Ayuda.SetCaption(resourceString(Recurso::Tdatosfoto_Ayuda));
}

TGenerarDiagramaSecuencia::TGenerarDiagramaSecuencia(IControladorDialogos& controlador)
    : TDatosDiagrama(controlador, "TGenerarDiagramaSecuencia", kAyudaSecuencia) {
    // This subclass adds no controls; it only supplies its own captions and help page.
    leerTextos();
}

void TGenerarDiagramaSecuencia::leerTextos() {
    SetCaption(resourceString(Recurso::TGenerarDiagramaSecuencia_Caption));
    grpDatos.SetCaption(resourceString(Recurso::TGenerarDiagramaSecuencia_grpDatos));
    lblNombre.SetCaption(resourceString(Recurso::TGenerarDiagramaSecuencia_lblNombre));
    lblDescripcion.SetCaption(resourceString(Recurso::TGenerarDiagramaSecuencia_lblDescripcion));
    Aceptar.SetCaption(resourceString(Recurso::TGenerarDiagramaSecuencia_Aceptar));
    Cancelar.SetCaption(resourceString(Recurso::TGenerarDiagramaSecuencia_Cancelar));
    Ayuda.SetCaption(resourceString(Recurso::TGenerarDiagramaSecuencia_Ayuda));
}

TconfirmarSecuencia::TconfirmarSecuencia(IControladorDialogos& controlador)
    : Form({}, "TconfirmarSecuencia"), Pregunta(Add<toolkit::Label>("")), Si(Add<toolkit::Button>("Si", "")),
      No(Add<toolkit::Button>("No", "")), Cancelar(Add<toolkit::Button>("Cancelar", "")),
      Ayuda(Add<toolkit::Button>("Ayuda", "")) {
    Pregunta.SetName("Pregunta");
    // Si is the default and answers Ok, No answers No, and Cancelar is the cancel button. This
    // form installs no key preview, so Enter and Escape are left to the default and cancel
    // settings.
    Si.SetDefault(true);
    Si.SetModalResult(toolkit::ModalResult::Ok);
    No.SetModalResult(toolkit::ModalResult::No);
    Cancelar.SetCancel(true);
    Cancelar.SetModalResult(toolkit::ModalResult::Cancel);
    // Every answer shares the sequence help page with TGenerarDiagramaSecuencia.
    Ayuda.OnClick = [&controlador](toolkit::Button&) { controlador.MostrarAyuda(kAyudaSecuencia); };
    leerTextos();
}

void TconfirmarSecuencia::leerTextos() {
    SetCaption(resourceString(Recurso::TconfirmarSecuencia_Caption));
    Pregunta.SetCaption(resourceString(Recurso::TconfirmarSecuencia_Pregunta));
    Si.SetCaption(resourceString(Recurso::TconfirmarSecuencia_Si));
    No.SetCaption(resourceString(Recurso::TconfirmarSecuencia_No));
    Cancelar.SetCaption(resourceString(Recurso::TconfirmarSecuencia_Cancelar));
    Ayuda.SetCaption(resourceString(Recurso::TconfirmarSecuencia_Ayuda));
}

} // namespace orvex::dialogs
