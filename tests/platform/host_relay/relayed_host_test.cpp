// The SQLite host reached through the relay and the late-bound adapter answers and writes exactly as the
// host itself: a table of calls (reads, property puts, new and deleted items, items handed back through a
// by-reference argument, the host's refusals) runs on two identical repositories, one direct and one
// relayed, and must give the same results; every object the calls took is let go on the server afterwards.
#include "platform/host/repository_builder.hpp"
#include "platform/host_dispatch/adapter.hpp"
#include "platform/host_dispatch/exposer.hpp"
#include "platform/host_relay/loopback.hpp"

#include <functional>
#include <gtest/gtest.h>

namespace orvex::host_relay {
namespace {

// Ids of the items that build makes; the ids from the direct repository are also used against the
// relayed one, which only works while both builds hand out the same ids.
struct Ids {
    std::int32_t pkg = 0, sub = 0, cliente = 0, pedido = 0, asociacion = 0, diagrama = 0;
};

// Makes the same small model on whichever builder it gets: a package nested in another, two
// classes, an attribute, an association between the classes, and a diagram showing one class and
// the association. The test calls it twice on fresh builders and relies on identical ids each
// time.
Ids build(host::RepositoryBuilder& b) {
    Ids i;
    i.pkg = b.addPackage("Modelo");
    i.sub = b.addPackage("Ventas", i.pkg);
    // MiscData has five slots here and only slot 3 holds a value; the cases read slot 3 and then
    // slot 5, which is one past the last.
    i.cliente = b.addClass(i.sub, "Cliente", {.stereotype = "entidad", .misc = {"", "", "", "7", ""}});
    i.pedido = b.addClass(i.sub, "Pedido", {.isAbstract = true});
    b.addAttribute(i.cliente, "nombre", "string", {.notes = "el nombre", .defaultValue = "Ana"});
    i.asociacion = b.addAssociation(i.cliente, i.pedido,
                                    {.name = "realiza",
                                     .source = {.role = "cliente", .card = "1"},
                                     .target = {.role = "pedidos", .card = "0..*", .aggregation = 2}});
    i.diagrama = b.addDiagram(i.sub, "Ventas");
    b.addDiagramObject(i.diagrama, i.cliente, {10, -10, 110, -60});
    b.addDiagramLink(i.diagrama, i.asociacion);
    return i;
}

// Names an item by the first interface it answers, trying package, element, diagram and connector
// in that order. A null pointer gives "none", and a non-null item that answers none of them gives
// "object". The text is compared between the direct and relayed runs, so relayed proxies must
// answer queryInterface exactly as the host's own objects do.
std::string idOf(const ea::DispatchPtr& item) {
    if (auto p = com::queryInterface<ea::IDualPackage>(item))
        return "package " + std::to_string(p->PackageID());
    if (auto e = com::queryInterface<ea::IDualElement>(item))
        return "element " + std::to_string(e->ElementID());
    if (auto d = com::queryInterface<ea::IDualDiagram>(item))
        return "diagram " + std::to_string(d->DiagramID());
    if (auto k = com::queryInterface<ea::IDualConnector>(item))
        return "connector " + std::to_string(k->ConnectorID());
    return item ? "object" : "none";
}

using Call = std::function<std::string(ea::IDualRepository& r, host::Repository& h, const Ids& i)>;
// One row of the table: what is printed when the outcomes differ, and call gets the repository
// interface plus the host behind it, so a case can check host state without going through the
// interface.
struct Case {
    const char* what;
    Call call;
};

// Each case runs first on the direct repository and then on the relayed one. Earlier cases change
// the model (a rename, a put, an added and deleted element), so both repositories must see the
// same cases in the same order to stay in step.
const Case kCases[] = {
    {"models and packages",
     [](ea::IDualRepository& r, host::Repository&, const Ids&) {
         auto models = r.Models();
         auto modelo = com::queryInterface<ea::IDualPackage>(models->GetAt(0));
         auto ventas = com::queryInterface<ea::IDualPackage>(modelo->Packages()->GetAt(0));
         return std::to_string(models->Count()) + " " + modelo->Name() + " " + ventas->Name() + " " +
                std::to_string(ventas->ParentID()) + " " + std::to_string(ventas->Elements()->Count());
     }},
    {"an element, its attribute and its connector's ends",
     [](ea::IDualRepository& r, host::Repository&, const Ids& i) {
         auto c = r.GetElementByID(i.cliente);
         auto attr = com::queryInterface<ea::IDualAttribute>(c->Attributes()->GetAt(0));
         auto conn = com::queryInterface<ea::IDualConnector>(c->Connectors()->GetAt(0));
         return c->Name() + " " + c->Stereotype() + " " + c->MiscData(3) + " " + attr->Name() + ":" +
                attr->Type() + "=" + attr->Default() + " " + conn->ClientEnd()->Role() + " " +
                conn->SupplierEnd()->Cardinality() + " " +
                std::to_string(conn->SupplierEnd()->Aggregation()) + " " +
                r.GetElementByID(i.pedido)->Abstract();
     }},
    {"a diagram's boxes and links",
     [](ea::IDualRepository& r, host::Repository&, const Ids& i) {
         auto d = r.GetDiagramByID(i.diagrama);
         auto box = com::queryInterface<ea::IDualDiagramObject>(d->DiagramObjects()->GetAt(0));
         return std::to_string(box->left()) + "," + std::to_string(box->top()) + "," +
                std::to_string(box->right()) + "," + std::to_string(box->bottom()) + " " +
                std::to_string(d->DiagramLinksOfConnector(i.asociacion).size());
     }},
    {"property puts, saved by Update",
     [](ea::IDualRepository& r, host::Repository& h, const Ids& i) {
         auto c = r.GetElementByID(i.cliente);
         c->SetName("Comprador");
         c->SetMiscData(1, "dato");
         // Read from the host before Update, so the result shows whether the put already reached
         // the host or waited for Update; both paths must agree.
         const std::string before = h.findElementById(i.cliente)->Name();
         const bool saved = c->Update();
         auto end = r.GetConnectorByID(i.asociacion)->ClientEnd();
         end->SetRole("comprador");
         end->SetIsNavigable(true);
         end->Update();
         // Set with no Update afterwards; the host flag read at the end shows whether it took
         // effect at once.
         r.SetBatchAppend(true);
         return before + " " + std::to_string(saved) + " " + h.findElementById(i.cliente)->Name() + " " +
                h.findElementById(i.cliente)->MiscData(1) + " " +
                h.findConnectorById(i.asociacion)->ClientEnd()->Role() + " " +
                std::to_string(h.findConnectorById(i.asociacion)->ClientEnd()->IsNavigable()) + " " +
                std::to_string(h.BatchAppend());
     }},
    {"a new element, deleted again",
     [](ea::IDualRepository& r, host::Repository& h, const Ids& i) {
         auto elements = r.GetPackageByID(i.sub)->Elements();
         auto nuevo = com::queryInterface<ea::IDualElement>(elements->AddNew("Factura", "Class"));
         nuevo->Update();
         // Found by path on the host, so the new element must be saved there by Update before this
         // lookup.
         const std::string found = std::to_string(h.findElement("Modelo/Ventas/Factura")->ElementID());
         const std::string counted = std::to_string(elements->Count());
         elements->Delete(2);
         // Refresh re-reads the collection, so the final Count is the host's count after Delete
         // rather than a count the relayed side kept.
         elements->Refresh();
         return std::to_string(nuevo->ElementID()) + " " + found + " " + counted + " " +
                std::to_string(elements->Count());
     }},
    {"items handed back through a by-reference argument, and handed to the host again",
     [](ea::IDualRepository& r, host::Repository& h, const Ids& i) {
         std::string out;
         // otNone with id 0 sets no item; idOf then gives "none" and the if below skips
         // ShowInProjectView.
         for (auto [type, id] : {std::pair{ea::otPackage, i.sub}, std::pair{ea::otElement, i.pedido},
                                 std::pair{ea::otDiagram, i.diagrama},
                                 std::pair{ea::otConnector, i.asociacion}, std::pair{ea::otNone, 0}}) {
             // The state is set on h, the host behind r, so the relayed run drives the relayed
             // host and not the direct one.
             h.setContextItem(type, id);
             h.setTreeSelection(type, id);
             ea::DispatchPtr item, selected;
             out += std::to_string(r.GetContextItem(item)) + " " + idOf(item) + " " +
                    std::to_string(r.GetTreeSelectedItem(selected)) + " " + idOf(selected) + "; ";
             if (item) {
                 // Passes back to the host the item it has just handed out; on the relayed side
                 // this sends a proxy back over the relay, and the host must still see the right
                 // id.
                 r.ShowInProjectView(item);
                 out += std::to_string(h.lastShownInProjectView().id) + "; ";
             }
         }
         return out;
     }},
    {"an unknown id",
     [](ea::IDualRepository& r, host::Repository&, const Ids&) { return r.GetElementByID(424242)->Name(); }},
    {"an index out of range",
     [](ea::IDualRepository& r, host::Repository&, const Ids& i) {
         // Only two elements were built in Ventas, so index 9 is past the end of the collection.
         return r.GetPackageByID(i.sub)->Elements()->GetAt(9) ? "item" : "none";
     }},
    {"a MiscData index out of range", [](ea::IDualRepository& r, host::Repository&,
                                         const Ids& i) { return r.GetElementByID(i.cliente)->MiscData(5); }},
    {"a refused Update",
     [](ea::IDualRepository& r, host::Repository&, const Ids& i) {
         auto e = r.GetElementByID(i.pedido);
         // Asks an existing class to become a package; the host refuses this when Update is
         // called, and Update must throw the same HostError on both sides.
         e->SetType("Package");
         return std::to_string(e->Update());
     }},
    {"a value the host refuses",
     [](ea::IDualRepository& r, host::Repository&, const Ids& i) {
         // "set" is returned only if the put does not throw; the expected count of five errors
         // counts this case as a refusal.
         r.GetConnectorByID(i.asociacion)->ClientEnd()->SetAggregation(7);
         return std::string("set");
     }},
};

// Turns a HostError into text, so a refusal compares by the host's own message; any other
// exception is not caught and fails the test.
std::string outcome(const Case& c, ea::IDualRepository& r, host::Repository& h, const Ids& i) {
    try {
        return c.call(r, h, i);
    } catch (const ea::HostError& e) {
        return std::string("HostError: ") + e.what();
    }
}

TEST(RelayedHostTest, AnswersAndWritesAsTheHostItself) {
    host::RepositoryBuilder directBuilder, relayedBuilder;
    const Ids ids = build(directBuilder);
    // The diagram is the last item build makes, so equal diagram ids show that both builds handed
    // out the same sequence of ids.
    ASSERT_EQ(build(relayedBuilder).diagrama, ids.diagrama);
    host::Repository& direct = *directBuilder.repository();
    host::Repository& relayedHost = *relayedBuilder.repository();

    // The relayed host's repository is exposed as the server's root. The adapter below lives in an
    // inner block, so every proxy it made is released before the checks after that block.
    LoopbackRelay relay(host_dispatch::expose(relayedBuilder.repository()));
    {
        auto relayed = host_dispatch::adaptRepository(relay.root());
        ASSERT_TRUE(relayed);
        int errors = 0;
        for (const auto& c : kCases) {
            // The direct repository is passed both as the interface and as the host.
            const std::string expected = outcome(c, direct, direct, ids);
            // rfind from position 0 tests whether the text starts with the prefix.
            errors += expected.rfind("HostError: ", 0) == 0;
            EXPECT_EQ(outcome(c, *relayed, relayedHost, ids), expected) << c.what;
        }
        EXPECT_EQ(errors, 5); // the last five cases are refusals, each with the host's own text
    }
    // Every proxy the calls made is gone: the server holds the root only.
    com::DispId id = 0;
    com::Variant version;
    ASSERT_EQ(relay.root()->GetIDsOfNames("LibraryVersion", id), com::S_OK);
    // The root still answers a call after all the other proxies are gone.
    ASSERT_EQ(relay.root()->Invoke(id, {}, &version, nullptr), com::S_OK); // served after the releases
    EXPECT_EQ(version.asInt(), direct.LibraryVersion());
    EXPECT_EQ(relay.server().liveHandles(), 1u);
    EXPECT_EQ(relay.finish(), "");
}

TEST(RelayedHostTest, TheTabsControlIsMadeOnTheCallersSide) {
    host::RepositoryBuilder b;
    build(b);
    LoopbackRelay relay(host_dispatch::expose(b.repository()));
    // Control creation on the host goes to the relay server, which has the client create the
    // control; the lambda holds relay by reference, so relay must outlive the repository's use of
    // it.
    b.repository()->setControlFactory(
        [&relay](const std::string& progId) { return relay.server().createOnClient(progId); });
    // A plain IDispatch is enough here, because EXPECT_EQ compares pointers: the client's own
    // object must come back through the relay, not a copy or a wrapper.
    auto control = std::make_shared<com::IDispatch>();
    relay.client().setFactory([&](const std::string& progId) -> std::shared_ptr<com::IUnknown> {
        // Any other progId gives null, which the host reports as the error checked below.
        return progId == "Orvex.Panel" ? control : nullptr;
    });
    auto relayed = host_dispatch::adaptRepository(relay.root());
    EXPECT_EQ(relayed->AddTab("Panel", "Orvex.Panel"), control);
    EXPECT_EQ(relayed->AddTab("Panel", "Orvex.Panel"), control); // the open tab's own control again
    EXPECT_EQ(relayed->IsTabOpen("Panel"), 1);
    try {
        relayed->AddTab("Otra", "Nadie.Control");
        FAIL() << "no error";
    } catch (const ea::HostError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "cannot create the control \"Nadie.Control\": the class is not registered");
    }
    EXPECT_TRUE(relayed->RemoveTab("Panel"));
    // After RemoveTab the host must keep no tab, including the one that AddTab reused.
    EXPECT_TRUE(b.repository()->tabs().empty());
}

} // namespace
} // namespace orvex::host_relay
