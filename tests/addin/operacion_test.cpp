// The enabling check on a running object space, the menus and popups that ask it, and the model commands
// that empty or delete spaces.
#include "addin/addin_harness.hpp"
#include "addin/menus/operacion.hpp"
#include "model/modelo.hpp"
#include "space/espacio_objetos.hpp"

#include <gtest/gtest.h>

namespace orvex::test {
namespace {

using namespace addin;

// Model package Ventas holds Cliente, Pedido and the abstract Persona; "realiza" goes from Cliente
// (role cliente, 1) to Pedido (role pedidos, 0..*); Espacio1 and Espacio2 are packages with object
// diagrams.
class EnEjecucion : public ::testing::Test {
protected:
    void SetUp() override {
        raiz = e.b.addPackage("Raiz");
        ventas = e.b.addPackage("Ventas", raiz);
        cliente = e.b.addClass(ventas, "Cliente");
        pedido = e.b.addClass(ventas, "Pedido");
        persona = e.b.addClass(ventas, "Persona", {.isAbstract = true});
        asociacion = e.b.addAssociation(cliente, pedido,
                                        {.name = "realiza",
                                         .direction = "Source -> Destination",
                                         .source = {.role = "cliente", .card = "1"},
                                         .target = {.role = "pedidos", .card = "0..*"}});
        diagModelo = e.b.addDiagram(ventas, "Clases");
        paqEspacio1 = e.b.addPackage("Espacio1", raiz);
        diagEspacio1 = e.b.addDiagram(paqEspacio1, "Objetos", "Object");
        paqEspacio2 = e.b.addPackage("Espacio2", raiz);
        diagEspacio2 = e.b.addDiagram(paqEspacio2, "Objetos", "Object");
        // The host mirror of two objects and their link.
        elemC1 = e.b.addElement(paqEspacio1, "Object", "Cliente1", {.classifier = cliente});
        elemP1 = e.b.addElement(paqEspacio1, "Object", "Pedido1", {.classifier = pedido});
        conector = e.b.addAssociation(elemC1, elemP1);
        e.conectarYAbrir();

        auto activo = e.orvex->activar();
        // Compiles Ventas while the object from activar is alive; the model is then found by its
        // root package id.
        e.orvex->IniciarCompilacion("Ventas", "Ventas", ventas);
        m = model::ModeloDeClases::BuscarporRaiz(ventas);
        // Every test starts from a compiled model that is not running.
        ASSERT_EQ(m->EstadoModelo, model::PendienteEjecucion);
        // Each space is tied to its package and its object diagram; espacio1 is the one that
        // ejecutar activates.
        espacio1 = m->agregarEspacio("Espacio1", paqEspacio1, "Espacio1", diagEspacio1, "Objetos");
        espacio2 = m->agregarEspacio("Espacio2", paqEspacio2, "Espacio2", diagEspacio2, "Objetos");
        // c1 and p1 carry the ids of host elements; c2 and p2 get IdEA 0 and have no element in
        // the host.
        c1 = nuevo(espacio1, cliente, elemC1);
        c2 = nuevo(espacio1, cliente, 0);
        p1 = nuevo(espacio1, pedido, elemP1);
        p2 = nuevo(espacio1, pedido, 0);
        // The link c1 to p1 in roles cliente/pedidos uses the model's association looked up by its
        // host id within ventas.
        auto enlace = space::TinstanciaRelacion::Crear(c1, "cliente", "pedidos", p1,
                                                       model::Asociacion::BuscarPorId(asociacion, ventas));
        // With IdEA set to conector, a connector context in the host resolves to this link.
        enlace->IdEA = conector;
        // The raw pointer is taken before the move, because espacio1 owns the link afterwards.
        enlace1 = enlace.get();
        espacio1->AgregarEnlace(std::move(enlace));
    }

