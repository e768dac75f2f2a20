/*
 * Defines the in-memory objects that stand behind the host's dual interfaces. Each item wraps one
 * RowData row and maps its interface's properties onto that row's columns by name. Collection
 * gives index-addressed lists of such items, read lazily. ItemBase supplies the shared row, its id
 * narrowed to 32 bits, typed column readers and an all-or-nothing write helper, and each concrete
 * item reports an ea::ObjectType through itemType. A Collection is built from a Loader that yields
 * its items and an Adder that makes new ones, so one class serves packages, elements, diagrams and
 * the rest.
 */
#pragma once
// The live items and collections of the repository. Internal to the host stand-in: the system sees them
// only through the IDual* interfaces.
#include "interfaces/host.hpp"
#include "platform/host/store.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvex::host {

// Base of every concrete item, used as a second base beside the ea interface so that code holding
// only a dispatch reference can reach the row, kind and id through itemOf.
class ItemBase {
public:
    // Takes the row by value and moves it in, so the item owns its own copy of the columns.
    explicit ItemBase(RowData row) : row_(std::move(row)) {}
    virtual ~ItemBase() = default;
    // Kind reported to the repository: refOf pairs it with itemId to build an ItemRef, and diagram
    // objects and links answer otNone here.
    virtual ea::ObjectType itemType() const = 0;
    // Removes the item and whatever depends on it; runs inside Store::write.
    virtual void removeFromRepository() = 0;
    // RowData keeps the id as a wider integer; the static_cast narrows it to the 32-bit ids the
    // interfaces use.
    std::int32_t itemId() const { return static_cast<std::int32_t>(row_.id()); }
    // Gives callers the row itself, past the typed getters and setters of the concrete item.
    RowData& row() { return row_; }

protected:
    // One all-or-nothing write; when it fails the item's memory is left as it was before.
    void guardedWrite(const std::function<void()>& f);
    // Column readers for the getters below; num narrows the column's number to 32 bits the same
    // way itemId does.
    std::string text(const char* col) const { return row_.text(col); }
    std::int32_t num(const char* col) const { return static_cast<std::int32_t>(row_.num(col)); }
    // The item's only copy of its columns: every getter below reads it and every setter changes
    // it, by column name.
    RowData row_;
};

// The item behind a dispatch reference, or null when it is not one of this repository's items.
ItemBase* itemOf(const ea::DispatchPtr& d);

// Implements IDualCollection over a snapshot of items. Nothing is read until first use, and the
// snapshot is then kept until Refresh or refreshLater drops it.
class Collection final : public ea::IDualCollection {
public:
    using Loader = std::function<std::vector<ea::DispatchPtr>()>;
    using Adder = std::function<ea::DispatchPtr(const std::string& name, const std::string& type)>;
    // The store is shared with the items it holds. loader_ produces the whole list for a snapshot,
    // and adder_ makes one new item from a name and a type string.
    Collection(std::shared_ptr<Store> store, Loader loader, Adder adder)
        : store_(std::move(store)), loader_(std::move(loader)), adder_(std::move(adder)) {}

    std::int32_t Count() override;
    ea::DispatchPtr GetAt(std::int32_t index) override;
    ea::DispatchPtr AddNew(const std::string& name, const std::string& type) override;
    void Delete(std::int32_t index) override;
    void DeleteAt(std::int32_t index, bool refresh) override;
    void Refresh() override;
    // As Refresh, the rows read again when the collection is next used.
    void refreshLater() {
        // Dropping the list as well as the flag releases the old items at once, not at the next
        // load.
        loaded_ = false;
        items_.clear();
    }

private:
    void ensureLoaded();
    ea::DispatchPtr at(std::int32_t index);
    std::shared_ptr<Store> store_;
    Loader loader_;
    Adder adder_;
    // False at construction and again after refreshLater; in both cases items_ is empty.
    bool loaded_ = false;
    // The current snapshot; it is left empty until loaded_ turns true.
    std::vector<ea::DispatchPtr> items_;
    // Items added before the collection was first read; they join the snapshot when it is read.
    std::vector<ea::DispatchPtr> pending_;
};

// Makers for items read from rows and for collections over rows.
std::vector<ea::DispatchPtr> loadItems(const std::shared_ptr<Store>& store, const TableInfo& t,
                                       const std::string& sql, const std::vector<SqlValue>& params);
