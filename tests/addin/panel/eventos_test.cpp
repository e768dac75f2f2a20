// The panel's events through the communicator's connection point, the event sink and the panel popups.
#include "addin/addin_harness.hpp"
#include "addin/controller/registro.hpp"
#include "addin/panel/event_sink.hpp"
#include "dialogs/model/detalles_clase.hpp"
#include "interfaces/panel.hpp"
#include "model/modelo.hpp"
#include "platform/help/help_viewer.hpp"
#include "platform/toolkit/lookup.hpp"
#include "platform/toolkit/std_controls.hpp"

#include <gtest/gtest.h>

namespace orvex::test {
namespace {

using com::Variant;

// ConstruyeParametros turns a dispatch call's arguments into a vector in declaration order,
// whether they come by position, by name or both.
TEST(ConstruyeParametros, PosicionalesNombradosYMixtos) {
    using addin::TEventSink;
    // Renders each argument, with "-" for an empty one, so gaps show.
    auto texto = [](const std::vector<Variant>& P) {
        std::string s;
        for (const auto& v : P)
            s += (v.isEmpty() ? std::string("-") : v.asString()) + ",";
        return s;
    };
    // In declaration order 10, 20, 30.
    auto a = Variant::fromInt(10), b = Variant::fromInt(20), c = Variant::fromInt(30);
    // Positional arguments come in as given.
    EXPECT_EQ(texto(TEventSink::ConstruyeParametros(com::DispParams::positional({a, b, c}))), "10,20,30,");
    EXPECT_EQ(
        texto(TEventSink::ConstruyeParametros(com::DispParams::withNamed({}, {{0, a}, {1, b}, {2, c}}))),
        "10,20,30,");
    // Named arguments are placed by their dispid, whatever order they arrive in.
    EXPECT_EQ(
        texto(TEventSink::ConstruyeParametros(com::DispParams::withNamed({}, {{2, c}, {0, a}, {1, b}}))),
        "10,20,30,");
    // One positional argument fills slot 0 and the named ones fill 1 and 2.
    EXPECT_EQ(texto(TEventSink::ConstruyeParametros(com::DispParams::withNamed({a}, {{2, c}, {1, b}}))),
              "10,20,30,");
    // A named argument beyond the positional ones leaves the gap empty.
    EXPECT_EQ(texto(TEventSink::ConstruyeParametros(com::DispParams::withNamed({a}, {{3, c}}))),
              "10,-,-,30,");
    // No arguments give an empty vector.
    EXPECT_TRUE(TEventSink::ConstruyeParametros(com::DispParams{}).empty());
}

TEST(Sumidero, InterfacesSinInformacionDeTipo) {
    // The sink is built with no controller; these calls answer without one.
    auto sink = std::make_shared<addin::TEventSink>(nullptr);
    // IUnknown, IDispatch and the panel's event dispinterface all return the sink itself.
    for (const com::Guid& iid : {com::IID_IUnknown, com::IID_IDispatch, panel::DIID_IobjetoEventosEvents}) {
        std::shared_ptr<com::IUnknown> out;
        EXPECT_EQ(sink->QueryInterface(iid, out), com::S_OK);
        EXPECT_EQ(out, sink);
    }
    std::shared_ptr<com::IUnknown> out = sink;
    // The panel's IobjetoEventos interface is refused, and the output pointer is set to null even
    // though it held the sink.
    EXPECT_EQ(sink->QueryInterface(panel::IID_IobjetoEventos, out), com::E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    // n starts at 7 to show that it is overwritten with 0: the sink has no type information.
    unsigned n = 7;
    EXPECT_EQ(sink->GetTypeInfoCount(n), com::S_OK);
    EXPECT_EQ(n, 0u);
    com::DispId id = 0;
    // Names are not resolved, so events reach the sink only by dispid.
    EXPECT_TRUE(com::Failed(sink->GetIDsOfNames("MenuModelo", id)));
}

// Raiz holds Ventas (the concrete Cliente and the abstract Persona) and Compras (Proveedor); no
// model exists until a test compiles one.
class Eventos : public ::testing::Test {
protected:
    void SetUp() override {
        raiz = e.b.addPackage("Raiz");
        ventas = e.b.addPackage("Ventas", raiz);
        cliente = e.b.addClass(ventas, "Cliente");
        abstracta = e.b.addClass(ventas, "Persona", {.isAbstract = true});
        compras = e.b.addPackage("Compras", raiz);
        e.b.addClass(compras, "Proveedor");
        e.conectarYAbrir();
    }

    // Compiles while the object from activar is alive and releases it on return.
    void compilar(std::int32_t paquete, const std::string& nombrePaquete, const std::string& nombre) {
        auto activo = e.orvex->activar();
        e.orvex->IniciarCompilacion(nombrePaquete, nombre, paquete);
    }

    // Looks the model up by root package id; null when that package is no model root.
    model::ModeloDeClases* modeloDe(std::int32_t id) {
        auto activo = e.orvex->activar();
        return model::ModeloDeClases::BuscarporRaiz(id);
    }

    panelctl::PanelEvents& eventos() { return e.comunicador()->events(); }

    AddinHarness e;
    std::int32_t raiz = 0, ventas = 0, cliente = 0, abstracta = 0, compras = 0;
};

// Only dispids 1, 2 and 3 return S_OK; the other known events, and the unknown 99, return
// DISP_E_MEMBERNOTFOUND.
TEST_F(Eventos, ResultadosPorDispId) {
    compilar(ventas, "Ventas", "Ventas");
    struct Caso {
        com::DispId id;
        std::vector<Variant> args;
        com::HRESULT hr;
    };
    const std::vector<Caso> casos = {
        {1, {}, com::S_OK},
        {2, {Variant::fromInt(ventas)}, com::S_OK},
        {3, {Variant::fromInt(cliente), Variant::fromInt(ventas)}, com::S_OK},
        {4, {Variant::fromString("Espacio1"), Variant::fromInt(ventas)}, com::DISP_E_MEMBERNOTFOUND},
        {14, {Variant::fromInt(ventas), Variant::fromString("Ventas")}, com::DISP_E_MEMBERNOTFOUND},
        {15,
         {Variant::fromInt(1), Variant::fromInt(2), Variant::fromInt(3), Variant::fromString("r")},
         com::DISP_E_MEMBERNOTFOUND},
        {6, {}, com::DISP_E_MEMBERNOTFOUND},
        {99, {Variant::fromInt(1)}, com::DISP_E_MEMBERNOTFOUND},
    };
    // Event 2 opens the start-execution dialog, which the user cancels.
    e.driver.in("Iniciar Ejecución de Modelo de Clases").click("Cancelar");
    // The dispid is streamed so a failing case names itself.
    for (const Caso& c : casos)
        EXPECT_EQ(eventos().raise(c.id, com::DispParams::positional(c.args)), c.hr) << c.id;
    // The queued cancel was consumed, so event 2 did open its dialog.
    EXPECT_EQ(e.driver.pendingSteps(), 0u);
    // Event 4 leaves its space and model as the context of the next command.
    EXPECT_EQ(e.orvex->context().strNombreEspacioMenu, "Espacio1");
    EXPECT_EQ(e.orvex->context().intIdModeloMenu, ventas);
}

// Both argument styles must give the same popup position, items and context.
TEST_F(Eventos, PorPosicionYConNombreLleganALosMismosParametros) {
    compilar(ventas, "Ventas", "Ventas");
    for (auto estilo : {panelctl::ArgumentStyle::Positional, panelctl::ArgumentStyle::Named}) {
        eventos().setArgumentStyle(estilo);
        // Cleared so the check below proves that the event set the model id.
        e.orvex->context().intIdModeloMenu = 0;
        e.driver.popupNone();
        // The event returns DISP_E_MEMBERNOTFOUND and still shows the popup at the given
        // coordinates.
        EXPECT_EQ(eventos().rightClickModel(ventas, "Ventas", 40, 70), com::DISP_E_MEMBERNOTFOUND);
        ASSERT_FALSE(e.driver.popups().empty());
        const toolkit::PopupRecord& p = e.driver.popups().back();
        EXPECT_EQ(p.x, 40);
        EXPECT_EQ(p.y, 70);
        EXPECT_EQ(e.orvex->context().intIdModeloMenu, ventas);
        std::vector<std::pair<std::string, bool>> items;
        for (const auto& i : p.items)
            items.emplace_back(i.caption, i.enabled);
        // A compiled model with nothing running: every item is on except stop.
        const std::vector<std::pair<std::string, bool>> esperados = {
            {"Recompilar", true},         {"Iniciar Ejecucion", true},
            {"Detener Ejecución", false}, {"Validar Documentación", true},
            {"Eliminar", true},           {"Propiedades", true}};
        EXPECT_EQ(items, esperados);
        EXPECT_TRUE(p.items[0].isDefault);
    }
}

// The drag answer comes back in a by-reference argument, while the call itself returns
// DISP_E_MEMBERNOTFOUND.
TEST_F(Eventos, ArrastreRespondeEnElParametroPorReferencia) {
    compilar(ventas, "Ventas", "Ventas");
    for (auto estilo : {panelctl::ArgumentStyle::Positional, panelctl::ArgumentStyle::Named}) {
        eventos().setArgumentStyle(estilo);
        panelctl::DragAnswer r =
            eventos().dragOver("Modelo", ventas, "Ventas", "Espacio", 0, "", 0, ventas, "");
        EXPECT_EQ(r.hr, com::DISP_E_MEMBERNOTFOUND);
        EXPECT_TRUE(r.allowed);
        // raw is the variant boolean written into that argument; allowed is the same answer as a
        // bool.
        EXPECT_EQ(r.raw, com::VARIANT_TRUE);
        // A model that does not exist, a class with no running model, an unknown kind: refused.
        EXPECT_FALSE(eventos().dragOver("Modelo", compras, "Compras", "", 0, "", 0, compras, "").allowed);
        EXPECT_FALSE(eventos().dragOver("Clase", cliente, "Cliente", "", 0, "", 0, ventas, "").allowed);
        EXPECT_FALSE(eventos().dragOver("Objeto", 1, "Cliente1", "Rol", 5, "r", 2, ventas, "E").allowed);
        EXPECT_FALSE(eventos().dragOver("Paquete", ventas, "Ventas", "", 0, "", 0, ventas, "").allowed);
    }
    // After both styles, the model id in the context is still ventas.
    EXPECT_EQ(e.orvex->context().intIdModeloMenu, ventas);
}

// Ventas is compiled but not running when its class is right-clicked.
TEST_F(Eventos, MenuDeClaseFueraDelModeloEnEjecucion) {
    compilar(ventas, "Ventas", "Ventas");
    e.driver.popupNone();
    eventos().rightClickClass(cliente, "Cliente", 5, 6, ventas);
    ASSERT_EQ(e.driver.popups().size(), 1u);
    const auto& items = e.driver.popups()[0].items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].caption, "Instanciar");
    EXPECT_TRUE(items[0].isDefault);
    // Instanciar is the default item even though it is disabled.
    EXPECT_FALSE(items[0].enabled); // no model is running
    EXPECT_EQ(items[1].caption, "Propiedades");
    EXPECT_TRUE(items[1].enabled);
    // The popup stores both the class id and the model id in the context.
    EXPECT_EQ(e.orvex->context().intIdClaseMenu, cliente);
    EXPECT_EQ(e.orvex->context().intIdModeloMenu, ventas);
}

TEST_F(Eventos, PropiedadesDeUnaClase) {
    // A second builder on the same repository adds items after connecting; the compilation below
    // still picks them up.
    auto b = host::RepositoryBuilder(e.repo);
    b.addAttribute(cliente, "nombre", "string");
    b.addGeneralization(cliente, abstracta);
    b.addAssociation(cliente, cliente,
                     {.name = "refiere",
                      .direction = "Bi-Directional",
                      .source = {.role = "a", .card = "1"},
                      .target = {.role = "b", .card = "1"}});
    compilar(ventas, "Ventas", "Ventas");
    ASSERT_EQ(modeloDe(ventas)->EstadoModelo, model::PendienteEjecucion);
    dialogs::TDetallesClase* visto = nullptr;
    // Queues the choice of "Propiedades", a check of the dialog that opens, then "Cancelar"; all
    // of it runs during the right click below.
    e.driver.popup("Propiedades")
        .then([&](toolkit::Form& f) {
            visto = dynamic_cast<dialogs::TDetallesClase*>(&f);
            ASSERT_NE(visto, nullptr);
            EXPECT_EQ(visto->Caption(), "Propiedades Clase");
            EXPECT_EQ(visto->NombreClase.Text(), "Cliente");
            // The location lists the packages from the top down, each followed by a backslash.
            EXPECT_EQ(visto->Ubicacion.Text(), "Raiz\\Ventas\\");
            // Persona comes from the generalization added above.
            EXPECT_EQ(visto->superclases.Text(), "Persona");
            EXPECT_EQ(visto->subclases.Text(), "");
        })
        .click("Cancelar");
    eventos().rightClickClass(cliente, "Cliente", 5, 6, ventas);
    EXPECT_NE(visto, nullptr);
    // Exactly one dialog ran, the one with this caption.
    EXPECT_EQ(e.driver.dialogsRun(), std::vector<std::string>{"Propiedades Clase"});
    // The abstract parent lists its subclass.
    e.driver.popup("Propiedades")
        .then([&](toolkit::Form& f) {
            auto* d = dynamic_cast<dialogs::TDetallesClase*>(&f);
            ASSERT_NE(d, nullptr);
            // The generalization shows from the parent's side as a subclass.
            EXPECT_EQ(d->subclases.Text(), "Cliente");
        })
        .click("Cancelar");
    eventos().rightClickClass(abstracta, "Persona", 5, 6, ventas);
}

TEST_F(Eventos, PropiedadesDeUnaClaseAsociativaListanSuPropiaAsociacion) {
    auto b = host::RepositoryBuilder(e.repo);
    const std::int32_t pedido = b.addClass(ventas, "Pedido");
    const std::int32_t linea = b.addClass(ventas, "Linea");
    const std::int32_t compra = b.addAssociation(cliente, pedido,
                                                 {.name = "compra",
                                                  .direction = "Bi-Directional",
                                                  .source = {.role = "comprador", .card = "1"},
                                                  .target = {.role = "pedidos", .card = "0..*"}});
    // Linea becomes the class of the association compra, which joins Cliente and Pedido.
    b.makeAssociationClass(linea, compra);
    compilar(ventas, "Ventas", "Ventas");
    ASSERT_EQ(modeloDe(ventas)->EstadoModelo, model::PendienteEjecucion);
    std::vector<std::pair<std::string, std::string>> filas;
    e.driver.popup("Propiedades")
        .then([&](toolkit::Form& f) {
            auto* d = dynamic_cast<dialogs::TDetallesClase*>(&f);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->Caracteristicas.Row(dialogs::TDetallesClase::kAsociativa).value, "Si");
            // Copies every row so the comparison below sees the whole table.
            for (int i = 0; i < d->clasesAsociadas.RowCount(); ++i)
                filas.emplace_back(d->clasesAsociadas.Row(i).key, d->clasesAsociadas.Row(i).value);
        })
        .click("Cancelar");
    eventos().rightClickClass(linea, "Linea", 5, 6, ventas);
    // The class is neither end of its association: the row names the origin class and its navigability.
    EXPECT_EQ(filas, (std::vector<std::pair<std::string, std::string>>{{"Cliente", "True"}}));
}

