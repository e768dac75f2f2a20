// Help, the about box and the language module.
#include <memory>

#include "addin/controller/acercade.hpp"
#include "addin/controller/orvex.hpp"
#include "addin/controller/registro.hpp"
#include "addin/messages/resource_strings.hpp"
#include "dialogs/model/compilar.hpp"
#include "platform/toolkit/application.hpp"

namespace orvex::addin {

namespace {

// The help viewer's argument: the help file, then "::/" and the topic ("::" alone when the topic already
// starts with "/"); the file alone without a topic.
std::string destinoAyuda(const std::string& archivo, const std::string& pagina) {
    if (pagina.empty())
        return archivo;
    return archivo + (pagina.front() == '/' ? "::" : "::/") + pagina;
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
    abrirVisorAyuda(destinoAyuda(archivo, pagina));
}

void TOrvex::MostrarAcercade() {
    TAcercade acercade;
    acercade.ShowModal();
}

} // namespace orvex::addin
