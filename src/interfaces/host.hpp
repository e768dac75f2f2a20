#pragma once
// The host's automation interfaces as the add-in sees them. Items are counted references
// (std::shared_ptr); a collection hands out com::IDispatch items that the caller narrows with
// com::queryInterface<IDualElement>(item) and the like, skipping items that do not answer.
//
// Every failing call (unknown id, closed file, a write the repository refuses) throws HostError with the
// host's text. Items live in memory: a getter returns the item's value as read or as last set, a setter
// changes the item in memory only, and Update() writes the item to the repository (true when written).
#include "platform/com/dispatch.hpp"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::ea {

using com::IDispatch;
using DispatchPtr = std::shared_ptr<com::IDispatch>;

class HostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Object types that GetTreeSelectedItemType / GetContextItemType report.
enum ObjectType : std::int32_t {
    otNone = 0,
    otElement = 4,
    otPackage = 5,
    otConnector = 7,
    otDiagram = 8,
    otAttribute = 23,
};

// A collection of items, read when first used and a snapshot until Refresh.
class IDualCollection : public IDispatch {
public:
    virtual std::int32_t Count() = 0;
    // Index from 0; throws HostError when out of range.
    virtual DispatchPtr GetAt(std::int32_t index) = 0;
    // A new item of this collection's kind; it exists in the repository only after its Update().
    virtual DispatchPtr AddNew(const std::string& name, const std::string& type) = 0;
    // Removes the item from the repository; the snapshot (indexes, Count) stays until Refresh.
    virtual void Delete(std::int32_t index) = 0;
    // Removes the item; with refresh true the snapshot is re-read at once.
    virtual void DeleteAt(std::int32_t index, bool refresh) = 0;
    virtual void Refresh() = 0;
};

// The items of a collection that are a T and that keep accepts, in the collection's order.
template <class T, class Keep> std::vector<std::shared_ptr<T>> itemsWhere(IDualCollection& all, Keep keep) {
    std::vector<std::shared_ptr<T>> found;
    for (std::int32_t i = 0; i < all.Count(); ++i)
        if (auto item = com::queryInterface<T>(all.GetAt(i)); item && keep(*item)) found.push_back(item);
    return found;
}
using CollectionPtr = std::shared_ptr<IDualCollection>;

// An attribute of an element.
class IDualAttribute : public IDispatch {
public:
    virtual std::int32_t AttributeID() = 0;
    virtual std::int32_t ParentID() = 0; // the owning element
    virtual std::string Name() = 0;
    virtual void SetName(const std::string& v) = 0;
    virtual std::string Type() = 0;
    virtual void SetType(const std::string& v) = 0;
    virtual std::string Notes() = 0;
    virtual void SetNotes(const std::string& v) = 0;
    virtual std::string Default() = 0;
    virtual void SetDefault(const std::string& v) = 0;
    virtual bool Update() = 0;
};
using AttributePtr = std::shared_ptr<IDualAttribute>;

// One end of a connector: its role, multiplicity (Cardinality), aggregation and navigability.
class IDualConnectorEnd : public IDispatch {
public:
    virtual std::string Role() = 0;
    virtual void SetRole(const std::string& v) = 0;
    virtual std::string Cardinality() = 0;
    virtual void SetCardinality(const std::string& v) = 0;
    // 0 none, 1 shared, 2 composite.
    virtual std::int32_t Aggregation() = 0;
    virtual void SetAggregation(std::int32_t v) = 0;
    virtual bool IsNavigable() = 0;
    virtual void SetIsNavigable(bool v) = 0;
    // Writes the end with its connector (the end's columns live in the connector's row).
    virtual bool Update() = 0;
};
using ConnectorEndPtr = std::shared_ptr<IDualConnectorEnd>;

// A connector between two elements (ClientID is its source, SupplierID its target).
class IDualConnector : public IDispatch {
public:
    virtual std::int32_t ConnectorID() = 0;
    virtual std::string Name() = 0;
    virtual void SetName(const std::string& v) = 0;
    virtual std::string Notes() = 0;
    virtual void SetNotes(const std::string& v) = 0;
    virtual std::string Type() = 0;
    virtual void SetType(const std::string& v) = 0;
    virtual std::string Stereotype() = 0;
    virtual void SetStereotype(const std::string& v) = 0;
    virtual std::string Subtype() = 0;
    virtual void SetSubtype(const std::string& v) = 0;
    virtual std::int32_t ClientID() = 0;
    virtual void SetClientID(std::int32_t v) = 0;
    virtual std::int32_t SupplierID() = 0;
    virtual void SetSupplierID(std::int32_t v) = 0;
    virtual ConnectorEndPtr ClientEnd() = 0;
    virtual ConnectorEndPtr SupplierEnd() = 0;
    virtual std::string Direction() = 0;
    virtual void SetDirection(const std::string& v) = 0;
    virtual std::int32_t Color() = 0;
    virtual void SetColor(std::int32_t v) = 0;
    virtual std::int32_t SequenceNo() = 0;
    virtual void SetSequenceNo(std::int32_t v) = 0;
    // A text, as the host keeps it ("True" or "0" on the messages of a sequence diagram).
    virtual std::string VirtualInheritance() = 0;
    virtual void SetVirtualInheritance(const std::string& v) = 0;
    virtual std::int32_t DiagramID() = 0;
    virtual void SetDiagramID(std::int32_t v) = 0;
    // PDATA1..PDATA5 for index 0..4 (an association of an association class keeps the class id in PDATA1).
    virtual std::string MiscData(std::int32_t index) = 0;
    virtual void SetMiscData(std::int32_t index, const std::string& v) = 0;
    virtual bool Update() = 0;
};
using ConnectorPtr = std::shared_ptr<IDualConnector>;

