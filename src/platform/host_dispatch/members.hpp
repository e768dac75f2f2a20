/*
 * Describes the host's automation surface as data: each interface has an X-macro table listing its
 * properties and methods, and ORVEX_HOST_INTERFACES pairs every interface with its table and its
 * object type number. A user supplies its own X0, X1 and X2 row makers and expands a table with
 * them, so both the exposer's name lookup and dispatch and the adapter's calls read the same rows.
 * Each row carries the Kind, the C++ result, the interface member, the quoted automation name and
 * any parameter types. Items<Item> appears only in the Result position, where it names the
 * interface that a collection's items answer. ObjectType and GetLastError are answered for every
 * object without appearing in any table.
 */
#pragma once
// The host's automation names, declared once for both directions: the exposer answers them for an object that
// implements the host interfaces, and the adapter calls them on a host reached only through IDispatch.
//
// Each interface is one table macro taking three row makers, one per parameter count:
//   X0(Kind, Result, Member, "Name")
//   X1(Kind, Result, Member, "Name", Param1)
//   X2(Kind, Result, Member, "Name", Param1, Param2)
// Kind is Get or Put (a property; a getter and its setter share the name), Method, or Update (a method
// whose false result means the host refused, with the reason in the object's GetLastError). Member is the
// C++ interface's member; Param types are those of its signature. Result is the C++ result, except that a
// collection names the interface of its items (Items<ea::IDualElement>) so that the adapter knows what
// GetAt and AddNew hand out. A put's new value is its last parameter.
#include "interfaces/host.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace orvex::host_dispatch {

// A collection whose items answer the interface Item.
template <class Item> struct Items {};

// Decides how Invoke reaches a row. Get and Put rows with the same quoted name share one DISPID,
// and a Put is chosen only when the call block names DISPID_PROPERTYPUT. That named argument feeds
// the member's last parameter, so any earlier parameters arrive as ordinary positional arguments.
// Method and Update rows are both plain calls. An Update row also means that a false result is the
// host's refusal, and the object keeps its reason for GetLastError. A name with a Get row but no
// Put row is read-only, and a name with only a Put row would be write-only.
enum class Kind { Get, Put, Method, Update };

} // namespace orvex::host_dispatch

// clang-format off
#define ORVEX_HOST_COLLECTION(X0, X1, X2)                                                                  \
    X0(Get, std::int32_t, Count, "Count")                                                                  \
    X1(Method, orvex::ea::DispatchPtr, GetAt, "GetAt", std::int32_t)                                       \
    X2(Method, orvex::ea::DispatchPtr, AddNew, "AddNew", const std::string&, const std::string&)           \
    X1(Method, void, Delete, "Delete", std::int32_t)                                                       \
    X2(Method, void, DeleteAt, "DeleteAt", std::int32_t, bool)                                             \
    X0(Method, void, Refresh, "Refresh")

// AttributeID and ParentID have no Put row, so setting either through the exposer gives
// DISP_E_MEMBERNOTFOUND. Name, Type, Notes and Default each pair a getter and a setter under one
// name and one DISPID. Update returns false when the host refuses, after which GetLastError on the
// same attribute object gives the reason.
#define ORVEX_HOST_ATTRIBUTE(X0, X1, X2)                                                                   \
    X0(Get, std::int32_t, AttributeID, "AttributeID")                                                      \
    X0(Get, std::int32_t, ParentID, "ParentID")                                                            \
    X0(Get, std::string, Name, "Name")                                                                     \
    X1(Put, void, SetName, "Name", const std::string&)                                                     \
    X0(Get, std::string, Type, "Type")                                                                     \
    X1(Put, void, SetType, "Type", const std::string&)                                                     \
    X0(Get, std::string, Notes, "Notes")                                                                   \
    X1(Put, void, SetNotes, "Notes", const std::string&)                                                   \
    X0(Get, std::string, Default, "Default")                                                               \
    X1(Put, void, SetDefault, "Default", const std::string&)                                               \
    X0(Update, bool, Update, "Update")

