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
    groups = Groups();
    Statement st = db().prepare(g.allSql);
    const auto& layout = st.layout();
    const int by = layout->find(g.by);
    const int alsoBy = g.alsoBy != nullptr ? layout->find(g.alsoBy) : -1;
    const int key = layout->find(g.table->key);
    const int sortBy = g.sortBy != nullptr ? layout->find(g.sortBy) : -1;
    // The rows in key order, then their places owner by owner.
    struct Place {
        std::int64_t owner;
        std::int64_t order; // the sort column's value (0 without one)
        std::uint32_t row;  // in read (key) order, which keeps the key order among equals
    };
    std::vector<Place> places;
    RowArena arena;
    while (st.step()) {
        const std::int64_t owner = by >= 0 ? st.columnInt(by) : 0;
        const std::int64_t other = alsoBy >= 0 ? st.columnInt(alsoBy) : owner;
        const std::int64_t id = key >= 0 ? st.columnInt(key) : 0;
        if (g.notSelf && key >= 0 && id == owner) continue;
        const std::int64_t order = sortBy >= 0 ? st.columnInt(sortBy) : 0;
        const auto n = static_cast<std::uint32_t>(groups.rows.size());
        groups.rows.push_back(Row::read(st, &arena));
        groups.byKey.emplace_back(id, n);
        places.push_back({owner, order, n});
        if (other != owner) places.push_back({other, order, n});
    }
    // Rows come in key order as a rule; sorted otherwise, the first read first among equal keys.
    auto& keys = groups.byKey;
    if (!std::is_sorted(keys.begin(), keys.end())) std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end(),
                           [](const auto& a, const auto& b) { return a.first == b.first; }),
               keys.end());
    std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        if (a.owner != b.owner) return a.owner < b.owner;
        if (a.order != b.order) return a.order < b.order;
        return a.row < b.row;
    });
    groups.places.reserve(places.size());
    for (const Place& p : places) {
        if (groups.byOwner.empty() || groups.byOwner.back().owner != p.owner)
            groups.byOwner.push_back({p.owner, static_cast<std::uint32_t>(groups.places.size()), 0});
        ++groups.byOwner.back().count;
        groups.places.push_back(p.row);
    }
    groups.loaded = true;
}

void Store::refreshGroups() {
    const std::int64_t changes = db().totalChanges();
    if (changes != groupsChanges_) {
        groups_.clear();
        groupsChanges_ = changes;
    }
}

std::vector<Row> Store::rowsOf(const Grouping& g, std::int64_t owner) {
    refreshGroups();
    Groups& groups = groups_[&g];
    if (!groups.loaded) {
        const int direct = indexed(g) ? kLookupsWithIndex : kLookupsWithoutIndex;
        if (groups.lookups++ < direct) return select(g.ownerSql, {owner});
        loadGroups(g, groups);
    }
    auto it = std::lower_bound(groups.byOwner.begin(), groups.byOwner.end(), owner,
                               [](const Groups::OwnerPlaces& p, std::int64_t o) { return p.owner < o; });
    if (it == groups.byOwner.end() || it->owner != owner) return {};
    std::vector<Row> out;
    out.reserve(it->count);
    for (std::uint32_t k = 0; k < it->count; ++k)
        out.push_back(groups.rows[groups.places[it->first + k]]);
    return out;
}

std::optional<Row> Store::groupedRow(const TableInfo& t, std::int64_t id) {
    // Only inside a gesture: its transaction keeps other programs from changing the file meanwhile.
    if (gestureDepth_ == 0 || groups_.empty()) return std::nullopt;
    refreshGroups();
    for (const auto& [grouping, groups] : groups_) {
        if (grouping->table != &t || !groups.loaded) continue;
        auto it = std::lower_bound(groups.byKey.begin(), groups.byKey.end(), id,
                                   [](const auto& k, std::int64_t v) { return k.first < v; });
        if (it != groups.byKey.end() && it->first == id) return groups.rows[it->second];
    }
    return std::nullopt;
}

} // namespace orvex::host
