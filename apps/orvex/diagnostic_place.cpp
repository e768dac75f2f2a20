#include "diagnostic_place.hpp"

#include "model/modelo.hpp"
#include "model/records.hpp"
#include "platform/host/repository.hpp"

#include <algorithm>
#include <typeinfo>

namespace orvex::app {

namespace {

std::string connectorPath(host::Repository& repo, std::int32_t id) {
    try {
        auto c = repo.findConnectorById(id);
        if (!c) return {};
        return repo.pathOfElement(c->ClientID()) + " -> " + repo.pathOfElement(c->SupplierID());
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

DiagnosticPlace placeOfDiagnostic(host::Repository& repo, std::int32_t model, std::int32_t message) {
    DiagnosticPlace place;
    const model::ModeloDeClases* m = model::ModeloDeClases::BuscarporRaiz(model);
    if (!m || message < 0 || static_cast<std::size_t>(message) >= m->errores.size()) return place;
    const model::TError* diagnostic = m->errores[static_cast<std::size_t>(message)];
    if (!diagnostic) return place;

    // A diagnostic about a relation is kept by the association it was found in.
    for (const auto& a : m->Asociaciones) {
        if (!a || a->Id_Conector <= 0) continue;
        if (std::find(a->errores.begin(), a->errores.end(), diagnostic) == a->errores.end()) continue;
        place.item = "connector";
        place.id = a->Id_Conector;
        place.path = connectorPath(repo, a->Id_Conector);
        return place;
    }
    // A diagnostic about a class or an enumeration is kept by its record, even when it is reported at the
    // package (a class without a name).
    auto keptBy = [&](const std::vector<model::TError*>& kept) {
        return std::find(kept.begin(), kept.end(), diagnostic) != kept.end();
    };
    const model::Nodo* node = diagnostic->ubicacion;
    for (const auto& c : m->Clases)
        if (c && c->IdNodo > 0 && keptBy(c->Errores)) node = c.get();
    for (const auto& e : m->Enumeradores)
        if (e && e->IdNodo > 0 && keptBy(e->Errores)) node = e.get();
    if (!node || node->IdNodo == 0) return place;
    const std::type_info& type = typeid(*node);
    try {
        if (type == typeid(model::Paquete)) {
            place.item = "package";
            place.id = node->IdNodo;
            place.path = repo.pathOfPackage(node->IdNodo);
        } else {
            place.item = "element";
            place.id = node->IdNodo;
            place.path = repo.pathOfElement(node->IdNodo);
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