TEST_F(Eventos, EliminarModeloDesdeSuMenu) {
    compilar(ventas, "Ventas", "Ventas");
    // Recorded first, so the test can show that deleting the model clears it.
    e.orvex->context().objUltimoModeloCompilado = modeloDe(ventas);
    e.driver.popup("Eliminar");
    eventos().rightClickModel(ventas, "Ventas", 1, 1);
    EXPECT_EQ(modeloDe(ventas), nullptr);
    EXPECT_EQ(e.orvex->context().objUltimoModeloCompilado, nullptr);
    // Deleting the model also notifies the panel with its root id.
    EXPECT_EQ(e.llamadasPanel().back(), "IobjetoEventos.eliminarModelo(" + std::to_string(ventas) + ")");
    EXPECT_TRUE(e.driver.refusals().empty());
}

TEST_F(Eventos, RenombrarModeloConNombreTomado) {
    compilar(ventas, "Ventas", "Ventas");
    compilar(compras, "Compras", "Compras");
    // The first name is taken by the other model: message, and the dialog opens again with the old data.
    e.driver.popup("Propiedades")
        .in("Propiedades Modelo de Clases")
        .type("Nombre", "compras")
        .click("Guardar")
        .in("Propiedades Modelo de Clases")
        .then([](toolkit::Form& f) {
            auto* nombre = dynamic_cast<toolkit::Edit*>(toolkit::findControl(f, "Nombre"));
            ASSERT_NE(nombre, nullptr);
            // After the refusal the dialog reopens with the name it held before, not the rejected
            // one.
            EXPECT_EQ(nombre->Text(), "Ventas");
        })
        .type("Nombre", "Ventas Sur")
        .click("Guardar");
    eventos().rightClickModel(ventas, "Ventas", 1, 1);
    EXPECT_TRUE(e.driver.refusals().empty());
    // The one message names the rejected name as typed.
    ASSERT_EQ(e.driver.messageBoxes().size(), 1u);
    EXPECT_EQ(e.driver.messageBoxes()[0].text, "Ya existe un modelo con el mismo nombre: compras");
    EXPECT_EQ(e.driver.dialogsRun().size(), 2u);
    EXPECT_EQ(modeloDe(ventas)->Nombre, "Ventas Sur");
    EXPECT_EQ(modeloDe(compras)->Nombre, "Compras");
    // The panel receives the new name in the model's Modificar call.
    EXPECT_EQ(e.llamadasPanel().back(),
              "IModelo[" + std::to_string(ventas) + "].Modificar(\"Ventas Sur\", true)");
    // Cancelling changes nothing.
    e.driver.popup("Propiedades").type("Nombre", "Otro").click("Cancelar");
    eventos().rightClickModel(ventas, "Ventas Sur", 1, 1);
    EXPECT_EQ(modeloDe(ventas)->Nombre, "Ventas Sur");
}

