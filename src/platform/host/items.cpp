/*
 * Wraps the rows of a Store as scriptable items (packages, elements, attributes, connectors,
 * connector ends, diagrams, diagram objects and links) and gathers them into collections. A
 * Collection reads its items lazily through a loader and makes new, still unsaved items through an
 * adder; those items reach the file only when their own Update runs. Each Update checks the rows
 * it refers to, fills defaults for new rows and saves inside guardedWrite, which puts the
 * in-memory row back if anything throws. The Grouping constants describe each owner-to-rows
 * relation for Store::rowsOf: per-owner query, whole-table query, owner columns, sort column and
 * whether a row may own itself.
 */
#include "platform/host/items.hpp"

#include "base/walk.hpp"

#include <algorithm>
#include <charconv>

namespace orvex::host {

namespace {

// Maps the zero-based MiscData index to its column: 0 gives PDATA1 and 4 gives PDATA5; anything
// outside 0 to 4 throws instead of naming a column that is not there.
std::string miscColumn(std::int32_t index) {
    if (index < 0 || index > 4)
        throw ea::HostError("MiscData index " + std::to_string(index) + " is out of range (0 to 4)");
    return "PDATA" + std::to_string(index + 1);
}

// A row bound to its store and table with no values yet; the caller sets the columns, and the item
// keeps the row until its Update saves it.
RowData newRow(const std::shared_ptr<Store>& store, const TableInfo& t) {
    RowData r;
    r.store = store;
    r.table = &t;
    return r;
}

// Returned while the owner still has id 0, because child rows need the owner's id; it is empty and
// its AddNew always throws. It is not cached, so each call before the owner is saved makes a new
// one.
ea::CollectionPtr unsavedOwnerCollection(const std::shared_ptr<Store>& store, const std::string& owner) {
    return std::make_shared<Collection>(
        store, [] { return std::vector<ea::DispatchPtr>{}; },
        [owner](const std::string&, const std::string&) -> ea::DispatchPtr {
            throw ea::HostError("the " + owner +
                                " has not been saved yet: call its Update before adding items to it");
        });
}

// The collections over the rows of one owner.
const Grouping kSubpackages{&kPackages,
                            "SELECT * FROM t_package WHERE IFNULL(Parent_ID, 0) = ?1 AND Package_ID <> ?1 "
                            "ORDER BY IFNULL(TPos, 0), Package_ID",
                            "SELECT * FROM t_package",
                            "Parent_ID",
                            nullptr,
                            "TPos",
                            true};
// Package-typed objects are left out of both the per-owner and the whole-table query, so the two
// ways rowsOf answers give the same rows.
const Grouping kPackageElements{
    &kObjects,
    "SELECT * FROM t_object WHERE Package_ID = ?1 AND "
    "(Object_Type IS NULL OR Object_Type <> 'Package') ORDER BY IFNULL(TPos, 0), Object_ID",
    "SELECT * FROM t_object WHERE Object_Type IS NULL OR Object_Type <> 'Package'",
    "Package_ID",
    nullptr,
    "TPos",
    false};
// Attributes follow Pos, rows without one counting as 0, then ID.
const Grouping kElementAttributes{
    &kAttributes,
    "SELECT * FROM t_attribute WHERE Object_ID = ?1 ORDER BY IFNULL(Pos, 0), ID",
    "SELECT * FROM t_attribute",
    "Object_ID",
    nullptr,
    "Pos",
    false};
// A connector belongs to both its start and its end element: End_Object_ID is the second owner
// column, so loadGroups files the row under each end. A connector whose two ends are the same
// element is filed once, as the OR query returns it once. With no sort column, rows of one owner
// stay in read order.
const Grouping kElementConnectors{
    &kConnectors,
    "SELECT * FROM t_connector WHERE Start_Object_ID = ?1 OR End_Object_ID = ?1 "
    "ORDER BY Connector_ID",
    "SELECT * FROM t_connector",
    "Start_Object_ID",
    "End_Object_ID",
    nullptr,
    false};
// Only diagrams with no parent object (ParentID null or 0) belong to the package, in both queries.
const Grouping kPackageDiagrams{&kDiagrams,
                                "SELECT * FROM t_diagram WHERE Package_ID = ?1 AND IFNULL(ParentID, 0) = 0 "
                                "ORDER BY IFNULL(TPos, 0), Diagram_ID",
                                "SELECT * FROM t_diagram WHERE IFNULL(ParentID, 0) = 0",
                                "Package_ID",
                                nullptr,
                                "TPos",
                                false};
// No sort column: in the whole-table path the rows of one diagram keep the order they were read
// in.
const Grouping kDiagramObjectsOf{&kDiagramObjects,
                                 "SELECT * FROM t_diagramobjects WHERE Diagram_ID = ?1 ORDER BY Instance_ID",
                                 "SELECT * FROM t_diagramobjects",
                                 "Diagram_ID",
                                 nullptr,
                                 nullptr,
                                 false};
const Grouping kDiagramLinksOf{&kDiagramLinks,
                               "SELECT * FROM t_diagramlinks WHERE DiagramID = ?1 ORDER BY Instance_ID",
                               "SELECT * FROM t_diagramlinks",
                               "DiagramID",
                               nullptr,
                               nullptr,
                               false};

// rowsOf answers either with the per-owner query or from the whole-table snapshot; each row
// becomes an item of the class that makeItem picks for the grouping's table.
std::vector<ea::DispatchPtr> loadOwned(const std::shared_ptr<Store>& store, const Grouping& g,
                                       std::int64_t owner) {
    std::vector<ea::DispatchPtr> out;
    for (auto& row : store->rowsOf(g, owner))
        out.push_back(makeItem(store, *g.table, std::move(row)));
    return out;
}

// Reads "l=10;r=110;t=-10;b=-60;" as the host accepts it in DiagramObjects.AddNew.
void applyPosition(RowData& row, const std::string& spec) {
    // Parts are split on ';' and read as key=value; parts without '=', values that do not start
    // with an integer, and keys other than l, r, t and b are skipped. "l=10;r=110;t=-10;b=-60;"
    // sets RectLeft 10, RectRight 110, RectTop -10 and RectBottom -60.
    std::size_t pos = 0;
    while (pos < spec.size()) {
        std::size_t end = spec.find(';', pos);
        if (end == std::string::npos) end = spec.size();
        std::string part = spec.substr(pos, end - pos);
        // Past the last ';' (or past the end when there is none) pos reaches or passes the size
        // and the loop stops, so a trailing ';' adds no empty part.
        pos = end + 1;
        auto eq = part.find('=');
        if (eq == std::string::npos) continue;
        std::string key = part.substr(0, eq);
        std::string val = part.substr(eq + 1);
        std::int64_t n = 0;
        // from_chars takes a leading '-' for signed integers and stops at the first non-digit, so
        // "10px" still gives 10.
        auto [p, ec] = std::from_chars(val.data(), val.data() + val.size(), n);
        (void)p;
        if (ec != std::errc()) continue;
        if (key == "l")
            row.setNum("RectLeft", n);
        else if (key == "r")
            row.setNum("RectRight", n);
        else if (key == "t")
            row.setNum("RectTop", n);
        else if (key == "b")
            row.setNum("RectBottom", n);
    }
}

} // namespace

// The copy is taken before f runs so that defaults set inside f (a new ea_guid, ParentID 0) and a
// half-done save do not stay on the item when the write throws; the exception is passed on
// unchanged.
void ItemBase::guardedWrite(const std::function<void()>& f) {
    RowData backup = row_;
    try {
        row_.st().write(f);
    } catch (...) {
        row_ = std::move(backup);
        throw;
    }
}

// Null when the dispatch object is not one of this file's items, or is itself null.
ItemBase* itemOf(const ea::DispatchPtr& d) {
    return dynamic_cast<ItemBase*>(d.get());
}

// ---------------------------------------------------------------------------------------------------------
void Collection::ensureLoaded() {
    // Reads the stored rows once; later calls return at once until Refresh clears loaded_.
    if (loaded_) return;
    if (!store_->isOpen()) throw ea::HostError("the repository is closed");
    items_ = loader_();
    loaded_ = true;
    // Items added before the first read keep their place at the end (unsaved) or stand for their own row.
    for (auto& p : pending_) {
        // A pending item with id 0 was never stored and goes to the end; a stored one replaces the
        // freshly loaded item with the same id, so the caller keeps working with the object it
        // already holds.
        const std::int32_t id = itemOf(p) != nullptr ? itemOf(p)->itemId() : 0;
        auto same = std::find_if(items_.begin(), items_.end(), [&](const ea::DispatchPtr& d) {
            return id != 0 && itemOf(d) != nullptr && itemOf(d)->itemId() == id;
        });
        if (same != items_.end())
            *same = p;
        else
            items_.push_back(p);
    }
    pending_.clear();
}

ea::DispatchPtr Collection::at(std::int32_t index) {
    ensureLoaded();
    // Loads first, so the bound is the full count; index 3 in a one-item collection gives "Index 3
    // out of range (the collection has 1 item)".
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size())
        throw ea::HostError("Index " + std::to_string(index) + " out of range (the collection has " +
                            std::to_string(items_.size()) + (items_.size() == 1 ? " item)" : " items)"));
    return items_[static_cast<std::size_t>(index)];
}