    // Creates an object of the class with that host id in model ventas, gives it to the space with
    // an empty name and returns a non-owning pointer.
    space::TObjeto* nuevo(space::EspacioObjetos* espacio, std::int32_t clase, std::int32_t idEA) {
        auto objeto = space::TObjeto::Crear(model::Clase::BuscarPorId(clase, ventas));
        objeto->IdEA = idEA;
        space::TObjeto* r = objeto.get();
        espacio->AgregarObjeto("", std::move(objeto));
        return r;
    }

    // The enabling check on the controller's selection context and repository.
    bool OperacionHabilidata(TipoOperacion op, bool paquete, std::int32_t id, const std::string& nombre = "",
                             std::int32_t id2 = 0, std::int32_t relacion = 0,
                             const std::string& espacio = "") {
        return addin::OperacionHabilidata(e.orvex->context(), e.orvex->connections().IobjRepositorio.get(),
                                          op, paquete, id, nombre, id2, relacion, espacio);
    }

    // What the execution commands do when espacio1 starts.
    void ejecutar() {
        m->ActivarESpacio(espacio1);
        m->EstadoModelo = model::Ejecutandose;
        e.orvex->context().objModeloEnEjecucion = m;
        e.orvex->context().intIdultimoejecutado = ventas;
    }

