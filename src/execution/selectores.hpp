#pragma once
// The pickers that instantiation and linking of association classes need: the object pair chooser
// ("Escoger Objetos") for instantiating an association class, and the class chooser for an association
// with several association classes. They come with the problem diagnosis dialogs; until then both answer
// as a person cancelling them would, so nothing is recorded.
#include <optional>
#include <string>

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

inline std::optional<ParDeObjetos> escogerObjetos(space::EspacioObjetos&, model::ClaseAsociativa&,
                                                  model::Asociacion&) {
    return std::nullopt;
}

inline model::ClaseAsociativa* escogerClaseAsociativa(model::Asociacion&) {
    return nullptr;
}

} // namespace orvex::execution
