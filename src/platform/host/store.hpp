#pragma once
// The open repository file shared by the repository object, its items and collections: the database
// connection, the gesture (transaction) depth, row reading and writing, and the cascading deletes.
// Internal to the host stand-in.
#include "platform/host/row.hpp"
#include "platform/host/sqlite_db.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvex::host {

struct TableInfo;

// The rows of one table that belong to one owner: a package's subpackages or elements, an element's
// attributes or connectors, a diagram's objects. See Store::rowsOf.
struct Grouping {
    const TableInfo* table;
    const char* ownerSql; // the rows of the owner given as ?1, in host order
    const char* allSql;   // the rows of every owner, in key order (same conditions, no owner)
    const char* by;       // the owner column (NULL reads as 0)
    const char* alsoBy;   // a second owner column (a connector belongs to both its ends), or null
    const char* sortBy;   // within an owner, rows go by this column (NULL as 0) and then by key; null: by key
    bool notSelf;         // a row is not its own child (a package whose parent is itself)
};

struct TableInfo {
    const char* table;
    const char* key;
    const char* label; // for messages: "Package 12 not found"
};

inline constexpr TableInfo kPackages{"t_package", "Package_ID", "Package"};
inline constexpr TableInfo kObjects{"t_object", "Object_ID", "Element"};
inline constexpr TableInfo kAttributes{"t_attribute", "ID", "Attribute"};
inline constexpr TableInfo kConnectors{"t_connector", "Connector_ID", "Connector"};
inline constexpr TableInfo kDiagrams{"t_diagram", "Diagram_ID", "Diagram"};
inline constexpr TableInfo kDiagramObjects{"t_diagramobjects", "Instance_ID", "Diagram object"};
inline constexpr TableInfo kDiagramLinks{"t_diagramlinks", "Instance_ID", "Diagram link"};

// A fresh GUID in the host's text form: braced, capitals except the third group.
std::string newHostGuid();

class Store {
public:
    Store(Database db, std::string fileName) : db_(std::move(db)), fileName_(std::move(fileName)) {}
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    // Commits an unfinished gesture.
    ~Store();

    Database& db();
    const std::string& fileName() const { return fileName_; }
    bool isOpen() const { return db_.isOpen(); }
    void close();

    // Runs f as one all-or-nothing write. Inside a gesture it joins the gesture's transaction (its own
    // changes are undone if it throws, the gesture's earlier writes stay); outside, it commits at once.
    void write(const std::function<void()>& f);

    void beginGesture();
    // Commits when the outermost gesture ends.
    void endGesture();
    // Runs before each gesture commit; when it throws, the gesture is rolled back and the error is the
    // commit's (tests inject commit failures with it).
    void setBeforeCommit(std::function<void()> check) { beforeCommit_ = std::move(check); }
    int gestureDepth() const { return gestureDepth_; }

    std::vector<Row> select(const std::string& sql, const std::vector<SqlValue>& params = {});
    // The rows of one owner. The first lookups run ownerSql; after that (at once when the owner column has
    // no index, as in the host's own files) the whole table is read in one pass and grouped by owner, and
    // later lookups are answered from those groups until the next change to the file. So a walk over every
    // owner costs one read of the table whatever the file's indexes. Inside a gesture, rowById answers from
    // those rows too.
    std::vector<Row> rowsOf(const Grouping& g, std::int64_t owner);
    std::optional<Row> rowById(const TableInfo& t, std::int64_t id);
    bool exists(const TableInfo& t, std::int64_t id);
    // Throws "<Label> <id> not found".
    void requireExists(const TableInfo& t, std::int64_t id);

    // Cascading deletes (call inside write()).
    void deletePackage(std::int64_t id);
    void deleteElement(std::int64_t id);
    void deleteConnector(std::int64_t id);
    void deleteDiagram(std::int64_t id);
    void deleteRow(const TableInfo& t, std::int64_t id);

    // Keeps the t_object row of a package in step with the package (none for a top package).
    void syncPackageObject(std::int64_t packageId);
    // Rewrites the t_xref stereotype row of the item with that guid.
    void writeStereotypeXref(const std::string& clientGuid, const std::string& stereotype,
                             const std::string& type);

    // True once a call met a damaged page or index: the gesture was rolled back, and every later write or
    // gesture is refused with DamagedFileError.
    bool damaged() const { return db_.isOpen() && db_.damaged(); }

private:
    struct Groups {
        // The rows in key order, and their places owner after owner (a row of two owners is there twice).
        std::vector<Row> rows;
        std::vector<std::uint32_t> places;
        // Each owner's places (the first, and how many), by owner; flat and sorted, found by halving.
        struct OwnerPlaces {
            std::int64_t owner;
            std::uint32_t first, count;
        };
        std::vector<OwnerPlaces> byOwner;
        // The rows' keys, sorted (with the row of each; of equal keys the first read counts).
        std::vector<std::pair<std::int64_t, std::uint32_t>> byKey;
        int lookups = 0;
        bool loaded = false;
    };
    // The row of that key from the rows read whole during this gesture, when they hold it.
    std::optional<Row> groupedRow(const TableInfo& t, std::int64_t id);
    void loadGroups(const Grouping& g, Groups& groups);
    // Drops the groups when the file changed since they were read.
    void refreshGroups();
    bool indexed(const Grouping& g);
    std::unordered_map<const Grouping*, Groups> groups_;
    std::unordered_map<const Grouping*, bool> indexed_;
    // The connection's change count when groups_ was filled: any write since makes them stale.
    std::int64_t groupsChanges_ = -1;
    void refuseWhenDamaged();
    void rollBackDamaged();
    Database db_;
    std::string fileName_;
    int gestureDepth_ = 0;
    int savepointSeq_ = 0;
    std::function<void()> beforeCommit_;
};

// The in-memory row of a live item: column values as read, plus the columns changed since.
struct RowData {
    std::shared_ptr<Store> store;
    const TableInfo* table = nullptr;
    Row values;
    std::set<std::string, CaseLess> dirty;

    std::int64_t id() const;
    std::string text(std::string_view col) const;
    std::int64_t num(std::string_view col) const;
    void set(const std::string& col, SqlValue v);
    void setText(const std::string& col, const std::string& v) { set(col, SqlValue(v)); }
    void setNum(const std::string& col, std::int64_t v) { set(col, SqlValue(v)); }
    // Inserts the row (new item; then re-reads it, defaults and new id included) or writes its changed
    // columns; with a filter only the changed columns it accepts are written.
    void save(const std::function<bool(const std::string&)>& filter = {});
    Store& st() const;
};

} // namespace orvex::host
