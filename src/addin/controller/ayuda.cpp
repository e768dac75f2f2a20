// Help, the about box and the language module.
#include "addin/controller/acercade.hpp"
#include "addin/controller/orvex.hpp"
#include "addin/controller/registro.hpp"
#include "dialogs/model/textos_dialogo.hpp"
#include "messages/resource_strings.hpp"
#include "platform/help/help_viewer.hpp"
#include "platform/help/language_module.hpp"
#include "platform/toolkit/application.hpp"

#include <memory>

namespace orvex::addin {

using messages::installOverrides;
using messages::Recurso;
using messages::resourceString;

namespace {

constexpr std::uint32_t kLocaleIngles = 1033;

} // namespace

// Does nothing when the server's ProgID is not registered, and shows a message when it is
// registered but its path is unknown. Otherwise it opens the requested page of Orvex.chm, found in
// the server's directory.
void TOrvex::MostrarAyuda(const std::string& pagina) {
    const UbicacionServidor servidor = ubicarServidor();
    if (!servidor.progIdRegistrado) return;
    if (!servidor.ruta) {
        toolkit::ShowMessage(resourceString(Recurso::txtClaveNoEncontrada));
        return;
    }
    const std::string archivo = directorioDe(*servidor.ruta) + "Orvex.chm";
    abrirVisorAyuda(help::helpTarget(archivo, pagina));
}

void TOrvex::abrirVisorAyuda(const std::string& destino) {
    help::helpViewer().display(destino);
}

void TOrvex::cargarModuloIdioma() {
    // When no module is found for this locale, the current strings stay in place.
    std::optional<help::LanguageModule> modulo = help::loadLanguageModuleFor(kLocaleIngles);
    if (!modulo) return;
    // The overrides go into the string table before the open forms re-read their captions, so
    // those forms pick up the new texts.
    installOverrides(modulo->strings);
    // Every form on screen shows the module's texts from now on.
    dialogs::releerTextosFormulariosAbiertos();
}

void TOrvex::MostrarAcercade() {
    // Shown modally; the box is destroyed when ShowModal returns.
    TAcercade acercade;
    acercade.ShowModal();
}

} // namespace orvex::addin