// An element (class, enumeration, object, note, ...) in a package.
class IDualElement : public IDispatch {
public:
    virtual std::int32_t ElementID() = 0;
    virtual std::string Name() = 0;
    virtual void SetName(const std::string& v) = 0;
    virtual std::string Notes() = 0;
    virtual void SetNotes(const std::string& v) = 0;
    virtual std::string Type() = 0;
    virtual void SetType(const std::string& v) = 0;
    virtual std::int32_t Subtype() = 0;
    virtual void SetSubtype(std::int32_t v) = 0;
    virtual std::string Stereotype() = 0;
    virtual void SetStereotype(const std::string& v) = 0;
    // The text "0" or "1" as the host keeps it.
    virtual std::string Abstract() = 0;
    virtual void SetAbstract(const std::string& v) = 0;
    virtual std::int32_t PackageID() = 0;
    virtual void SetPackageID(std::int32_t v) = 0;
    virtual std::int32_t ParentID() = 0;
    virtual void SetParentID(std::int32_t v) = 0;
    // The classifier's ElementID (the host's spelling of the property name).
    virtual std::int32_t ClassfierID() = 0;
    virtual void SetClassfierID(std::int32_t v) = 0;
    // PDATA1..PDATA5 for index 0..4.
    virtual std::string MiscData(std::int32_t index) = 0;
    virtual void SetMiscData(std::int32_t index, const std::string& v) = 0;
    virtual CollectionPtr Attributes() = 0;
    // Connectors whose source or target is this element.
    virtual CollectionPtr Connectors() = 0;
    virtual bool Update() = 0;
};
using ElementPtr = std::shared_ptr<IDualElement>;

// An element's box on a diagram (its rectangle and style).
class IDualDiagramObject : public IDispatch {
public:
    virtual std::int32_t InstanceID() = 0;
    virtual std::int32_t ElementID() = 0;
    virtual void SetElementID(std::int32_t v) = 0;
    virtual std::int32_t DiagramID() = 0;
    virtual std::int32_t left() = 0;
    virtual void Setleft(std::int32_t v) = 0;
    virtual std::int32_t right() = 0;
    virtual void Setright(std::int32_t v) = 0;
    virtual std::int32_t top() = 0;
    virtual void Settop(std::int32_t v) = 0;
    virtual std::int32_t bottom() = 0;
    virtual void Setbottom(std::int32_t v) = 0;
    virtual std::string Style() = 0;
    virtual void SetStyle(const std::string& v) = 0;
    virtual bool Update() = 0;
};
using DiagramObjectPtr = std::shared_ptr<IDualDiagramObject>;

// A connector's line on a diagram.
class IDualDiagramLink : public IDispatch {
public:
    virtual std::int32_t InstanceID() = 0;
    virtual std::int32_t ConnectorID() = 0;
    virtual void SetConnectorID(std::int32_t v) = 0;
    virtual std::int32_t DiagramID() = 0;
    virtual bool IsHidden() = 0;
    virtual void SetIsHidden(bool v) = 0;
    virtual bool Update() = 0;
};
using DiagramLinkPtr = std::shared_ptr<IDualDiagramLink>;

