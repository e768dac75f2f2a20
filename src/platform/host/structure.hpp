#pragma once
// Damage that SQLite's own checks do not see: ids of the host's tables that make the project tree loop.
// Internal to the host stand-in.
#include "platform/host/sqlite_db.hpp"

#include <string>
#include <vector>

namespace orvex::host {

// One text per problem found, each naming the rows involved: a package whose id is 0 (the id that means
// "no parent"), packages whose parents form a loop, elements nested in one another in a loop (ParentID).
// Reads two columns of t_package and t_object once; empty when the tree is sound.
std::vector<std::string> structureProblems(Database& db);

// The report of SQLite's full integrity check (every index against its table): empty when the file is sound,
// otherwise its lines without the heading.
std::vector<std::string> integrityProblems(Database& db);

} // namespace orvex::host
