#pragma once
// Reads one diagram of a repository file into DiagramData. Every value reaches SQL as a bound parameter.
#include "platform/host/sqlite_db.hpp"
#include "platform/render/diagram_data.hpp"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace orvex::render {

// A diagram that cannot be read: no such diagram, not a repository file, a damaged file. what() is a
// sentence a person can act on.
class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Opens a repository file for reading only: nothing can be written through this connection. Throws
// RenderError when the file is missing, is not a SQLite database or lacks the diagram tables.
host::Database openRepositoryReadOnly(const std::filesystem::path& file);

// Loads diagram `diagramId` through an open connection (the host stand-in's own, so that what the current
// session wrote and has not committed yet is seen). Throws RenderError when there is no such diagram.
DiagramData loadDiagram(host::Database& db, std::int64_t diagramId);

// Every diagram of the repository, in the host's order (package, then TPos, then id).
std::vector<DiagramSummary> listDiagrams(host::Database& db);

} // namespace orvex::render