// Builds the concrete item for table t around the given row. Repository's lookups cast the result
// to the interface they return.
ea::DispatchPtr makeItem(const std::shared_ptr<Store>& store, const TableInfo& t, Row row);
// Collection of the packages under parentId; Repository::Models passes 0 to get the top-level
// packages.
ea::CollectionPtr packagesOf(const std::shared_ptr<Store>& store, std::int64_t parentId);

// Attribute of an element: ParentID reads the Object_ID column, so the parent is the owning
// element's row id.
class AttributeItem final : public ea::IDualAttribute, public ItemBase {
public:
    using ItemBase::ItemBase;
    ea::ObjectType itemType() const override { return ea::otAttribute; }
    void removeFromRepository() override;
    std::int32_t AttributeID() override { return itemId(); }
    std::int32_t ParentID() override { return num("Object_ID"); }
    std::string Name() override { return text("Name"); }
    void SetName(const std::string& v) override { row_.setText("Name", v); }
    std::string Type() override { return text("Type"); }
    void SetType(const std::string& v) override { row_.setText("Type", v); }
    std::string Notes() override { return text("Notes"); }
    void SetNotes(const std::string& v) override { row_.setText("Notes", v); }
    std::string Default() override { return text("Default"); }
    void SetDefault(const std::string& v) override { row_.setText("Default", v); }
    bool Update() override;
};

class ConnectorItem;

// One end of a connector. It holds the connector itself, not a copy of its row; prefix_ is
// "Source" when constructed with source true and "Dest" otherwise.
class ConnectorEndItem final : public ea::IDualConnectorEnd {
public:
    ConnectorEndItem(std::shared_ptr<ConnectorItem> connector, bool source)
        : connector_(std::move(connector)), prefix_(source ? "Source" : "Dest") {}
    std::string Role() override;
    void SetRole(const std::string& v) override;
    std::string Cardinality() override;
    void SetCardinality(const std::string& v) override;
    std::int32_t Aggregation() override;
    void SetAggregation(std::int32_t v) override;
    bool IsNavigable() override;
    void SetIsNavigable(bool v) override;
    bool Update() override;

private:
    std::shared_ptr<ConnectorItem> connector_;
    // Either "Source" or "Dest", the same strings that ConnectorItem::save accepts as endPrefix.
    std::string prefix_;
};

// Connector row: ClientID and SupplierID map onto Start_Object_ID and End_Object_ID, the same
// columns that Repository::findConnector and connectorEnds query directly.
class ConnectorItem final : public ea::IDualConnector, public ItemBase {
public:
    using ItemBase::ItemBase;
    ea::ObjectType itemType() const override { return ea::otConnector; }
    void removeFromRepository() override;
    std::int32_t ConnectorID() override { return itemId(); }
    std::string Name() override { return text("Name"); }
    void SetName(const std::string& v) override { row_.setText("Name", v); }
    std::string Notes() override { return text("Notes"); }
    void SetNotes(const std::string& v) override { row_.setText("Notes", v); }
    std::string Type() override { return text("Connector_Type"); }
    void SetType(const std::string& v) override { row_.setText("Connector_Type", v); }
    std::string Stereotype() override { return text("Stereotype"); }
    void SetStereotype(const std::string& v) override { row_.setText("Stereotype", v); }
    std::string Subtype() override { return text("SubType"); }
    void SetSubtype(const std::string& v) override { row_.setText("SubType", v); }
    std::int32_t ClientID() override { return num("Start_Object_ID"); }
    void SetClientID(std::int32_t v) override { row_.setNum("Start_Object_ID", v); }
    std::int32_t SupplierID() override { return num("End_Object_ID"); }
    void SetSupplierID(std::int32_t v) override { row_.setNum("End_Object_ID", v); }
    // Each end object holds a shared_ptr to its connector, so the connector lives as long as any
    // end handed out.
    ea::ConnectorEndPtr ClientEnd() override;
    ea::ConnectorEndPtr SupplierEnd() override;
    std::string Direction() override { return text("Direction"); }
    void SetDirection(const std::string& v) override { row_.setText("Direction", v); }
    std::int32_t Color() override { return num("LineColor"); }
    void SetColor(std::int32_t v) override { row_.setNum("LineColor", v); }
    std::int32_t SequenceNo() override { return num("SeqNo"); }
    void SetSequenceNo(std::int32_t v) override { row_.setNum("SeqNo", v); }
    std::string VirtualInheritance() override { return text("VirtualInheritance"); }
    void SetVirtualInheritance(const std::string& v) override { row_.setText("VirtualInheritance", v); }
    std::int32_t DiagramID() override { return num("DiagramID"); }
    void SetDiagramID(std::int32_t v) override { row_.setNum("DiagramID", v); }
    std::string MiscData(std::int32_t index) override;
    void SetMiscData(std::int32_t index, const std::string& v) override;
    bool Update() override;
    // Writes the connector; with endPrefix set ("Source"/"Dest") a saved connector writes only that end.
    void save(const std::string& endPrefix);
};

