#include "diagnostic_place.hpp"

#include "model/modelo.hpp"
#include "model/records.hpp"
#include "platform/host/repository.hpp"

#include <typeinfo>

namespace orvex::app {

// Who keeps each diagnostic of one model: the association it was found in (the first one), or the class or
// enumeration record that keeps it (the last one, enumerations after classes).
struct DiagnosticPlaces::Keepers {
    const model::ModeloDeClases* model = nullptr;
    std::unordered_map<const model::TError*, std::int32_t> connector;
    std::unordered_map<const model::TError*, const model::Nodo*> record;
};

DiagnosticPlaces::DiagnosticPlaces(host::Repository& repo) : repo_(repo) {}
DiagnosticPlaces::~DiagnosticPlaces() = default;

const DiagnosticPlaces::Keepers& DiagnosticPlaces::keepersOf(std::int32_t model) {
    auto& slot = models_[model];
    if (slot) return *slot;
    slot = std::make_unique<Keepers>();
    Keepers& k = *slot;
    k.model = model::ModeloDeClases::BuscarporRaiz(model);
    if (!k.model) return k;
    for (const auto& a : k.model->Asociaciones) {
        if (!a || a->Id_Conector <= 0) continue;
        for (const model::TError* e : a->errores)
            k.connector.try_emplace(e, a->Id_Conector);
    }
    for (const auto& c : k.model->Clases) {
        if (!c || c->IdNodo <= 0) continue;
        for (const model::TError* e : c->Errores)
            k.record[e] = c.get();
    }
    for (const auto& e : k.model->Enumeradores) {
        if (!e || e->IdNodo <= 0) continue;
        for (const model::TError* d : e->Errores)
            k.record[d] = e.get();
    }
    return k;
}

std::string DiagnosticPlaces::elementPath(std::int32_t id) {
    if (auto known = elementPaths_.find(id); known != elementPaths_.end()) return known->second;
    std::string path = repo_.pathOfElement(id);
    elementPaths_.emplace(id, path);
    return path;
}

std::string DiagnosticPlaces::connectorPath(std::int32_t id) {
    try {
        const auto ends = repo_.connectorEnds(id);
        if (!ends) return {};
        return elementPath(ends->first) + " -> " + elementPath(ends->second);
    } catch (const std::exception&) {
        return {};
    }
}

DiagnosticPlace DiagnosticPlaces::place(std::int32_t model, std::int32_t message) {
    DiagnosticPlace place;
    const Keepers& k = keepersOf(model);
    const model::ModeloDeClases* m = k.model;
    if (!m || message < 0 || static_cast<std::size_t>(message) >= m->errores.size()) return place;
    const model::TError* diagnostic = m->errores[static_cast<std::size_t>(message)];
    if (!diagnostic) return place;

    // A diagnostic about a relation is kept by the association it was found in.
    if (auto a = k.connector.find(diagnostic); a != k.connector.end()) {
        place.item = "connector";
        place.id = a->second;
        place.path = connectorPath(a->second);
        return place;
    }
    // A diagnostic about a class or an enumeration is kept by its record, even when it is reported at the
    // package (a class without a name).
    const model::Nodo* node = diagnostic->ubicacion;
    if (auto r = k.record.find(diagnostic); r != k.record.end()) node = r->second;
    if (!node || node->IdNodo == 0) return place;
    const std::type_info& type = typeid(*node);
    try {
        if (type == typeid(model::Paquete)) {
            place.item = "package";
            place.id = node->IdNodo;
            place.path = repo_.pathOfPackage(node->IdNodo);
        } else {
            place.item = "element";
            place.id = node->IdNodo;
            place.path = elementPath(node->IdNodo);
        }
    } catch (const std::exception&) {
        place.path.clear();
    }
    return place;
}

std::string describePlace(const DiagnosticPlace& place, const std::string& fallback) {
    if (place.item.empty()) return fallback;
    std::string text = place.path.empty() ? fallback : place.path;
    return text + " [#" + std::to_string(place.id) + "]";
}

} // namespace orvex::app
