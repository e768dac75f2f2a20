// The adapter over a host reached only through IDispatch (here the SQLite host published by the exposer):
// what the host interfaces answer and write is what the host itself does, the host's errors arrive as
// HostError with the host's text, and each name costs one GetIDsOfNames per interface.
#include "platform/host/repository_builder.hpp"
#include "platform/host_dispatch/adapter.hpp"
#include "platform/host_dispatch/exposer.hpp"

#include <gtest/gtest.h>
#include <map>

namespace orvex::host_dispatch {
namespace {

using com::DispId;
using com::HRESULT;
using com::Variant;

// Passes every call to another object, counting GetIDsOfNames by name; objects it hands out count too.
class Counting final : public com::IDispatch {
public:
    // Every wrapper made from this one shares the same counts map, so names are tallied across all
    // objects reached from the repository.
    Counting(std::shared_ptr<com::IDispatch> inner, std::shared_ptr<std::map<std::string, int>> counts)
        : inner_(std::move(inner)), counts_(std::move(counts)) {}
    // The name is counted before forwarding, so a name that a cache serves never shows up in the
    // map.
    HRESULT GetIDsOfNames(const std::string& name, DispId& id) override {
        ++(*counts_)[name];
        return inner_->GetIDsOfNames(name, id);
    }
    // Arguments are rewritten so the inner object never sees a Counting wrapper, and every
    // dispatch object coming back is wrapped so later calls through it are counted too.
    HRESULT Invoke(DispId id, const com::DispParams& params, Variant* result,
                   com::ExcepInfo* excep) override {
        com::DispParams passed = params;
        // One slot per argument; a slot is filled only for a by-reference dispatch argument.
        std::vector<std::shared_ptr<com::IDispatch>> slots(params.args.size());
        for (std::size_t i = 0; i < passed.args.size(); ++i) {
            // A wrapper passed by value is swapped for the object it wraps, so the host gets its
            // own item, as ShowInProjectView needs.
            if (auto c = std::dynamic_pointer_cast<Counting>(passed.args[i].asDispatch());
                c && !passed.args[i].isByRef())
                passed.args[i] = Variant::fromDispatch(c->inner_);
            // A by-reference dispatch argument is pointed at a local slot, so the inner object
            // writes its own object there and not into the caller's variable.
            if (passed.args[i].isByRef() && passed.args[i].vt() == 0x4009)
                passed.args[i] = Variant::byRefDispatch(&slots[i]);
        }
        const HRESULT hr = inner_->Invoke(id, passed, result, excep);
        // Each filled slot is wrapped and written back to the caller's by-reference argument, so
        // items returned through out parameters are counted as well.
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (slots[i]) params.args[i].setDispatchRef(std::make_shared<Counting>(slots[i], counts_));
        if (result != nullptr && result->asDispatch())
            *result = Variant::fromDispatch(std::make_shared<Counting>(result->asDispatch(), counts_));
        return hr;
    }

private:
    std::shared_ptr<com::IDispatch> inner_;
    std::shared_ptr<std::map<std::string, int>> counts_;
};

// The model is Modelo/Ventas with Cliente (stereotype and misc entry 3 set), abstract Pedido, an
// attribute, an association with two ends, and a diagram showing Cliente and the association; repo
// reaches all of it through the exposed IDispatch host.
class AdapterTest : public ::testing::Test {
protected:
    void SetUp() override {
        pkg = b.addPackage("Modelo");
        sub = b.addPackage("Ventas", pkg);
        cliente = b.addClass(sub, "Cliente", {.stereotype = "entidad", .misc = {"", "", "", "7", ""}});
        pedido = b.addClass(sub, "Pedido", {.isAbstract = true});
        b.addAttribute(cliente, "nombre", "string", {.notes = "el nombre", .defaultValue = "Ana"});
        asociacion = b.addAssociation(cliente, pedido,
                                      {.name = "realiza",
                                       .source = {.role = "cliente", .card = "1"},
                                       .target = {.role = "pedidos", .card = "0..*", .aggregation = 2}});
        diagrama = b.addDiagram(sub, "Ventas");
        b.addDiagramObject(diagrama, cliente, {10, -10, 110, -60});
        b.addDiagramLink(diagrama, asociacion);
        repo = adaptRepository(expose(b.repository()));
        ASSERT_TRUE(repo);
    }
    // The same repository, reached directly, so a test can compare what the adapter reports with
    // what the host holds.
    host::Repository& host() { return *b.repository(); }