// Element row. Several properties sit under column names unlike their own: Notes in Note, Type in
// Object_Type, Subtype in NType and ClassfierID in Classifier.
class ElementItem final : public ea::IDualElement, public ItemBase {
public:
    using ItemBase::ItemBase;
    ea::ObjectType itemType() const override { return ea::otElement; }
    void removeFromRepository() override;
    std::int32_t ElementID() override { return itemId(); }
    std::string Name() override { return text("Name"); }
    void SetName(const std::string& v) override { row_.setText("Name", v); }
    std::string Notes() override { return text("Note"); }
    void SetNotes(const std::string& v) override { row_.setText("Note", v); }
    std::string Type() override { return text("Object_Type"); }
    void SetType(const std::string& v) override { row_.setText("Object_Type", v); }
    std::int32_t Subtype() override { return num("NType"); }
    void SetSubtype(std::int32_t v) override { row_.setNum("NType", v); }
    std::string Stereotype() override { return text("Stereotype"); }
    void SetStereotype(const std::string& v) override { row_.setText("Stereotype", v); }
    // Only the getter is out of line; the setter stores the text unchanged in the Abstract column.
    std::string Abstract() override;
    void SetAbstract(const std::string& v) override { row_.setText("Abstract", v); }
    std::int32_t PackageID() override { return num("Package_ID"); }
    void SetPackageID(std::int32_t v) override { row_.setNum("Package_ID", v); }
    std::int32_t ParentID() override { return num("ParentID"); }
    void SetParentID(std::int32_t v) override { row_.setNum("ParentID", v); }
    std::int32_t ClassfierID() override { return num("Classifier"); }
    void SetClassfierID(std::int32_t v) override { row_.setNum("Classifier", v); }
    std::string MiscData(std::int32_t index) override;
    void SetMiscData(std::int32_t index, const std::string& v) override;
    ea::CollectionPtr Attributes() override;
    ea::CollectionPtr Connectors() override;
    bool Update() override;

private:
    // Collection pointers that the element keeps for Attributes and Connectors, one of each per
    // item.
    ea::CollectionPtr attributes_;
    ea::CollectionPtr connectors_;
};

// Placement of an element on a diagram: InstanceID is the row's own id and ElementID the placed
// element. Its kind is otNone, so refOf yields an otNone ref and Repository::ShowInProjectView
// refuses it.
class DiagramObjectItem final : public ea::IDualDiagramObject, public ItemBase {
public:
    using ItemBase::ItemBase;
    ea::ObjectType itemType() const override { return ea::otNone; }
    void removeFromRepository() override;
    std::int32_t InstanceID() override { return itemId(); }
    std::int32_t ElementID() override { return num("Object_ID"); }
    void SetElementID(std::int32_t v) override { row_.setNum("Object_ID", v); }
    std::int32_t DiagramID() override { return num("Diagram_ID"); }
    // Edges live in the RectLeft, RectRight, RectTop and RectBottom columns; nothing here enforces
    // any order between them.
    std::int32_t left() override { return num("RectLeft"); }
    void Setleft(std::int32_t v) override { row_.setNum("RectLeft", v); }
    std::int32_t right() override { return num("RectRight"); }
    void Setright(std::int32_t v) override { row_.setNum("RectRight", v); }
    std::int32_t top() override { return num("RectTop"); }
    void Settop(std::int32_t v) override { row_.setNum("RectTop", v); }
    std::int32_t bottom() override { return num("RectBottom"); }
    void Setbottom(std::int32_t v) override { row_.setNum("RectBottom", v); }
    std::string Style() override { return text("ObjectStyle"); }
    void SetStyle(const std::string& v) override { row_.setText("ObjectStyle", v); }
    bool Update() override;
};

