#pragma once
// Diagrams of a repository as SVG pictures.
//
//   auto db = render::openRepositoryReadOnly("tienda.qeax");
//   std::string svg = render::renderDiagram(db, 12);
//
// Positions come from the diagram objects, colours from their stored styles; class, object and sequence
// diagrams are drawn in UML notation, every other element and connector type sensibly. A diagram with
// dangling ids (a connector to an element not on it, a missing classifier) still renders.
#include "platform/host/sqlite_db.hpp"
#include "platform/render/diagram_data.hpp"
#include "platform/render/loader.hpp"

#include <cstdint>
#include <filesystem>
#include <string>

namespace orvex::render {

struct RenderOptions {
    // Blank space around the content, on every side.
    double margin = 20;
    std::string fontFamily = "DejaVu Sans, Verdana, Arial, sans-serif";
    // Boxes stored exactly on top of one another (the add-in puts every new object at the same place) are
    // laid out side by side so that each can be seen; off, every box stays where it is stored.
    bool spreadStacked = true;
};

// The picture of a loaded diagram, as a complete SVG document.
std::string renderSvg(const DiagramData& diagram, const RenderOptions& options = {});
// Loads and renders diagram `diagramId` through an open connection. Throws RenderError.
std::string renderDiagram(host::Database& db, std::int64_t diagramId, const RenderOptions& options = {});
// Opens the file read-only, renders one diagram and closes it. Throws RenderError.
std::string renderDiagramFile(const std::filesystem::path& file, std::int64_t diagramId,
                              const RenderOptions& options = {});

} // namespace orvex::render