    AddinHarness e;
    std::int32_t raiz = 0, ventas = 0, cliente = 0, pedido = 0, persona = 0, asociacion = 0, diagModelo = 0,
                 paqEspacio1 = 0, diagEspacio1 = 0, paqEspacio2 = 0, diagEspacio2 = 0, elemC1 = 0, elemP1 = 0,
                 conector = 0;
    model::ModeloDeClases* m = nullptr;
    space::EspacioObjetos* espacio1 = nullptr;
    space::EspacioObjetos* espacio2 = nullptr;
    space::TObjeto *c1 = nullptr, *c2 = nullptr, *p1 = nullptr, *p2 = nullptr;
    space::TinstanciaRelacion* enlace1 = nullptr;
};

TEST_F(EnEjecucion, OperacionesDelModelo) {
    auto activo = e.orvex->activar();
    struct Caso {
        TipoOperacion op;
        bool paquete;
        bool antes;   // compiled, nothing running
        bool durante; // espacio1 running
    };
    // Example: RECOMPILACION on the package is on before execution and off while it runs; the same
    // operation outside a package is off in both phases.
    const std::vector<Caso> casos = {
        {COMPILACION, true, false, false},       {RECOMPILACION, true, true, false},
        {RECOMPILACION, false, false, false},    {ComenzarEJECUCION, true, true, false},
        {FINALIZAREJECUCION, true, false, true}, {FINALIZAREJECUCION, false, false, false},
        {eliminar, true, true, false},           {DOC_VALIDACION, true, true, false},
        {DOC_GENERACION, true, true, false},     {DOC_VALIDACION, false, false, false},
    };
    // The op and package flag are streamed so a failing row names itself.
    for (const Caso& c : casos)
        EXPECT_EQ(OperacionHabilidata(c.op, c.paquete, ventas), c.antes) << c.op << " " << c.paquete;
    ejecutar();
    for (const Caso& c : casos)
        EXPECT_EQ(OperacionHabilidata(c.op, c.paquete, ventas), c.durante) << c.op << " " << c.paquete;
    // raiz is no model root: a new compilation is allowed even while Ventas runs, and a
    // recompilation is not.
    EXPECT_TRUE(OperacionHabilidata(COMPILACION, true, raiz));
    EXPECT_FALSE(OperacionHabilidata(RECOMPILACION, true, raiz));
}

TEST_F(EnEjecucion, ObjetosEnlacesYEspacios) {
    auto activo = e.orvex->activar();
    // Before ejecutar no model runs, so no object can be deleted.
    EXPECT_FALSE(OperacionHabilidata(EliminaCIONObjeto, false, elemC1)); // nothing running
    ejecutar();
    // elemC1 is the host element of c1, which lives in the running space.
    EXPECT_TRUE(OperacionHabilidata(EliminaCIONObjeto, false, elemC1));
    // cliente is a class id, not the element of an object.
    EXPECT_FALSE(OperacionHabilidata(EliminaCIONObjeto, false, cliente));
    // An object marked as deleted no longer counts; the flag is restored so the later checks see
    // c1 alive.
    c1->Eseliminado = true;
    EXPECT_FALSE(OperacionHabilidata(EliminaCIONObjeto, false, elemC1));
    c1->Eseliminado = false;

    SelectionContext& g = e.orvex->context();
    // This operation ignores the id argument and reads the connector id from the context; 0 there
    // means no link.
    EXPECT_FALSE(OperacionHabilidata(eLIMINACIONeNLACE, false, 0)); // no connector in context
    g.intIdENlaceEA = conector;
    g.intIdEnlaceMenu = 0;
    // The connector resolves to enlace1, and the check writes that link's IdOrvex into
    // intIdEnlaceMenu as a side effect.
    EXPECT_TRUE(OperacionHabilidata(eLIMINACIONeNLACE, false, 0));
    EXPECT_EQ(g.intIdEnlaceMenu, enlace1->IdOrvex);
    // A deleted link is refused; Revivir restores it for the rest of the test.
    enlace1->Eliminar();
    EXPECT_FALSE(OperacionHabilidata(eLIMINACIONeNLACE, false, 0));
    enlace1->Revivir();

    // vaciar needs a space of the model that is not running; Espacio1 runs, Espacio2 does not, and
    // Espacio3 does not exist.
    EXPECT_FALSE(OperacionHabilidata(vaciar, true, ventas, "Espacio1")); // running
    EXPECT_TRUE(OperacionHabilidata(vaciar, true, ventas, "Espacio2"));
    // With id 0 the check uses the running model, and space names are compared ignoring case.
    EXPECT_TRUE(OperacionHabilidata(vaciar, true, 0, "espacio2")); // the running model's, any case
    EXPECT_FALSE(OperacionHabilidata(vaciar, true, ventas, "Espacio3"));
    // The active space cannot be deleted either; AsacarFoto is the reverse and is allowed only on
    // the active space.
    EXPECT_FALSE(OperacionHabilidata(Borrarespacio, true, ventas, "Espacio1")); // active
    EXPECT_TRUE(OperacionHabilidata(Borrarespacio, true, ventas, "Espacio2"));
    EXPECT_TRUE(OperacionHabilidata(AsacarFoto, true, ventas, "Espacio1"));
    EXPECT_FALSE(OperacionHabilidata(AsacarFoto, true, ventas, "Espacio2"));
    // No model with that root: the running model's active space, by its root package's name.
    EXPECT_TRUE(OperacionHabilidata(AsacarFoto, false, paqEspacio1, "Espacio1"));
    EXPECT_FALSE(OperacionHabilidata(AsacarFoto, false, paqEspacio1, "Espacio2"));
}

// Creating an object needs a running model, a non-package selection, a concrete class, and a model
// id in the context equal to the running model's root.
TEST_F(EnEjecucion, InstanciarYEnlazar) {
    auto activo = e.orvex->activar();
    SelectionContext& g = e.orvex->context();
    g.intIdModeloMenu = ventas;
    EXPECT_FALSE(OperacionHabilidata(InstanciarClase, false, cliente));
    ejecutar();
    EXPECT_TRUE(OperacionHabilidata(InstanciarClase, false, cliente));
    EXPECT_FALSE(OperacionHabilidata(InstanciarClase, true, cliente));
    EXPECT_FALSE(OperacionHabilidata(InstanciarClase, false, persona)); // abstract
    EXPECT_FALSE(OperacionHabilidata(InstanciarClase, false, elemC1));  // no class
    // With raiz as the context's model, the class belongs to no model in context.
    g.intIdModeloMenu = raiz;                                           // a package outside the model
    EXPECT_FALSE(OperacionHabilidata(InstanciarClase, false, cliente));

    g.intIdModeloMenu = ventas;
    // Passes the origin's IdNodo as id, the role as nombre, the destination's IdNodo as id2, the
    // association and the space name.
    auto enlazar = [&](space::TObjeto* origen, const std::string& rol, space::TObjeto* destino,
                       const std::string& espacio = "Espacio1", bool paquete = false) {
        return OperacionHabilidata(enlasarObjetos, paquete, origen->IdNodo, rol, destino->IdNodo, asociacion,
                                   espacio);
    };
    // p2 has no client yet, so linking it to c1 in role pedidos fits "realiza".
    EXPECT_TRUE(enlazar(p2, "pedidos", c1));
    // Starting from the client side with role cliente is accepted too.
    EXPECT_TRUE(enlazar(c2, "cliente", p2));              // the other way round
    // p1 is already linked to c1 in that role.
    EXPECT_FALSE(enlazar(p1, "pedidos", c1));             // already linked in that role
    // Both ends would be Cliente objects, which "realiza" does not join.
    EXPECT_FALSE(enlazar(c2, "pedidos", c1));             // two clients do not fit the association
    EXPECT_FALSE(enlazar(p2, "pedidos", c1, "Espacio2")); // not the running space
    // The package flag alone is enough to refuse.
    EXPECT_FALSE(enlazar(p2, "pedidos", c1, "Espacio1", true));
    g.intIdModeloMenu = raiz;
    EXPECT_FALSE(enlazar(p2, "pedidos", c1));
}

TEST_F(EnEjecucion, MenusDelHostSobreElEspacio) {
    ejecutar();
    // An Object element of the running space.
    e.contexto(ea::otElement, elemC1);
    e.items("Diagram", "-&Ejecución");
    EXPECT_TRUE(e.habilitado("Diagram", "-&Ejecución", "Eliminar Objeto"));
    EXPECT_TRUE(e.habilitado("Diagram", "-&Ejecución", "Modificar Atributos"));
    // Not a class and not a connector, so creating an object and deleting a link are off.
    EXPECT_FALSE(e.habilitado("Diagram", "-&Ejecución", "Crear Objeto"));
    EXPECT_FALSE(e.habilitado("Diagram", "-&Ejecución", "Eliminar Enlace"));
    // A concrete and an abstract class of the running model.
    e.contexto(ea::otElement, cliente);
    e.items("TreeView", "-&Ejecución");
    // Cliente is concrete and belongs to the running model; Persona is abstract.
    EXPECT_TRUE(e.habilitado("TreeView", "-&Ejecución", "Crear Objeto"));
    e.contexto(ea::otElement, persona);
    e.items("TreeView", "-&Ejecución");
    EXPECT_FALSE(e.habilitado("TreeView", "-&Ejecución", "Crear Objeto"));
    // The link's connector.
    e.contexto(ea::otConnector, conector);
    e.items("Diagram", "-&Ejecución");
    // The connector resolves to enlace1, and the check stores its id in the context.
    EXPECT_TRUE(e.habilitado("Diagram", "-&Ejecución", "Eliminar Enlace"));
    EXPECT_EQ(e.orvex->context().intIdEnlaceMenu, enlace1->IdOrvex);
    // The space's package: a snapshot may be taken; the model's root: stop.
    e.contexto(ea::otPackage, paqEspacio1);
    e.items("TreeView", "-&Ejecución");
    // The package of the active space allows a snapshot.
    EXPECT_TRUE(e.habilitado("TreeView", "-&Ejecución", "Sacar Foto"));
    e.contexto(ea::otPackage, ventas);
    e.items("MainMenu", "-&Ejecución");
    // On the running model's root, stop is on and start is off.
    EXPECT_TRUE(e.habilitado("MainMenu", "-&Ejecución", "Detener"));
    EXPECT_FALSE(e.habilitado("MainMenu", "-&Ejecución", "Iniciar..."));
    // "Detener" from the main menu aims at the model started last, whatever the context.
    e.contexto(ea::otPackage, raiz);
    // The confirmation that the stop shows is answered "No"; it is queued before the click that
    // opens it.
    e.driver.in("TconfirmarSecuencia").click("No");
    ASSERT_EQ(e.click("MainMenu", "-&Ejecución", "Detener"), com::S_OK);
    // Although raiz is in context, the command aims at the model recorded by ejecutar, so the
    // menu's model id becomes ventas.
    EXPECT_EQ(e.orvex->context().intIdModeloMenu, ventas);
}

TEST_F(EnEjecucion, PopupsDeEspacioObjetoYEnlace) {
    ejecutar();
    auto& eventos = e.comunicador()->events();
    // Collects the enabled flags of the last popup shown, in caption order.
    auto estados = [&] {
        std::vector<bool> r;
        for (const auto& i : e.driver.popups().back().items)
            r.push_back(i.enabled);
        return r;
    };
    // Space popup: Iniciar, Detener, Vaciar, Eliminar, Sacar Foto, Propiedades.
    e.driver.popupNone();
    eventos.rightClickSpace("Espacio2", 3, 4, ventas);
    // Espacio2 is not running: empty, delete and properties are on; start is off while another
    // space of the model runs.
    EXPECT_EQ(estados(), (std::vector<bool>{false, false, true, true, false, true}));
    EXPECT_EQ(e.orvex->context().strNombreEspacioMenu, "Espacio2");
    e.driver.popupNone();
    eventos.rightClickSpace("Espacio1", 3, 4, ventas);
    // The running space: stop, snapshot and properties are on; emptying and deleting it are not.
    EXPECT_EQ(estados(), (std::vector<bool>{false, true, false, false, true, true}));
    std::vector<std::string> captions;
    for (const auto& i : e.driver.popups().back().items)
        captions.push_back(i.caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"Iniciar Ejecución", "Detener Ejecución", "Vaciar",
                                                  "Eliminar", "Sacar Foto", "Propiedades"}));
    // Object popup: Atributos, Eliminar; only in the active space.
    e.driver.popupNone();
    eventos.rightClickObject(c1->IdNodo, "Cliente1", 1, 1, "Espacio1", ventas);
    // Object popup items are on in the active space and off in Espacio2, for the same object.
    EXPECT_EQ(estados(), (std::vector<bool>{true, true}));
    EXPECT_EQ(e.orvex->context().intIdObjetoMenu, c1->IdNodo);
    e.driver.popupNone();
    eventos.rightClickObject(c1->IdNodo, "Cliente1", 1, 1, "Espacio2", ventas);
    EXPECT_EQ(estados(), (std::vector<bool>{false, false}));
    // Link popup: shown only for a link that exists (the linked object, then the owner whose role shows it).
    const std::size_t antes = e.driver.popups().size();
    eventos.rightClickLink(p2->IdNodo, c1->IdNodo, asociacion, 1, 1, "Espacio1", ventas, "pedidos");
    // p2 and c1 are not linked, so no popup is shown and the count stays the same.
    EXPECT_EQ(e.driver.popups().size(), antes);
    e.driver.popupNone();
    // p1–c1 is the existing link, viewed from the owner's role pedidos.
    eventos.rightClickLink(p1->IdNodo, c1->IdNodo, asociacion, 1, 1, "Espacio1", ventas, "pedidos");
    ASSERT_EQ(e.driver.popups().size(), antes + 1);
    EXPECT_EQ(e.driver.popups().back().items[0].caption, "Desvincular");
    // Showing the link's popup stores the link's id in the context.
    EXPECT_EQ(e.orvex->context().intIdEnlaceMenu, enlace1->IdOrvex);
    // Class popup on the running model with spaces.
    e.driver.popupNone();
    eventos.rightClickClass(cliente, "Cliente", 1, 1, ventas);
    // Instanciar is on for the concrete class and off for the abstract one; Propiedades is on for
    // both.
    EXPECT_EQ(estados(), (std::vector<bool>{true, true}));
    e.driver.popupNone();
    eventos.rightClickClass(persona, "Persona", 1, 1, ventas);
    EXPECT_EQ(estados(), (std::vector<bool>{false, true}));
}

