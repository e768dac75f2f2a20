// What the problem dialog and the resolution dialogs ask of the add-in beyond its help.
#include "addin/controller/orvex.hpp"
#include "addin/menus/operacion.hpp"

namespace orvex::addin {

bool TOrvex::PuedeInstanciar(const model::Clase& clase) {
    return OperacionHabilidata(InstanciarClase, false, clase.IdNodo);
}

} // namespace orvex::addin