// Appearance of a connector on a diagram; like a diagram object, it reports otNone as its kind.
class DiagramLinkItem final : public ea::IDualDiagramLink, public ItemBase {
public:
    using ItemBase::ItemBase;
    ea::ObjectType itemType() const override { return ea::otNone; }
    void removeFromRepository() override;
    std::int32_t InstanceID() override { return itemId(); }
    std::int32_t ConnectorID() override { return num("ConnectorID"); }
    void SetConnectorID(std::int32_t v) override { row_.setNum("ConnectorID", v); }
    std::int32_t DiagramID() override { return num("DiagramID"); }
    // Any nonzero Hidden value reads as hidden, and SetIsHidden writes only 0 or 1.
    bool IsHidden() override { return num("Hidden") != 0; }
    void SetIsHidden(bool v) override { row_.setNum("Hidden", v ? 1 : 0); }
    bool Update() override;
};

// Diagram row. Type has no setter here, and IsLocked follows the same nonzero rule as IsHidden.
class DiagramItem final : public ea::IDualDiagram, public ItemBase {
public:
    using ItemBase::ItemBase;
    ea::ObjectType itemType() const override { return ea::otDiagram; }
    void removeFromRepository() override;
    std::int32_t DiagramID() override { return itemId(); }
    std::int32_t PackageID() override { return num("Package_ID"); }
    void SetPackageID(std::int32_t v) override { row_.setNum("Package_ID", v); }
    std::string Name() override { return text("Name"); }
    void SetName(const std::string& v) override { row_.setText("Name", v); }
    std::string Notes() override { return text("Notes"); }
    void SetNotes(const std::string& v) override { row_.setText("Notes", v); }
    std::string Version() override { return text("Version"); }
    void SetVersion(const std::string& v) override { row_.setText("Version", v); }
    std::string Type() override { return text("Diagram_Type"); }
    std::int32_t ShowDetails() override { return num("ShowDetails"); }
    void SetShowDetails(std::int32_t v) override { row_.setNum("ShowDetails", v); }
    bool IsLocked() override { return num("Locked") != 0; }
    void SetIsLocked(bool v) override { row_.setNum("Locked", v ? 1 : 0); }
    ea::CollectionPtr DiagramObjects() override;
    ea::CollectionPtr DiagramLinks() override;
    bool Update() override;
    // One query each (diagram_lookups.cpp).
    std::vector<ea::DiagramObjectPtr> DiagramObjectsOfElement(std::int32_t elementId) override;
    std::vector<ea::DiagramLinkPtr> DiagramLinksOfConnector(std::int32_t connectorId) override;
    // The boxes found with one query, each deleted by its own row.
    void DeleteDiagramObjectsOfElement(std::int32_t elementId) override;

private:
    // Collection pointers that the diagram keeps for DiagramObjects and DiagramLinks.
    ea::CollectionPtr objects_;
    ea::CollectionPtr links_;
};

// Package row. A Parent_ID of 0 marks a top-level package, which is how packagesOf(store, 0) and
// the repository's path walk find the roots of the tree.
class PackageItem final : public ea::IDualPackage, public ItemBase {
public:
    using ItemBase::ItemBase;
    ea::ObjectType itemType() const override { return ea::otPackage; }
    void removeFromRepository() override;
    std::int32_t PackageID() override { return itemId(); }
    std::string Name() override { return text("Name"); }
    void SetName(const std::string& v) override { row_.setText("Name", v); }
    std::string Notes() override { return text("Notes"); }
    void SetNotes(const std::string& v) override { row_.setText("Notes", v); }
    std::int32_t ParentID() override { return num("Parent_ID"); }
    void SetParentID(std::int32_t v) override { row_.setNum("Parent_ID", v); }
    ea::CollectionPtr Packages() override;
    ea::CollectionPtr Elements() override;
    ea::CollectionPtr Diagrams() override;
    ea::CollectionPtr Connectors() override;
    bool Update() override;

private:
    ea::CollectionPtr packages_;
    ea::CollectionPtr elements_;
    ea::CollectionPtr diagrams_;
    ea::CollectionPtr connectors_;
};

} // namespace orvex::host
