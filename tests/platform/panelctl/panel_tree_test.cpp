/*
 * Checks the model tree the panel keeps as it is driven through the communicator's interfaces:
 * models, packages, classes, spaces, objects, roles, links and messages. The fixture registers
 * PanelComponent in a ClassFactory, creates the communicator by class id and confirms it is the
 * object component.communicator() returns. Tests therefore call through the IobjetoEventos,
 * IModelo and IEspacio interfaces and read back through snapshot(), the lookups, the journal and
 * listeners. The journal records each call as text and can be told to fail chosen methods or to
 * stop keeping calls. Listeners hear each call after the tree has changed.
 */
#include "platform/com/class_factory.hpp"
#include "platform/com/error_info.hpp"
#include "platform/panelctl/orvex_panel.hpp"

#include <gtest/gtest.h>

namespace orvex::panelctl {
namespace {

class PanelTree : public ::testing::Test {
protected:
    void SetUp() override {
        component.registerIn(factory);
        auto object = factory.create(panel::CLSID_objetoEventos);
        comunicador = com::queryInterface<panel::IobjetoEventos>(object);
        ASSERT_NE(comunicador, nullptr);
        // Both sides must be one object, otherwise changes made through comunicador would not show
        // in the component's snapshot.
        ASSERT_EQ(component.communicator(), comunicador);
    }
    // What the compiler sends for a small model: root Ventas (12) with Cliente and Perro, a subpackage with
    // an enumeration.
    panel::ModeloPtr compiled() {
        // The model starts ERRONEO and then becomes COMPILADO. AgregarPaquete takes a name, an id
        // and a parent id, with 0 for the root. AgregarClase takes a label, the abstract flag, an
        // id and the owning package id.
        comunicador->CrearModelo("Ventas", "ERRONEO", "Ventas", 12);
        auto m = comunicador->BuscarModelo("Ventas", 12);
        m->CambiarEstado("COMPILADO");
        m->AgregarPaquete("Ventas", 12, 0);
        m->AgregarClase("Cliente", false, 34, 12, false);
        m->AgregarClase("Perro (Hereda a Animal, Ser)", true, 35, 12, false);
        m->AgregarPaquete("Tipos", 40, 12);
        m->AgregarClase("<enum> Color", false, 41, 40, false);
        return m;
    }
    com::ClassFactory factory;
    PanelComponent component;
    panel::ComunicadorPtr comunicador;
};

TEST_F(PanelTree, ModelsPackagesAndClassesAreShownAsAdded) {
    compiled();
    const PanelSnapshot s = component.communicator()->snapshot();
    ASSERT_EQ(s.models.size(), 1u);
    const ModelNode& m = s.models[0];
    EXPECT_EQ(m.name, "Ventas");
    EXPECT_EQ(m.state, "COMPILADO");
    EXPECT_EQ(m.rootPackageName, "Ventas");
    EXPECT_EQ(m.rootPackageId, 12);
    // childPackages takes a parent id: 0 lists the root package Ventas, and 12 lists Tipos (40).
    ASSERT_EQ(m.childPackages(0).size(), 1u);
    EXPECT_EQ(m.childPackages(0)[0]->name, "Ventas");
    ASSERT_EQ(m.childPackages(12).size(), 1u);
    EXPECT_EQ(m.childPackages(12)[0]->id, 40);
    // classesOf keeps the order of addition, so Perro comes second after Cliente.
    ASSERT_EQ(m.classesOf(12).size(), 2u);
    EXPECT_EQ(m.classesOf(12)[1]->label, "Perro (Hereda a Animal, Ser)");
    EXPECT_TRUE(m.classesOf(12)[1]->isAbstract);
    // name() drops the "<enum> " prefix of the label, and isEnumeration() reports that prefix.
    EXPECT_EQ(m.classesOf(40)[0]->name(), "Color");
    EXPECT_TRUE(m.classesOf(40)[0]->isEnumeration());
}

TEST_F(PanelTree, NamesAsShownTurnIntoIds) {
    compiled();
    auto c = component.communicator();
    // modelId works on the shown model name.
    EXPECT_EQ(c->modelId("Ventas"), 12);
    EXPECT_EQ(c->modelId("ventas"), std::nullopt); // names match exactly
    struct Case {
        const char* name;
        std::int32_t id;
    };
    // findClass searches every package of model 12 (Color sits in Tipos, 40) and accepts either
    // the full label or the bare name without its parenthesised or prefixed text.
    for (const Case& k : {Case{"Cliente", 34}, Case{"Perro", 35}, Case{"Perro (Hereda a Animal, Ser)", 35},
                          Case{"Color", 41}, Case{"<enum> Color", 41}}) {
        auto found = c->findClass(12, k.name);
        ASSERT_TRUE(found) << k.name;
        EXPECT_EQ(found->id, k.id) << k.name;
    }
    // Animal appears only inside Perro's inheritance text, so it is not a class of the model;
    // model 99 has no entry at all.
    EXPECT_FALSE(c->findClass(12, "Animal"));
    EXPECT_FALSE(c->findClass(99, "Cliente"));
}

TEST_F(PanelTree, BuscarModeloFindsTheEntryByRootIdAfterARename) {
    auto m = compiled();
    EXPECT_EQ(comunicador->BuscarModelo("Ventas", 12), m);
    // Recompiled under another name: the entry shows the new name, the add-in still asks with the old one.
    m->Modificar("Ventas2", false);
    EXPECT_EQ(comunicador->BuscarModelo("Ventas", 12), m);
    EXPECT_EQ(comunicador->BuscarModelo("Ventas2", 0), m); // by the shown name when no entry has the id
    // Neither the id nor the name matches, so the lookup gives null.
    EXPECT_EQ(comunicador->BuscarModelo("Otro", 77), nullptr);
    PanelSnapshot s = component.communicator()->snapshot();
    EXPECT_EQ(s.models[0].name, "Ventas2");
    // The compiler sends packages and classes again only when it succeeds; the old ones are gone.
    EXPECT_TRUE(s.models[0].packages.empty());
    EXPECT_TRUE(s.models[0].classes.empty());
    // A rename from the properties dialog keeps the tree.
    m->AgregarPaquete("Ventas", 12, 0);
    m->Modificar("Comercio", true);
    s = component.communicator()->snapshot();
    EXPECT_EQ(s.models[0].name, "Comercio");
    EXPECT_EQ(s.models[0].packages.size(), 1u);
    // findModel looks up by the new shown name and points into the snapshot's own vector.
    EXPECT_EQ(s.findModel("Comercio"), &s.models[0]);
}

TEST_F(PanelTree, AddingTheSameIdAgainUpdatesInPlace) {
    auto m = compiled();
    // Re-adding id 34 with a new label keeps the class in slot 0 and the count at 3; package 40
    // under a new name behaves the same way.
    m->AgregarClase("Cliente (Hereda a Persona)", false, 34, 12, false);
    m->AgregarPaquete("Tipos de datos", 40, 12);
    const ModelNode n = component.communicator()->snapshot().models[0];
    ASSERT_EQ(n.classes.size(), 3u);
    EXPECT_EQ(n.classes[0].label, "Cliente (Hereda a Persona)");
    ASSERT_EQ(n.packages.size(), 2u);
    EXPECT_EQ(n.packages[1].name, "Tipos de datos");
}

TEST_F(PanelTree, ModelsAreRemovedOneByOneOrAllAtOnce) {
    compiled();
    comunicador->CrearModelo("Compras", "ERRONEO", "Compras", 50);
    // eliminarModelo takes the root package id, not a name; borrarmodelos drops every model.
    comunicador->eliminarModelo(12);
    auto s = component.communicator()->snapshot();
    ASSERT_EQ(s.models.size(), 1u);
    EXPECT_EQ(s.models[0].name, "Compras");
    // After removal, the lookup misses by id 12 and by name.
    EXPECT_EQ(comunicador->BuscarModelo("Ventas", 12), nullptr);
    comunicador->borrarmodelos();
    EXPECT_TRUE(component.communicator()->snapshot().models.empty());
}

TEST_F(PanelTree, CreatingAModelOnAShownRootStartsTheEntryAfresh) {
    auto m = compiled();
    m->AgregarEspacio("Espacio1", 60, "Espacio1", false);
    // CrearModelo on a root id already shown reuses that entry but resets its state and empties
    // its classes and spaces, so IModelo pointers held by callers stay valid.
    comunicador->CrearModelo("Ventas", "ERRONEO", "Ventas", 12);
    const auto s = component.communicator()->snapshot();
    ASSERT_EQ(s.models.size(), 1u);
    EXPECT_EQ(s.models[0].state, "ERRONEO");
    EXPECT_TRUE(s.models[0].classes.empty());
    EXPECT_TRUE(s.models[0].spaces.empty());
    EXPECT_EQ(comunicador->BuscarModelo("Ventas", 12), m); // the same entry
}

TEST_F(PanelTree, SpacesRunOneAtATime) {
    auto m = compiled();
    auto e1 = m->AgregarEspacio("Espacio1", 60, "Espacio1", false);
    auto e2 = m->AgregarEspacio("Espacio2", 61, "Espacio2", false);
    // No space runs until EjecutarEspacio is called.
    EXPECT_EQ(m->espacioActivo(), nullptr);
    EXPECT_EQ(m->BuscarEspacioPorNombre("Espacio2"), e2);
    // Space names are matched without regard to case.
    EXPECT_EQ(m->BuscarEspacioPorNombre("ESPACIO1"), e1);
    EXPECT_EQ(m->BuscarEspacioPorNombre("Espacio3"), nullptr);
    m->EjecutarEspacio(e1);
    EXPECT_EQ(m->espacioActivo(), e1);
    // Running a second space stops the first, so at most one space of a model runs at a time. The
    // snapshot marks running per space, and runningSpace() returns the running one.
    m->EjecutarEspacio(e2);
    EXPECT_EQ(m->espacioActivo(), e2);
    auto s = component.communicator()->snapshot();
    EXPECT_FALSE(s.models[0].spaces[0].running);
    EXPECT_TRUE(s.models[0].spaces[1].running);
    EXPECT_EQ(s.models[0].runningSpace()->name, "Espacio2");
    // detener clears the model's active space.
    e2->detener();
    EXPECT_EQ(m->espacioActivo(), nullptr);
    // CambiarNombre changes the lookup name as well: the old name no longer finds the space.
    e2->CambiarNombre("Pruebas");
    EXPECT_EQ(m->BuscarEspacioPorNombre("Pruebas"), e2);
    EXPECT_EQ(m->BuscarEspacioPorNombre("Espacio2"), nullptr);
    m->EliminarEspacio(e1);
    s = component.communicator()->snapshot();
    ASSERT_EQ(s.models[0].spaces.size(), 1u);
    EXPECT_EQ(s.models[0].spaces[0].name, "Pruebas");
    // A space of another model cannot run here.
    comunicador->CrearModelo("Compras", "COMPILADO", "Compras", 50);
    auto other = comunicador->BuscarModelo("Compras", 50);
    auto foreign = other->AgregarEspacio("X", 70, "X", false);
    // The foreign space belongs to Compras (50), so running it on Ventas throws ComError, and
    // removing it through Ventas leaves it in Compras.
    EXPECT_THROW(m->EjecutarEspacio(foreign), com::ComError);
    m->EliminarEspacio(foreign); // ignored
    EXPECT_EQ(other->BuscarEspacioPorNombre("X"), foreign);
}

TEST_F(PanelTree, ObjectsRolesAndLinksFormTheSpaceTree) {
    auto m = compiled();
    auto e = m->AgregarEspacio("Espacio1", 60, "Espacio1", false);
    // AgregarObjeto takes the shown text and an object id. AgregarRol takes an object id, an
    // association id, the shown text and the role name. AgregarEnlace takes an object id, the
    // linked object's shown text, an association id, the linked object's id and the text of the
    // role it hangs under.
    e->AgregarObjeto("Cliente1:Cliente", 1);
    e->AgregarObjeto("Cuenta1:Cuenta", 2);
    e->AgregarRol(1, 70, "cuentas (Cuenta)", "cuentas");
    e->AgregarRol(2, 70, "titular (Cliente)", "titular");
    e->AgregarEnlace(1, "Cuenta1 : Cuenta", 70, 2, "cuentas (Cuenta)");
    e->AgregarEnlace(2, "Cliente1 : Cliente", 70, 1, "titular (Cliente)");
    // A link whose role node was never shown gets one.
    e->AgregarEnlace(2, "Cliente1 : Cliente", 71, 1, "firmante (Cliente)");

    auto c = component.communicator();
    // findObject matches the name before the colon or the whole text, but not the class name after
    // the colon.
    auto cliente = c->findObject(12, "Espacio1", "Cliente1");
    ASSERT_TRUE(cliente);
    EXPECT_EQ(cliente->id, 1);
    EXPECT_EQ(c->findObject(12, "Espacio1", "Cuenta1:Cuenta")->id, 2);
    EXPECT_FALSE(c->findObject(12, "Espacio1", "Cliente"));
    auto role = c->findRole(12, "Espacio1", 1, "cuentas");
    ASSERT_TRUE(role);
    EXPECT_EQ(role->associationId, 70);
    EXPECT_EQ(role->text, "cuentas (Cuenta)");
    ASSERT_EQ(role->links.size(), 1u);
    EXPECT_EQ(role->links[0].linkedId, 2);
    // linkedName() is the part of the linked object's text before " : ".
    EXPECT_EQ(role->links[0].linkedName(), "Cuenta1");
    EXPECT_FALSE(c->findRole(12, "Espacio1", 1, "cuentas (Cuenta)")); // the role, not the shown text
    auto link = c->findLink(12, "Espacio1", 2, "titular", "Cliente1");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->associationId, 70);
    // The firmante role is made from the link's role text with the parenthesised class dropped,
    // and it holds that one link.
    auto firmante = c->findRole(12, "Espacio1", 2, "firmante");
    ASSERT_TRUE(firmante);
    EXPECT_EQ(firmante->links.size(), 1u);

