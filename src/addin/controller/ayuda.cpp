// Help, the about box and the language module.
#include <memory>

#include "addin/controller/acercade.hpp"
#include "addin/controller/orvex.hpp"
#include "addin/controller/registro.hpp"
#include "addin/messages/resource_strings.hpp"
#include "dialogs/model/compilar.hpp"
#include "dialogs/model/detalles_clase.hpp"
#include "dialogs/model/detalles_enum.hpp"
#include "dialogs/model/opciones_compilador.hpp"
#include "dialogs/model/propiedades_modelo.hpp"
#include "platform/help/help_viewer.hpp"
#include "platform/help/language_module.hpp"
#include "platform/toolkit/application.hpp"

namespace orvex::addin {

namespace {

constexpr std::uint32_t kLocaleIngles = 1033;

// Re-reads the texts of a form on screen from the string table.
template <class F>
bool releer(toolkit::Form* form) {
    if (auto* f = dynamic_cast<F*>(form)) {
        f->leerTextos();
        return true;
    }
    return false;
}

} // namespace

void TOrvex::MostrarAyuda(const std::string& pagina) {
    const UbicacionServidor servidor = ubicarServidor();
    if (!servidor.progIdRegistrado)
        return;
    if (!servidor.ruta) {
        toolkit::ShowMessage(resourceString(Recurso::txtClaveNoEncontrada));
        return;
    }
    const std::string archivo = directorioDe(*servidor.ruta) + "Orvex.chm";
    abrirVisorAyuda(help::helpTarget(archivo, pagina));
}

void TOrvex::abrirVisorAyuda(const std::string& destino) { help::helpViewer().display(destino); }

void TOrvex::cargarModuloIdioma() {
    std::optional<help::LanguageModule> modulo = help::loadLanguageModuleFor(kLocaleIngles);
    if (!modulo)
        return;
    installOverrides(modulo->strings);
    // Every form on screen shows the module's texts from now on.
    for (toolkit::Form* form : toolkit::openForms()) {
        releer<dialogs::TCompilar>(form) || releer<dialogs::Topciones_Compilador>(form) ||
            releer<dialogs::TPropiedadesModelo>(form) || releer<dialogs::TDetallesClase>(form) ||
            releer<dialogs::TDetallesEnum>(form) || releer<TAcercade>(form);
    }
}

void TOrvex::MostrarAcercade() {
    TAcercade acercade;
    acercade.ShowModal();
}

} // namespace orvex::addin
