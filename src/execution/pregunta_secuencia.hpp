#pragma once
// Stopping execution asks whether the session becomes a sequence diagram. That question and the diagram
// itself come with the sequence diagram generation; until then this seam answers "No", so stopping closes
// the session without a diagram.
namespace orvex::space {
class EspacioObjetos;
}

namespace orvex::execution {

enum class RespuestaSecuencia { Si, No, Cancelar };

inline RespuestaSecuencia preguntarDiagramaSecuencia(space::EspacioObjetos&) {
    return RespuestaSecuencia::No;
}

} // namespace orvex::execution