    // Object 9 was never added, so both a role and a link on it throw ComError.
    EXPECT_THROW(e->AgregarRol(9, 70, "x (Y)", "x"), com::ComError);
    EXPECT_THROW(e->AgregarEnlace(9, "a", 70, 1, "x (Y)"), com::ComError);

    // BorrarTodo empties the space's objects, and the lookups on them then miss.
    e->BorrarTodo();
    EXPECT_TRUE(c->snapshot().models[0].spaces[0].objects.empty());
    EXPECT_FALSE(c->findObject(12, "Espacio1", "Cliente1"));
}

TEST_F(PanelTree, EveryCallIsJournaledInOrder) {
    auto m = compiled();
    auto e = m->AgregarEspacio("Espacio \"A\"", 60, "Espacio1", false);
    e->AgregarObjeto("Cliente1:Cliente", 1);
    comunicador->eliminarModelo(12);
    e->AgregarObjeto("Cliente2:Cliente", 2); // a detached space is no longer recorded
    // Each call is journaled as Interface[key].Method(args). Models are keyed by root id and
    // spaces by root id and shown name, and strings are quoted with inner quotes escaped. Lookups
    // such as BuscarModelo leave no entry. The Perro line needs the x delimiter because its text
    // holds )" which would end a plain raw string.
    const std::vector<std::string> expected = {
        R"(IobjetoEventos.CrearModelo("Ventas", "ERRONEO", "Ventas", 12))",
        R"(IModelo[12].CambiarEstado("COMPILADO"))",
        R"(IModelo[12].AgregarPaquete("Ventas", 12, 0))",
        R"(IModelo[12].AgregarClase("Cliente", false, 34, 12, false))",
        R"x(IModelo[12].AgregarClase("Perro (Hereda a Animal, Ser)", true, 35, 12, false))x",
        R"(IModelo[12].AgregarPaquete("Tipos", 40, 12))",
        R"(IModelo[12].AgregarClase("<enum> Color", false, 41, 40, false))",
        R"(IModelo[12].AgregarEspacio("Espacio \"A\"", 60, "Espacio1", false))",
        R"(IEspacio[12/Espacio "A"].AgregarObjeto("Cliente1:Cliente", 1))",
        R"(IobjetoEventos.eliminarModelo(12))",
    };
    // callTexts gives the text of each kept call, in order.
    EXPECT_EQ(component.communicator()->journal().callTexts(), expected);
}

