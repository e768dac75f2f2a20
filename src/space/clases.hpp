#pragma once
// What the object space asks of a class when it walks its hierarchy.
#include "model/records.hpp"

#include <algorithm>

namespace orvex::space {

// Whether the class has a parent to walk up to; most classes have none, and then their own attributes and
// associations are the whole answer.
inline bool tieneAncestros(const model::Clase& clase) {
    return std::any_of(clase.Ancestros.begin(), clase.Ancestros.end(),
                       [](const model::Herencia* h) { return h != nullptr && h->ClasePadre != nullptr; });
}

// Whether clase is otra or descends from it (classes are told apart by number).
inline bool esUn(const model::Clase* clase, const model::Clase* otra) {
    if (clase == nullptr || otra == nullptr) return false;
    if (clase->IdNodo == otra->IdNodo) return true;
    return tieneAncestros(*clase) && model::Asociacion::Buscaridclaseorigen(otra, clase);
}

// Whether the class or one of its ancestors was made as an association class.
inline bool esAsociativa(const model::Clase& clase) {
    return tieneAncestros(clase) ? clase.esasociativa() : clase.creadacomoAsociativa;
}

} // namespace orvex::space
