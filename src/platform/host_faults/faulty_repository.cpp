/*
 * Wraps every host object reached through FaultyRepository in a decorator that forwards each call
 * to the object it wraps, so that Update and AddNew calls first pass through one shared FaultPlan.
 * The free function wrap picks the decorator by asking for interfaces in a fixed order and returns
 * null, already-wrapped and unrecognised objects unchanged, while unwrap strips the layer before
 * an item goes back to the host. Getters that return collections, connector ends or collection
 * items wrap their results too, so everything navigated from the repository stays wrapped.
 * FaultPlan keeps one counter per HostCall and throws ea::HostError on the planned call number,
 * before the host sees that call.
 */
#include "platform/host_faults/faulty_repository.hpp"

#include "platform/com/unknown.hpp"

#include <stdexcept>
#include <utility>

namespace orvex::host {

namespace {

using Plan = std::shared_ptr<FaultPlan>;

// What every wrapper answers: the item it wraps, to hand back to the host.
class Wrapped {
public:
    // The marker that wrap and unwrap test for with dynamic_pointer_cast; its one method gives
    // back the inner host item as a plain dispatch pointer.
    virtual ~Wrapped() = default;
    virtual ea::DispatchPtr wrapped() const = 0;
};

// Declared ahead because wrapAs and Wrapper::collection call it before the wrapper classes it
// builds are defined.
ea::DispatchPtr wrap(const ea::DispatchPtr& item, const Plan& plan);

template <class I> std::shared_ptr<I> wrapAs(const std::shared_ptr<I>& item, const Plan& plan) {
    return com::queryInterface<I>(wrap(item, plan));
}

// Strips one wrapper layer; any item that is not a wrapper passes through unchanged, so it can be
// called on anything the caller holds.
ea::DispatchPtr unwrap(const ea::DispatchPtr& item) {
    if (auto w = std::dynamic_pointer_cast<Wrapped>(item)) return w->wrapped();
    return item;
}

template <class I> class Wrapper : public I, public Wrapped {
public:
    Wrapper(std::shared_ptr<I> inner, Plan plan) : in_(std::move(inner)), plan_(std::move(plan)) {}
    ea::DispatchPtr wrapped() const override { return in_; }

protected:
    // Counts before forwarding: when this is the planned Update, count throws and the inner Update
    // is never called, so the host keeps its unsaved state; otherwise the host's own result is
    // returned.
    bool update() {
        plan_->count(HostCall::Update);
        return in_->Update();
    }
    // Wrapping the collection means its GetAt and AddNew results come back wrapped as well.
    ea::CollectionPtr collection(const ea::CollectionPtr& c) { return wrapAs(c, plan_); }

    std::shared_ptr<I> in_;
    Plan plan_;
};

// Only AddNew is counted; Count, Delete, DeleteAt and Refresh go straight to the host. Items
// handed out through GetAt and AddNew are wrapped on the way back.
class FaultyCollection final : public Wrapper<ea::IDualCollection> {
public:
    using Wrapper::Wrapper;
    std::int32_t Count() override { return in_->Count(); }
    // Each call builds a fresh wrapper around whatever the host returns, so two fetches of one
    // index give two wrapper objects over the same host item.
    ea::DispatchPtr GetAt(std::int32_t index) override { return wrap(in_->GetAt(index), plan_); }
    ea::DispatchPtr AddNew(const std::string& name, const std::string& type) override {
        // Counted before the host creates anything, so a planned AddNew fault leaves the host
        // collection without the new item.
        plan_->count(HostCall::AddNew);
        return wrap(in_->AddNew(name, type), plan_);
    }
    void Delete(std::int32_t index) override { in_->Delete(index); }
    void DeleteAt(std::int32_t index, bool refresh) override { in_->DeleteAt(index, refresh); }
    void Refresh() override { in_->Refresh(); }
};

// Setters reach the host at once; only the Update that saves them is counted, and a planned fault
// there leaves the new values unsaved.
class FaultyAttribute final : public Wrapper<ea::IDualAttribute> {
public:
    using Wrapper::Wrapper;
    std::int32_t AttributeID() override { return in_->AttributeID(); }
    std::int32_t ParentID() override { return in_->ParentID(); }
    std::string Name() override { return in_->Name(); }
    void SetName(const std::string& v) override { in_->SetName(v); }
    std::string Type() override { return in_->Type(); }
    void SetType(const std::string& v) override { in_->SetType(v); }
    std::string Notes() override { return in_->Notes(); }
    void SetNotes(const std::string& v) override { in_->SetNotes(v); }
    std::string Default() override { return in_->Default(); }
    void SetDefault(const std::string& v) override { in_->SetDefault(v); }
    bool Update() override { return update(); }
};

// Reached through FaultyConnector::ClientEnd or SupplierEnd, so each end's Update is counted
// separately from its connector's Update.
class FaultyConnectorEnd final : public Wrapper<ea::IDualConnectorEnd> {
public:
    using Wrapper::Wrapper;
    std::string Role() override { return in_->Role(); }
    void SetRole(const std::string& v) override { in_->SetRole(v); }
    std::string Cardinality() override { return in_->Cardinality(); }
    void SetCardinality(const std::string& v) override { in_->SetCardinality(v); }
    std::int32_t Aggregation() override { return in_->Aggregation(); }
    void SetAggregation(std::int32_t v) override { in_->SetAggregation(v); }
    bool IsNavigable() override { return in_->IsNavigable(); }
    void SetIsNavigable(bool v) override { in_->SetIsNavigable(v); }
    bool Update() override { return update(); }
};

// Counts nothing except Update; the two ends it returns are wrapped so their own Update calls are
// counted too.
class FaultyConnector final : public Wrapper<ea::IDualConnector> {
public:
    using Wrapper::Wrapper;
    std::int32_t ConnectorID() override { return in_->ConnectorID(); }
    std::string Name() override { return in_->Name(); }
    void SetName(const std::string& v) override { in_->SetName(v); }
    std::string Notes() override { return in_->Notes(); }
    void SetNotes(const std::string& v) override { in_->SetNotes(v); }
    std::string Type() override { return in_->Type(); }
    void SetType(const std::string& v) override { in_->SetType(v); }
    std::string Stereotype() override { return in_->Stereotype(); }
    void SetStereotype(const std::string& v) override { in_->SetStereotype(v); }
    std::string Subtype() override { return in_->Subtype(); }
    void SetSubtype(const std::string& v) override { in_->SetSubtype(v); }
    std::int32_t ClientID() override { return in_->ClientID(); }
    void SetClientID(std::int32_t v) override { in_->SetClientID(v); }
    std::int32_t SupplierID() override { return in_->SupplierID(); }
    void SetSupplierID(std::int32_t v) override { in_->SetSupplierID(v); }
    ea::ConnectorEndPtr ClientEnd() override { return wrapAs(in_->ClientEnd(), plan_); }
    ea::ConnectorEndPtr SupplierEnd() override { return wrapAs(in_->SupplierEnd(), plan_); }
    std::string Direction() override { return in_->Direction(); }
    void SetDirection(const std::string& v) override { in_->SetDirection(v); }
    std::int32_t Color() override { return in_->Color(); }
    void SetColor(std::int32_t v) override { in_->SetColor(v); }
    std::int32_t SequenceNo() override { return in_->SequenceNo(); }
    void SetSequenceNo(std::int32_t v) override { in_->SetSequenceNo(v); }
    std::string VirtualInheritance() override { return in_->VirtualInheritance(); }
    void SetVirtualInheritance(const std::string& v) override { in_->SetVirtualInheritance(v); }
    std::int32_t DiagramID() override { return in_->DiagramID(); }
    void SetDiagramID(std::int32_t v) override { in_->SetDiagramID(v); }
    std::string MiscData(std::int32_t index) override { return in_->MiscData(index); }
    void SetMiscData(std::int32_t index, const std::string& v) override { in_->SetMiscData(index, v); }
    bool Update() override { return update(); }
};

// Attributes and Connectors come back as wrapped collections, so AddNew on them and Update on
// their items are counted.
class FaultyElement final : public Wrapper<ea::IDualElement> {
public:
    using Wrapper::Wrapper;
    std::int32_t ElementID() override { return in_->ElementID(); }
    std::string Name() override { return in_->Name(); }
    void SetName(const std::string& v) override { in_->SetName(v); }
    std::string Notes() override { return in_->Notes(); }
    void SetNotes(const std::string& v) override { in_->SetNotes(v); }
    std::string Type() override { return in_->Type(); }
    void SetType(const std::string& v) override { in_->SetType(v); }
    std::int32_t Subtype() override { return in_->Subtype(); }
    void SetSubtype(std::int32_t v) override { in_->SetSubtype(v); }
    std::string Stereotype() override { return in_->Stereotype(); }
    void SetStereotype(const std::string& v) override { in_->SetStereotype(v); }
    std::string Abstract() override { return in_->Abstract(); }
    void SetAbstract(const std::string& v) override { in_->SetAbstract(v); }
    std::int32_t PackageID() override { return in_->PackageID(); }
    void SetPackageID(std::int32_t v) override { in_->SetPackageID(v); }
    std::int32_t ParentID() override { return in_->ParentID(); }
    void SetParentID(std::int32_t v) override { in_->SetParentID(v); }
    std::int32_t ClassfierID() override { return in_->ClassfierID(); }
    void SetClassfierID(std::int32_t v) override { in_->SetClassfierID(v); }
    std::string MiscData(std::int32_t index) override { return in_->MiscData(index); }
    void SetMiscData(std::int32_t index, const std::string& v) override { in_->SetMiscData(index, v); }
    ea::CollectionPtr Attributes() override { return collection(in_->Attributes()); }
    ea::CollectionPtr Connectors() override { return collection(in_->Connectors()); }
    bool Update() override { return update(); }
};

// Only Update is counted; position, element and style calls reach the host directly.
class FaultyDiagramObject final : public Wrapper<ea::IDualDiagramObject> {
public:
    using Wrapper::Wrapper;
    std::int32_t InstanceID() override { return in_->InstanceID(); }
    std::int32_t ElementID() override { return in_->ElementID(); }
    void SetElementID(std::int32_t v) override { in_->SetElementID(v); }
    std::int32_t DiagramID() override { return in_->DiagramID(); }
    std::int32_t left() override { return in_->left(); }
    void Setleft(std::int32_t v) override { in_->Setleft(v); }
    std::int32_t right() override { return in_->right(); }
    void Setright(std::int32_t v) override { in_->Setright(v); }
    std::int32_t top() override { return in_->top(); }
    void Settop(std::int32_t v) override { in_->Settop(v); }
    std::int32_t bottom() override { return in_->bottom(); }
    void Setbottom(std::int32_t v) override { in_->Setbottom(v); }
    std::string Style() override { return in_->Style(); }
    void SetStyle(const std::string& v) override { in_->SetStyle(v); }
    bool Update() override { return update(); }
};

// Only Update is counted; hiding a link or changing its connector reaches the host directly.
class FaultyDiagramLink final : public Wrapper<ea::IDualDiagramLink> {
public:
    using Wrapper::Wrapper;
    std::int32_t InstanceID() override { return in_->InstanceID(); }
    std::int32_t ConnectorID() override { return in_->ConnectorID(); }
    void SetConnectorID(std::int32_t v) override { in_->SetConnectorID(v); }
    std::int32_t DiagramID() override { return in_->DiagramID(); }
    bool IsHidden() override { return in_->IsHidden(); }
    void SetIsHidden(bool v) override { in_->SetIsHidden(v); }
    bool Update() override { return update(); }
};

// Its object and link collections are wrapped, so adding objects or links to a diagram and saving
// them both pass through the plan.
class FaultyDiagram final : public Wrapper<ea::IDualDiagram> {
public:
    using Wrapper::Wrapper;
    std::int32_t DiagramID() override { return in_->DiagramID(); }
    std::int32_t PackageID() override { return in_->PackageID(); }
    void SetPackageID(std::int32_t v) override { in_->SetPackageID(v); }
    std::string Name() override { return in_->Name(); }
    void SetName(const std::string& v) override { in_->SetName(v); }
    std::string Notes() override { return in_->Notes(); }
    void SetNotes(const std::string& v) override { in_->SetNotes(v); }
    std::string Version() override { return in_->Version(); }
    void SetVersion(const std::string& v) override { in_->SetVersion(v); }
    std::string Type() override { return in_->Type(); }
    std::int32_t ShowDetails() override { return in_->ShowDetails(); }
    void SetShowDetails(std::int32_t v) override { in_->SetShowDetails(v); }
    bool IsLocked() override { return in_->IsLocked(); }
    void SetIsLocked(bool v) override { in_->SetIsLocked(v); }
    ea::CollectionPtr DiagramObjects() override { return collection(in_->DiagramObjects()); }
    ea::CollectionPtr DiagramLinks() override { return collection(in_->DiagramLinks()); }
    bool Update() override { return update(); }
};

// Its four child collections are wrapped, which carries the wrapping down the whole package tree.
class FaultyPackage final : public Wrapper<ea::IDualPackage> {
public:
    using Wrapper::Wrapper;
    std::int32_t PackageID() override { return in_->PackageID(); }
    std::string Name() override { return in_->Name(); }
    void SetName(const std::string& v) override { in_->SetName(v); }
    std::string Notes() override { return in_->Notes(); }
    void SetNotes(const std::string& v) override { in_->SetNotes(v); }
    std::int32_t ParentID() override { return in_->ParentID(); }
    void SetParentID(std::int32_t v) override { in_->SetParentID(v); }
    ea::CollectionPtr Packages() override { return collection(in_->Packages()); }
    ea::CollectionPtr Elements() override { return collection(in_->Elements()); }
    ea::CollectionPtr Diagrams() override { return collection(in_->Diagrams()); }
    ea::CollectionPtr Connectors() override { return collection(in_->Connectors()); }
    bool Update() override { return update(); }
};

// The wrapper W of an item that answers I; null when it does not.
template <class W, class I> ea::DispatchPtr wrapIf(const ea::DispatchPtr& item, const Plan& plan) {
    auto typed = com::queryInterface<I>(item);
    // Null when the item does not answer I, which lets wrap go on to the next candidate.
    return typed ? std::make_shared<W>(std::move(typed), plan) : nullptr;
}

ea::DispatchPtr wrap(const ea::DispatchPtr& item, const Plan& plan) {
    // An item that is already a wrapper is returned as it is, so wrappers never stack and one
    // unwrap always reaches the host's object.
    if (!item || std::dynamic_pointer_cast<Wrapped>(item)) return item;
    // The first interface the item answers picks the wrapper: an object answering both
    // IDualPackage and IDualElement becomes a FaultyPackage. Collections are tried last.
    ea::DispatchPtr w;
    if (!w) w = wrapIf<FaultyPackage, ea::IDualPackage>(item, plan);
    if (!w) w = wrapIf<FaultyElement, ea::IDualElement>(item, plan);
    if (!w) w = wrapIf<FaultyAttribute, ea::IDualAttribute>(item, plan);
    if (!w) w = wrapIf<FaultyConnector, ea::IDualConnector>(item, plan);
    if (!w) w = wrapIf<FaultyConnectorEnd, ea::IDualConnectorEnd>(item, plan);
    if (!w) w = wrapIf<FaultyDiagram, ea::IDualDiagram>(item, plan);
    if (!w) w = wrapIf<FaultyDiagramObject, ea::IDualDiagramObject>(item, plan);
    if (!w) w = wrapIf<FaultyDiagramLink, ea::IDualDiagramLink>(item, plan);
    if (!w) w = wrapIf<FaultyCollection, ea::IDualCollection>(item, plan);
    // Anything else (the repository itself, a panel control) goes through as it is.
    return w ? w : item;
}

} // namespace

// ---- FaultPlan ---------------------------------------------------------------------------------------

void FaultPlan::failNth(HostCall call, int n) {
    // Negative counts are rejected; 0 is allowed and clears any planned fault for that kind.
    if (n < 0) throw std::invalid_argument("failNth: n must be 0 or more");
    // Resets the call count along with the target, so n counts from here: after failNth(Update, 2)
    // the first Update passes with calls 1 and the second throws with calls 2.
    counters_[static_cast<std::size_t>(call)] = Counter{0, n};
}

void FaultPlan::count(HostCall call) {
    Counter& c = counters_[static_cast<std::size_t>(call)];
    ++c.calls;
    // failAt 0 disables the fault. Because calls only grows until the next failNth, the equality
    // test matches exactly one call.
    if (c.failAt == 0 || c.calls != c.failAt) return;
    // The target is cleared before throwing so the fault fires once; later calls of that kind pass
    // while the count keeps rising.
    c.failAt = 0;
    ++faults_;
    // For the example above the message reads "Injected fault: Update #2 failed".
    throw ea::HostError(std::string("Injected fault: ") + name(call) + " #" + std::to_string(c.calls) +
                        " failed");
}

int FaultPlan::calls(HostCall call) const {
    return counters_[static_cast<std::size_t>(call)].calls;
}

std::function<void()> FaultPlan::commitCheck() {
    // The lambda captures the plan by raw pointer, so the plan must outlive every copy of the
    // returned function.
    return [this] { count(HostCall::Commit); };
}

// Supplies the names used in fault messages; Commit is spelt in lower case, and a value outside
// the enum gives an empty string.
const char* FaultPlan::name(HostCall call) {
    switch (call) {
    case HostCall::Update:
        return "Update";
    case HostCall::AddNew:
        return "AddNew";
    case HostCall::Commit:
        return "commit";
    }
    return "";
}

// ---- FaultyRepository --------------------------------------------------------------------------------

FaultyRepository::FaultyRepository(ea::RepositoryPtr inner, std::shared_ptr<FaultPlan> plan)
    : inner_(std::move(inner)), plan_(std::move(plan)) {
    // Both are required so that every method can dereference inner_ and plan_ without checking.
    if (!inner_ || !plan_) throw std::invalid_argument("FaultyRepository needs a host and a plan");
}

ea::PackagePtr FaultyRepository::GetPackageByID(std::int32_t id) {
    // The lookups forward the id unchanged and wrap whatever the host returns, so a host error
    // from the lookup reaches the caller as it is.
    return wrapAs(inner_->GetPackageByID(id), plan_);
}
ea::ElementPtr FaultyRepository::GetElementByID(std::int32_t id) {
    return wrapAs(inner_->GetElementByID(id), plan_);
}
ea::DiagramPtr FaultyRepository::GetDiagramByID(std::int32_t id) {
    return wrapAs(inner_->GetDiagramByID(id), plan_);
}
ea::ConnectorPtr FaultyRepository::GetConnectorByID(std::int32_t id) {
    return wrapAs(inner_->GetConnectorByID(id), plan_);
}

ea::ObjectType FaultyRepository::GetTreeSelectedItem(ea::DispatchPtr& item) {
    // The host fills item first; the caller then gets the wrapper in its place, or the item
    // unchanged when wrap does not recognise it. The type the host reported is returned as it is.
    const ea::ObjectType type = inner_->GetTreeSelectedItem(item);
    item = wrap(item, plan_);
    return type;
}

ea::ObjectType FaultyRepository::GetContextItem(ea::DispatchPtr& item) {
    const ea::ObjectType type = inner_->GetContextItem(item);
    item = wrap(item, plan_);
    return type;
}

void FaultyRepository::ShowInProjectView(const ea::DispatchPtr& item) {
    // The host receives its own object rather than the wrapper.
    inner_->ShowInProjectView(unwrap(item));
}

ea::CollectionPtr FaultyRepository::Models() {
    // Wrapping the top collection of models makes every package reached from it wrapped as well.
    return wrapAs(inner_->Models(), plan_);
}

} // namespace orvex::host