std::int32_t Collection::Count() {
    ensureLoaded();
    return static_cast<std::int32_t>(items_.size());
}

ea::DispatchPtr Collection::GetAt(std::int32_t index) {
    return at(index);
}

// The adder may throw (owner not saved, Package given to Elements) before anything is recorded.
// The new item is not stored; its Update must be called.
ea::DispatchPtr Collection::AddNew(const std::string& name, const std::string& type) {
    ea::DispatchPtr item = adder_(name, type);
    // Adding does not need the snapshot yet; reading a large collection for every AddNew would be wasted.
    if (loaded_)
        items_.push_back(item);
    else
        pending_.push_back(item);
    return item;
}

// Loads through at(), so the index is checked against the full list; an item with id 0 or one not
// from this file is left alone. The item stays in items_ until Refresh.
void Collection::Delete(std::int32_t index) {
    ea::DispatchPtr item = at(index);
    ItemBase* base = itemOf(item);
    if (base == nullptr || base->itemId() == 0) return; // never stored: nothing to remove
    store_->write([base] { base->removeFromRepository(); });
}

// Passing refresh reloads the list, so the removed item drops out and the indexes that follow
// shift down by one.
void Collection::DeleteAt(std::int32_t index, bool refresh) {
    Delete(index);
    if (refresh) Refresh();
}

