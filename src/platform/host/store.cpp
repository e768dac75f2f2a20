/*
 * Keeps a repository's Database connection and groups its writes. A gesture is an outer BEGIN
 * IMMEDIATE transaction counted by depth and committed when the outermost gesture ends. Each write
 * runs in its own savepoint inside it. Once a connection is marked damaged, a new gesture or write
 * is refused and the open gesture is rolled back rather than committed. The delete methods remove
 * a row together with the rows that hang off it. RowData keeps a row's values with a set of
 * changed columns and saves them as an INSERT when the key is 0 and as an UPDATE otherwise.
 */
#include "platform/host/store.hpp"

#include "base/walk.hpp"
#include "interfaces/host.hpp"

#include <cstdio>
#include <random>

namespace orvex::host {

namespace {

std::string quoted(const std::string& identifier) {
    // Double quotes make SQL read the name as an identifier even where it is a keyword.
    return "\"" + identifier + "\"";
}

// `id` and every row below it, however deep, each once even where the file's parents form a loop.
// `childrenSql` selects the children of its first parameter, other than itself (its second).
std::vector<std::int64_t> selfAndBelow(Database& d, std::int64_t id, const char* childrenSql) {
    // Each id is recorded as it is reached, so `found` begins with `id` itself. The id is passed
    // twice, so the query can exclude a row that names itself as its own parent.
    std::vector<std::int64_t> found;
    base::walkOnce(
        std::vector<std::int64_t>{id}, [](std::int64_t n) { return n; },
        [&](std::int64_t n, std::vector<std::int64_t>& children) {
            found.push_back(n);
            for (const auto& child : d.rows(childrenSql, {n, n}))
                children.push_back(sqlInt(child[0]));
        },
        [](std::int64_t) { return true; });
    return found;
}

} // namespace

std::string newHostGuid() {
    // Seeded once per process from random_device, then shared by every later call.
    static std::mt19937_64 gen{std::random_device{}()};
    std::uint64_t hi = gen();
    std::uint64_t lo = gen();
    char buf[40];
    // Writes 128 random bits as hex in 8-4-4-4-12 groups inside braces: 38 characters plus the
    // terminating NUL, which fits in the 40-byte buffer.
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04x-%04X-%012llX}", static_cast<unsigned>(hi >> 32),
                  static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                  static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
    return buf;
}

// ---------------------------------------------------------------------------------------------------------
Database& Store::db() {
    if (!db_.isOpen()) throw ea::HostError("the repository is closed");
    return db_;
}

Store::~Store() {
    close();
}

void Store::close() {
    if (!db_.isOpen()) return;
    // Setting the depth to 1 makes the single endGesture below end the outermost gesture, whatever
    // the nesting.
    if (gestureDepth_ > 0) {
        gestureDepth_ = 1;
        try {
            endGesture();
        } catch (const ea::HostError&) {
            // The commit failed; closing the connection rolls the open transaction back.
        }
    }
    groups_.clear();
    db_.close();
}

void Store::refuseWhenDamaged() {
    if (db().damaged())
        throw DamagedFileError(
            "the repository file is damaged: the gesture was rolled back and nothing more is "
            "written to it (run 'orvex repo check' on it)");
}

void Store::rollBackDamaged() {
    Database& d = db();
    if (d.inTransaction()) {
        try {
            d.exec("ROLLBACK");
        } catch (const ea::HostError&) {
        }
    }
}

void Store::write(const std::function<void()>& f) {
    refuseWhenDamaged();
    Database& d = db();
    // The counter gives each savepoint its own name, so nested writes roll back only their own
    // work.
    const std::string sp = "orvex_w" + std::to_string(++savepointSeq_);
    d.exec("SAVEPOINT " + sp);
    try {
        f();
    } catch (...) {
        if (d.damaged()) {
            // The whole gesture goes, not only this write: nothing of it may reach a damaged file.
            rollBackDamaged();
            throw;
        }
        try {
            // ROLLBACK TO undoes the write but leaves the savepoint open; RELEASE then removes it
            // from the stack.
            d.exec("ROLLBACK TO " + sp);
            d.exec("RELEASE " + sp);
        } catch (const ea::HostError&) {
            // Nothing more can be done; the original error is the one to report.
        }
        throw;
    }
    d.exec("RELEASE " + sp);
}

