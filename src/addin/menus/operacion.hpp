#pragma once
// The one enabling check shared by host menus, panel popups, drag-over tests and the commands' own guards.
#include "addin/menus/selection_context.hpp"
#include "interfaces/host.hpp"

#include <cstdint>
#include <string>

namespace orvex::addin {

enum TipoOperacion : std::int32_t {
    EliminaCIONObjeto = 0,
    eLIMINACIONeNLACE,
    COMPILACION,
    RECOMPILACION,
    ComenzarEJECUCION,
    FINALIZAREJECUCION,
    vaciar,
    eliminar,
    Borrarespacio,
    InstanciarClase,
    enlasarObjetos,
    DOC_GENERACION,
    DOC_VALIDACION,
    AsacarFoto,
};

// Whether Operacion is allowed now, read from the selection context (and, for a link, the connector of the
// context in the open repository; null when none is open). ESpaqueteNodo: the thing acted on is a package;
// IdNodo: the main id (root package, class or object id); nombreNodo: a space name or a role; idnodo2: a
// second object id; Idrelacion: an association id; Espacio: a space name. Each operation reads only the
// arguments its rule names. eLIMINACIONeNLACE sets intIdEnlaceMenu when it answers true.
bool OperacionHabilidata(SelectionContext& contexto, ea::IDualRepository* repositorio,
                         TipoOperacion Operacion, bool ESpaqueteNodo, std::int32_t IdNodo,
                         const std::string& nombreNodo = "", std::int32_t idnodo2 = 0,
                         std::int32_t Idrelacion = 0, const std::string& Espacio = "");

} // namespace orvex::addin
