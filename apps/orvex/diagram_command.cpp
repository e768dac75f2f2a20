/*
 * Finds a diagram of a repository by a tree path or by #ID, and writes it as SVG, refusing an
 * output that is the repository file itself or a folder. runDiagram opens the repository only to
 * look the diagram up and closes it before drawing from the file. writeDiagramSvg instead draws
 * from an already open repository's store, and writeDiagramSvgOrRefuse turns its failures into a
 * refused gesture. Failures reach the command line as UserError and the session as
 * std::runtime_error carrying a sentence.
 */
#include "diagram_command.hpp"

#include "cli.hpp"
#include "platform/host/store.hpp"
#include "platform/render/render.hpp"
#include "platform/toolkit/lookup.hpp"

#include <charconv>
#include <fstream>
#include <ostream>
#include <stdexcept>

namespace orvex::app {

namespace {

namespace fs = std::filesystem;

// Refuses to write the picture over the repository it was drawn from.
void checkOutput(const fs::path& output, const fs::path& repoFile) {
    // The three checks share one error code. A check that cannot be made reads as false, so an
    // output that cannot be inspected is let through to the write, which then reports it.
    std::error_code ec;
    if (fs::exists(output, ec) && fs::equivalent(output, repoFile, ec))
        throw std::runtime_error("\"" + output.string() +
                                 "\" is the repository file itself; choose another file "
                                 "for the picture");
    if (fs::is_directory(output, ec))
        throw std::runtime_error("\"" + output.string() + "\" is a directory, not a file for the picture");
}

void writeFile(const fs::path& file, const std::string& text) {
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    if (!f) throw std::runtime_error("cannot write the picture to \"" + file.string() + "\"");
    f << text;
    // Checking the flush as well catches data that failed to reach the file after the stream was
    // opened.
    if (!f.flush()) throw std::runtime_error("cannot write the picture to \"" + file.string() + "\"");
}

} // namespace

ea::DiagramPtr findDiagramByPath(host::Repository& repo, const std::string& path) {
    // A '#' followed only by digits selects by host id: "#42" looks up id 42, while "#4x" or a
    // number too big for 32 bits gives null. A lone "#" is looked up as a path.
    if (path.size() > 1 && path[0] == '#') {
        std::int32_t id = 0;
        const char* end = path.data() + path.size();
        auto [p, ec] = std::from_chars(path.data() + 1, end, id);
        if (ec != std::errc() || p != end) return nullptr;
        return repo.findDiagramById(id);
    }
    return repo.findDiagram(path);
}

void writeDiagramSvg(host::Repository& repo, std::int32_t diagramId, const fs::path& file) {
    // The output is compared with the file of the open repository, so the session cannot draw over
    // the file it is editing.
    checkOutput(file, repo.file());
    std::string svg;
    try {
        svg = render::renderDiagram(repo.store()->db(), diagramId);
    } catch (const render::RenderError& e) {
        throw std::runtime_error(std::string("cannot draw the diagram: ") + e.what());
    }
    writeFile(file, svg);
}

void writeDiagramSvgOrRefuse(host::Repository& repo, std::int32_t diagramId, const fs::path& file) {
    try {
        writeDiagramSvg(repo, diagramId, file);
    } catch (const std::runtime_error& e) {
        // The refusal carries the same sentence the command line would show.
        throw toolkit::GestureRefused(e.what());
    }
}

int runDiagram(const DiagramRequest& request, std::ostream& out) {
    const std::string name = request.repo.string();
    std::error_code ec;
    // Existence is checked first, so a missing file is named as missing rather than reported as
    // unusable.
    if (!fs::exists(request.repo, ec)) throw UserError("no repository file \"" + name + "\"");
    std::int32_t id = 0;
    {
        // The diagram is named as scripts name it; the file is opened only to look it up, and closed again
        // before it is read for drawing through a read-only connection.
        std::shared_ptr<host::Repository> repo;
        try {
            repo = host::Repository::open(request.repo);
        } catch (const std::exception& e) {
            throw UserError("\"" + name + "\" is not a usable repository: " + e.what());
        }
        auto d = findDiagramByPath(*repo, request.diagram);
        if (!d) throw UserError("no diagram \"" + request.diagram + "\" in \"" + name + "\"");
        id = d->DiagramID();
        // The repository is closed here so that the drawing reads the file through its own
        // connection, with this one no longer open.
        repo->close();
    }
    std::string svg;
    try {
        svg = render::renderDiagramFile(request.repo, id);
    } catch (const render::RenderError& e) {
        throw UserError("cannot draw \"" + request.diagram + "\": " + e.what());
    }
    // With no output file, the SVG goes to the given stream and no output check is made.
    if (request.output.empty()) {
        out << svg;
        return kExitOk;
    }
    try {
        // No repository is open at this point, so the check compares against the path the request
        // named.
        checkOutput(request.output, request.repo);
        writeFile(request.output, svg);
    } catch (const std::runtime_error& e) {
        throw UserError(e.what());
    }
    return kExitOk;
}

} // namespace orvex::app
