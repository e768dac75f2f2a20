#pragma once
// `orvex diagram FILE DIAGRAMPATH [-o OUT.svg]`, and the SVG that `show diagram PATH --svg FILE` writes.
#include "platform/host/repository.hpp"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

namespace orvex::app {

struct DiagramRequest {
    std::filesystem::path repo;
    std::string diagram;          // a path from the top of the project tree, or #ID
    std::filesystem::path output; // empty: standard output
};

// Draws one diagram of a repository file as SVG. The repository file is only read. Throws UserError for
// a missing or unusable file, an unknown diagram or an output that cannot be written.
int runDiagram(const DiagramRequest& request, std::ostream& out);

// The diagram a path names (`Pkg/Sub/Diagram` or `#ID`, as gesture scripts name host items); null when
// nothing answers.
ea::DiagramPtr findDiagramByPath(host::Repository& repo, const std::string& path);

// Writes the SVG of a diagram of an open repository (what the session wrote so far included) to a file.
// Throws std::runtime_error with a sentence for a person when it cannot.
void writeDiagramSvg(host::Repository& repo, std::int32_t diagramId, const std::filesystem::path& file);
// The same for a gesture: a failure refuses it (toolkit::GestureRefused).
void writeDiagramSvgOrRefuse(host::Repository& repo, std::int32_t diagramId,
                             const std::filesystem::path& file);

} // namespace orvex::app
