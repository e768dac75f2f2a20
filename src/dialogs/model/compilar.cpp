/*
 * Runs the compile dialog. The controller sets the package path, name and id with Asignardetalles.
 * Compilar passes the kept name and id, with the typed model name, to IniciarCompilacion. Cancelar
 * tells the controller to abort and then closes the dialog.
 */
#include "dialogs/model/compilar.hpp"

#include "dialogs/model/teclado.hpp"
#include "messages/resource_strings.hpp"

namespace orvex::dialogs {

using messages::Recurso;
using messages::resourceString;

TCompilar::TCompilar(IControladorDialogos& controlador)
    : Form({}, "TCompilar"), lblPaqueteRaiz(Add<toolkit::Label>("")),
      PaqueteRaiz(Add<toolkit::Edit>("PaqueteRaiz")), lblNombreModelo(Add<toolkit::Label>("")),
      nombreModelo(Add<toolkit::Edit>("nombreModelo")), Compilar(Add<toolkit::Button>("Compilar", "")),
      Cancelar(Add<toolkit::Button>("Cancelar", "")), Ayuda(Add<toolkit::Button>("Ayuda", "")),
      controlador_(controlador) {
    leerTextos();
    lblPaqueteRaiz.SetName("lblPaqueteRaiz");
    lblNombreModelo.SetName("lblNombreModelo");
    PaqueteRaiz.SetReadOnly(true);
    PaqueteRaiz.SetTabStop(false);
    Compilar.SetDefault(true);
    // Compilar starts disabled and follows the model name: an edit that leaves it non-empty
    // enables the button, and an empty name disables it.
    Compilar.SetEnabled(false);
    Cancelar.SetCancel(true);

    nombreModelo.OnChange = [this](toolkit::Edit& e) { Compilar.SetEnabled(!e.Text().empty()); };
    Compilar.OnClick = [this](toolkit::Button& b) {
        // The button is disabled before the compilation starts, so a second click cannot start
        // another one. If Asignardetalles was never called, the package name is empty and the id
        // is 0.
        b.SetEnabled(false);
        controlador_.IniciarCompilacion(nombrepaquete_, nombreModelo.Text(), intIdpaquete_);
    };
    Cancelar.OnClick = [this](toolkit::Button&) {
        // The abort goes to the controller before the form hides and closes, whether or not a
        // compilation is running.
        controlador_.abortarcompilacion();
        Hide();
        Close();
    };
    Ayuda.OnClick = [this](toolkit::Button&) { controlador_.MostrarAyuda(kAyudaCompilar); };
    instalarTeclado(*this, Compilar, Cancelar);
}

void TCompilar::Asignardetalles(const std::string& PaqueteRaizTexto, const std::string& nombrepaquete,
                                std::int32_t intIdpaquete) {
    PaqueteRaiz.SetTextQuietly(PaqueteRaizTexto);
    nombrepaquete_ = nombrepaquete;
    intIdpaquete_ = intIdpaquete;
}

void TCompilar::AsignarNombreModelo(const std::string& Nombre) {
    nombreModelo.SetTextQuietly(Nombre);
}

void TCompilar::seleccionarnombre() {
    // The focus is only moved while the dialog is on screen.
    if (Visible()) SelectFirst();
}

void TCompilar::leerTextos() {
    SetCaption(resourceString(Recurso::TCompilar_Caption));
    lblPaqueteRaiz.SetCaption(resourceString(Recurso::TCompilar_lblPaqueteRaiz));
    lblNombreModelo.SetCaption(resourceString(Recurso::TCompilar_lblNombreModelo));
    Compilar.SetCaption(resourceString(Recurso::TCompilar_Compilar));
    Cancelar.SetCaption(resourceString(Recurso::TCompilar_Cancelar));
    Ayuda.SetCaption(resourceString(Recurso::TCompilar_Ayuda));
}

} // namespace orvex::dialogs
