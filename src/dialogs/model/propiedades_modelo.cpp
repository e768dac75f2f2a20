/*
 * Builds the model properties form, fills its fields from a model's state and keeps Guardar
 * enabled only while the name field holds text. The overload that takes a node turns the root
 * package into its path through the controller's repository, then passes it to the string
 * overload. The string overload fills every field with the quiet setter and sets Guardar from the
 * name itself. leerTextos sets all the captions; the constructor calls it, and it runs again when
 * open dialogs re-read their texts.
 */
#include "dialogs/model/propiedades_modelo.hpp"

#include "dialogs/model/teclado.hpp"
#include "messages/resource_strings.hpp"

namespace orvex::dialogs {

using messages::Recurso;
using messages::resourceString;

TPropiedadesModelo::TPropiedadesModelo(IControladorDialogos& controlador)
    : Form({}, "TPropiedadesModelo"), lblNombre(Add<toolkit::Label>("")),
      Nombre(Add<toolkit::Edit>("Nombre")), lblEstado(Add<toolkit::Label>("")),
      Estado(Add<toolkit::Edit>("Estado")), lblversion(Add<toolkit::Label>("")),
      version(Add<toolkit::Edit>("version")), lblvalidado(Add<toolkit::Label>("")),
      validado(Add<toolkit::Edit>("validado")), lblPaqueteRaiz(Add<toolkit::Label>("")),
      PaqueteRaiz(Add<toolkit::Edit>("PaqueteRaiz")), Guardar(Add<toolkit::Button>("Guardar", "")),
      Cerrar(Add<toolkit::Button>("Cerrar", "")), Ayuda(Add<toolkit::Button>("Ayuda", "")),
      controlador_(controlador) {
    // Captions come from the string table here; releerTextosFormulariosAbiertos calls the same
    // method after a language module is loaded.
    leerTextos();
    lblNombre.SetName("lblNombre");
    lblEstado.SetName("lblEstado");
    lblversion.SetName("lblversion");
    lblvalidado.SetName("lblvalidado");
    lblPaqueteRaiz.SetName("lblPaqueteRaiz");
    // Only Nombre stays editable; the other four fields just display the model's details.
    for (toolkit::Edit* soloLectura : {&Estado, &version, &validado, &PaqueteRaiz})
        soloLectura->SetReadOnly(true);
    // Guardar answers Ok and Cerrar answers Cancel; the caller reads that result to decide whether
    // to rename the model.
    Guardar.SetDefault(true);
    Guardar.SetModalResult(toolkit::ModalResult::Ok);
    Cerrar.SetCancel(true);
    Cerrar.SetModalResult(toolkit::ModalResult::Cancel);
    // A model without a name could not be found again by name: Guardar waits for one.
    Nombre.OnChange = [this](toolkit::Edit& e) { Guardar.SetEnabled(!e.Text().empty()); };
    Ayuda.OnClick = [this](toolkit::Button&) { controlador_.MostrarAyuda(kAyudaPropiedadesModelo); };
    // Enter presses Guardar only while it is enabled, so an empty name cannot be accepted from the
    // keyboard either.
    instalarTeclado(*this, Guardar, Cerrar);
}

// Only three states have a text; any other state leaves the Estado field blank. For example,
// PendienteEjecucion shows the "compiled" text.
std::string TPropiedadesModelo::textoEstado(model::TEstadosModelo EstadoModelo) {
    switch (EstadoModelo) {
    case model::EnError:
        return resourceString(Recurso::TPropiedadesModelo_EstadoErroneo);
    case model::Ejecutandose:
        return resourceString(Recurso::TPropiedadesModelo_EstadoEnEjecucion);
    case model::PendienteEjecucion:
        return resourceString(Recurso::TPropiedadesModelo_EstadoCompilado);
    default:
        return {};
    }
}

void TPropiedadesModelo::Asignardetalles(model::TEstadosModelo EstadoModelo, const std::string& NombreModelo,
                                         const model::Nodo* PAqueteraiz, std::int32_t Version,
                                         bool esValidado) {
    // A null root package gives an empty path, so the field is left blank.
    const std::string ruta = PAqueteraiz ? PAqueteraiz->ArmarRuta(false, controlador_.MiRepositorio()) : "";
    Asignardetalles(EstadoModelo, NombreModelo, ruta, Version, esValidado);
}

void TPropiedadesModelo::Asignardetalles(model::TEstadosModelo EstadoModelo, const std::string& NombreModelo,
                                         const std::string& rutaPaqueteRaiz, std::int32_t Version,
                                         bool esValidado) {
    Estado.SetTextQuietly(textoEstado(EstadoModelo));
    Nombre.SetTextQuietly(NombreModelo);
    // Guardar is set from the name here as well as in OnChange, so the button matches a name that
    // was filled in quietly.
    Guardar.SetEnabled(!NombreModelo.empty());
    PaqueteRaiz.SetTextQuietly(rutaPaqueteRaiz);
    // The version is shown in decimal, so 3 shows as "3".
    version.SetTextQuietly(std::to_string(Version));
    // These two words are literals rather than entries in the string table, so they stay the same
    // in every language.
    validado.SetTextQuietly(esValidado ? "True" : "False");
}

void TPropiedadesModelo::leerTextos() {
    SetCaption(resourceString(Recurso::TPropiedadesModelo_Caption));
    lblNombre.SetCaption(resourceString(Recurso::TPropiedadesModelo_lblNombre));
    lblEstado.SetCaption(resourceString(Recurso::TPropiedadesModelo_lblEstado));
    lblversion.SetCaption(resourceString(Recurso::TPropiedadesModelo_lblVersion));
    lblvalidado.SetCaption(resourceString(Recurso::TPropiedadesModelo_lblValidado));
    lblPaqueteRaiz.SetCaption(resourceString(Recurso::TPropiedadesModelo_lblPaqueteRaiz));
    Guardar.SetCaption(resourceString(Recurso::TPropiedadesModelo_Guardar));
    Cerrar.SetCaption(resourceString(Recurso::TPropiedadesModelo_Cerrar));
    Ayuda.SetCaption(resourceString(Recurso::TPropiedadesModelo_Ayuda));
}

} // namespace orvex::dialogs
