// The host menus: the levels offered in each location, and the state of each item in each context.
#include "addin/addin_harness.hpp"
#include "addin/controller/orvex.hpp"
#include "addin/menus/menu_orvex.hpp"
#include "model/modelo.hpp"
#include "platform/com/variant.hpp"

#include <gtest/gtest.h>

namespace orvex::test {
namespace {

using Lista = std::vector<std::string>;

const Lista kNivel2 = {"-&Compilación", "-&Ejecución", "-&Documentación", "-&Ayuda"};
const Lista kCompilacion = {"Nueva Compilacion...", "Recompilar...", "Compilar último", "Opciones..."};

// Each case gives a location, a parent menu name and the exact list the add-in must offer; an
// empty menu name asks for the top level. Captions whose text starts with "-" are the ones later
// passed back as menu names, so they open a further level.
TEST(MenuItems, NivelesPorUbicacion) {
    AddinHarness e;
    // Every case here queries the add-in after it is connected and a repository is open; with the
    // repository closed the items' states differ (see SinRepositorioTodoDeshabilitado).
    e.conectarYAbrir();
    struct Caso {
        std::string ubicacion;
        std::string menu;
        Lista items;
    };
    // The tree view is the one location without "-&Ayuda", both as an entry under "-&Orvexia" and
    // as a level of its own, and its execution level lacks "Eliminar Enlace", which only Diagram
    // offers.
    const std::vector<Caso> casos = {
        {"MainMenu", "", {"-&Orvexia"}},
        {"TreeView", "", {"-&Orvexia"}},
        {"Diagram", "", {"-&Orvexia"}},
        {"MainMenu", "-&Orvexia", kNivel2},
        {"Diagram", "-&Orvexia", kNivel2},
        {"TreeView", "-&Orvexia", {"-&Compilación", "-&Ejecución", "-&Documentación"}},
        {"MainMenu", "-&Compilación", kCompilacion},
        {"TreeView", "-&Compilación", kCompilacion},
        {"Diagram", "-&Compilación", kCompilacion},
        {"MainMenu", "-&Ejecución", {"Iniciar...", "Detener", "Sacar Foto", "Opciones..."}},
        {"TreeView",
         "-&Ejecución",
         {"Iniciar...", "Detener", "Crear Objeto", "Eliminar Objeto", "Modificar Atributos", "Sacar Foto",
          "Opciones..."}},
        {"Diagram",
         "-&Ejecución",
         {"Iniciar...", "Detener", "Crear Objeto", "Eliminar Objeto", "Eliminar Enlace",
          "Modificar Atributos", "Sacar Foto", "Opciones..."}},
        {"MainMenu", "-&Documentación", {"Validación..."}},
        {"TreeView", "-&Documentación", {"Validación..."}},
        {"MainMenu", "-&Ayuda", {"Acerca de Orvex...", "Ayuda..."}},
        {"Diagram", "-&Ayuda", {"Acerca de Orvex...", "Ayuda..."}},
        // The tree offers no help submenu; unknown names, other case and other locations give nothing.
        {"TreeView", "-&Ayuda", {}},
        {"MainMenu", "-&compilación", {}},
        {"MainMenu", "Compilación", {}},
        {"MainMenu", "Nueva Compilacion...", {}},
        {"Toolbar", "", {}},
    };
    // The location and menu are streamed so that a failing case names itself in the test output.
    for (const Caso& c : casos)
        EXPECT_EQ(e.items(c.ubicacion, c.menu), c.items) << c.ubicacion << " / " << c.menu;
}

// A level with one item comes back as a plain string, a level with several as a string array whose
// lower bound is 0.
TEST(MenuItems, UnItemEsUnaCadenaVariosUnArregloConBaseCero) {
    AddinHarness e;
    e.conectarYAbrir();
    // The variant starts as an integer to show that the call replaces whatever it held, type
    // included.
    com::Variant v = com::Variant::fromInt(5);
    ASSERT_EQ(e.orvex->EA_GetMenuItems(e.repo, "MainMenu", "", v), com::S_OK);
    EXPECT_TRUE(v.isString());
    EXPECT_FALSE(v.isArray());
    EXPECT_EQ(v.asString(), "-&Orvexia");
    // "-&Documentación" has the single item "Validación..." in MainMenu, so it is again a string
    // and not a one-element array.
    ASSERT_EQ(e.orvex->EA_GetMenuItems(e.repo, "MainMenu", "-&Documentación", v), com::S_OK);
    EXPECT_TRUE(v.isString());
    ASSERT_EQ(e.orvex->EA_GetMenuItems(e.repo, "MainMenu", "-&Ayuda", v), com::S_OK);
    ASSERT_TRUE(v.isArray());
    // Bound 0 with size 2 matches the two "-&Ayuda" items listed in NivelesPorUbicacion.
    EXPECT_EQ(v.asStringArray()->lowerBound, 0);
    EXPECT_EQ(v.asStringArray()->items.size(), 2u);
    // A name that is no level clears the previous result.
    ASSERT_EQ(e.orvex->EA_GetMenuItems(e.repo, "MainMenu", "otro", v), com::S_OK);
    // After a two-item array, an unknown name yields an empty variant, so stale items are never
    // left behind.
    EXPECT_TRUE(v.isEmpty());
}

// Repository: Raiz holds Compilado and the class Suelta; Compilado holds the class Cliente and the
// diagram Clases; an association joins Cliente to Suelta.
class EstadoMenu : public ::testing::Test {
protected:
    void SetUp() override {
        raiz = e.b.addPackage("Raiz");
        compilado = e.b.addPackage("Compilado", raiz);
        clase = e.b.addClass(compilado, "Cliente");
        otra = e.b.addClass(raiz, "Suelta");
        asociacion = e.b.addAssociation(clase, otra);
        diagrama = e.b.addDiagram(compilado, "Clases");
        e.conectarYAbrir();
        // A model of package "Compilado", as a compilation leaves it.
        auto activo = e.orvex->activar();
        // Compilado becomes a model root here; this is why Recompilar, Iniciar and Validación are
        // on for compilado and off for raiz in PorContexto.
        model::ModeloDeClases* m = model::ModeloDeClases::Crear("Compilado", compilado, "M", e.repo);
        // Compiled but not running: in this state Iniciar is enabled and Detener is not.
        m->EstadoModelo = model::PendienteEjecucion;
    }