TEST_F(PanelTree, MessagesReachListenersAsTheyArrive) {
    auto c = component.communicator();
    std::vector<PanelMessage> heard;
    std::vector<std::string> methods;
    // addListener returns the id that removeListener takes. The listener gets each call with its
    // method name, and for nuevomensaje also the message.
    const int id = c->addListener([&](const PanelCall& call) {
        methods.push_back(call.method);
        if (call.message) heard.push_back(*call.message);
        // A listener sees the panel already changed.
        EXPECT_EQ(call.method == "nuevomensaje",
                  !c->messages().empty() && call.message == c->messages().back());
    });
    comunicador->nuevomensaje(0, "La clase no tiene nombre", "Modelo/Ventas", 0, 12, 0, "CM0001");
    comunicador->nuevomensaje(2, "Aviso", "", 1, 12, 0, "CM0017");
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], (PanelMessage{0, "La clase no tiene nombre", "Modelo/Ventas", 0, 12, 0, "CM0001"}));
    EXPECT_EQ(heard[1].code, "CM0017");
    // messagesModel() reports the model the messages belong to, here 12, and nullopt once they are
    // cleared.
    EXPECT_EQ(c->snapshot().messagesModel(), 12);
    comunicador->borrarMensajes();
    EXPECT_TRUE(c->messages().empty());
    EXPECT_EQ(c->snapshot().messagesModel(), std::nullopt);
    // Removal works once; removing the same id again reports false.
    EXPECT_TRUE(c->removeListener(id));
    EXPECT_FALSE(c->removeListener(id));
    comunicador->nuevomensaje(1, "x", "", 0, 12, 1, "EM0001");
    // The third message, sent after removal, is not heard, so only three methods were recorded.
    EXPECT_EQ(methods, (std::vector<std::string>{"nuevomensaje", "nuevomensaje", "borrarMensajes"}));
}

