// A diagram's boxes of one element and lines of one connector, read with one query each rather than by
// reading the diagram's whole collection. The rows come in the collections' order (by Instance_ID). The
// boxes of one element are removed the same way.
#include "platform/host/items.hpp"

namespace orvex::host {

namespace {

template <class T> std::vector<std::shared_ptr<T>> narrowed(const std::vector<ea::DispatchPtr>& items) {
    std::vector<std::shared_ptr<T>> out;
    out.reserve(items.size());
    for (const auto& item : items)
        if (auto t = com::queryInterface<T>(item)) out.push_back(std::move(t));
    return out;
}

} // namespace

std::vector<ea::DiagramObjectPtr> DiagramItem::DiagramObjectsOfElement(std::int32_t elementId) {
    const std::int64_t id = row_.id();
    if (id == 0) return {};
    if (!row_.store->isOpen()) throw ea::HostError("the repository is closed");
    return narrowed<ea::IDualDiagramObject>(loadItems(
        row_.store, kDiagramObjects,
        "SELECT * FROM t_diagramobjects WHERE Diagram_ID = ? AND Object_ID = ? ORDER BY Instance_ID",
        {id, std::int64_t{elementId}}));
}

std::vector<ea::DiagramLinkPtr> DiagramItem::DiagramLinksOfConnector(std::int32_t connectorId) {
    const std::int64_t id = row_.id();
    if (id == 0) return {};
    if (!row_.store->isOpen()) throw ea::HostError("the repository is closed");
    return narrowed<ea::IDualDiagramLink>(
        loadItems(row_.store, kDiagramLinks,
                  "SELECT * FROM t_diagramlinks WHERE DiagramID = ? AND ConnectorID = ? ORDER BY Instance_ID",
                  {id, std::int64_t{connectorId}}));
}

void DiagramItem::DeleteDiagramObjectsOfElement(std::int32_t elementId) {
    for (const auto& box : DiagramObjectsOfElement(elementId))
        if (ItemBase* base = itemOf(box); base != nullptr && base->itemId() != 0)
            row_.store->write([base] { base->removeFromRepository(); });
    // A collection read before sees the boxes gone, as after deleting them from it.
    if (auto objetos = std::dynamic_pointer_cast<Collection>(objects_)) objetos->refreshLater();
}

} // namespace orvex::host
