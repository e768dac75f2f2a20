/*
 * Checks a repository file in stages, each reached only when the one before found nothing: the
 * file must exist, be a regular file and begin with the SQLite header, then a read-only connection
 * runs the integrity check, the schema check and the structure check in turn. A failure before the
 * connection is open fills `unusable`; after it, each HostError becomes one line of `problems`.
 */
#include "platform/host/check.hpp"

#include "platform/host/schema.hpp"
#include "platform/host/sqlite_db.hpp"
#include "platform/host/structure.hpp"

#include <fstream>

namespace orvex::host {

CheckReport checkRepositoryFile(const std::filesystem::path& file) {
    CheckReport report;
    const std::string name = file.string();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        report.unusable = "no repository file '" + name + "'";
        return report;
    }
    if (!std::filesystem::is_regular_file(file, ec)) {
        report.unusable = "'" + name + "' is not a repository file (not a regular file)";
        return report;
    }
    {
        std::ifstream in(file, std::ios::binary);
        char header[16] = {};
        in.read(header, sizeof header);
        // All 16 header bytes must be readable, so a shorter file fails here; only the first 15
        // are compared, leaving out the byte after the text.
        if (!in || std::string(header, 15) != "SQLite format 3") {
            report.unusable = "'" + name + "' is not a repository (not a SQLite database)";
            return report;
        }
    }
    Database db;
    try {
        db = Database::open(name, Database::Mode::ReadOnly);
    } catch (const ea::HostError& e) {
        report.unusable = e.what();
        return report;
    }
    try {
        report.problems = integrityProblems(db);
    } catch (const ea::HostError& e) {
        report.problems.push_back(e.what());
        return report;
    }
    if (!report.problems.empty()) return report; // a damaged file's tables are not read any further
    try {
        checkSchema(db, name);
    } catch (const ea::HostError& e) {
        report.problems.push_back(e.what());
        return report;
    }
    try {
        report.problems = structureProblems(db);
    } catch (const ea::HostError& e) {
        report.problems.push_back(e.what());
    }
    return report;
}

} // namespace orvex::host