TEST_F(PanelTree, AFailingPanelThrowsAndChangesNothing) {
    auto m = compiled();
    auto& journal = component.communicator()->journal();
    // failCalls makes every later call to the named method throw ComError with the given code and
    // text.
    journal.failCalls("nuevomensaje", com::E_FAIL, "el panel no responde");
    journal.failCalls("AgregarClase", com::E_UNEXPECTED, "lista llena");
    const std::size_t before = journal.calls().size();
    try {
        comunicador->nuevomensaje(0, "x", "", 0, 12, 0, "CM0001");
        FAIL() << "no throw";
    } catch (const com::ComError& e) {
        EXPECT_EQ(e.code(), com::E_FAIL);
        EXPECT_STREQ(e.what(), "el panel no responde");
    }
    EXPECT_THROW(m->AgregarClase("Otra", false, 90, 12, false), com::ComError);
    // The failed calls left no message, no fourth class and no journal entry.
    EXPECT_TRUE(component.communicator()->messages().empty());
    EXPECT_EQ(component.communicator()->snapshot().models[0].classes.size(), 3u);
    EXPECT_EQ(journal.calls().size(), before);
    // clearFailures lets the failing method through again.
    journal.clearFailures();
    comunicador->nuevomensaje(0, "x", "", 0, 12, 0, "CM0001");
    EXPECT_EQ(component.communicator()->messages().size(), 1u);
}

