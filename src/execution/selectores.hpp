#pragma once
// The pickers that instantiation and linking of association classes need: the end picker ("Escoger Objetos")
// for instantiating an association class, and the class picker ("Seleccionar Clase") for an association with
// several association classes. Each answers none when the person cancels it.
#include <optional>
#include <string>

namespace orvex::dialogs {
class IControladorResolucion;
}
namespace orvex::model {
class Asociacion;
class ClaseAsociativa;
} // namespace orvex::model
namespace orvex::space {
class EspacioObjetos;
class TObjeto;
} // namespace orvex::space

namespace orvex::execution {

struct ParDeObjetos {
    space::TObjeto* origen = nullptr;
    std::string rolOrigen;
    space::TObjeto* destino = nullptr;
    std::string rolDestino;
};

// The two objects a new instance of clase links through asociacion (its own association), each with the role
// of the end it was picked for.
std::optional<ParDeObjetos> escogerObjetos(dialogs::IControladorResolucion& controlador,
                                           space::EspacioObjetos& espacio, model::ClaseAsociativa& clase,
                                           model::Asociacion& asociacion);

// One of the concrete association classes of asociacion.
model::ClaseAsociativa* escogerClaseAsociativa(model::Asociacion& asociacion);

} // namespace orvex::execution