TEST_F(Eventos, RecompilarDesdeElPanel) {
    compilar(ventas, "Ventas", "Ventas");
    e.driver.in("Compilar Paquete").type("nombreModelo", "Ventas").click("Compilar");
    // The event opens the compile dialog answered above and raises the version from 1 to 2.
    EXPECT_EQ(eventos().recompileModel(ventas), com::DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(modeloDe(ventas)->versioncompilacion, 2);
    // A package that is no model: nothing opens.
    EXPECT_EQ(eventos().recompileModel(compras), com::DISP_E_MEMBERNOTFOUND);
    // Compras is no model, so only Ventas's compile dialog ever ran.
    EXPECT_EQ(e.driver.dialogsRun().size(), 1u);
}

TEST_F(Eventos, CerrarElPanelYPedirAyuda) {
    compilar(ventas, "Ventas", "Ventas");
    ASSERT_EQ(e.repo->tabs().size(), 1u);
    // Closing removes the panel's tab and drops the controller's panel interface.
    EXPECT_EQ(eventos().closePanel(), com::DISP_E_MEMBERNOTFOUND);
    EXPECT_TRUE(e.repo->tabs().empty());
    EXPECT_EQ(e.orvex->connections().IobjInterfazPanel, nullptr);

    // A recording viewer is installed so the help request can be inspected.
    auto visor = std::make_shared<help::RecordingHelpViewer>();
    help::setHelpViewer(visor);
    addin::registrarServidor("/opt/orvex/Orvex_Addin.dll");
    EXPECT_EQ(eventos().help(), com::DISP_E_MEMBERNOTFOUND);
    ASSERT_EQ(visor->requests().size(), 1u);
    EXPECT_EQ(visor->requests()[0].text, "/opt/orvex/Orvex.chm::/mensajesdecompilación.htm");
    // The viewer is a global setting, so it is reset for the tests that follow.
    help::setHelpViewer(nullptr);
}

TEST_F(Eventos, SinControladorElSumideroNoHaceNada) {
    auto comunicador = e.comunicador();
    ASSERT_EQ(e.orvex->EA_Disconnect(), com::S_OK);
    // Disconnected: the panel's events reach no one.
    EXPECT_EQ(comunicador->connectionPoint().sinkCount(), 0u);
    // With no sink connected the event returns S_OK, where a connected sink answers
    // DISP_E_MEMBERNOTFOUND.
    EXPECT_EQ(comunicador->events().recompileModel(ventas), com::S_OK);
}

} // namespace
} // namespace orvex::test