TEST_F(PanelTree, TheControlIsCreatedByProgIdAndHandedTheCommunicator) {
    // The control is created by ProgID, and component.panel() must then be that same object.
    auto control = factory.create("Orvex_Panel.OrvexPanel");
    std::shared_ptr<com::IUnknown> asked;
    ASSERT_EQ(control->QueryInterface(panel::IID_IOrvexPanel, asked), com::S_OK);
    auto panelControl = com::queryInterface<panel::IOrvexPanel>(control);
    ASSERT_NE(panelControl, nullptr);
    EXPECT_EQ(component.panel(), panelControl);
    // iniciado() stays false until iniciar hands the control the communicator, which stand() then
    // returns.
    EXPECT_FALSE(component.panel()->iniciado());
    panelControl->iniciar(comunicador);
    EXPECT_EQ(component.panel()->stand(), component.communicator());
    // The communicator answers its interfaces and offers only the events connection point.
    for (const auto& iid : {com::IID_IUnknown, com::IID_IDispatch, panel::IID_IobjetoEventos,
                            com::IID_IConnectionPointContainer}) {
        EXPECT_EQ(comunicador->QueryInterface(iid, asked), com::S_OK) << iid.toString();
    }
    // The communicator does not answer the control's interface.
    EXPECT_EQ(comunicador->QueryInterface(panel::IID_IOrvexPanel, asked), com::E_NOINTERFACE);
    auto container = std::dynamic_pointer_cast<com::IConnectionPointContainer>(comunicador);
    std::shared_ptr<com::IConnectionPoint> point;
    EXPECT_EQ(container->FindConnectionPoint(panel::DIID_IobjetoEventosEvents, point), com::S_OK);
    ASSERT_NE(point, nullptr);
    // The container offers a connection point only for the events DIID; asking for another returns
    // CONNECT_E_NOCONNECTION and sets point back to null.
    EXPECT_EQ(container->FindConnectionPoint(panel::IID_IobjetoEventos, point), com::CONNECT_E_NOCONNECTION);
    EXPECT_EQ(point, nullptr);
    // Dropping every outside reference releases the control, so component.panel() does not keep it
    // alive.
    control.reset();
    panelControl.reset();
    asked.reset();
    EXPECT_EQ(component.panel(), nullptr); // released with its tab
}