TEST_F(EnEjecucion, RecompilarVaciaLosEspaciosYLosSella) {
    // Stopped again: the model may be recompiled; its spaces survive, emptied.
    ASSERT_EQ(m->versioncompilacion, 1);
    // Answers the compile dialog that the recompile command opens; the steps are queued before the
    // click.
    e.driver.type("nombreModelo", "Ventas").click("Compilar");
    e.contexto(ea::otPackage, ventas);
    e.items("TreeView", "-&Compilación");
    // No model is running in this test, so recompiling is allowed.
    ASSERT_TRUE(e.habilitado("TreeView", "-&Compilación", "Recompilar..."));
    ASSERT_EQ(e.orvex->EA_MenuClick(e.repo, "TreeView", "-&Compilación", "Recompilar..."), com::S_OK);
    // The model keeps its spaces, in their order, but without objects or links.
    EXPECT_EQ(m->versioncompilacion, 2);
    ASSERT_EQ(m->Espacios.size(), 2u);
    EXPECT_EQ(m->Espacios[0]->Nombre, "Espacio1");
    EXPECT_EQ(m->Espacios[1]->Nombre, "Espacio2");
    EXPECT_TRUE(m->Espacios[0]->Objetos.empty());
    EXPECT_TRUE(m->Espacios[0]->asociaciones.empty());
    // The spaces' diagrams show the version from before; the model's the new one.
    EXPECT_EQ(e.repo->GetDiagramByID(diagEspacio1)->Version(), "NO VALIDADO, Versión Modelo: 1");
    EXPECT_EQ(e.repo->GetDiagramByID(diagEspacio2)->Version(), "NO VALIDADO, Versión Modelo: 1");
    EXPECT_EQ(e.repo->GetDiagramByID(diagModelo)->Version(), "NO VALIDADO, Versión: 2");
}

