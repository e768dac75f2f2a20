// The documentation validation commands of the controller.
#include "addin/controller/orvex.hpp"
#include "model/modelo.hpp"
#include "space/espacio_objetos.hpp"

#include <stdexcept>

namespace orvex::addin {

namespace {

ea::IDualRepository& repositorioAbierto(Connections& conexiones) {
    if (!conexiones.IobjRepositorio) throw std::logic_error("No hay un repositorio abierto");
    return *conexiones.IobjRepositorio;
}

// The checks of a model or a space, then the stamps of its diagrams (written only when the checks ran to the
// end: a host error leaves both as they were).
template <class Validado>
analysis::ListaFaltantes comprobarYSellar(TOrvex& orvex, Validado* validado, std::int32_t rigurosidad) {
    if (!validado) return {};
    auto activo = orvex.activar();
    analysis::ListaFaltantes faltantes =
        analysis::comprobarDocumentacion(repositorioAbierto(orvex.connections()), *validado, rigurosidad);
    orvex.mostrarVersionDiagramas(validado);
    return faltantes;
}

} // namespace

model::ModeloDeClases* TOrvex::modeloPorRaiz(std::int32_t idPaquete) {
    auto activo = activar();
    return model::ModeloDeClases::BuscarporRaiz(idPaquete);
}

analysis::ListaFaltantes TOrvex::validar(model::ModeloDeClases* modelo, std::int32_t rigurosidad) {
    return comprobarYSellar(*this, modelo, rigurosidad);
}

analysis::ListaFaltantes TOrvex::validar(space::EspacioObjetos* espacio, std::int32_t rigurosidad) {
    return comprobarYSellar(*this, espacio, rigurosidad);
}

void TOrvex::ValidarDocumentacion() {
    auto ventana = std::make_unique<dialogs::TfrmValidarDoc>(*this, context_.intIdModeloMenu);
    if (!ventana->modeloaValidar) return;
    windows_.frmValidarDocumentacion = ventana->Ref();
    // The toolkit shows the window and frees it when it closes.
    toolkit::adoptForm(std::move(ventana));
}

} // namespace orvex::addin