// The loader's result replaces items_, so items added after the last load and never saved are no
// longer listed; pending_ items, if not yet loaded, are merged as in ensureLoaded.
void Collection::Refresh() {
    if (!store_->isOpen()) throw ea::HostError("the repository is closed");
    loaded_ = false;
    ensureLoaded();
}

// ---------------------------------------------------------------------------------------------------------
ea::DispatchPtr makeItem(const std::shared_ptr<Store>& store, const TableInfo& t, Row row) {
    // The table is matched by address against the known tables; any other table falls through to
    // DiagramLinkItem.
    RowData data = newRow(store, t);
    data.values = std::move(row);
    if (&t == &kPackages) return std::make_shared<PackageItem>(std::move(data));
    if (&t == &kObjects) return std::make_shared<ElementItem>(std::move(data));
    if (&t == &kAttributes) return std::make_shared<AttributeItem>(std::move(data));
    if (&t == &kConnectors) return std::make_shared<ConnectorItem>(std::move(data));
    if (&t == &kDiagrams) return std::make_shared<DiagramItem>(std::move(data));
    if (&t == &kDiagramObjects) return std::make_shared<DiagramObjectItem>(std::move(data));
    return std::make_shared<DiagramLinkItem>(std::move(data));
}

// A plain query with no grouping or snapshot, used where no Grouping fits, such as the connectors
// of a package.
std::vector<ea::DispatchPtr> loadItems(const std::shared_ptr<Store>& store, const TableInfo& t,
                                       const std::string& sql, const std::vector<SqlValue>& params) {
    std::vector<ea::DispatchPtr> out;
    for (auto& row : store->select(sql, params))
        out.push_back(makeItem(store, t, std::move(row)));
    return out;
}

// New subpackages get the parent's id at once; the guid and other defaults come at Update.
ea::CollectionPtr packagesOf(const std::shared_ptr<Store>& store, std::int64_t parentId) {
    return std::make_shared<Collection>(
        store, [store, parentId] { return loadOwned(store, kSubpackages, parentId); },
        [store, parentId](const std::string& name, const std::string&) -> ea::DispatchPtr {
            RowData r = newRow(store, kPackages);
            r.setText("Name", name);
            r.setNum("Parent_ID", parentId);
            return std::make_shared<PackageItem>(std::move(r));
        });
}