// A diagram of a package.
class IDualDiagram : public IDispatch {
public:
    virtual std::int32_t DiagramID() = 0;
    virtual std::int32_t PackageID() = 0;
    virtual void SetPackageID(std::int32_t v) = 0;
    virtual std::string Name() = 0;
    virtual void SetName(const std::string& v) = 0;
    virtual std::string Notes() = 0;
    virtual void SetNotes(const std::string& v) = 0;
    virtual std::string Version() = 0;
    virtual void SetVersion(const std::string& v) = 0;
    // 'Logical' (class diagram), 'Object', 'Sequence', ...
    virtual std::string Type() = 0;
    virtual std::int32_t ShowDetails() = 0;
    virtual void SetShowDetails(std::int32_t v) = 0;
    virtual bool IsLocked() = 0;
    virtual void SetIsLocked(bool v) = 0;
    virtual CollectionPtr DiagramObjects() = 0;
    virtual CollectionPtr DiagramLinks() = 0;
    virtual bool Update() = 0;
    // The boxes of one element on this diagram, and the lines of one connector, in the order of
    // DiagramObjects and DiagramLinks, found without reading the whole collection where the host can. These
    // defaults walk the collections.
    virtual std::vector<DiagramObjectPtr> DiagramObjectsOfElement(std::int32_t elementId) {
        return itemsWhere<IDualDiagramObject>(
            *DiagramObjects(), [elementId](IDualDiagramObject& o) { return o.ElementID() == elementId; });
    }
    virtual std::vector<DiagramLinkPtr> DiagramLinksOfConnector(std::int32_t connectorId) {
        return itemsWhere<IDualDiagramLink>(
            *DiagramLinks(), [connectorId](IDualDiagramLink& l) { return l.ConnectorID() == connectorId; });
    }
    // Removes the boxes of one element from this diagram, as deleting each from DiagramObjects by index (the
    // collection refreshed after each) does; without reading the whole collection where the host can. This
    // default walks the collection.
    virtual void DeleteDiagramObjectsOfElement(std::int32_t elementId) {
        CollectionPtr objetos = DiagramObjects();
        for (std::int32_t i = 0; i < objetos->Count();) {
            auto o = com::queryInterface<IDualDiagramObject>(objetos->GetAt(i));
            if (o && o->ElementID() == elementId)
                objetos->DeleteAt(i, true); // the collection closes up: the same index is read again
            else
                ++i;
        }
    }
};
using DiagramPtr = std::shared_ptr<IDualDiagram>;

// A package of the project tree.
class IDualPackage : public IDispatch {
public:
    virtual std::int32_t PackageID() = 0;
    virtual std::string Name() = 0;
    virtual void SetName(const std::string& v) = 0;
    virtual std::string Notes() = 0;
    virtual void SetNotes(const std::string& v) = 0;
    virtual std::int32_t ParentID() = 0;
    virtual void SetParentID(std::int32_t v) = 0;
    virtual CollectionPtr Packages() = 0;
    virtual CollectionPtr Elements() = 0;
    virtual CollectionPtr Diagrams() = 0;
    virtual CollectionPtr Connectors() = 0;
    virtual bool Update() = 0;
};
using PackagePtr = std::shared_ptr<IDualPackage>;

// The open repository and the host's window: items by id, the selection, tabs and diagrams shown.
class IDualRepository : public IDispatch {
public:
    virtual PackagePtr GetPackageByID(std::int32_t id) = 0;
    virtual ElementPtr GetElementByID(std::int32_t id) = 0;
    virtual DiagramPtr GetDiagramByID(std::int32_t id) = 0;
    virtual ConnectorPtr GetConnectorByID(std::int32_t id) = 0;

    virtual ObjectType GetTreeSelectedItemType() = 0;
    // The selected item (a package, element, diagram, ...) and its type; null with otNone.
    virtual ObjectType GetTreeSelectedItem(DispatchPtr& item) = 0;
    virtual ObjectType GetContextItemType() = 0;
    virtual ObjectType GetContextItem(DispatchPtr& item) = 0;

    // A tab hosting the control created from progId; returns the control.
    virtual std::shared_ptr<com::IUnknown> AddTab(const std::string& tabName, const std::string& progId) = 0;
    // 0 not open, 1 open and visible, 2 open but hidden.
    virtual std::int32_t IsTabOpen(const std::string& tabName) = 0;
    virtual bool ActivateTab(const std::string& tabName) = 0;
    virtual bool RemoveTab(const std::string& tabName) = 0;

    virtual void OpenDiagram(std::int32_t diagramId) = 0;
    virtual void SaveDiagram(std::int32_t diagramId) = 0;
    virtual void ReloadDiagram(std::int32_t diagramId) = 0;
    virtual void RefreshModelView(std::int32_t packageId) = 0;
    virtual void ShowInProjectView(const DispatchPtr& item) = 0;

    virtual std::int32_t LibraryVersion() = 0;
    virtual void CloseAddins() = 0;
    // The top packages of the repository (Parent_ID 0).
    virtual CollectionPtr Models() = 0;
    virtual bool EnableUIUpdates() = 0;
    virtual void SetEnableUIUpdates(bool v) = 0;
    virtual bool BatchAppend() = 0;
    virtual void SetBatchAppend(bool v) = 0;
};
using RepositoryPtr = std::shared_ptr<IDualRepository>;

} // namespace orvex::ea