// Connector ends have no ID row of their own. They are reached through a connector's ClientEnd and
// SupplierEnd gets, and the object returned there is published so that it answers these names.
// Aggregation takes an int32 and IsNavigable a bool, so a put whose value does not convert to that
// type ends in DISP_E_TYPEMISMATCH before SetAggregation or SetIsNavigable is called. Each of the
// four properties here has both a Get and a Put row.
#define ORVEX_HOST_CONNECTOR_END(X0, X1, X2)                                                               \
    X0(Get, std::string, Role, "Role")                                                                     \
    X1(Put, void, SetRole, "Role", const std::string&)                                                     \
    X0(Get, std::string, Cardinality, "Cardinality")                                                       \
    X1(Put, void, SetCardinality, "Cardinality", const std::string&)                                       \
    X0(Get, std::int32_t, Aggregation, "Aggregation")                                                      \
    X1(Put, void, SetAggregation, "Aggregation", std::int32_t)                                             \
    X0(Get, bool, IsNavigable, "IsNavigable")                                                              \
    X1(Put, void, SetIsNavigable, "IsNavigable", bool)                                                     \
    X0(Update, bool, Update, "Update")

// ConnectorID is the only read-only scalar here, while ClientID and SupplierID can be set.
// ClientEnd and SupplierEnd are also get-only, and the ConnectorEndPtr objects they return are
// published in turn. MiscData is a Get that takes a parameter: the X1 Get takes an int32 index,
// and the X2 Put takes that index followed by the value. For example, setting MiscData(2) to "abc"
// passes 2 positionally and "abc" as the DISPID_PROPERTYPUT argument, which reaches SetMiscData(2,
// "abc").
#define ORVEX_HOST_CONNECTOR(X0, X1, X2)                                                                   \
    X0(Get, std::int32_t, ConnectorID, "ConnectorID")                                                      \
    X0(Get, std::string, Name, "Name")                                                                     \
    X1(Put, void, SetName, "Name", const std::string&)                                                     \
    X0(Get, std::string, Notes, "Notes")                                                                   \
    X1(Put, void, SetNotes, "Notes", const std::string&)                                                   \
    X0(Get, std::string, Type, "Type")                                                                     \
    X1(Put, void, SetType, "Type", const std::string&)                                                     \
    X0(Get, std::string, Stereotype, "Stereotype")                                                         \
    X1(Put, void, SetStereotype, "Stereotype", const std::string&)                                         \
    X0(Get, std::string, Subtype, "Subtype")                                                               \
    X1(Put, void, SetSubtype, "Subtype", const std::string&)                                               \
    X0(Get, std::int32_t, ClientID, "ClientID")                                                            \
    X1(Put, void, SetClientID, "ClientID", std::int32_t)                                                   \
    X0(Get, std::int32_t, SupplierID, "SupplierID")                                                        \
    X1(Put, void, SetSupplierID, "SupplierID", std::int32_t)                                               \
    X0(Get, orvex::ea::ConnectorEndPtr, ClientEnd, "ClientEnd")                                            \
    X0(Get, orvex::ea::ConnectorEndPtr, SupplierEnd, "SupplierEnd")                                        \
    X0(Get, std::string, Direction, "Direction")                                                           \
    X1(Put, void, SetDirection, "Direction", const std::string&)                                           \
    X0(Get, std::int32_t, Color, "Color")                                                                  \
    X1(Put, void, SetColor, "Color", std::int32_t)                                                         \
    X0(Get, std::int32_t, SequenceNo, "SequenceNo")                                                        \
    X1(Put, void, SetSequenceNo, "SequenceNo", std::int32_t)                                               \
    X0(Get, std::string, VirtualInheritance, "VirtualInheritance")                                         \
    X1(Put, void, SetVirtualInheritance, "VirtualInheritance", const std::string&)                         \
    X0(Get, std::int32_t, DiagramID, "DiagramID")                                                          \
    X1(Put, void, SetDiagramID, "DiagramID", std::int32_t)                                                 \
    X1(Get, std::string, MiscData, "MiscData", std::int32_t)                                               \
    X2(Put, void, SetMiscData, "MiscData", std::int32_t, const std::string&)                               \
    X0(Update, bool, Update, "Update")