    host::RepositoryBuilder b;
    std::int32_t pkg = 0, sub = 0, cliente = 0, pedido = 0, asociacion = 0, diagrama = 0;
    ea::RepositoryPtr repo;
};

TEST_F(AdapterTest, ReadsTheRepositoryAsTheHostAnswersIt) {
    auto models = repo->Models();
    ASSERT_EQ(models->Count(), 1);
    auto modelo = com::queryInterface<ea::IDualPackage>(models->GetAt(0));
    ASSERT_TRUE(modelo);
    EXPECT_EQ(modelo->Name(), "Modelo");
    auto ventas = com::queryInterface<ea::IDualPackage>(modelo->Packages()->GetAt(0));
    ASSERT_TRUE(ventas);
    EXPECT_EQ(ventas->ParentID(), pkg);
    auto elements = ventas->Elements();
    ASSERT_EQ(elements->Count(), 2);
    auto c = com::queryInterface<ea::IDualElement>(elements->GetAt(0));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->ElementID(), cliente);
    EXPECT_EQ(c->Stereotype(), "entidad");
    EXPECT_EQ(c->MiscData(3), "7");
    EXPECT_EQ(repo->GetElementByID(pedido)->Abstract(), "1");
    auto attr = com::queryInterface<ea::IDualAttribute>(c->Attributes()->GetAt(0));
    ASSERT_TRUE(attr);
    EXPECT_EQ(attr->Name(), "nombre");
    EXPECT_EQ(attr->Default(), "Ana");
    EXPECT_EQ(attr->ParentID(), cliente);

    auto conn = com::queryInterface<ea::IDualConnector>(c->Connectors()->GetAt(0));
    ASSERT_TRUE(conn);
    EXPECT_EQ(conn->ConnectorID(), asociacion);
    EXPECT_EQ(conn->ClientID(), cliente);
    EXPECT_EQ(conn->ClientEnd()->Role(), "cliente");
    EXPECT_EQ(conn->SupplierEnd()->Cardinality(), "0..*");
    EXPECT_EQ(conn->SupplierEnd()->Aggregation(), 2);

