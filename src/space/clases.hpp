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

} // namespace orvex::space