// Attributes and Connectors are collection gets. The collection table's own GetAt and AddNew rows
// return a plain DispatchPtr, so Items<IDualAttribute> and Items<IDualConnector> are where the
// adapter learns what those items answer. Subtype is an int32 here but a string on connectors, so
// the type a value is converted to depends on the interface, not on the name. ElementID is
// read-only, while PackageID, ParentID and ClassfierID can be set. MiscData uses the same indexed
// get and two-parameter put as on connectors.
#define ORVEX_HOST_ELEMENT(X0, X1, X2)                                                                     \
    X0(Get, std::int32_t, ElementID, "ElementID")                                                          \
    X0(Get, std::string, Name, "Name")                                                                     \
    X1(Put, void, SetName, "Name", const std::string&)                                                     \
    X0(Get, std::string, Notes, "Notes")                                                                   \
    X1(Put, void, SetNotes, "Notes", const std::string&)                                                   \
    X0(Get, std::string, Type, "Type")                                                                     \
    X1(Put, void, SetType, "Type", const std::string&)                                                     \
    X0(Get, std::int32_t, Subtype, "Subtype")                                                              \
    X1(Put, void, SetSubtype, "Subtype", std::int32_t)                                                     \
    X0(Get, std::string, Stereotype, "Stereotype")                                                         \
    X1(Put, void, SetStereotype, "Stereotype", const std::string&)                                         \
    X0(Get, std::string, Abstract, "Abstract")                                                             \
    X1(Put, void, SetAbstract, "Abstract", const std::string&)                                             \
    X0(Get, std::int32_t, PackageID, "PackageID")                                                          \
    X1(Put, void, SetPackageID, "PackageID", std::int32_t)                                                 \
    X0(Get, std::int32_t, ParentID, "ParentID")                                                            \
    X1(Put, void, SetParentID, "ParentID", std::int32_t)                                                   \
    X0(Get, std::int32_t, ClassfierID, "ClassfierID")                                                      \
    X1(Put, void, SetClassfierID, "ClassfierID", std::int32_t)                                             \
    X1(Get, std::string, MiscData, "MiscData", std::int32_t)                                               \
    X2(Put, void, SetMiscData, "MiscData", std::int32_t, const std::string&)                               \
    X0(Get, orvex::host_dispatch::Items<orvex::ea::IDualAttribute>, Attributes, "Attributes")              \
    X0(Get, orvex::host_dispatch::Items<orvex::ea::IDualConnector>, Connectors, "Connectors")              \
    X0(Update, bool, Update, "Update")

// InstanceID and DiagramID have no Put row, while ElementID can be changed. The names left, right,
// top and bottom are written in lowercase. GetIDsOfNames ignores letter case, so a caller asking
// for "Left" or "TOP" gets the same DISPID as these rows. Each coordinate converts to an int32,
// and Style is a string.
#define ORVEX_HOST_DIAGRAM_OBJECT(X0, X1, X2)                                                              \
    X0(Get, std::int32_t, InstanceID, "InstanceID")                                                        \
    X0(Get, std::int32_t, ElementID, "ElementID")                                                          \
    X1(Put, void, SetElementID, "ElementID", std::int32_t)                                                 \
    X0(Get, std::int32_t, DiagramID, "DiagramID")                                                          \
    X0(Get, std::int32_t, left, "left")                                                                    \
    X1(Put, void, Setleft, "left", std::int32_t)                                                           \
    X0(Get, std::int32_t, right, "right")                                                                  \
    X1(Put, void, Setright, "right", std::int32_t)                                                         \
    X0(Get, std::int32_t, top, "top")                                                                      \
    X1(Put, void, Settop, "top", std::int32_t)                                                             \
    X0(Get, std::int32_t, bottom, "bottom")                                                                \
    X1(Put, void, Setbottom, "bottom", std::int32_t)                                                       \
    X0(Get, std::string, Style, "Style")                                                                   \
    X1(Put, void, SetStyle, "Style", const std::string&)                                                   \
    X0(Update, bool, Update, "Update")