TEST_F(EnEjecucion, EliminarUnModeloEliminaSusEspacios) {
    auto activo = e.orvex->activar();
    // A third space on Espacio2's package and diagram, so that deletion covers three spaces.
    m->agregarEspacio("Espacio3", paqEspacio2, "Espacio3", diagEspacio2, "Objetos");
    // The execution commands' deletion is reached for each space, in order.
    struct Registro : IComandosEspacio {
        std::vector<std::string> eliminados;
        ComandosEspacioEnMemoria memoria;
        void VaciarEspacio(std::int32_t id, const std::string& n) override { memoria.VaciarEspacio(id, n); }
        void EliminarEspacio(std::int32_t id, const std::string& n) override {
            eliminados.push_back(n);
            memoria.EliminarEspacio(id, n);
        }
    };
    auto registro = std::make_shared<Registro>();
    e.orvex->setComandosEspacio(registro);
    // EliminarModelo deletes the model whose root is in the context.
    e.orvex->context().intIdModeloMenu = ventas;
    ejecutar();
    // While the model runs nothing is deleted: the model is still found and no space was touched.
    e.orvex->EliminarModelo(); // refused while running
    EXPECT_NE(model::ModeloDeClases::BuscarporRaiz(ventas), nullptr);
    EXPECT_TRUE(registro->eliminados.empty());
    // Stopping the model and clearing the running model lets the deletion proceed.
    m->_detener();
    e.orvex->context().objModeloEnEjecucion = nullptr;
    e.orvex->EliminarModelo();
    // Spaces are deleted in the order they were added.
    EXPECT_EQ(registro->eliminados, (std::vector<std::string>{"Espacio1", "Espacio2", "Espacio3"}));
    EXPECT_EQ(model::ModeloDeClases::BuscarporRaiz(ventas), nullptr);
    // The panel is told which root's model was deleted.
    EXPECT_EQ(e.llamadasPanel().back(), "IobjetoEventos.eliminarModelo(" + std::to_string(ventas) + ")");
}

} // namespace
} // namespace orvex::test
