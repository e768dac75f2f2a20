// Instantiating classes and linking objects in the running space, from the host's menu and the panel,
// with the mirror on the host's object diagram and the activity log when an activity does not verify.
#include "addin/ejecucion/espacio_prueba.hpp"
#include "messages/tmensaje.hpp"
#include "platform/toolkit/list_view.hpp"
#include "platform/toolkit/lookup.hpp"
#include "platform/toolkit/tree_view.hpp"
#include "space/actividad.hpp"

#include <algorithm>

namespace orvex::test {
namespace {

class Instanciacion : public EspacioPrueba {
protected:
    // Every test starts with Espacio1 created and running.
    void SetUp() override {
        EspacioPrueba::SetUp();
        crearEIniciar();
    }
    ea::ConnectorPtr conector(std::int32_t id) { return e.repo->GetConnectorByID(id); }
    space::TinstanciaRelacion* enlace(std::size_t i) {
        auto activo = e.orvex->activar();
        // Returns null for an index past the end, so callers can ASSERT_NE before using the link.
        return i < espacio()->asociaciones.size() ? espacio()->asociaciones[i].get() : nullptr;
    }
    std::vector<std::string> objetosPanel() {
        std::vector<std::string> out;
        const auto panel = e.comunicador()->snapshot();
        for (const auto& o : panel.models[0].spaces[0].objects)
            out.push_back(o.text);
        return out;
    }
    const panelctl::ObjectNode* nodoPanel(const std::string& nombre) {
        // The snapshot is kept in panel_ so the returned node stays valid until the next call. A
        // local snapshot would leave the pointer dangling.
        panel_ = e.comunicador()->snapshot();
        return panel_.models[0].spaces[0].findObject(nombre);
    }
    panelctl::PanelSnapshot panel_;
};

TEST_F(Instanciacion, DosInstanciasDeUnaClaseEnElHostYElPanel) {
    ASSERT_EQ(instanciar(cliente), com::S_OK);
    ASSERT_EQ(instanciar(cliente), com::S_OK);
    EXPECT_EQ(elementosObjeto(), (std::vector<std::string>{"Cliente1:Cliente", "Cliente2:Cliente"}));
    // Both boxes get the same fixed rectangle, with no offset for the second one.
    EXPECT_EQ(cajas(objetos), (std::vector<std::string>{"Cliente1@1,-1,91,-51", "Cliente2@1,-1,91,-51"}));
    EXPECT_EQ(objetosPanel(), (std::vector<std::string>{"Cliente1:Cliente", "Cliente2:Cliente"}));
    const panelctl::ObjectNode* c1 = nodoPanel("Cliente1");
    ASSERT_NE(c1, nullptr);
    std::vector<std::string> roles;
    for (const auto& r : c1->roles)
        roles.push_back(r.text);
    // The roles shown are the far ends Cliente can navigate to. realiza runs only towards pedidos,
    // and emite is bi-directional, so "cliente" and "titular" do not appear.
    EXPECT_EQ(roles, (std::vector<std::string>{"pedidos (Pedido)", "facturas (Factura)"}));
    // One EM0003 per creation.
    EXPECT_EQ(cuenta("EM0003"), 2);
    const auto abiertos = e.repo->openedDiagrams();
    // Creating an object opens the space's object diagram in the host.
    EXPECT_NE(std::find(abiertos.begin(), abiertos.end(), objetos), abiertos.end());
    // Each creation is recorded as one action of the active session.
    EXPECT_EQ(espacio()->sesionactiva->acciones.size(), 2u);
}

TEST_F(Instanciacion, SubclaseSiAbstractaNo) {
    e.contexto(ea::otElement, persona);
    // items must build the menu before habilitado can report on it.
    e.items("TreeView", "-&Ejecución");
    EXPECT_FALSE(e.habilitado("TreeView", "-&Ejecución", "Crear Objeto"));
    // From the panel the abstract class is refused as well.
    EXPECT_EQ(eventos().instantiateClass(persona, ventas), com::S_OK);
    EXPECT_TRUE(espacio()->Objetos.empty());
    ASSERT_EQ(instanciar(empleado), com::S_OK);
    EXPECT_EQ(elementosObjeto(), (std::vector<std::string>{"Empleado1:Empleado"}));
    // The subclass shows the roles it inherits.
    const panelctl::ObjectNode* o = nodoPanel("Empleado1");
    ASSERT_NE(o, nullptr);
    std::vector<std::string> roles;
    for (const auto& r : o->roles)
        roles.push_back(r.text);
    // Empleado inherits both ends of Persona's bi-directional self-association, listed as amigo
    // then conocido.
    EXPECT_EQ(roles, (std::vector<std::string>{"amigo (Persona)", "conocido (Persona)"}));
}

TEST_F(Instanciacion, InconsistenteAbreElRegistroYCancelarDevuelveElNumero) {
    ASSERT_EQ(instanciar(cliente), com::S_OK);
    // A new Factura lacks the titular its "1" cardinality requires, so the activity does not
    // verify and the log opens. Commit and diagnosis stay disabled.
    e.driver.in("Dialogo de  Acciones")
        .then([](toolkit::Form& f) {
            EXPECT_FALSE(dynamic_cast<toolkit::Button*>(toolkit::findControl(f, "Actualizar"))->Enabled());
            EXPECT_FALSE(
                dynamic_cast<toolkit::Button*>(toolkit::findControl(f, "Diagnosticar..."))->Enabled());
            auto* arbol = dynamic_cast<toolkit::TreeView*>(toolkit::findControl(f, "Acciones"));
            ASSERT_EQ(arbol->TopNodes().size(), 1u);
            EXPECT_EQ(arbol->TopNodes()[0]->Text(), "Actividad en Ejecución");
            EXPECT_EQ(arbol->TopNodes()[0]->ImageIndex(), 5);
            ASSERT_EQ(arbol->TopNodes()[0]->Count(), 1);
            EXPECT_EQ(arbol->TopNodes()[0]->Child(0).Text(), "Creación Objeto");
            EXPECT_EQ(arbol->TopNodes()[0]->Child(0).ImageIndex(), 2);
            auto* afectados = dynamic_cast<toolkit::ListView*>(toolkit::findControl(f, "ObjetosAfectados"));
            ASSERT_EQ(afectados->Count(), 1);
            // The number 2 is already taken by the pending Factura2.
            EXPECT_EQ(afectados->Item(0).SubItems(), (std::vector<std::string>{"2", "Factura2: Factura"}));
            EXPECT_EQ(afectados->Item(0).ImageIndex(), 2);
        })
        .node("Acciones", {"Actividad en Ejecución", "Creación Objeto"})
        .then([](toolkit::Form& f) {
            EXPECT_EQ(dynamic_cast<toolkit::Edit*>(toolkit::findControl(f, "Tipo"))->Text(),
                      "Creación Objeto");
            EXPECT_EQ(dynamic_cast<toolkit::Edit*>(toolkit::findControl(f, "Estado"))->Text(),
                      "Inconsistente");
            auto* p = dynamic_cast<toolkit::ListView*>(toolkit::findControl(f, "Parametros"));
            ASSERT_EQ(p->Count(), 2);
            EXPECT_EQ(p->Item(0).SubItems(), (std::vector<std::string>{"", "", "Clase", "Factura"}));
            EXPECT_EQ(p->Item(1).SubItems(), (std::vector<std::string>{"", "2", "Objeto", "Factura2"}));
            EXPECT_EQ(p->Item(1).ImageIndex(), 4);
        })
        .click("Cancelar");
    ASSERT_EQ(instanciar(factura), com::S_OK);
    EXPECT_EQ(e.driver.pendingSteps(), 0u);
    // Nothing reached the host; the number 2 is given back.
    EXPECT_EQ(elementosObjeto(), (std::vector<std::string>{"Cliente1:Cliente"}));
    // Cliente2 gets number 2, proving the cancelled activity gave its number back.
    ASSERT_EQ(instanciar(cliente), com::S_OK);
    EXPECT_EQ(elementosObjeto(), (std::vector<std::string>{"Cliente1:Cliente", "Cliente2:Cliente"}));
    EXPECT_EQ(objetosPanel(), (std::vector<std::string>{"Cliente1:Cliente", "Cliente2:Cliente"}));
}

TEST_F(Instanciacion, EnlacesEnOrdenYSinOrdenConCadaNavegabilidad) {
    ASSERT_EQ(instanciar(cliente), com::S_OK);
    ASSERT_EQ(instanciar(pedido), com::S_OK);
    ASSERT_EQ(instanciar(pedido), com::S_OK);
    // Pedido2 dropped on Cliente1's role "pedidos": the order plays the Destino end, not in order.
    ASSERT_TRUE(enlazar("Pedido2", "pedidos", "Cliente1", realiza));
    // The same kind of link made from the customer's side: in order.
    ASSERT_EQ(eventos().linkObjects(num("Cliente1"), num("Pedido3"), realiza, "cliente"),
              com::DISP_E_MEMBERNOTFOUND);
    ASSERT_EQ(espacio()->asociaciones.size(), 2u);
    struct Caso {
        std::size_t enlace;
        std::string cliente, proveedor, rolCliente, rolProveedor, direccion;
    };
    const std::vector<Caso> casos = {
        {0, "Pedido2", "Cliente1", "pedidos", "cliente", "Destination -> Source"},
        {1, "Cliente1", "Pedido3", "cliente", "pedidos", "Source -> Destination"},
    };
    for (const Caso& c : casos) {
        space::TinstanciaRelacion* l = enlace(c.enlace);
        ASSERT_NE(l, nullptr);
        ASSERT_NE(l->IdEA, 0);
        ea::ConnectorPtr k = conector(l->IdEA);
        EXPECT_EQ(k->Type(), "Association");
        EXPECT_EQ(e.repo->GetElementByID(k->ClientID())->Name(), c.cliente);
        EXPECT_EQ(e.repo->GetElementByID(k->SupplierID())->Name(), c.proveedor);
        EXPECT_EQ(k->ClientEnd()->Role(), c.rolCliente);
        EXPECT_EQ(k->SupplierEnd()->Role(), c.rolProveedor);
        // Streaming the index names the failing case.
        EXPECT_EQ(k->Direction(), c.direccion) << c.enlace;
    }
    // Both links are visible diagram rows, in creation order.
    EXPECT_EQ(lineas(objetos), (std::vector<std::pair<std::int32_t, bool>>{{enlace(0)->IdEA, false},
                                                                           {enlace(1)->IdEA, false}}));
    // One EM0005 per link.
    EXPECT_EQ(cuenta("EM0005"), 2);
    // The panel shows each link under the customer's navigable role.
    const panelctl::ObjectNode* c1 = nodoPanel("Cliente1");
    ASSERT_NE(c1, nullptr);
    ASSERT_FALSE(c1->roles.empty());
    // The first shown role is "pedidos", which holds both links whichever side made them.
    EXPECT_EQ(c1->roles[0].links.size(), 2u);
}

TEST_F(Instanciacion, AutoEnlaceYArrastresRechazados) {
    ASSERT_EQ(instanciar(empleado), com::S_OK);
    ASSERT_EQ(instanciar(cliente), com::S_OK);
    // Empleado1 dropped on its own inherited "amigo" role gives a connector whose client and
    // supplier are the same element.
    ASSERT_TRUE(enlazar("Empleado1", "amigo", "Empleado1", conoce));
    ASSERT_EQ(espacio()->asociaciones.size(), 1u);
    ea::ConnectorPtr k = conector(enlace(0)->IdEA);
    EXPECT_EQ(k->ClientID(), k->SupplierID());
    EXPECT_EQ(k->Direction(), "Unspecified");
    // Refused: the same link again, and a class that does not fit the role.
    EXPECT_FALSE(enlazar("Empleado1", "amigo", "Empleado1", conoce));
    EXPECT_FALSE(enlazar("Empleado1", "pedidos", "Cliente1", realiza));
    EXPECT_EQ(espacio()->asociaciones.size(), 1u);
}

TEST_F(Instanciacion, InstanciaDeClaseAsociativa) {
    {
        auto activo = e.orvex->activar();
        // The colour is set before any instantiation so that the connectors and the box made for
        // the association class pick it up.
        e.orvex->unit().opcionesEjecucion->ColorClaseAsociativa = 255;
    }
    ASSERT_EQ(instanciar(alumno), com::S_OK);
    ASSERT_EQ(instanciar(curso), com::S_OK);
    // Instantiating the association class itself asks for the pair of objects; cancelled, nothing is made.
    e.driver.in("Escoger Objetos").click("Cancelar");
    ASSERT_EQ(instanciar(inscripcion), com::S_OK);
    // Cancelling the pair choice leaves only Alumno1 and Curso2.
    EXPECT_EQ(espacio()->Objetos.size(), 2u);
    ASSERT_TRUE(enlazar("Curso2", "cursos", "Alumno1", cursa));
    // Linking through cursa creates the association-class object by itself, numbered 3 after the
    // two ends.
    EXPECT_EQ(elementosObjeto(),
              (std::vector<std::string>{"Alumno1:Alumno", "Curso2:Curso", "Inscripcion3:Inscripcion"}));
    space::TinstanciaRelacion* l = enlace(0);
    ASSERT_NE(l, nullptr);
    ASSERT_NE(l->ParcheAsociativo, nullptr);
    ea::ConnectorPtr primero = conector(l->ParcheAsociativo->idConector2);
    ea::ConnectorPtr segundo = conector(l->IdEA);
    EXPECT_EQ(e.repo->GetElementByID(primero->SupplierID())->Name(), "Inscripcion3");
    // Inscripcion3 sits between the two connectors: it is the supplier of the patch connector and
    // the client of the link's own connector.
    EXPECT_EQ(e.repo->GetElementByID(segundo->ClientID())->Name(), "Inscripcion3");
    EXPECT_EQ(primero->Color(), 255);
    EXPECT_EQ(segundo->Color(), 255);
    EXPECT_EQ(primero->Direction(), "Unspecified");
    auto lista = e.repo->GetDiagramByID(objetos)->DiagramObjects();
    std::string estilo;
    for (std::int32_t i = 0; i < lista->Count(); ++i) {
        auto o = com::queryInterface<ea::IDualDiagramObject>(lista->GetAt(i));
        if (e.repo->GetElementByID(o->ElementID())->Name() == "Inscripcion3") estilo = o->Style();
    }
    // The box colour appears in the diagram object's style as "LCol=255".
    EXPECT_EQ(estilo, "LCol=255");
    EXPECT_EQ(lineas(objetos).size(), 2u);
    // EM00007 is counted with five digits, as the code stands.
    EXPECT_EQ(cuenta("EM00007"), 1);
}

TEST_F(Instanciacion, UnObjetoNuevoVaAlDiagramaActivoAunqueHayaCambiado) {
    ASSERT_EQ(instanciar(cliente), com::S_OK);
    const std::int32_t otro = e.b.addDiagram(espacios, "Otro", "Object");
    {
        auto activo = e.orvex->activar();
        // The new diagram's id and name are wrapped in a Nodo, whose ownership passes to the space
        // by move.
        auto nodo = std::make_unique<model::Nodo>();
        nodo->IdNodo = otro;
        nodo->Nombre = "Otro";
        espacio()->cambiardiagramaObjetos(std::move(nodo));
    }
    ASSERT_EQ(instanciar(pedido), com::S_OK);
    // The new object lands on the diagram set last, while the earlier box stays where it was made.
    EXPECT_EQ(cajas(otro), (std::vector<std::string>{"Pedido2@1,-1,91,-51"}));
    EXPECT_EQ(cajas(objetos), (std::vector<std::string>{"Cliente1@1,-1,91,-51"}));
}

} // namespace
} // namespace orvex::test