// ---------------------------------------------------------------------------------------------------------
void AttributeItem::removeFromRepository() {
    row_.st().deleteRow(kAttributes, row_.id());
}

// The owning element must exist; a guid is made only for a new row that has none.
bool AttributeItem::Update() {
    guardedWrite([this] {
        Store& s = row_.st();
        s.requireExists(kObjects, row_.num("Object_ID"));
        if (row_.id() == 0 && row_.text("ea_guid").empty()) row_.setText("ea_guid", newHostGuid());
        row_.save();
    });
    return true;
}

// ---------------------------------------------------------------------------------------------------------
std::string ConnectorEndItem::Role() {
    // Each end reads and writes the connector's columns named prefix_ followed by the suffix; the
    // setters change only the connector's row in memory.
    return connector_->row().text(prefix_ + "Role");
}
void ConnectorEndItem::SetRole(const std::string& v) {
    connector_->row().setText(prefix_ + "Role", v);
}
std::string ConnectorEndItem::Cardinality() {
    return connector_->row().text(prefix_ + "Card");
}
void ConnectorEndItem::SetCardinality(const std::string& v) {
    connector_->row().setText(prefix_ + "Card", v);
}
std::int32_t ConnectorEndItem::Aggregation() {
    return static_cast<std::int32_t>(connector_->row().num(prefix_ + "IsAggregate"));
}
void ConnectorEndItem::SetAggregation(std::int32_t v) {
    // Values outside 0 to 2 throw before the row is touched.
    if (v < 0 || v > 2) throw ea::HostError("Aggregation " + std::to_string(v) + " is not 0, 1 or 2");
    connector_->row().setNum(prefix_ + "IsAggregate", v);
}
bool ConnectorEndItem::IsNavigable() {
    return connector_->row().num(prefix_ + "IsNavigable") != 0;
}
void ConnectorEndItem::SetIsNavigable(bool v) {
    connector_->row().setNum(prefix_ + "IsNavigable", v ? 1 : 0);
}
// Saves through the connector with this end's prefix, so for a stored connector only the columns
// that begin with prefix_ are written.
bool ConnectorEndItem::Update() {
    connector_->save(prefix_);
    return true;
}

// shared_from_this is cast through IDualConnector to reach ConnectorItem; each call makes a new
// end object sharing this connector, with true for the client end and false for the supplier end.
ea::ConnectorEndPtr ConnectorItem::ClientEnd() {
    return std::make_shared<ConnectorEndItem>(
        std::static_pointer_cast<ConnectorItem>(
            std::static_pointer_cast<ea::IDualConnector>(shared_from_this())),
        true);
}

ea::ConnectorEndPtr ConnectorItem::SupplierEnd() {
    return std::make_shared<ConnectorEndItem>(
        std::static_pointer_cast<ConnectorItem>(
            std::static_pointer_cast<ea::IDualConnector>(shared_from_this())),
        false);
}

std::string ConnectorItem::MiscData(std::int32_t index) {
    return row_.text(miscColumn(index));
}
void ConnectorItem::SetMiscData(std::int32_t index, const std::string& v) {
    row_.setText(miscColumn(index), v);
}

void ConnectorItem::removeFromRepository() {
    row_.st().deleteConnector(row_.id());
}

bool ConnectorItem::Update() {
    save("");
    return true;
}

// An empty endPrefix saves the whole row; a non-empty one saves only the columns starting with it.
// A new connector is always saved whole, with both end objects checked, whatever the prefix.
void ConnectorItem::save(const std::string& endPrefix) {
    guardedWrite([this, &endPrefix] {
        Store& s = row_.st();
        const bool isNew = row_.id() == 0;
        if (isNew || endPrefix.empty()) {
            s.requireExists(kObjects, row_.num("Start_Object_ID"));
            s.requireExists(kObjects, row_.num("End_Object_ID"));
        }
        // Read before the save; the cross-reference is written only for full saves and new rows,
        // never for a save of one end.
        const bool stereotypeChanged = row_.dirty.count("Stereotype") != 0;
        if (isNew) {
            if (row_.text("ea_guid").empty()) row_.setText("ea_guid", newHostGuid());
            if (row_.text("Direction").empty()) row_.setText("Direction", "Unspecified");
            // LineColor defaults only when the column is absent, while ea_guid and Direction also
            // default when present but empty.
            if (row_.values.count("LineColor") == 0) row_.setNum("LineColor", -1);
            row_.save();
        } else if (endPrefix.empty()) {
            row_.save();
        } else {
            // rfind at position 0 tests that the column name begins with endPrefix.
            row_.save([&endPrefix](const std::string& col) { return col.rfind(endPrefix, 0) == 0; });
        }
        if (stereotypeChanged && (isNew || endPrefix.empty()))
            s.writeStereotypeXref(row_.text("ea_guid"), row_.text("Stereotype"), "connector property");
    });
}