    auto d = repo->GetDiagramByID(diagrama);
    auto box = com::queryInterface<ea::IDualDiagramObject>(d->DiagramObjects()->GetAt(0));
    ASSERT_TRUE(box);
    // The box the builder placed at 10, -10, 110, -60 comes back in left, top, right, bottom
    // order.
    EXPECT_EQ(
        (std::vector<std::int32_t>{box->ElementID(), box->left(), box->top(), box->right(), box->bottom()}),
        (std::vector<std::int32_t>{cliente, 10, -10, 110, -60}));
    ASSERT_EQ(d->DiagramObjectsOfElement(cliente).size(), 1u);
    EXPECT_EQ(d->DiagramLinksOfConnector(asociacion).at(0)->ConnectorID(), asociacion);
    EXPECT_EQ(repo->LibraryVersion(), host().LibraryVersion());
}

TEST_F(AdapterTest, WritesReachTheRepositoryAndCollectionsKeepTheirSnapshot) {
    auto c = repo->GetElementByID(cliente);
    // The setters only change the adapted element; the host keeps the old values until Update.
    c->SetName("Comprador");
    c->SetMiscData(1, "dato");
    c->SetClassfierID(pedido);
    EXPECT_EQ(host().findElementById(cliente)->Name(), "Cliente"); // in memory until Update
    EXPECT_TRUE(c->Update());
    auto saved = host().findElementById(cliente);
    EXPECT_EQ(saved->Name(), "Comprador");
    EXPECT_EQ(saved->MiscData(1), "dato");
    EXPECT_EQ(saved->ClassfierID(), pedido);

    auto elements = repo->GetPackageByID(sub)->Elements();
    auto nuevo = com::queryInterface<ea::IDualElement>(elements->AddNew("Factura", "Class"));
    ASSERT_TRUE(nuevo);
    ASSERT_TRUE(nuevo->Update());
    // The new element has an id only after Update saves it.
    ASSERT_NE(nuevo->ElementID(), 0);
    EXPECT_EQ(host().findElement("Modelo/Ventas/Factura")->ElementID(), nuevo->ElementID());
    ASSERT_EQ(elements->Count(), 3);
    // Factura was appended after Cliente and Pedido, so it sits at index 2.
    elements->Delete(2);
    EXPECT_EQ(elements->Count(), 3); // the snapshot stays until Refresh
    // The delete reaches the host at once, even though the collection still counts three.
    EXPECT_EQ(host().findElementById(nuevo->ElementID()), nullptr);
    elements->Refresh();
    EXPECT_EQ(elements->Count(), 2);

    // Batch append is passed through to the host's own flag.
    repo->SetBatchAppend(true);
    EXPECT_TRUE(host().BatchAppend());
    auto link = repo->GetConnectorByID(asociacion);
    link->ClientEnd()->SetRole("comprador");
    // A connector end is updated on its own, apart from its connector.
    EXPECT_TRUE(link->ClientEnd()->Update());
    EXPECT_EQ(host().findConnectorById(asociacion)->ClientEnd()->Role(), "comprador");
}

TEST_F(AdapterTest, TheSelectedItemIsAdaptedAsWhatItsTypeSays) {
    struct Case {
        ea::ObjectType type;
        std::int32_t id;
    };
    for (const Case& c : {Case{ea::otPackage, sub}, Case{ea::otElement, pedido},
                          Case{ea::otDiagram, diagrama}, Case{ea::otConnector, asociacion}}) {
        host().setContextItem(c.type, c.id);
        host().setTreeSelection(c.type, c.id);
        ea::DispatchPtr item, selected;
        EXPECT_EQ(repo->GetContextItem(item), c.type);
        EXPECT_EQ(repo->GetTreeSelectedItem(selected), c.type);
        EXPECT_EQ(repo->GetContextItemType(), c.type);
        std::int32_t seen = 0;
        // The item's id is read through whichever interface it answers, so a match proves it was
        // adapted as the interface its type names.
        for (const auto& i : {item, selected}) {
            if (auto p = com::queryInterface<ea::IDualPackage>(i)) seen = p->PackageID();
            if (auto e = com::queryInterface<ea::IDualElement>(i)) seen = e->ElementID();
            if (auto d = com::queryInterface<ea::IDualDiagram>(i)) seen = d->DiagramID();
            if (auto k = com::queryInterface<ea::IDualConnector>(i)) seen = k->ConnectorID();
            EXPECT_EQ(seen, c.id) << c.type;
        }
        // Handed back, the adapted item reaches the host as the host's own item.
        repo->ShowInProjectView(item);
        EXPECT_EQ(host().lastShownInProjectView(), (host::ItemRef{c.type, c.id}));
    }
    host().setContextItem(ea::otNone, 0);
    // The pointer starts non-null, so the check below proves GetContextItem clears it when nothing
    // is selected.
    ea::DispatchPtr none = repo;
    EXPECT_EQ(repo->GetContextItem(none), ea::otNone);
    EXPECT_EQ(none, nullptr);
}

TEST_F(AdapterTest, HostErrorsArriveAsHostErrorsWithTheHostsText) {
    // Returns the HostError text, or "no error" when the call does not throw.
    auto textOf = [](auto&& f) -> std::string {
        try {
            f();
        } catch (const ea::HostError& e) {
            return e.what();
        }
        return "no error";
    };
    struct Case {
        const char* what;
        std::function<void(ea::IDualRepository&)> call;
    };
    // Each call fails on the host: an id that was never made, collection index 9 of 2, MiscData
    // index 5 past the five entries, turning a class into a Package, and aggregation 7.
    const Case cases[] = {
        {"unknown id", [](ea::IDualRepository& r) { r.GetElementByID(424242); }},
        {"index out of range",
         [this](ea::IDualRepository& r) { r.GetPackageByID(sub)->Elements()->GetAt(9); }},
        {"MiscData index", [this](ea::IDualRepository& r) { r.GetElementByID(cliente)->MiscData(5); }},
        {"refused update",
         [this](ea::IDualRepository& r) {
             auto e = r.GetElementByID(pedido);
             e->SetType("Package");
             e->Update();
         }},
        {"aggregation",
         [this](ea::IDualRepository& r) { r.GetConnectorByID(asociacion)->ClientEnd()->SetAggregation(7); }},
    };
    for (const auto& c : cases) {
        // Each case must first fail on the host itself; the adapter must then fail with exactly
        // the host's text.
        const std::string direct = textOf([&] { c.call(host()); });
        ASSERT_NE(direct, "no error") << c.what;
        EXPECT_EQ(textOf([&] { c.call(*repo); }), direct) << c.what;
    }
}

// Three rounds make the same calls again; the shared cache must keep each name to one lookup per
// interface.
TEST_F(AdapterTest, EachNameIsResolvedOncePerInterface) {
    auto counts = std::make_shared<std::map<std::string, int>>();
    auto cache = std::make_shared<DispIdCache>();
    auto counted = adaptRepository(std::make_shared<Counting>(expose(b.repository()), counts), cache);
    for (int round = 0; round < 3; ++round) {
        for (std::int32_t id : {cliente, pedido})
            EXPECT_FALSE(counted->GetElementByID(id)->Name().empty());
        EXPECT_EQ(counted->GetPackageByID(sub)->Name(), "Ventas");
        counted->GetElementByID(cliente)->SetName("Cliente");
    }
    // Name: once on IDualElement (get and put share it), once on IDualPackage.
    EXPECT_EQ((*counts)["Name"], 2);
    EXPECT_EQ((*counts)["GetElementByID"], 1);
    EXPECT_EQ((*counts)["GetPackageByID"], 1);
    // Four entries: Name on element and on package, GetElementByID and GetPackageByID.
    EXPECT_EQ(cache->size(), 4u);
    // Another repository adapted with the same cache asks nothing again.
    auto again = adaptRepository(std::make_shared<Counting>(expose(b.repository()), counts), cache);
    EXPECT_EQ(again->GetElementByID(pedido)->Name(), "Pedido");
    EXPECT_EQ((*counts)["Name"], 2);
    EXPECT_EQ((*counts)["GetElementByID"], 1);
}

// A host object that knows none of the names, or fails every call without an exception text.
class Mute final : public com::IDispatch {
public:
    explicit Mute(HRESULT nameResult) : nameResult_(nameResult) {}
    HRESULT GetIDsOfNames(const std::string&, DispId& id) override {
        id = 1;
        return nameResult_;
    }
    HRESULT Invoke(DispId, const com::DispParams&, Variant*, com::ExcepInfo*) override { return com::E_FAIL; }

private:
    HRESULT nameResult_;
};

// When the host does not know a name, the message gives the interface and member with the HRESULT;
// a failure without exception text gives the member and the HRESULT.
TEST_F(AdapterTest, UnknownNamesAndBareFailuresNameTheMember) {
    auto unknown = adaptRepository(std::make_shared<Mute>(com::DISP_E_UNKNOWNNAME));
    try {
        unknown->LibraryVersion();
        FAIL() << "no error";
    } catch (const ea::HostError& e) {
        EXPECT_EQ(std::string(e.what()), "the host does not know Repository.LibraryVersion (0x80020006)");
    }
    auto failing = adaptRepository(std::make_shared<Mute>(com::S_OK));
    try {
        failing->OpenDiagram(1);
        FAIL() << "no error";
    } catch (const ea::HostError& e) {
        EXPECT_EQ(std::string(e.what()), "Repository.OpenDiagram failed (0x80004005)");
    }
    // Adapting a null host gives a null repository rather than an adapter.
    EXPECT_EQ(adaptRepository(nullptr), nullptr);
}

TEST_F(AdapterTest, TheTabsControlComesBackAsTheObjectTheHostMade) {
    // The host's factory returns this object, and the adapter must hand back this same object.
    auto control = std::make_shared<com::IDispatch>();
    std::string asked;
    host().setControlFactory([&](const std::string& progId) -> std::shared_ptr<com::IUnknown> {
        asked = progId;
        return control;
    });
    EXPECT_EQ(repo->AddTab("Panel", "Orvex.Panel"), control);
    EXPECT_EQ(asked, "Orvex.Panel");
    EXPECT_EQ(repo->IsTabOpen("Panel"), host().IsTabOpen("Panel"));
    EXPECT_TRUE(repo->RemoveTab("Panel"));
    // Removing the tab through the adapter leaves the host with no tabs.
    EXPECT_TRUE(host().tabs().empty());
}

} // namespace
} // namespace orvex::host_dispatch