void Store::beginGesture() {
    Database& d = db();
    if (gestureDepth_ == 0) {
        refuseWhenDamaged();
        // Another program may have changed the file since the last gesture.
        groups_.clear();
    }
    // Only the outermost call opens the transaction. IMMEDIATE takes the write lock at once, so a
    // busy file fails here (after the busy timeout) instead of partway through the gesture.
    if (gestureDepth_ == 0) d.exec("BEGIN IMMEDIATE");
    ++gestureDepth_;
}

void Store::endGesture() {
    if (gestureDepth_ == 0) return;
    // An inner end only lowers the count; the outermost end commits.
    if (--gestureDepth_ > 0) return;
    groups_.clear();
    Database& d = db();
    if (d.damaged()) {
        // A damaged page or index was met during the gesture (perhaps by a read whose error was caught
        // further up): nothing of the gesture is committed.
        rollBackDamaged();
        // The connection is still marked damaged, so this throws, and the code below never runs.
        refuseWhenDamaged();
    }
    try {
        // The hook runs inside the transaction, so whatever it writes is committed with the
        // gesture, and if it throws, the gesture is rolled back.
        if (beforeCommit_) beforeCommit_();
        d.exec("COMMIT");
    } catch (...) {
        // A COMMIT that fails can leave the transaction open; it is rolled back so the next
        // gesture can begin.
        if (d.inTransaction()) {
            try {
                d.exec("ROLLBACK");
            } catch (const ea::HostError&) {
            }
        }
        throw;
    }
}

std::vector<Row> Store::select(const std::string& sql, const std::vector<SqlValue>& params) {
    Statement st = db().prepare(sql);
    st.bindAll(params);
    std::vector<Row> out;
    while (st.step())
        out.push_back(readRow(st));
    return out;
}

