// Lookups of the rows of one owner that do not depend on the file's indexes (see Store::rowsOf).
#include "platform/host/store.hpp"

#include <algorithm>

namespace orvex::host {

namespace {

// Lookups answered by ownerSql before the table is read whole: one when the owner column has no index (the
// lookup is a scan of the table anyway), more when an index answers each lookup cheaply.
constexpr int kLookupsWithoutIndex = 1;
constexpr int kLookupsWithIndex = 64;

bool sameName(std::string_view a, std::string_view b) {
    return !CaseLess{}(a, b) && !CaseLess{}(b, a);
}

} // namespace

bool Store::indexed(const Grouping& g) {
    auto known = indexed_.find(&g);
    if (known != indexed_.end()) return known->second;
    // An index helps when the owner column is its first column.
    auto leading = [this, &g](const char* column) {
        if (column == nullptr) return true;
        for (const auto& index : db().rows(std::string("PRAGMA index_list(") + g.table->table + ")")) {
            // Index names come from the file: quoted as an identifier, never spliced as SQL.
            std::string name = sqlText(index[1]);
            std::string quotedName = "\"";
            for (char c : name)
                quotedName += c == '"' ? std::string("\"\"") : std::string(1, c);
            quotedName += "\"";
            const auto columns = db().rows("PRAGMA index_info(" + quotedName + ")");
            if (!columns.empty() && sameName(sqlText(columns.front()[2]), column)) return true;
        }
        return false;
    };
    const bool answer = leading(g.by) && leading(g.alsoBy);
    indexed_.emplace(&g, answer);
    return answer;
}

void Store::loadGroups(const Grouping& g, Groups& groups) {
    groups.byOwner.clear();
    Statement st = db().prepare(g.allSql);
    const auto& layout = st.layout();
    const int by = layout->find(g.by);
    const int alsoBy = g.alsoBy != nullptr ? layout->find(g.alsoBy) : -1;
    const int key = layout->find(g.table->key);
    while (st.step()) {
        const std::int64_t owner = by >= 0 ? st.columnInt(by) : 0;
        const std::int64_t other = alsoBy >= 0 ? st.columnInt(alsoBy) : owner;
        if (g.notSelf && key >= 0 && st.columnInt(key) == owner) continue;
        Row row = readRow(st);
        if (other != owner) groups.byOwner[other].push_back(row);
        groups.byOwner[owner].push_back(std::move(row));
    }
    if (g.sortBy != nullptr) {
        // Rows came in key order; a stable sort by the order column keeps the key order among equals.
        for (auto& [owner, rows] : groups.byOwner) {
            auto before = [&g](const Row& a, const Row& b) { return a.num(g.sortBy) < b.num(g.sortBy); };
            if (!std::is_sorted(rows.begin(), rows.end(), before))
                std::stable_sort(rows.begin(), rows.end(), before);
        }
    }
    groups.loaded = true;
}

std::vector<Row> Store::rowsOf(const Grouping& g, std::int64_t owner) {
    const std::int64_t changes = db().totalChanges();
    if (changes != groupsChanges_) {
        groups_.clear();
        groupsChanges_ = changes;
    }
    Groups& groups = groups_[&g];
    if (!groups.loaded) {
        const int direct = indexed(g) ? kLookupsWithIndex : kLookupsWithoutIndex;
        if (groups.lookups++ < direct) return select(g.ownerSql, {owner});
        loadGroups(g, groups);
    }
    auto it = groups.byOwner.find(owner);
    return it == groups.byOwner.end() ? std::vector<Row>() : it->second;
}

} // namespace orvex::host
