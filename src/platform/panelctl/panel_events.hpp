#pragma once
// The panel's events, raised through the communicator's connection point with real DispParams: arguments
// in reverse order, or (ArgumentStyle::Named) every argument named by its parameter position. Each helper
// returns the HRESULT the (last) advised sink answered.
#include "platform/com/connection_point.hpp"

#include <cstdint>
#include <string>

namespace orvex::panelctl {

enum class ArgumentStyle { Positional, Named };

// The answer of a drag-over test (DispID 19): what the sink wrote into the by-reference argument.
struct DragAnswer {
    com::HRESULT hr = com::S_OK;
    bool allowed = false;
    com::VariantBool raw = com::VARIANT_FALSE; // the 16-bit value as written
};

class PanelEvents {
public:
    explicit PanelEvents(com::ConnectionPoint& point) : point_(point) {}

    void setArgumentStyle(ArgumentStyle style) { style_ = style; }
    ArgumentStyle argumentStyle() const { return style_; }

    // Any event by number with a block built by the caller (`panel raise`).
    com::HRESULT raise(com::DispId id, const com::DispParams& params, com::Variant* result = nullptr);

    com::HRESULT openModel(std::int32_t modelId);                                // 2
    com::HRESULT instantiateClass(std::int32_t classId, std::int32_t modelId);   // 3
    com::HRESULT startSpace(const std::string& spaceName, std::int32_t modelId); // 4
    com::HRESULT recompileModel(std::int32_t modelId);                           // 5
    com::HRESULT rightClickClass(std::int32_t classId, const std::string& className, std::int32_t x,
                                 std::int32_t y,
                                 std::int32_t modelId); // 7
    com::HRESULT rightClickSpace(const std::string& spaceName, std::int32_t x, std::int32_t y,
                                 std::int32_t modelId); // 8
    com::HRESULT rightClickModel(std::int32_t modelId, const std::string& modelName, std::int32_t x,
                                 std::int32_t y); // 9
    com::HRESULT rightClickObject(std::int32_t objectId, const std::string& objectName, std::int32_t x,
                                  std::int32_t y, const std::string& spaceName, std::int32_t modelId); // 10
    com::HRESULT closePanel();                                                                         // 13
    com::HRESULT showSpaces(std::int32_t modelId, const std::string& modelName);                       // 14
    com::HRESULT linkObjects(std::int32_t objectId, std::int32_t ownerId, std::int32_t associationId,
                             const std::string& role); // 15
    com::HRESULT rightClickLink(std::int32_t objectId1, std::int32_t objectId2, std::int32_t associationId,
                                std::int32_t x, std::int32_t y, const std::string& spaceName,
                                std::int32_t modelId, const std::string& role); // 18
    // 19: the answer slot starts false; the sink writes it through the by-reference argument P6.
    DragAnswer dragOver(const std::string& draggedKind, std::int32_t draggedId,
                        const std::string& draggedName, const std::string& targetKind, std::int32_t targetId,
                        const std::string& targetName, std::int32_t parentId, std::int32_t modelId,
                        const std::string& spaceName);                        // 19
    com::HRESULT locateMessage(std::int32_t messageId, std::int32_t modelId); // 20
    com::HRESULT help();                                                      // 21

    // Builds the block for arguments in declaration order, in the current style.
    com::DispParams block(std::vector<com::Variant> inDeclarationOrder) const;

private:
    com::ConnectionPoint& point_;
    ArgumentStyle style_ = ArgumentStyle::Positional;
};

} // namespace orvex::panelctl