// ---------------------------------------------------------------------------------------------------------
std::string ElementItem::Abstract() {
    // Read as text, not as a flag; a new element gets "0" at Update.
    return text("Abstract");
}

std::string ElementItem::MiscData(std::int32_t index) {
    return row_.text(miscColumn(index));
}
void ElementItem::SetMiscData(std::int32_t index, const std::string& v) {
    row_.setText(miscColumn(index), v);
}

void ElementItem::removeFromRepository() {
    row_.st().deleteElement(row_.id());
}

// Cached on the item with the id taken when the collection was made; new attributes carry this
// element as Object_ID.
ea::CollectionPtr ElementItem::Attributes() {
    const std::int64_t id = row_.id();
    if (id == 0) return unsavedOwnerCollection(row_.store, "element");
    if (!attributes_) {
        auto store = row_.store;
        attributes_ = std::make_shared<Collection>(
            store, [store, id] { return loadOwned(store, kElementAttributes, id); },
            [store, id](const std::string& name, const std::string& type) -> ea::DispatchPtr {
                RowData r = newRow(store, kAttributes);
                r.setNum("Object_ID", id);
                r.setText("Name", name);
                r.setText("Type", type);
                return std::make_shared<AttributeItem>(std::move(r));
            });
    }
    return attributes_;
}

ea::CollectionPtr ElementItem::Connectors() {
    const std::int64_t id = row_.id();
    if (id == 0) return unsavedOwnerCollection(row_.store, "element");
    if (!connectors_) {
        auto store = row_.store;
        connectors_ = std::make_shared<Collection>(
            store, [store, id] { return loadOwned(store, kElementConnectors, id); },
            [store, id](const std::string& name, const std::string& type) -> ea::DispatchPtr {
                RowData r = newRow(store, kConnectors);
                r.setText("Name", name);
                // Connector type defaults to Association; only the start end is set, so
                // End_Object_ID must be set before Update, which requires both ends to exist.
                r.setText("Connector_Type", type.empty() ? std::string("Association") : type);
                r.setNum("Start_Object_ID", id);
                r.setText("Direction", "Unspecified");
                return std::make_shared<ConnectorItem>(std::move(r));
            });
    }
    return connectors_;
}

bool ElementItem::Update() {
    guardedWrite([this] {
        Store& s = row_.st();
        const bool isNew = row_.id() == 0;
        // Package is always refused; an empty type only for a new element, since a stored one may
        // already lack a type.
        if (row_.text("Object_Type") == "Package" || (isNew && row_.text("Object_Type").empty()))
            throw ea::HostError(
                "an element needs a type other than Package (packages are added through Packages)");
        s.requireExists(kPackages, row_.num("Package_ID"));
        const std::int64_t parent = row_.num("ParentID");
        if (parent != 0) {
            if (parent == row_.id()) throw ea::HostError("an element cannot be nested in itself");
            s.requireExists(kObjects, parent);
        }
        // When Classifier was edited, Classifier_guid follows it: 0 clears the guid, any other id
        // must name an existing element and its ea_guid is copied.
        if (row_.dirty.count("Classifier") != 0) {
            const std::int64_t cls = row_.num("Classifier");
            if (cls == 0) {
                row_.setText("Classifier_guid", "");
            } else {
                auto c = s.rowById(kObjects, cls);
                if (!c) throw ea::HostError("Element " + std::to_string(cls) + " not found");
                row_.set("Classifier_guid", c->value("ea_guid"));
            }
        }
        const bool stereotypeChanged = row_.dirty.count("Stereotype") != 0;
        if (isNew) {
            if (row_.text("ea_guid").empty()) row_.setText("ea_guid", newHostGuid());
            if (row_.values.count("ParentID") == 0) row_.setNum("ParentID", 0);
            if (row_.values.count("Abstract") == 0) row_.setText("Abstract", "0");
            // Colour and border columns default to -1 only when absent from the row.
            for (const char* colour : {"Backcolor", "Fontcolor", "Bordercolor", "BorderWidth"})
                if (row_.values.count(colour) == 0) row_.setNum(colour, -1);
        }
        row_.save();
        // The cross-reference is written after the save, so a new element already has its guid and
        // row.
        if (stereotypeChanged)
            s.writeStereotypeXref(row_.text("ea_guid"), row_.text("Stereotype"), "element property");
    });
    return true;
}

