/*
 * Builds fixture content through the repository's own collection interfaces. Each add* looks up
 * the owner by id, calls AddNew on the right collection, narrows the returned item to the expected
 * dual interface, sets only the options that differ from their defaults, calls Update, and returns
 * the id the host assigned. The ids returned by one call feed later calls, so owners must be added
 * before what they hold: package before element, element before attribute or connector, and
 * diagram before its objects and links. Only makeAssociationClass opens a gesture of its own.
 */
#include "platform/host/repository_builder.hpp"

#include "platform/host/items.hpp"

namespace orvex::host {

namespace {

// Turns the untyped item that AddNew gives into the interface the caller needs. A null or wrong
// kind throws HostError instead of returning null, so callers dereference the result directly.
template <class T> std::shared_ptr<T> narrow(const ea::DispatchPtr& d) {
    auto out = com::queryInterface<T>(d);
    if (!out) throw ea::HostError("the repository returned an item of an unexpected kind");
    return out;
}

// Only options that are set get written, so an empty EndOptions leaves the host's own defaults on
// that end. navigable is optional so that an explicit false differs from not given.
void applyEnd(const ea::ConnectorEndPtr& end, const EndOptions& o) {
    if (!o.role.empty()) end->SetRole(o.role);
    if (!o.card.empty()) end->SetCardinality(o.card);
    if (o.aggregation != 0) end->SetAggregation(o.aggregation);
    if (o.navigable) end->SetIsNavigable(*o.navigable);
}

} // namespace

RepositoryBuilder::RepositoryBuilder() : repo_(Repository::createInMemory()) {}

RepositoryBuilder::RepositoryBuilder(const std::filesystem::path& newFile)
    : repo_(Repository::create(newFile)) {}

RepositoryBuilder::RepositoryBuilder(std::shared_ptr<Repository> repo) : repo_(std::move(repo)) {
    if (!repo_) throw ea::HostError("RepositoryBuilder needs a repository");
}

std::int32_t RepositoryBuilder::addPackage(const std::string& name, std::int32_t parent,
                                           const std::string& notes) {
    // A parent of 0 adds to Models, which makes a model root; any other id adds to that package's
    // Packages collection.
    ea::CollectionPtr packages = parent == 0 ? repo_->Models() : repo_->GetPackageByID(parent)->Packages();
    auto pkg = narrow<ea::IDualPackage>(packages->AddNew(name, "Package"));
    if (!notes.empty()) pkg->SetNotes(notes);
    pkg->Update();
    return pkg->PackageID();
}

std::int32_t RepositoryBuilder::addElement(std::int32_t package, const std::string& type,
                                           const std::string& name, const ElementOptions& o) {
    auto el = narrow<ea::IDualElement>(repo_->GetPackageByID(package)->Elements()->AddNew(name, type));
    if (!o.stereotype.empty()) el->SetStereotype(o.stereotype);
    // Abstract is written on every call, as "1" or "0", whereas the other options are set only
    // when given.
    el->SetAbstract(o.isAbstract ? "1" : "0");
    if (!o.notes.empty()) el->SetNotes(o.notes);
    if (o.subtype != 0) el->SetSubtype(o.subtype);
    if (o.parent != 0) el->SetParentID(o.parent);
    if (o.classifier != 0) el->SetClassfierID(o.classifier);
    // Only the non-empty slots of the five are written; misc = {"", "", "", "42", ""} sets
    // MiscData(3) alone.
    for (std::int32_t i = 0; i < 5; ++i)
        if (!o.misc[static_cast<std::size_t>(i)].empty())
            el->SetMiscData(i, o.misc[static_cast<std::size_t>(i)]);
    el->Update();
    return el->ElementID();
}

std::int32_t RepositoryBuilder::addClass(std::int32_t package, const std::string& name,
                                         const ElementOptions& o) {
    return addElement(package, "Class", name, o);
}

std::int32_t RepositoryBuilder::addEnumeration(std::int32_t package, const std::string& name,
                                               const std::vector<std::string>& literals,
                                               const ElementOptions& o) {
    // The enumeration must be stored first, because addAttribute looks it up by id. The literals
    // then become untyped attributes in the order given.
    std::int32_t id = addElement(package, "Enumeration", name, o);
    for (const auto& lit : literals)
        addAttribute(id, lit);
    return id;
}

std::int32_t RepositoryBuilder::addNote(std::int32_t package, const std::string& text) {
    // A Note gets an empty name, and its text is stored as the element's notes.
    return addElement(package, "Note", "", {.notes = text});
}

std::int32_t RepositoryBuilder::addAttribute(std::int32_t element, const std::string& name,
                                             const std::string& type, const AttributeOptions& o) {
    auto at = narrow<ea::IDualAttribute>(repo_->GetElementByID(element)->Attributes()->AddNew(name, type));
    if (!o.notes.empty()) at->SetNotes(o.notes);
    if (!o.defaultValue.empty()) at->SetDefault(o.defaultValue);
    at->Update();
    return at->AttributeID();
}

std::int32_t RepositoryBuilder::addConnector(const std::string& type, std::int32_t source,
                                             std::int32_t target, const ConnectorOptions& o) {
    // Adding through the source element's Connectors collection starts the connector there; the
    // target is then set as its supplier.
    auto c = narrow<ea::IDualConnector>(repo_->GetElementByID(source)->Connectors()->AddNew(o.name, type));
    c->SetSupplierID(target);
    if (!o.direction.empty()) c->SetDirection(o.direction);
    if (!o.stereotype.empty()) c->SetStereotype(o.stereotype);
    if (!o.subtype.empty()) c->SetSubtype(o.subtype);
    if (!o.notes.empty()) c->SetNotes(o.notes);
    for (std::int32_t i = 0; i < 5; ++i)
        if (!o.misc[static_cast<std::size_t>(i)].empty())
            c->SetMiscData(i, o.misc[static_cast<std::size_t>(i)]);
    if (o.color) c->SetColor(*o.color);
    if (o.sequenceNo != 0) c->SetSequenceNo(o.sequenceNo);
    // The client end takes the source options and the supplier end takes the target options.
    applyEnd(c->ClientEnd(), o.source);
    applyEnd(c->SupplierEnd(), o.target);
    c->Update();
    return c->ConnectorID();
}

std::int32_t RepositoryBuilder::addAssociation(std::int32_t source, std::int32_t target,
                                               const ConnectorOptions& o) {
    return addConnector("Association", source, target, o);
}

std::int32_t RepositoryBuilder::addGeneralization(std::int32_t specific, std::int32_t general,
                                                  const ConnectorOptions& o) {
    return addConnector("Generalization", specific, general, o);
}

void RepositoryBuilder::makeAssociationClass(std::int32_t classId, std::int32_t associationId) {
    // Both updates fall inside one gesture, so they are one transaction, committed when the scope
    // is destroyed at the function's end.
    GestureScope gesture(*repo_);
    auto cls = repo_->GetElementByID(classId);
    auto assoc = repo_->GetConnectorByID(associationId);
    // For class 12 and association 30, the class ends with MiscData(3) = "30" and the association
    // with MiscData(0) = "12".
    cls->SetSubtype(17);
    cls->SetMiscData(3, std::to_string(associationId));
    cls->Update();
    assoc->SetSubtype("Class");
    assoc->SetMiscData(0, std::to_string(classId));
    assoc->Update();
}

std::int32_t RepositoryBuilder::addDiagram(std::int32_t package, const std::string& name,
                                           const std::string& type, const DiagramOptions& o) {
    auto d = narrow<ea::IDualDiagram>(repo_->GetPackageByID(package)->Diagrams()->AddNew(name, type));
    if (!o.notes.empty()) d->SetNotes(o.notes);
    if (!o.version.empty()) d->SetVersion(o.version);
    if (o.locked) d->SetIsLocked(true);
    if (o.showDetails != 0) d->SetShowDetails(o.showDetails);
    if (o.parentElement != 0) {
        // A diagram owned by an element; the interface has no property for the owner.
        auto* item = dynamic_cast<DiagramItem*>(d.get());
        if (item == nullptr) throw ea::HostError("the repository returned a diagram of an unexpected kind");
        item->row().setNum("ParentID", o.parentElement);
    }
    d->Update();
    return d->DiagramID();
}

std::int32_t RepositoryBuilder::addDiagramObject(std::int32_t diagram, std::int32_t element, const Rect& r,
                                                 const std::string& style) {
    // The object is added with an empty name and type; the element id and the four edges set next
    // are what place it.
    auto o = narrow<ea::IDualDiagramObject>(repo_->GetDiagramByID(diagram)->DiagramObjects()->AddNew("", ""));
    o->SetElementID(element);
    o->Setleft(r.left);
    o->Settop(r.top);
    o->Setright(r.right);
    o->Setbottom(r.bottom);
    if (!style.empty()) o->SetStyle(style);
    o->Update();
    // The id returned is the object's InstanceID, which is distinct from the element id passed in.
    return o->InstanceID();
}

std::int32_t RepositoryBuilder::addDiagramLink(std::int32_t diagram, std::int32_t connector, bool hidden) {
    // The link also starts with an empty name and type; the connector id is what ties it to a
    // line.
    auto l = narrow<ea::IDualDiagramLink>(repo_->GetDiagramByID(diagram)->DiagramLinks()->AddNew("", ""));
    l->SetConnectorID(connector);
    if (hidden) l->SetIsHidden(true);
    l->Update();
    return l->InstanceID();
}

} // namespace orvex::host
