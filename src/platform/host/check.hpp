#pragma once
// A full check of a repository file, for `orvex repo check`: SQLite's integrity check of every page and
// index, the tables and columns the host needs, and the ids that would make the project tree loop.
#include <filesystem>
#include <string>
#include <vector>

namespace orvex::host {

struct CheckReport {
    // The file could not be checked at all (missing, not a SQLite database, unreadable): why.
    std::string unusable;
    // Each damage found, as a readable line; empty when the file is sound.
    std::vector<std::string> problems;
    bool sound() const { return unusable.empty() && problems.empty(); }
};

// Checks the file on a read-only connection: the file is never changed.
CheckReport checkRepositoryFile(const std::filesystem::path& file);

} // namespace orvex::host
