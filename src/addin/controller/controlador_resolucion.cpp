/*
 * Answers the resolution dialogs through TOrvex: help pages go to its help viewer, and a class can
 * be instantiated when InstanciarClase is enabled for its node.
 */
#include "addin/controller/controlador_resolucion.hpp"

#include "addin/controller/orvex.hpp"
#include "addin/menus/operacion.hpp"

namespace orvex::addin {

void ControladorResolucion::MostrarAyuda(const std::string& pagina) {
    orvex_.MostrarAyuda(pagina);
}

bool ControladorResolucion::PuedeInstanciar(const model::Clase& clase) {
    return OperacionHabilidata(InstanciarClase, false, clase.IdNodo);
}

} // namespace orvex::addin
