#pragma once
// The seven tables a repository must have, and the statements that create them in a new file (with t_xref).
#include <string>
#include <utility>
#include <vector>

namespace orvex::host {

class Database;

// The tables a repository file must have to be opened.
const std::vector<std::string>& requiredTables();

// Creates the seven tables and t_xref with every column in the host's order, and the lookup indexes.
void createSchema(Database& db);

// The (table, column) pairs a created file indexes: the columns items and collections are looked up by.
const std::vector<std::pair<std::string, std::string>>& lookupIndexes();

// Checks an open (read-only) database: integrity, the seven tables and the columns this library uses.
// Throws ea::HostError naming the file and what is wrong.
void checkSchema(Database& db, const std::string& fileName);

} // namespace orvex::host