// ConnectorID and IsHidden can be set, while InstanceID and DiagramID are read-only and reject a
// put with DISP_E_MEMBERNOTFOUND. IsHidden takes a bool, so a put value must convert to bool or
// the call fails with DISP_E_TYPEMISMATCH. As in the other object tables, a false Update leaves
// its reason for GetLastError.
#define ORVEX_HOST_DIAGRAM_LINK(X0, X1, X2)                                                                \
    X0(Get, std::int32_t, InstanceID, "InstanceID")                                                        \
    X0(Get, std::int32_t, ConnectorID, "ConnectorID")                                                      \
    X1(Put, void, SetConnectorID, "ConnectorID", std::int32_t)                                             \
    X0(Get, std::int32_t, DiagramID, "DiagramID")                                                          \
    X0(Get, bool, IsHidden, "IsHidden")                                                                    \
    X1(Put, void, SetIsHidden, "IsHidden", bool)                                                           \
    X0(Update, bool, Update, "Update")

// Unlike on elements, connectors and attributes, a diagram's Type has no Put row. A get of Type
// works, but a put gives DISP_E_MEMBERNOTFOUND. DiagramID is likewise read-only, while PackageID,
// ShowDetails and IsLocked can be set. DiagramObjects and DiagramLinks are collections whose items
// answer ORVEX_HOST_DIAGRAM_OBJECT and ORVEX_HOST_DIAGRAM_LINK. Items returned by their GetAt are
// published in turn, so they accept names such as left or IsHidden.
#define ORVEX_HOST_DIAGRAM(X0, X1, X2)                                                                     \
    X0(Get, std::int32_t, DiagramID, "DiagramID")                                                          \
    X0(Get, std::int32_t, PackageID, "PackageID")                                                          \
    X1(Put, void, SetPackageID, "PackageID", std::int32_t)                                                 \
    X0(Get, std::string, Name, "Name")                                                                     \
    X1(Put, void, SetName, "Name", const std::string&)                                                     \
    X0(Get, std::string, Notes, "Notes")                                                                   \
    X1(Put, void, SetNotes, "Notes", const std::string&)                                                   \
    X0(Get, std::string, Version, "Version")                                                               \
    X1(Put, void, SetVersion, "Version", const std::string&)                                               \
    X0(Get, std::string, Type, "Type")                                                                     \
    X0(Get, std::int32_t, ShowDetails, "ShowDetails")                                                      \
    X1(Put, void, SetShowDetails, "ShowDetails", std::int32_t)                                             \
    X0(Get, bool, IsLocked, "IsLocked")                                                                    \
    X1(Put, void, SetIsLocked, "IsLocked", bool)                                                           \
    X0(Get, orvex::host_dispatch::Items<orvex::ea::IDualDiagramObject>, DiagramObjects, "DiagramObjects")  \
    X0(Get, orvex::host_dispatch::Items<orvex::ea::IDualDiagramLink>, DiagramLinks, "DiagramLinks")        \
    X0(Update, bool, Update, "Update")

// PackageID is the package's only read-only scalar, and ParentID can be set. Packages yields
// IDualPackage items, so the same names apply again to each package it hands out, as they do to
// the repository's Models collection. Elements, Diagrams and Connectors each name their item
// interface through Items, which tells the adapter what GetAt and AddNew return on them. Update
// follows the same refusal rule as the other tables.
#define ORVEX_HOST_PACKAGE(X0, X1, X2)                                                                     \
    X0(Get, std::int32_t, PackageID, "PackageID")                                                          \
    X0(Get, std::string, Name, "Name")                                                                     \
    X1(Put, void, SetName, "Name", const std::string&)                                                     \
    X0(Get, std::string, Notes, "Notes")                                                                   \
    X1(Put, void, SetNotes, "Notes", const std::string&)                                                   \
    X0(Get, std::int32_t, ParentID, "ParentID")                                                            \
    X1(Put, void, SetParentID, "ParentID", std::int32_t)                                                   \
    X0(Get, orvex::host_dispatch::Items<orvex::ea::IDualPackage>, Packages, "Packages")                    \
    X0(Get, orvex::host_dispatch::Items<orvex::ea::IDualElement>, Elements, "Elements")                    \
    X0(Get, orvex::host_dispatch::Items<orvex::ea::IDualDiagram>, Diagrams, "Diagrams")                    \
    X0(Get, orvex::host_dispatch::Items<orvex::ea::IDualConnector>, Connectors, "Connectors")              \
    X0(Update, bool, Update, "Update")

