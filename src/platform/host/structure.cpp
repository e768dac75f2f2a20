/*
 * Finds damage in a host file's project tree that SQLite's own checks miss, and passes on what
 * SQLite's integrity check reports. loopsOf runs one query that yields id, parent and name. It
 * hands the id-to-parent map to base::parentLoops with 0 as the "no parent" value, and phrases
 * each loop it gets back through listed. structureProblems checks for a package whose id is 0,
 * then runs loopsOf once for packages and once for nested elements.
 */
#include "platform/host/structure.hpp"

#include "base/shorten.hpp"
#include "base/walk.hpp"

#include <unordered_map>

namespace orvex::host {

namespace {

// The parent and shown name of one row, kept so that a loop's message can name each row in it.
struct Named {
    std::int64_t parent = 0;
    std::string name;
};

// "packages 3 ("A") and 4 ("B")", "package 5 ("C")", "elements 1 ("X"), 2 ("Y") and 3 ("Z")".
std::string listed(const char* one, const char* many, const std::vector<std::int64_t>& ids,
                   const std::unordered_map<std::int64_t, Named>& rows) {
    // The singular noun is used only when the list has one id.
    std::string out = ids.size() == 1 ? one : many;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // The first id gets a space, the last of several gets " and ", and the others ", ". For
        // ids {1,2,3} this gives "elements 1 ("X"), 2 ("Y") and 3 ("Z")".
        out += i == 0 ? " " : (i + 1 == ids.size() ? " and " : ", ");
        out += std::to_string(ids[i]) + " (\"" + rows.at(ids[i]).name + "\")";
    }
    return out;
}

// The query in sql must yield the id, the parent (0 for none) and the name in columns 0, 1 and 2.
std::vector<std::string> loopsOf(Database& db, const std::string& sql, const char* one, const char* many,
                                 const char* what) {
    std::unordered_map<std::int64_t, Named> rows;
    std::unordered_map<std::int64_t, std::int64_t> parents;
    Statement st = db.prepare(sql);
    while (st.step()) {
        const std::int64_t id = st.columnInt(0);
        const std::int64_t parent = st.columnInt(1);
        rows[id] = {parent, base::shownName(st.columnText(2))};
        parents[id] = parent;
    }
    std::vector<std::string> out;
    // Passing 0 as the root means that a row whose parent is 0 ends its chain instead of being
    // looked up.
    for (const auto& loop : base::parentLoops(parents, std::int64_t{0})) {
        // A loop of one id is a row that is its own parent; longer loops are worded as mutual
        // parents.
        out.push_back(loop.size() == 1
                          ? listed(one, many, loop, rows) + " is its own " + what
                          : listed(one, many, loop, rows) + " are each other's " + what + "s (a loop)");
    }
    return out;
}

} // namespace

std::vector<std::string> structureProblems(Database& db) {
    std::vector<std::string> out;
    // Package 0 is reported on its own, and the loop query leaves it out, because 0 also means "no
    // parent".
    for (const auto& row : db.rows("SELECT Name FROM t_package WHERE Package_ID = 0"))
        out.push_back("package 0 (\"" + base::shownName(sqlText(row[0])) +
                      "\") has the id 0, which means \"no parent\"");
    for (auto& p : loopsOf(db,
                           "SELECT Package_ID, IFNULL(Parent_ID, 0), IFNULL(Name, '') FROM t_package "
                           "WHERE Package_ID <> 0",
                           "package", "packages", "parent"))
        out.push_back(std::move(p));
    // Only elements that have an owner are read, since an element with a ParentID of NULL or 0
    // cannot close a loop.
    for (auto& e : loopsOf(db,
                           "SELECT Object_ID, IFNULL(ParentID, 0), IFNULL(Name, '') FROM t_object "
                           "WHERE IFNULL(ParentID, 0) <> 0",
                           "element", "elements", "owner"))
        out.push_back(std::move(e));
    return out;
}

std::vector<std::string> integrityProblems(Database& db) {
    std::vector<std::string> out;
    for (const auto& row : db.rows("PRAGMA integrity_check")) {
        std::string line = sqlText(row.front());
        // A sound file answers the single line "ok", and lines starting with "***" are the
        // report's heading, so neither counts as a problem.
        if (line == "ok" || line.rfind("***", 0) == 0) continue;
        out.push_back(std::move(line));
    }
    return out;
}

} // namespace orvex::host
