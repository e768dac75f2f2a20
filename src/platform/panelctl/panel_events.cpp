/*
 * Turns each panel event into a dispatch call on the shared connection point. Every typed helper
 * wraps its arguments as Variants in declaration order, block() lays them out in the style set
 * with setArgumentStyle, and raise() hands the block and the event's DispID to the point. The
 * style is the only state here, and it applies to every later event. dragOver is the one event
 * that reads a value back, through a by-reference Boolean it owns for the length of the call.
 */
#include "platform/panelctl/panel_events.hpp"

namespace orvex::panelctl {

namespace {
using com::Variant;
// Short wrappers that keep each helper's argument list to one line per event.
Variant i(std::int32_t v) {
    return Variant::fromInt(v);
}
Variant s(const std::string& v) {
    return Variant::fromString(v);
}
} // namespace

// Positional style passes the list unchanged to DispParams::positional; Named style gives every
// argument the DispID of its position instead.
com::DispParams PanelEvents::block(std::vector<Variant> inDeclarationOrder) const {
    if (style_ == ArgumentStyle::Positional)
        return com::DispParams::positional(std::move(inDeclarationOrder));
    std::vector<std::pair<com::DispId, Variant>> named;
    named.reserve(inDeclarationOrder.size());
    // Each argument is named by its zero-based index: for rightClickModel(12, "M", 5, 9) the names
    // are 0 for 12, 1 for "M", 2 for 5 and 3 for 9.
    for (std::size_t k = 0; k < inDeclarationOrder.size(); ++k) {
        named.emplace_back(static_cast<com::DispId>(k), std::move(inDeclarationOrder[k]));
    }
    // No positional arguments go with the named ones, so every argument can be reached only by its
    // name.
    return com::DispParams::withNamed({}, std::move(named));
}

// The caller's block goes out as it was built, without block(), so the argument style does not
// apply here.
com::HRESULT PanelEvents::raise(com::DispId id, const com::DispParams& params, Variant* result) {
    return point_.raise(id, params, result);
}

com::HRESULT PanelEvents::openModel(std::int32_t modelId) {
    return raise(2, block({i(modelId)}));
}

com::HRESULT PanelEvents::instantiateClass(std::int32_t classId, std::int32_t modelId) {
    return raise(3, block({i(classId), i(modelId)}));
}

com::HRESULT PanelEvents::startSpace(const std::string& spaceName, std::int32_t modelId) {
    return raise(4, block({s(spaceName), i(modelId)}));
}

com::HRESULT PanelEvents::recompileModel(std::int32_t modelId) {
    return raise(5, block({i(modelId)}));
}

com::HRESULT PanelEvents::rightClickClass(std::int32_t classId, const std::string& className, std::int32_t x,
                                          std::int32_t y, std::int32_t modelId) {
    return raise(7, block({i(classId), s(className), i(x), i(y), i(modelId)}));
}

com::HRESULT PanelEvents::rightClickSpace(const std::string& spaceName, std::int32_t x, std::int32_t y,
                                          std::int32_t modelId) {
    return raise(8, block({s(spaceName), i(x), i(y), i(modelId)}));
}

com::HRESULT PanelEvents::rightClickModel(std::int32_t modelId, const std::string& modelName, std::int32_t x,
                                          std::int32_t y) {
    return raise(9, block({i(modelId), s(modelName), i(x), i(y)}));
}

com::HRESULT PanelEvents::rightClickObject(std::int32_t objectId, const std::string& objectName,
                                           std::int32_t x, std::int32_t y, const std::string& spaceName,
                                           std::int32_t modelId) {
    return raise(10, block({i(objectId), s(objectName), i(x), i(y), s(spaceName), i(modelId)}));
}

com::HRESULT PanelEvents::closePanel() {
    // An event without arguments still carries an empty block, in either style.
    return raise(13, block({}));
}

com::HRESULT PanelEvents::showSpaces(std::int32_t modelId, const std::string& modelName) {
    return raise(14, block({i(modelId), s(modelName)}));
}

com::HRESULT PanelEvents::linkObjects(std::int32_t objectId, std::int32_t ownerId, std::int32_t associationId,
                                      const std::string& role) {
    return raise(15, block({i(objectId), i(ownerId), i(associationId), s(role)}));
}

com::HRESULT PanelEvents::rightClickLink(std::int32_t objectId1, std::int32_t objectId2,
                                         std::int32_t associationId, std::int32_t x, std::int32_t y,
                                         const std::string& spaceName, std::int32_t modelId,
                                         const std::string& role) {
    return raise(18, block({i(objectId1), i(objectId2), i(associationId), i(x), i(y), s(spaceName),
                            i(modelId), s(role)}));
}

DragAnswer PanelEvents::dragOver(const std::string& draggedKind, std::int32_t draggedId,
                                 const std::string& draggedName, const std::string& targetKind,
                                 std::int32_t targetId, const std::string& targetName, std::int32_t parentId,
                                 std::int32_t modelId, const std::string& spaceName) {
    DragAnswer answer;
    // The answer slot lives on this frame and is passed by pointer, so it must stay alive until
    // raise returns; if no sink writes it, it stays false.
    com::VariantBool slot = com::VARIANT_FALSE;
    answer.hr =
        raise(19, block({s(draggedKind), i(draggedId), s(draggedName), s(targetKind), i(targetId),
                         s(targetName), Variant::byRefBool(&slot), i(parentId), i(modelId), s(spaceName)}));
    answer.raw = slot;
    // Any nonzero value counts as allowed, so a sink that writes 1 rather than VARIANT_TRUE still
    // allows the drop; raw keeps the exact value written.
    answer.allowed = slot != com::VARIANT_FALSE;
    return answer;
}

com::HRESULT PanelEvents::locateMessage(std::int32_t messageId, std::int32_t modelId) {
    return raise(20, block({i(messageId), i(modelId)}));
}

com::HRESULT PanelEvents::help() {
    return raise(21, block({}));
}

} // namespace orvex::panelctl