    // The state of every package-bound item, after the host asked the level.
    std::vector<bool> estados(const std::string& ubicacion) {
        // The context is read when a level is asked (see ElContextoSeLeeUnaVezPorNivel), so this
        // call must come first or the states below would reflect an older context.
        e.items(ubicacion, "-&Orvexia");
        // Order of the result: new compilation, recompile, start, stop, validate.
        return {e.habilitado(ubicacion, "-&Compilación", "Nueva Compilacion..."),
                e.habilitado(ubicacion, "-&Compilación", "Recompilar..."),
                e.habilitado(ubicacion, "-&Ejecución", "Iniciar..."),
                e.habilitado(ubicacion, "-&Ejecución", "Detener"),
                e.habilitado(ubicacion, "-&Documentación", "Validación...")};
    }

    AddinHarness e;
    // Builder ids, still 0 until SetUp fills them; tests put them into the host context.
    std::int32_t raiz = 0, compilado = 0, clase = 0, otra = 0, asociacion = 0, diagrama = 0;
};

// With no repository open, even items that have no context rule ("Opciones...", "Ayuda...") are
// disabled.
TEST_F(EstadoMenu, SinRepositorioTodoDeshabilitado) {
    ASSERT_EQ(e.orvex->EA_FileClose(e.repo), com::S_OK);
    // The first two pairs stay enabled with a repository open
    // (ItemsSinReglaQuedanComoElHostLosDejo), so a pass here comes from the closed file.
    for (const auto& [menu, item] :
         std::vector<std::pair<std::string, std::string>>{{"-&Compilación", "Opciones..."},
                                                          {"-&Ayuda", "Ayuda..."},
                                                          {"-&Compilación", "Nueva Compilacion..."},
                                                          {"-&Ejecución", "Opciones..."}})
        EXPECT_FALSE(e.habilitado("MainMenu", menu, item)) << item;
}

TEST_F(EstadoMenu, PorContexto) {
    // Package that is no model root: only a new compilation.
    e.contexto(ea::otPackage, raiz);
    // raiz is not a model root, so only "Nueva Compilacion..." is on.
    EXPECT_EQ(estados("TreeView"), (std::vector<bool>{true, false, false, false, false}));
    // Root of a compiled model: recompile, start, validate.
    e.contexto(ea::otPackage, compilado);
    // compilado is the root of the model from SetUp, pending execution: recompile, start and
    // validate are on; stop stays off because nothing runs.
    EXPECT_EQ(estados("TreeView"), (std::vector<bool>{false, true, true, false, true}));
    // The same package selected in the tree with nothing in focus.
    e.seleccionarPaquete(compilado);
    // With no context in focus, MainMenu uses the package selected in the tree and gives the same
    // answers as the tree-view context.
    EXPECT_EQ(estados("MainMenu"), (std::vector<bool>{false, true, true, false, true}));
    // The selection also records the model's root id and its package name for the command that
    // follows.
    EXPECT_EQ(e.orvex->context().intIdModeloMenu, compilado);
    EXPECT_EQ(e.orvex->context().strNombreEspacioMenu, "Compilado");
    // Diagram, element and connector: not a package, every package-bound item is off.
    for (auto [tipo, id] : std::vector<std::pair<ea::ObjectType, std::int32_t>>{
             {ea::otDiagram, diagrama}, {ea::otElement, clase}, {ea::otConnector, asociacion}}) {
        // The diagram, the class and the association all give the same five false values and clear
        // espaquete.
        e.contexto(tipo, id);
        EXPECT_EQ(estados("Diagram"), (std::vector<bool>(5, false))) << tipo;
        EXPECT_FALSE(e.orvex->context().espaquete);
        // The model id stays at compilado for each of these contexts, as checked after every one.
        EXPECT_EQ(e.orvex->context().intIdModeloMenu, compilado) << tipo;
    }
    // The loop ended on the connector, so its id is kept and the class id is cleared to 0.
    EXPECT_EQ(e.orvex->context().intIdENlaceEA, asociacion);
    EXPECT_EQ(e.orvex->context().intIdClaseMenu, 0);
    // Switching back to the element sets both the class id and the object id to clase and clears
    // the connector id.
    e.contexto(ea::otElement, clase);
    estados("Diagram");
    EXPECT_EQ(e.orvex->context().intIdClaseMenu, clase);
    EXPECT_EQ(e.orvex->context().intIdObjetoMenu, clase);
    EXPECT_EQ(e.orvex->context().intIdENlaceEA, 0);
    // A diagram context saves the diagram first.
    e.contexto(ea::otDiagram, diagrama);
    estados("Diagram");
    // Asking a level from a diagram context saves that diagram, so it is the last entry in
    // savedDiagrams.
    EXPECT_EQ(e.repo->savedDiagrams().back(), diagrama);
}

TEST_F(EstadoMenu, ElContextoSeLeeUnaVezPorNivel) {
    e.contexto(ea::otPackage, raiz);
    // The level is read here with raiz in context, so "Nueva Compilacion..." is on.
    e.items("TreeView", "-&Compilación");
    EXPECT_TRUE(e.habilitado("TreeView", "-&Compilación", "Nueva Compilacion..."));
    // The host's context changes while the same level is shown: the answers stay with the first reading.
    e.contexto(ea::otPackage, compilado);
    // The host context now points at compilado, but no level was asked again, so the answer still
    // comes from raiz.
    EXPECT_TRUE(e.habilitado("TreeView", "-&Compilación", "Nueva Compilacion..."));
    e.items("TreeView", "-&Compilación");
    // Asking the level again rereads the context; compilado is already a model root, so a new
    // compilation is off.
    EXPECT_FALSE(e.habilitado("TreeView", "-&Compilación", "Nueva Compilacion..."));
}

TEST_F(EstadoMenu, ItemsSinReglaQuedanComoElHostLosDejo) {
    e.contexto(ea::otPackage, raiz);
    e.items("MainMenu", "-&Ayuda");
    // The help items and the two "Opciones..." items have no rule and keep the state the host
    // passed in.
    EXPECT_TRUE(e.habilitado("MainMenu", "-&Ayuda", "Ayuda..."));
    EXPECT_TRUE(e.habilitado("MainMenu", "-&Ejecución", "Opciones..."));
    EXPECT_TRUE(e.habilitado("MainMenu", "-&Compilación", "Opciones..."));
    // A caption in another case matches no rule.
    EXPECT_TRUE(e.habilitado("MainMenu", "-&Compilación", "recompilar..."));
    // The flags go in as not disabled and checked, to show that the call leaves both as they were.
    com::VariantBool apagado = com::VARIANT_FALSE, marcado = com::VARIANT_TRUE;
    ASSERT_EQ(e.orvex->EA_GetMenuState(e.repo, "MainMenu", "-&Ayuda", "Ayuda...", apagado, marcado),
              com::S_OK);
    EXPECT_EQ(apagado, com::VARIANT_FALSE);
    EXPECT_EQ(marcado, com::VARIANT_TRUE); // IsChecked is never changed
}

// "Compilar último" needs a model recorded as the last one compiled and a package context.
TEST_F(EstadoMenu, CompilarUltimoSoloTrasUnaCompilacion) {
    e.contexto(ea::otPackage, compilado);
    e.items("TreeView", "-&Compilación");
    // Creating the model in SetUp did not record it as the last one compiled.
    EXPECT_FALSE(e.habilitado("TreeView", "-&Compilación", "Compilar último"));
    // The first model created is the one from SetUp; the field is read when the state is asked, so
    // no new items call is needed.
    e.orvex->context().objUltimoModeloCompilado = e.orvex->unit().colModelosCreados->front().get();
    EXPECT_TRUE(e.habilitado("TreeView", "-&Compilación", "Compilar último"));
    // From a diagram context the package flag is off.
    e.contexto(ea::otDiagram, diagrama);
    e.items("Diagram", "-&Compilación");
    // A diagram context turns the package flag off, so the item is off even with a last model
    // recorded.
    EXPECT_FALSE(e.habilitado("Diagram", "-&Compilación", "Compilar último"));
}

TEST_F(EstadoMenu, OpcionesDeCompilacionSinRegistroDeOpciones) {
    // With the compilation options cleared, "Opciones..." of "-&Compilación" becomes disabled,
    // though it stays on in ItemsSinReglaQuedanComoElHostLosDejo.
    e.orvex->unit().opcionesCompilacion.reset();
    e.contexto(ea::otPackage, raiz);
    e.items("MainMenu", "-&Compilación");
    EXPECT_FALSE(e.habilitado("MainMenu", "-&Compilación", "Opciones..."));
}

} // namespace
} // namespace orvex::test
