#pragma once
// Documentation checks: every element that a level of rigour covers must carry a note in the host. The checks
// list what lacks one and record on the model or space whether it passed; rewriting the diagrams' stamps is
// left to the caller (the controller), which knows how each kind of diagram is stamped.
#include "interfaces/host.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvex::model {
class ModeloDeClases;
}
namespace orvex::space {
class EspacioObjetos;
}

namespace orvex::analysis {

enum TipoRigurosidad : std::int32_t { RgBaja = 0, Rgmedia = 1, Rgalta = 2 };

// One element without a note.
struct tmensajefaltanota {
    std::string elemento;   // the element's host name
    std::string tipo;       // "Paquete", "Diagrama", "Clase", ...
    std::string ubicacion;  // where it lies, as a model path
    ea::DispatchPtr objeto; // what "locate" shows in the host's project tree
};
using ListaFaltantes = std::vector<std::unique_ptr<tmensajefaltanota>>;

// The checks of a model at the given level, in the order packages, root diagrams, classes, enumerations,
// associations, attributes. Records Validado (and, when passed, rigurosidadValidacion) on the model. A
// failing host call propagates before anything is recorded.
ListaFaltantes comprobarDocumentacion(ea::IDualRepository& repositorio, model::ModeloDeClases& modelo,
                                      std::int32_t rigurosidad);
// The checks of an object space: snapshot diagrams, sequence diagrams, the diagrams of the space's package
// (saved first, so that edits in an open diagram count), links, objects. Records the outcome on the space.
ListaFaltantes comprobarDocumentacion(ea::IDualRepository& repositorio, space::EspacioObjetos& espacio,
                                      std::int32_t rigurosidad);

} // namespace orvex::analysis