// ---------------------------------------------------------------------------------------------------------
void DiagramObjectItem::removeFromRepository() {
    row_.st().deleteRow(kDiagramObjects, row_.id());
}

// The diagram and the placed element must both exist before the row is saved.
bool DiagramObjectItem::Update() {
    guardedWrite([this] {
        Store& s = row_.st();
        s.requireExists(kDiagrams, row_.num("Diagram_ID"));
        s.requireExists(kObjects, row_.num("Object_ID"));
        row_.save();
    });
    return true;
}

void DiagramLinkItem::removeFromRepository() {
    row_.st().deleteRow(kDiagramLinks, row_.id());
}

// The diagram and the connector shown must both exist.
bool DiagramLinkItem::Update() {
    guardedWrite([this] {
        Store& s = row_.st();
        s.requireExists(kDiagrams, row_.num("DiagramID"));
        s.requireExists(kConnectors, row_.num("ConnectorID"));
        row_.save();
    });
    return true;
}

void DiagramItem::removeFromRepository() {
    row_.st().deleteDiagram(row_.id());
}

// AddNew's name is the position spec parsed by applyPosition; its type is ignored.
ea::CollectionPtr DiagramItem::DiagramObjects() {
    const std::int64_t id = row_.id();
    if (id == 0) return unsavedOwnerCollection(row_.store, "diagram");
    if (!objects_) {
        auto store = row_.store;
        objects_ = std::make_shared<Collection>(
            store, [store, id] { return loadOwned(store, kDiagramObjectsOf, id); },
            [store, id](const std::string& name, const std::string&) -> ea::DispatchPtr {
                RowData r = newRow(store, kDiagramObjects);
                r.setNum("Diagram_ID", id);
                applyPosition(r, name);
                return std::make_shared<DiagramObjectItem>(std::move(r));
            });
    }
    return objects_;
}

ea::CollectionPtr DiagramItem::DiagramLinks() {
    const std::int64_t id = row_.id();
    if (id == 0) return unsavedOwnerCollection(row_.store, "diagram");
    if (!links_) {
        auto store = row_.store;
        links_ = std::make_shared<Collection>(
            store, [store, id] { return loadOwned(store, kDiagramLinksOf, id); },
            [store, id](const std::string&, const std::string&) -> ea::DispatchPtr {
                RowData r = newRow(store, kDiagramLinks);
                r.setNum("DiagramID", id);
                r.setNum("Hidden", 0);
                return std::make_shared<DiagramLinkItem>(std::move(r));
            });
    }
    return links_;
}

// The package must exist, and a non-zero ParentID must name an existing element; a new diagram
// gets a guid and ParentID 0 when absent.
bool DiagramItem::Update() {
    guardedWrite([this] {
        Store& s = row_.st();
        s.requireExists(kPackages, row_.num("Package_ID"));
        const std::int64_t parent = row_.num("ParentID");
        if (parent != 0) s.requireExists(kObjects, parent);
        if (row_.id() == 0) {
            if (row_.text("ea_guid").empty()) row_.setText("ea_guid", newHostGuid());
            if (row_.values.count("ParentID") == 0) row_.setNum("ParentID", 0);
        }
        row_.save();
    });
    return true;
}

// ---------------------------------------------------------------------------------------------------------
void PackageItem::removeFromRepository() {
    row_.st().deletePackage(row_.id());
}

