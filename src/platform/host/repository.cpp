/*
 * Implements the host repository: opening, creating and in-memory setup of the SQLite-backed
 * store, item lookup by id, by path and back to a path, and the window-side state an add-in drives
 * (tabs, diagram calls, tree and context selection). Every lookup goes through the shared Store,
 * and each item comes back as a new object built by makeItem from the row as it is read at that
 * moment. Gesture calls pass straight to the Store. GestureScope pairs beginGesture with
 * endGesture and keeps the message of a failed end for takeGestureError. Path lookups split on '/'
 * and walk names downward with backtracking; path building climbs parents with base::chainUp.
 */
#include "platform/host/repository.hpp"

#include "base/walk.hpp"
#include "platform/host/items.hpp"
#include "platform/host/schema.hpp"
#include "platform/host/store.hpp"
#include "platform/host/structure.hpp"

#include <algorithm>
#include <fstream>
#include <optional>
#include <utility>

namespace orvex::host {

namespace fs = std::filesystem;

namespace {

// Splits on every '/' and keeps empty parts: "A/B" gives A and B, "A/" gives A and an empty name,
// and an empty path gives one empty name. The loop runs while pos <= size so that a trailing empty
// part is still emitted.
std::vector<std::string> splitPath(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t end = path.find('/', pos);
        if (end == std::string_view::npos) end = path.size();
        parts.emplace_back(path.substr(pos, end - pos));
        pos = end + 1;
    }
    return parts;
}

// Null both for a null pointer and for an item that is not a T.
template <class T> std::shared_ptr<T> as(const ea::DispatchPtr& d) {
    return std::dynamic_pointer_cast<T>(d);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
std::shared_ptr<Repository> Repository::open(const fs::path& file) {
    // An existing file is opened only after passing these checks in order: the path is missing, it
    // is not a file, the header is not SQLite's, the schema is wrong, the structure loops. Each
    // failure throws its own HostError.
    const std::string name = file.string();
    std::error_code ec;
    // exists with an error_code returns false when the check itself fails, so such a failure is
    // reported as not found.
    if (!fs::exists(file, ec)) throw ea::HostError("repository file '" + name + "' not found");
    if (!fs::is_regular_file(file, ec))
        throw ea::HostError("'" + name + "' is not a repository file (not a file)");
    {
        // Look at the header before SQLite touches the file: anything else is refused unread.
        std::ifstream in(file, std::ios::binary);
        if (!in) throw ea::HostError("repository file '" + name + "' cannot be read");
        // A file shorter than 16 bytes makes the read fail and leaves the stream false, so it is
        // refused in the same way as a wrong header.
        char header[16] = {};
        in.read(header, sizeof header);
        // The 16-byte header that every SQLite 3 database starts with, including its terminating
        // zero byte.
        static const char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                        'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
        if (!in || !std::equal(std::begin(header), std::end(header), std::begin(kMagic)))
            throw ea::HostError("repository file '" + name + "' is not a repository (not a SQLite database)");
    }
    {
        // Every check runs on a read-only connection so that a refused file stays byte for byte as it was.
        // A file left with a journal by a process that died mid-gesture is the exception: reading it rolls
        // the unfinished gesture back, which needs a writable connection and restores the last commit.
        std::error_code jec;
        // The rollback journal that SQLite keeps beside the file; an empty journal counts as none,
        // and the probe stays read-only.
        const fs::path journal = name + "-journal";
        const bool hotJournal = fs::exists(journal, jec) && fs::file_size(journal, jec) > 0;
        Database probe =
            Database::open(name, hotJournal ? Database::Mode::ReadWrite : Database::Mode::ReadOnly);
        checkSchema(probe, name);
        // Ids that make the project tree loop would make every walk over it loop: refused here, by name.
        const auto problems = structureProblems(probe);
        // Only the first problem is quoted in full: with three problems the message ends in "(and
        // 2 more problems)".
        if (!problems.empty())
            throw ea::HostError("repository file '" + name + "' is damaged: " + problems.front() +
                                (problems.size() > 1
                                     ? " (and " + std::to_string(problems.size() - 1) + " more problems)"
                                     : std::string()));
    }
    // The probe went out of scope at the end of its block, so this writable connection is the only
    // one the Store keeps.
    Database db = Database::open(name, Database::Mode::ReadWrite);
    return std::make_shared<Repository>(Private{}, std::make_shared<Store>(std::move(db), name), file);
}

// Refuses an existing file, then writes the whole schema in one transaction. On any exception it
// closes the connection and tries to delete the partly made file before rethrowing.
std::shared_ptr<Repository> Repository::create(const fs::path& file) {
    const std::string name = file.string();
    std::error_code ec;
    if (fs::exists(file, ec))
        throw ea::HostError("cannot create repository file '" + name + "': the file already exists");
    Database db = Database::open(name, Database::Mode::Create);
    try {
        db.exec("BEGIN");
        createSchema(db);
        db.exec("COMMIT");
    } catch (...) {
        db.close();
        // The error_code form keeps a failed delete from replacing the exception being rethrown.
        fs::remove(file, ec);
        throw;
    }
    return std::make_shared<Repository>(Private{}, std::make_shared<Store>(std::move(db), name), file);
}

// No file, no transaction and an empty path; ":memory:" is SQLite's name for a private in-memory
// database.
std::shared_ptr<Repository> Repository::createInMemory() {
    Database db = Database::open(":memory:", Database::Mode::Create);
    createSchema(db);
    return std::make_shared<Repository>(Private{}, std::make_shared<Store>(std::move(db), ":memory:"),
                                        fs::path());
}

// Construction goes through open, create or createInMemory, each of which passes the Private tag
// and a Store built on its connection.
Repository::Repository(Private, std::shared_ptr<Store> store, fs::path file)
    : store_(std::move(store)), file_(std::move(file)) {}

Repository::~Repository() = default;

bool Repository::isOpen() const {
    return store_->isOpen();
}

void Repository::close() {
    store_->close();
}

void Repository::beginGesture() {
    store_->beginGesture();
}
void Repository::endGesture() {
    store_->endGesture();
}
bool Repository::damaged() const {
    return store_->damaged();
}
void Repository::setBeforeCommit(std::function<void()> check) {
    store_->setBeforeCommit(std::move(check));
}
// True while gestures are nested to any depth above zero.
bool Repository::inGesture() const {
    return store_->gestureDepth() > 0;
}

// Hands out the message saved by a GestureScope destructor and clears it, so a second call returns
// an empty string.
std::string Repository::takeGestureError() {
    return std::exchange(gestureError_, std::string());
}

// ---------------------------------------------------------------------------------------------------------
namespace {

// The live item of a row of table t; null when there is none.
template <class T>
std::shared_ptr<T> findById(const std::shared_ptr<Store>& store, const TableInfo& t, std::int32_t id) {
    // Each call reads the row again and builds a new item from it. The result is null when the id
    // has no row or the item is not a T.
    auto row = store->rowById(t, id);
    return row ? as<T>(makeItem(store, t, std::move(*row))) : nullptr;
}

// The item found, or HostError "<Label> <id> not found".
template <class T> std::shared_ptr<T> required(std::shared_ptr<T> item, const TableInfo& t, std::int32_t id) {
    // The message is the table's label followed by the id and "not found", so id 7 ends in " 7 not
    // found".
    if (!item) throw ea::HostError(std::string(t.label) + " " + std::to_string(id) + " not found");
    return item;
}

} // namespace

ea::PackagePtr Repository::findPackageById(std::int32_t id) {
    return findById<ea::IDualPackage>(store_, kPackages, id);
}
ea::ElementPtr Repository::findElementById(std::int32_t id) {
    return findById<ea::IDualElement>(store_, kObjects, id);
}
ea::DiagramPtr Repository::findDiagramById(std::int32_t id) {
    return findById<ea::IDualDiagram>(store_, kDiagrams, id);
}
ea::ConnectorPtr Repository::findConnectorById(std::int32_t id) {
    return findById<ea::IDualConnector>(store_, kConnectors, id);
}
ea::AttributePtr Repository::findAttributeById(std::int32_t id) {
    return findById<ea::IDualAttribute>(store_, kAttributes, id);
}

// The Get*ByID variants throw where the find*ById variants return null.
ea::PackagePtr Repository::GetPackageByID(std::int32_t id) {
    return required(findPackageById(id), kPackages, id);
}
ea::ElementPtr Repository::GetElementByID(std::int32_t id) {
    return required(findElementById(id), kObjects, id);
}
ea::DiagramPtr Repository::GetDiagramByID(std::int32_t id) {
    return required(findDiagramById(id), kDiagrams, id);
}
ea::ConnectorPtr Repository::GetConnectorByID(std::int32_t id) {
    return required(findConnectorById(id), kConnectors, id);
}

ea::ConnectorPtr Repository::findConnector(std::int32_t from, std::int32_t to, const std::string& type) {
    // Both ids are widened to 64-bit SQL values. An empty type adds no filter, so connectors of
    // any type match.
    std::vector<SqlValue> params{std::int64_t{from}, std::int64_t{to}};
    std::string sql = "SELECT * FROM t_connector WHERE Start_Object_ID = ? AND End_Object_ID = ?";
    if (!type.empty()) {
        sql += " AND Connector_Type = ?";
        params.emplace_back(type);
    }
    // With several matching connectors between the same two elements, the lowest Connector_ID
    // wins: ids 12 and 9 give 9.
    sql += " ORDER BY Connector_ID LIMIT 1";
    auto rows = store_->select(sql, params);
    if (rows.empty()) return nullptr;
    return as<ea::IDualConnector>(makeItem(store_, kConnectors, std::move(rows.front())));
}

// Resolves an ItemRef to an item read now. otNone and any unlisted kind give null, as does an id
// with no row.
ea::DispatchPtr Repository::itemFor(const ItemRef& ref) {
    switch (ref.type) {
    case ea::otPackage:
        return findPackageById(ref.id);
    case ea::otElement:
        return findElementById(ref.id);
    case ea::otConnector:
        return findConnectorById(ref.id);
    case ea::otDiagram:
        return findDiagramById(ref.id);
    case ea::otAttribute:
        return findAttributeById(ref.id);
    default:
        return nullptr;
    }
}

// A dispatch reference that is not one of this repository's items gives a default ItemRef.
ItemRef Repository::refOf(const ea::DispatchPtr& item) const {
    ItemBase* base = itemOf(item);
    if (base == nullptr) return {};
    return {base->itemType(), base->itemId()};
}

// ---------------------------------------------------------------------------------------------------------
ea::ObjectType Repository::GetTreeSelectedItemType() {
    // Same lookup as GetTreeSelectedItem, with the item discarded.
    ea::DispatchPtr item;
    return GetTreeSelectedItem(item);
}

// A selection whose item no longer resolves reports otNone and sets item to null, instead of
// returning the stored type.
ea::ObjectType Repository::GetTreeSelectedItem(ea::DispatchPtr& item) {
    item = itemFor(treeSelection_);
    return item ? treeSelection_.type : ea::otNone;
}

ea::ObjectType Repository::GetContextItemType() {
    ea::DispatchPtr item;
    return GetContextItem(item);
}

ea::ObjectType Repository::GetContextItem(ea::DispatchPtr& item) {
    item = itemFor(contextItem_);
    return item ? contextItem_.type : ea::otNone;
}

// ---------------------------------------------------------------------------------------------------------
std::shared_ptr<com::IUnknown> Repository::AddTab(const std::string& tabName, const std::string& progId) {
    // An existing tab with the same name is only activated and its control returned. progId is not
    // compared, and no window call is made.
    for (const auto& t : tabs_) {
        if (t.name == tabName) {
            activeTab_ = tabName;
            return t.control;
        }
    }
    // A new tab needs a registered factory and a non-null control from it; either failure throws
    // before tabs_ changes.
    if (!controlFactory_)
        throw ea::HostError("cannot create the control \"" + progId + "\": no control is registered");
    std::shared_ptr<com::IUnknown> control = controlFactory_(progId);
    if (!control)
        throw ea::HostError("cannot create the control \"" + progId + "\": the class is not registered");
    tabs_.push_back({tabName, progId, control});
    activeTab_ = tabName;
    // Observers hear only of tabs that were actually added.
    if (onWindowCall) onWindowCall({"AddTab", {}, tabName});
    return control;
}

// Returns 0 when no tab has the name, 1 when it is the active tab, and 2 when it is open behind
// another.
std::int32_t Repository::IsTabOpen(const std::string& tabName) {
    for (const auto& t : tabs_)
        if (t.name == tabName) return t.name == activeTab_ ? 1 : 2;
    return 0;
}

bool Repository::ActivateTab(const std::string& tabName) {
    if (IsTabOpen(tabName) == 0) return false;
    activeTab_ = tabName;
    return true;
}

bool Repository::RemoveTab(const std::string& tabName) {
    auto it = std::find_if(tabs_.begin(), tabs_.end(), [&](const Tab& t) { return t.name == tabName; });
    if (it == tabs_.end()) return false;
    tabs_.erase(it);
    // Removing the active tab activates the last tab left in the list, or none when the list is
    // now empty. Removing any other tab leaves the active one as it was.
    if (activeTab_ == tabName) activeTab_ = tabs_.empty() ? std::string() : tabs_.back().name;
    if (onWindowCall) onWindowCall({"RemoveTab", {}, tabName});
    return true;
}

std::vector<std::string> Repository::tabs() const {
    std::vector<std::string> out;
    for (const auto& t : tabs_)
        out.push_back(t.name);
    return out;
}

std::shared_ptr<com::IUnknown> Repository::tabControl(const std::string& tabName) const {
    for (const auto& t : tabs_)
        if (t.name == tabName) return t.control;
    return nullptr;
}

// Returns the id unchanged once store_->requireExists has accepted it, so callers can check and
// record it in one expression.
std::int32_t Repository::requireDiagram(std::int32_t id) {
    store_->requireExists(kDiagrams, id);
    return id;
}

void Repository::OpenDiagram(std::int32_t diagramId) {
    // Every call is recorded, repeats included. SaveDiagram records its id the same way but makes
    // no window call.
    openedDiagrams_.push_back(requireDiagram(diagramId));
    if (onWindowCall) onWindowCall({"OpenDiagram", {ea::otDiagram, diagramId}, {}});
}
void Repository::SaveDiagram(std::int32_t diagramId) {
    savedDiagrams_.push_back(requireDiagram(diagramId));
}
void Repository::ReloadDiagram(std::int32_t diagramId) {
    reloadedDiagrams_.push_back(requireDiagram(diagramId));
    if (onWindowCall) onWindowCall({"ReloadDiagram", {ea::otDiagram, diagramId}, {}});
}

void Repository::RefreshModelView(std::int32_t packageId) {
    // 0 refreshes the whole tree.
    if (packageId != 0) store_->requireExists(kPackages, packageId);
    // 0 is recorded as given, without a lookup.
    refreshedModelViews_.push_back(packageId);
}

void Repository::ShowInProjectView(const ea::DispatchPtr& item) {
    ItemRef ref = refOf(item);
    // Refused for null or foreign items, for kinds reported as otNone such as diagram objects and
    // links, and for id 0.
    if (ref.type == ea::otNone || ref.id == 0)
        throw ea::HostError(
            "ShowInProjectView: the item is not a stored package, element, connector or diagram");
    lastShown_ = ref;
    if (onWindowCall) onWindowCall({"ShowInProjectView", ref, {}});
}

ea::CollectionPtr Repository::Models() {
    // The closed check runs on every call, even when models_ is already filled.
    if (!store_->isOpen()) throw ea::HostError("the repository is closed");
    // Filled on first use, then the same collection is returned each time.
    if (!models_) models_ = packagesOf(store_, 0);
    return models_;
}

// ---------------------------------------------------------------------------------------------------------
namespace {

// A position in the project tree during a path walk; the root is {otNone, 0}.
struct Node {
    ea::ObjectType type; // otNone for the root
    std::int64_t id;
};

// Children of node whose name matches exactly, byte for byte under COLLATE BINARY, ordered by TPos
// (a missing TPos counts as 0) and then by id. The root has only top-level packages. A package
// lists its child packages before its top-level elements, an element lists its child elements, and
// any other node has none.
std::vector<Node> childrenNamed(Store& s, const Node& node, const std::string& name) {
    std::vector<Node> out;
    auto collect = [&](const std::string& sql, std::vector<SqlValue> params, ea::ObjectType t) {
        for (const auto& r : s.db().rows(sql, params))
            out.push_back({t, sqlInt(r[0])});
    };
    if (node.type == ea::otNone) {
        collect("SELECT Package_ID FROM t_package WHERE IFNULL(Parent_ID, 0) = 0 AND Name = ? COLLATE BINARY "
                "ORDER BY IFNULL(TPos, 0), Package_ID",
                {name}, ea::otPackage);
    } else if (node.type == ea::otPackage) {
        // Package_ID <> ? keeps a package that names itself as parent from being listed as its own
        // child; the element query below does the same with Object_ID.
        collect(
            "SELECT Package_ID FROM t_package WHERE Parent_ID = ? AND Package_ID <> ? AND Name = ? COLLATE "
            "BINARY ORDER BY IFNULL(TPos, 0), Package_ID",
            {node.id, node.id, name}, ea::otPackage);
        // Only elements placed directly in the package with no parent element, leaving out rows
        // typed 'Package'.
        collect("SELECT Object_ID FROM t_object WHERE Package_ID = ? AND IFNULL(ParentID, 0) = 0 AND "
                "(Object_Type IS NULL OR Object_Type <> 'Package') AND Name = ? COLLATE BINARY "
                "ORDER BY IFNULL(TPos, 0), Object_ID",
                {node.id, name}, ea::otElement);
    } else if (node.type == ea::otElement) {
        collect("SELECT Object_ID FROM t_object WHERE ParentID = ? AND Object_ID <> ? AND Name = ? COLLATE "
                "BINARY "
                "ORDER BY IFNULL(TPos, 0), Object_ID",
                {node.id, node.id, name}, ea::otElement);
    }
    return out;
}

// First diagram with the name directly under node: for a package, one with no parent element; for
// an element, one whose ParentID is that element. The root has no diagrams.
std::optional<std::int64_t> diagramNamed(Store& s, const Node& node, const std::string& name) {
    std::vector<std::vector<SqlValue>> rows;
    if (node.type == ea::otPackage) {
        rows = s.db().rows(
            "SELECT Diagram_ID FROM t_diagram WHERE Package_ID = ? AND IFNULL(ParentID, 0) = 0 AND "
            "Name = ? COLLATE BINARY ORDER BY IFNULL(TPos, 0), Diagram_ID LIMIT 1",
            {node.id, name});
    } else if (node.type == ea::otElement) {
        rows = s.db().rows("SELECT Diagram_ID FROM t_diagram WHERE ParentID = ? AND Name = ? COLLATE BINARY "
                           "ORDER BY IFNULL(TPos, 0), Diagram_ID LIMIT 1",
                           {node.id, name});
    }
    if (rows.empty()) return std::nullopt;
    return sqlInt(rows[0][0]);
}

// Walks parts[i..] from node; `want` is the kind of the last part (otDiagram: a diagram of the node reached
// by the parts before it). Backtracks so that the first match in host order along the whole path wins.
std::optional<Node> walk(Store& s, const Node& node, const std::vector<std::string>& parts, std::size_t i,
                         ea::ObjectType want) {
    // A diagram path ends in a diagram of the node reached so far, so its last part is looked up
    // among diagrams, not children.
    if (want == ea::otDiagram && i + 1 == parts.size()) {
        auto d = diagramNamed(s, node, parts[i]);
        if (d) return Node{ea::otDiagram, *d};
        return std::nullopt;
    }
    // Children come in host order. A failed descent moves on to the next child of the same name:
    // with two packages named P, the second is tried when the first has no match further down.
    for (const Node& child : childrenNamed(s, node, parts[i])) {
        if (i + 1 == parts.size()) {
            // At the last part only a child of the wanted kind ends the walk; others are skipped.
            if (child.type == want) return child;
            continue;
        }
        // Package paths descend only through packages; element and diagram paths may also pass
        // through elements.
        if (want == ea::otPackage && child.type != ea::otPackage) continue;
        if (auto found = walk(s, child, parts, i + 1, want)) return found;
    }
    return std::nullopt;
}

} // namespace

// A single part is allowed and names a top-level package. "Model/Sub" finds Model at the root,
// then its child package Sub.
ea::PackagePtr Repository::findPackage(std::string_view path) {
    auto found = walk(*store_, Node{ea::otNone, 0}, splitPath(path), 0, ea::otPackage);
    return found ? findPackageById(static_cast<std::int32_t>(found->id)) : nullptr;
}

ea::ElementPtr Repository::findElement(std::string_view path) {
    auto parts = splitPath(path);
    // Elements never sit at the root, so the path needs at least a package part and one more.
    if (parts.size() < 2) return nullptr;
    auto found = walk(*store_, Node{ea::otNone, 0}, parts, 0, ea::otElement);
    return found ? findElementById(static_cast<std::int32_t>(found->id)) : nullptr;
}

ea::DiagramPtr Repository::findDiagram(std::string_view path) {
    auto parts = splitPath(path);
    // Same rule for diagrams: "Model/Main" looks for a diagram named Main directly in the
    // top-level package Model.
    if (parts.size() < 2) return nullptr;
    auto found = walk(*store_, Node{ea::otNone, 0}, parts, 0, ea::otDiagram);
    return found ? findDiagramById(static_cast<std::int32_t>(found->id)) : nullptr;
}

// Returns the start and end element ids straight from the connector row, without building an item;
// nullopt when the id has no row.
std::optional<std::pair<std::int32_t, std::int32_t>> Repository::connectorEnds(std::int32_t id) {
    const auto rows = store_->db().rows(
        "SELECT Start_Object_ID, End_Object_ID FROM t_connector WHERE Connector_ID = ?", {id});
    if (rows.empty()) return std::nullopt;
    return std::pair{static_cast<std::int32_t>(sqlInt(rows.front()[0])),
                     static_cast<std::int32_t>(sqlInt(rows.front()[1]))};
}

// Climbs from id through Parent_ID until 0, collecting names child first, then joins them top
// first. Package 5 "Sub" under 2 "Model" under 0 gives "Model/Sub".
std::string Repository::pathOfPackage(std::int32_t id) {
    std::vector<std::string> parts;
    bool missing = false;
    bool looped = false;
    base::chainUp(
        std::int64_t{id}, std::int64_t{0},
        [&](std::int64_t p) -> std::int64_t {
            // Only the columns the path needs, not the whole row.
            const auto rows =
                store_->db().rows("SELECT Name, Parent_ID FROM t_package WHERE Package_ID = ?", {p});
            if (rows.empty()) {
                // An id with no row stops the climb by returning 0 and makes the result empty.
                missing = true;
                return 0;
            }
            parts.push_back(sqlText(rows.front()[0]));
            return sqlInt(rows.front()[1]);
        },
        &looped);
    // A package whose parents loop has no path from the top.
    if (missing || looped) return {};
    std::string out;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        out += (out.empty() ? "" : "/") + *it;
    return out;
}

// Climbs the chain of parent elements, then puts the package path of the topmost element in front.
// pkg is overwritten at each step, so it ends as the Package_ID of the last row read.
std::string Repository::pathOfElement(std::int32_t id) {
    std::vector<std::string> parts;
    std::int64_t pkg = 0;
    bool missing = false;
    bool looped = false;
    base::chainUp(
        std::int64_t{id}, std::int64_t{0},
        [&](std::int64_t e) -> std::int64_t {
            const auto rows =
                store_->db().rows("SELECT Name, Package_ID, ParentID FROM t_object WHERE Object_ID = ?", {e});
            if (rows.empty()) {
                missing = true;
                return 0;
            }
            parts.push_back(sqlText(rows.front()[0]));
            pkg = sqlInt(rows.front()[1]);
            return sqlInt(rows.front()[2]);
        },
        &looped);
    if (missing || looped) return {};
    std::string out = pathOfPackage(static_cast<std::int32_t>(pkg));
    // An element whose package has no path has no path either.
    if (out.empty()) return {};
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        out += "/" + *it;
    return out;
}

// A diagram with a nonzero ParentID hangs under that element's path, otherwise under its
// package's. An empty owner path makes the whole result empty.
std::string Repository::pathOfDiagram(std::int32_t id) {
    auto row = store_->rowById(kDiagrams, id);
    if (!row) return {};
    const auto owner = static_cast<std::int32_t>(row->num("ParentID"));
    std::string out =
        owner != 0 ? pathOfElement(owner) : pathOfPackage(static_cast<std::int32_t>(row->num("Package_ID")));
    return out.empty() ? std::string() : out + "/" + row->text("Name");
}

// ---------------------------------------------------------------------------------------------------------
GestureScope::GestureScope(Repository& repo) : repo_(repo) {
    // The gesture begins when the scope is made; end or the destructor closes it, once.
    repo_.beginGesture();
}

void GestureScope::end() {
    if (ended_) return;
    // ended_ is set before endGesture, so when endGesture throws, the destructor does not try to
    // end the gesture a second time.
    ended_ = true;
    repo_.endGesture();
}

GestureScope::~GestureScope() {
    if (ended_) return;
    // A HostError from the destructor's end is not passed on; its message goes to gestureError_
    // for takeGestureError. An explicit end() lets the same error reach its caller.
    try {
        end();
    } catch (const ea::HostError& e) {
        // The store rolled the failed commit back; keep the reason for whoever asks.
        repo_.gestureError_ = e.what();
    }
}

} // namespace orvex::host