// GetTreeSelectedItem and GetContextItem hand the item back through a by-reference argument; its interface
// follows from the object type they return. AddTab returns the tab's control, which is not a host object.
#define ORVEX_HOST_REPOSITORY(X0, X1, X2)                                                                  \
    X1(Method, orvex::ea::PackagePtr, GetPackageByID, "GetPackageByID", std::int32_t)                      \
    X1(Method, orvex::ea::ElementPtr, GetElementByID, "GetElementByID", std::int32_t)                      \
    X1(Method, orvex::ea::DiagramPtr, GetDiagramByID, "GetDiagramByID", std::int32_t)                      \
    X1(Method, orvex::ea::ConnectorPtr, GetConnectorByID, "GetConnectorByID", std::int32_t)                \
    X0(Method, orvex::ea::ObjectType, GetTreeSelectedItemType, "GetTreeSelectedItemType")                  \
    X1(Method, orvex::ea::ObjectType, GetTreeSelectedItem, "GetTreeSelectedItem", orvex::ea::DispatchPtr&) \
    X0(Method, orvex::ea::ObjectType, GetContextItemType, "GetContextItemType")                            \
    X1(Method, orvex::ea::ObjectType, GetContextItem, "GetContextItem", orvex::ea::DispatchPtr&)           \
    X2(Method, std::shared_ptr<orvex::com::IUnknown>, AddTab, "AddTab", const std::string&,                \
       const std::string&)                                                                                 \
    X1(Method, std::int32_t, IsTabOpen, "IsTabOpen", const std::string&)                                   \
    X1(Method, bool, ActivateTab, "ActivateTab", const std::string&)                                       \
    X1(Method, bool, RemoveTab, "RemoveTab", const std::string&)                                           \
    X1(Method, void, OpenDiagram, "OpenDiagram", std::int32_t)                                             \
    X1(Method, void, SaveDiagram, "SaveDiagram", std::int32_t)                                             \
    X1(Method, void, ReloadDiagram, "ReloadDiagram", std::int32_t)                                         \
    X1(Method, void, RefreshModelView, "RefreshModelView", std::int32_t)                                   \
    X1(Method, void, ShowInProjectView, "ShowInProjectView", const orvex::ea::DispatchPtr&)                \
    X0(Get, std::int32_t, LibraryVersion, "LibraryVersion")                                                \
    X0(Method, void, CloseAddins, "CloseAddins")                                                           \
    X0(Get, orvex::host_dispatch::Items<orvex::ea::IDualPackage>, Models, "Models")                        \
    X0(Get, bool, EnableUIUpdates, "EnableUIUpdates")                                                      \
    X1(Put, void, SetEnableUIUpdates, "EnableUIUpdates", bool)                                             \
    X0(Get, bool, BatchAppend, "BatchAppend")                                                              \
    X1(Put, void, SetBatchAppend, "BatchAppend", bool)
// clang-format on

// Every interface with its table and its object type number as the host reports it (ObjectType).
#define ORVEX_HOST_INTERFACES(I)                                                                             \
    I(IDualRepository, ORVEX_HOST_REPOSITORY, 2)                                                             \
    I(IDualCollection, ORVEX_HOST_COLLECTION, 3)                                                             \
    I(IDualElement, ORVEX_HOST_ELEMENT, 4)                                                                   \
    I(IDualPackage, ORVEX_HOST_PACKAGE, 5)                                                                   \
    I(IDualConnector, ORVEX_HOST_CONNECTOR, 7)                                                               \
    I(IDualDiagram, ORVEX_HOST_DIAGRAM, 8)                                                                   \
    I(IDualDiagramObject, ORVEX_HOST_DIAGRAM_OBJECT, 19)                                                     \
    I(IDualDiagramLink, ORVEX_HOST_DIAGRAM_LINK, 20)                                                         \
    I(IDualConnectorEnd, ORVEX_HOST_CONNECTOR_END, 22)                                                       \
    I(IDualAttribute, ORVEX_HOST_ATTRIBUTE, 23)