std::optional<Row> Store::rowById(const TableInfo& t, std::int64_t id) {
    // A row from groupedRow is returned without reading the table.
    if (auto row = groupedRow(t, id)) return row;
    auto rows = select(std::string("SELECT * FROM ") + t.table + " WHERE " + t.key + " = ?", {id});
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

bool Store::exists(const TableInfo& t, std::int64_t id) {
    // An id of 0 is taken as no row, with no query.
    if (id == 0) return false;
    return !db().rows(std::string("SELECT 1 FROM ") + t.table + " WHERE " + t.key + " = ?", {id}).empty();
}

void Store::requireExists(const TableInfo& t, std::int64_t id) {
    if (!exists(t, id)) throw ea::HostError(std::string(t.label) + " " + std::to_string(id) + " not found");
}

void Store::deleteRow(const TableInfo& t, std::int64_t id) {
    db().run(std::string("DELETE FROM ") + t.table + " WHERE " + t.key + " = ?", {id});
}

void Store::deleteConnector(std::int64_t id) {
    Database& d = db();
    // The guid is read before the row is deleted; after the delete it could no longer be found to
    // clear the row's t_xref entries.
    auto guid = d.rows("SELECT ea_guid FROM t_connector WHERE Connector_ID = ?", {id});
    d.run("DELETE FROM t_diagramlinks WHERE ConnectorID = ?", {id});
    // An empty guid is skipped, so t_xref rows with an empty Client are not deleted.
    if (!guid.empty() && !sqlText(guid[0][0]).empty())
        d.run("DELETE FROM t_xref WHERE Client = ?", {guid[0][0]});
    d.run("DELETE FROM t_connector WHERE Connector_ID = ?", {id});
}

void Store::deleteDiagram(std::int64_t id) {
    Database& d = db();
    d.run("DELETE FROM t_diagramobjects WHERE Diagram_ID = ?", {id});
    d.run("DELETE FROM t_diagramlinks WHERE DiagramID = ?", {id});
    d.run("DELETE FROM t_diagram WHERE Diagram_ID = ?", {id});
}

void Store::deleteElement(std::int64_t id) {
    Database& d = db();
    // The element and every element nested in it, however deep.
    const std::vector<std::int64_t> doomed =
        selfAndBelow(d, id, "SELECT Object_ID FROM t_object WHERE ParentID = ? AND Object_ID <> ?");
    for (const std::int64_t e : doomed) {
        auto guid = d.rows("SELECT ea_guid FROM t_object WHERE Object_ID = ?", {e});
        // An earlier pass, or a deletePackage that deleted elements one by one, may already have
        // removed this row.
        if (guid.empty()) continue; // already gone
        d.run("DELETE FROM t_object WHERE Object_ID = ?", {e});
        // A connector with this element at either end is deleted with its diagram links and t_xref
        // rows.
        for (const auto& c :
             d.rows("SELECT Connector_ID FROM t_connector WHERE Start_Object_ID = ? OR End_Object_ID = ?",
                    {e, e}))
            deleteConnector(sqlInt(c[0]));
        for (const auto& dg : d.rows("SELECT Diagram_ID FROM t_diagram WHERE ParentID = ?", {e}))
            deleteDiagram(sqlInt(dg[0]));
        d.run("DELETE FROM t_attribute WHERE Object_ID = ?", {e});
        d.run("DELETE FROM t_diagramobjects WHERE Object_ID = ?", {e});
        if (!sqlText(guid[0][0]).empty()) d.run("DELETE FROM t_xref WHERE Client = ?", {guid[0][0]});
    }
}

void Store::deletePackage(std::int64_t id) {
    Database& d = db();
    // The package and all its subpackages.
    const std::vector<std::int64_t> doomed =
        selfAndBelow(d, id, "SELECT Package_ID FROM t_package WHERE Parent_ID = ? AND Package_ID <> ?");
    for (const std::int64_t p : doomed) {
        auto guid = d.rows("SELECT ea_guid FROM t_package WHERE Package_ID = ?", {p});
        if (guid.empty()) continue;
        d.run("DELETE FROM t_package WHERE Package_ID = ?", {p});
        // Every element row of the package.
        for (const auto& e : d.rows("SELECT Object_ID FROM t_object WHERE Package_ID = ?", {p}))
            deleteElement(sqlInt(e[0]));
        for (const auto& dg : d.rows("SELECT Diagram_ID FROM t_diagram WHERE Package_ID = ?", {p}))
            deleteDiagram(sqlInt(dg[0]));
        // The package's own element row, in its parent and shown on the parent's diagrams.
        for (const auto& po :
             d.rows("SELECT Object_ID FROM t_object WHERE Object_Type = 'Package' AND PDATA1 = ?",
                    {std::to_string(p)}))
            deleteElement(sqlInt(po[0]));
        if (!sqlText(guid[0][0]).empty()) d.run("DELETE FROM t_xref WHERE Client = ?", {guid[0][0]});
    }
}

void Store::syncPackageObject(std::int64_t packageId) {
    Database& d = db();
    auto pkg = rowById(kPackages, packageId);
    if (!pkg) return;
    const std::int64_t parent = pkg->num("Parent_ID");
    // The package's own rows, first (the lowest id) first. The row usually sits under the parent, where the
    // Package_ID lookup finds it without reading the whole table; the rows before it are then checked for
    // an earlier one elsewhere.
    std::vector<std::vector<SqlValue>> existing;
    // For example, for package 12 under package 3, the lowest Package_ID = 3 row with PDATA1 '12'
    // might be 40. It is taken only if no row with an id below 40 anywhere has PDATA1 '12';
    // otherwise the full lookup below runs.
    if (parent != 0) {
        auto below = d.rows("SELECT Object_ID FROM t_object WHERE Package_ID = ? AND Object_Type = 'Package' "
                            "AND PDATA1 = ? ORDER BY Object_ID LIMIT 1",
                            {parent, std::to_string(packageId)});
        if (!below.empty() &&
            d.rows("SELECT Object_ID FROM t_object WHERE Object_ID < ? AND Object_Type = 'Package' AND "
                   "PDATA1 = ? LIMIT 1",
                   {below.front()[0], std::to_string(packageId)})
                .empty())
            existing = std::move(below);
    }
    if (existing.empty())
        existing = d.rows("SELECT Object_ID FROM t_object WHERE Object_Type = 'Package' AND PDATA1 = ?",
                          {std::to_string(packageId)});
    // A package with no parent has no element row, so any that exist are deleted.
    if (parent == 0) {
        for (const auto& r : existing)
            d.run("DELETE FROM t_object WHERE Object_ID = ?", {r[0]});
        return;
    }
    const SqlValue name = pkg->value("Name");
    const SqlValue notes = pkg->value("Notes");
    const SqlValue guid = pkg->value("ea_guid");
    if (existing.empty()) {
        d.run("INSERT INTO t_object (Object_Type, Name, Note, Package_ID, PDATA1, ea_guid, ParentID, TPos) "
              "VALUES ('Package', ?, ?, ?, ?, ?, 0, ?)",
              {name, notes, parent, std::to_string(packageId), guid, pkg->value("TPos")});
    } else {
        d.run("UPDATE t_object SET Name = ?, Note = ?, Package_ID = ?, ea_guid = ? WHERE Object_ID = ?",
              {name, notes, parent, guid, existing.front()[0]});
    }
}

void Store::writeStereotypeXref(const std::string& clientGuid, const std::string& stereotype,
                                const std::string& type) {
    if (clientGuid.empty()) return;
    Database& d = db();
    // A client's earlier stereotype entry is always removed first, so an empty stereotype only
    // clears it.
    d.run("DELETE FROM t_xref WHERE Name = 'Stereotypes' AND Client = ?", {clientGuid});
    if (stereotype.empty()) return;
    d.run("INSERT INTO t_xref (XrefID, Name, Type, Visibility, \"Partition\", Description, Client) "
          "VALUES (?, 'Stereotypes', ?, 'Public', '0', ?, ?)",
          {newHostGuid(), type, "@STEREO;Name=" + stereotype + ";@ENDSTEREO;", clientGuid});
}

// ---------------------------------------------------------------------------------------------------------
Store& RowData::st() const {
    // A RowData with no Store throws here, as a closed repository does.
    if (!store) throw ea::HostError("the repository is closed");
    return *store;
}

std::int64_t RowData::id() const {
    return num(table->key);
}

std::string RowData::text(std::string_view col) const {
    return values.text(col);
}

std::int64_t RowData::num(std::string_view col) const {
    return values.num(col);
}

void RowData::set(const std::string& col, SqlValue v) {
    values.set(col, std::move(v));
    // The column is recorded as changed, so the next save writes it.
    dirty.insert(col);
}

void RowData::save(const std::function<bool(const std::string&)>& filter) {
    Store& s = st();
    Database& d = s.db();
    const std::int64_t key = id();
    if (key == 0) {
        std::string cols;
        std::string marks;
        std::vector<SqlValue> params;
        for (const auto& col : dirty) {
            // CaseLess in both directions tests equality without letter case, so the key column is
            // never inserted, whatever its case.
            if (!CaseLess{}(col, table->key) && !CaseLess{}(table->key, col)) continue; // the key itself
            if (!cols.empty()) {
                cols += ", ";
                marks += ", ";
            }
            cols += quoted(col);
            marks += "?";
            params.push_back(values.value(col));
        }
        // With no changed columns the row is inserted with every column at its default.
        const std::string sql = cols.empty() ? std::string("INSERT INTO ") + table->table + " DEFAULT VALUES"
                                             : std::string("INSERT INTO ") + table->table + " (" + cols +
                                                   ") VALUES (" + marks + ")";
        d.run(sql, params);
        const std::int64_t newId = d.lastInsertId();
        // The row is read back, so defaults and the new key end up in values.
        auto row = s.rowById(*table, newId);
        if (!row) throw ea::HostError(std::string(table->label) + " could not be stored");
        values = std::move(*row);
        dirty.clear();
        return;
    }
    std::string sets;
    std::vector<SqlValue> params;
    std::vector<std::string> written;
    for (const auto& col : dirty) {
        // A column the filter rejects is not written and stays dirty. For example, with {Name,
        // Notes} dirty and a filter that accepts only Name, only "Name" is set and Notes remains
        // dirty.
        if (filter && !filter(col)) continue;
        if (!sets.empty()) sets += ", ";
        sets += quoted(col) + " = ?";
        params.push_back(values.value(col));
        written.push_back(col);
    }
    // This check runs even when nothing is to be written, so saving a deleted row throws.
    if (!s.exists(*table, key))
        throw ea::HostError(std::string(table->label) + " " + std::to_string(key) + " not found");
    if (sets.empty()) return;
    // The key is bound last, to the WHERE's single placeholder after the SET values.
    params.emplace_back(key);
    d.run(std::string("UPDATE ") + table->table + " SET " + sets + " WHERE " + table->key + " = ?", params);
    for (const auto& col : written)
        dirty.erase(col);
}

} // namespace orvex::host