TEST_F(PanelTree, JournalThatKeepsNoCallsStillTellsListeners) {
    compiled();
    auto c = component.communicator();
    const std::size_t kept = c->journal().calls().size();
    ASSERT_GT(kept, 0u);
    // keepCalls(false) stops storing calls but listeners are still told: the count stays at kept
    // while two calls are heard.
    c->journal().keepCalls(false);
    std::vector<std::string> heard;
    c->addListener([&](const PanelCall& call) { heard.push_back(call.text()); });
    comunicador->nuevomensaje(2, "Aviso \"x\"", "", 1, 12, 0, "CM0017");
    comunicador->BuscarModelo("Ventas", 12)->CambiarEstado("ERRONEO");
    EXPECT_EQ(c->journal().calls().size(), kept);
    ASSERT_EQ(heard.size(), 2u);
    // call.text() has the same form as the journal's call texts.
    EXPECT_EQ(heard[1], "IModelo[12].CambiarEstado(\"ERRONEO\")");
    // Once keeping resumes, borrarMensajes is both stored and heard.
    c->journal().keepCalls(true);
    comunicador->borrarMensajes();
    EXPECT_EQ(c->journal().calls().size(), kept + 1);
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(PanelTree, ModelStateIsTheLastEntryOfThatRoot) {
    compiled();
    auto c = component.communicator();
    // modelState takes a root id; an unknown id gives an empty string.
    EXPECT_EQ(c->modelState(12), "COMPILADO");
    EXPECT_EQ(c->modelState(99), "");
    comunicador->BuscarModelo("Ventas", 12)->CambiarEstado("ERRONEO");
    EXPECT_EQ(c->modelState(12), "ERRONEO");
    // The snapshot has to agree with modelState for every entry of root 12.
    for (const auto& m : c->snapshot().models) {
        if (m.rootPackageId == 12) {
            EXPECT_EQ(m.state, "ERRONEO");
        }
    }
}

} // namespace
} // namespace orvex::panelctl