ea::CollectionPtr PackageItem::Packages() {
    const std::int64_t id = row_.id();
    if (id == 0) return unsavedOwnerCollection(row_.store, "package");
    if (!packages_) packages_ = packagesOf(row_.store, id);
    return packages_;
}

ea::CollectionPtr PackageItem::Elements() {
    const std::int64_t id = row_.id();
    if (id == 0) return unsavedOwnerCollection(row_.store, "package");
    if (!elements_) {
        auto store = row_.store;
        elements_ = std::make_shared<Collection>(
            store, [store, id] { return loadOwned(store, kPackageElements, id); },
            [store, id](const std::string& name, const std::string& type) -> ea::DispatchPtr {
                // Package is refused here as it is in ElementItem::Update; an empty type becomes
                // Class.
                if (type == "Package")
                    throw ea::HostError("packages are added through the Packages collection, not Elements");
                RowData r = newRow(store, kObjects);
                r.setText("Name", name);
                r.setText("Object_Type", type.empty() ? std::string("Class") : type);
                r.setNum("Package_ID", id);
                return std::make_shared<ElementItem>(std::move(r));
            });
    }
    return elements_;
}

ea::CollectionPtr PackageItem::Diagrams() {
    const std::int64_t id = row_.id();
    if (id == 0) return unsavedOwnerCollection(row_.store, "package");
    if (!diagrams_) {
        auto store = row_.store;
        diagrams_ = std::make_shared<Collection>(
            store, [store, id] { return loadOwned(store, kPackageDiagrams, id); },
            [store, id](const std::string& name, const std::string& type) -> ea::DispatchPtr {
                RowData r = newRow(store, kDiagrams);
                r.setText("Name", name);
                r.setText("Diagram_Type", type.empty() ? std::string("Logical") : type);
                r.setNum("Package_ID", id);
                r.setNum("ParentID", 0);
                return std::make_shared<DiagramItem>(std::move(r));
            });
    }
    return diagrams_;
}

// The package's connectors are those starting at one of its elements, read by a plain query each
// load. The adder sets neither end, so both must be set before Update.
ea::CollectionPtr PackageItem::Connectors() {
    const std::int64_t id = row_.id();
    if (id == 0) return unsavedOwnerCollection(row_.store, "package");
    if (!connectors_) {
        auto store = row_.store;
        connectors_ = std::make_shared<Collection>(
            store,
            [store, id] {
                return loadItems(
                    store, kConnectors,
                    "SELECT * FROM t_connector WHERE Start_Object_ID IN "
                    "(SELECT Object_ID FROM t_object WHERE Package_ID = ?) ORDER BY Connector_ID",
                    {id});
            },
            [store](const std::string& name, const std::string& type) -> ea::DispatchPtr {
                RowData r = newRow(store, kConnectors);
                r.setText("Name", name);
                r.setText("Connector_Type", type.empty() ? std::string("Association") : type);
                r.setText("Direction", "Unspecified");
                return std::make_shared<ConnectorItem>(std::move(r));
            });
    }
    return connectors_;
}

bool PackageItem::Update() {
    guardedWrite([this] {
        Store& s = row_.st();
        // Checks the new parent before saving: chainUp gathers the ids from the parent upward
        // until 0, and finding this package among them means a loop. For package 5 moved under 9
        // whose parent is 5, the chain holds 5 and the move is refused.
        const std::int64_t self = row_.id();
        const std::int64_t parent = row_.num("Parent_ID");
        if (parent != 0) {
            s.requireExists(kPackages, parent);
            // A package cannot be moved below itself.
            const auto above = base::chainUp(parent, std::int64_t{0}, [&s](std::int64_t p) -> std::int64_t {
                auto up = s.rowById(kPackages, p);
                return up ? up->num("Parent_ID") : 0;
            });
            if (self != 0 && std::find(above.begin(), above.end(), self) != above.end())
                throw ea::HostError("a package cannot be moved into itself or one of its subpackages");
        }
        if (self == 0) {
            if (row_.text("ea_guid").empty()) row_.setText("ea_guid", newHostGuid());
            if (row_.values.count("Parent_ID") == 0) row_.setNum("Parent_ID", 0);
        }
        row_.save();
        // Runs after the save, with the id the row has once saved, so a new package is handled
        // too.
        s.syncPackageObject(row_.id());
    });
    return true;
}

} // namespace orvex::host
