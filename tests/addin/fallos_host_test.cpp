// The controller's compile road through a host that fails on purpose: the compilation completes in memory,
// the panel shows it, the dialog is not left open, a failing stamp writes nothing of itself, a failed commit
// leaves the file as it was, and the next compilation stamps everything.
#include "addin/addin_harness.hpp"
#include "model/modelo.hpp"
#include "platform/com/error_info.hpp"
#include "platform/host/host_test_util.hpp"
#include "platform/host_faults/faulty_repository.hpp"
#include "platform/toolkit/form.hpp"
#include "space/espacio_objetos.hpp"
#include "support/paths.hpp"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace orvex::test {
namespace {

using host::HostCall;

// A repository file opened by the add-in through a host that fails as the plan says.
class HostQueFalla : public ::testing::Test {
protected:
    // Creates the file `nombre`, fills it with construir and opens it through the failing host.
    void abrir(const std::string& nombre, const std::function<void(host::RepositoryBuilder&)>& construir) {
        archivo = freshTempDir() / nombre;
        e.repo = host::Repository::create(archivo);
        e.repo->setControlFactory([](const std::string& p) { return com::classFactory().create(p); });
        host::RepositoryBuilder b(e.repo);
        construir(b);
        e.repo->setBeforeCommit(plan->commitCheck());
        fallon = std::make_shared<host::FaultyRepository>(e.repo, plan);
        std::string valor;
        ASSERT_EQ(e.orvex->EA_Connect(fallon, valor), com::S_OK);
        ASSERT_EQ(e.orvex->EA_FileOpen(fallon), com::S_OK);
    }

    // One host gesture, as the front end plays it: a menu click on the context item (with its dialogs) is
    // one transaction, committed when it ends, also after an error. Returns the click's result; the commit's
    // error, if any, goes to errorCommit.
    com::HRESULT gesto(ea::ObjectType tipo, std::int32_t id, const std::string& menu,
                       const std::string& item) {
        host::GestureScope alcance(*e.repo);
        e.contexto(tipo, id);
        e.items("TreeView", menu);
        e.habilitado("TreeView", menu, item);
        const com::HRESULT hr = e.orvex->EA_MenuClick(fallon, "TreeView", menu, item);
        errorCommit.clear();
        try {
            alcance.end();
        } catch (const ea::HostError& error) {
            errorCommit = error.what();
        }
        return hr;
    }

    AddinHarness e;
    std::shared_ptr<host::FaultPlan> plan = std::make_shared<host::FaultPlan>();
    std::shared_ptr<host::FaultyRepository> fallon;
    std::filesystem::path archivo;
    std::string errorCommit;
};

class FallosDelHost : public HostQueFalla {
protected:
    void SetUp() override {
        abrir("ventas.eap", [this](host::RepositoryBuilder& b) {
            auto modelo = b.addPackage("Modelo");
            ventas = b.addPackage("Ventas", modelo);
            auto detalle = b.addPackage("Detalle", ventas);
            b.addClass(ventas, "Cliente");
            b.addClass(detalle, "Linea");
            diagVentas = b.addDiagram(ventas, "Clases de ventas");
            diagDetalle = b.addDiagram(detalle, "Clases de detalle");
        });
        sinSello = sello(diagVentas);
    }

    com::HRESULT compilar(const std::string& item, const std::string& nombre) {
        e.driver.in("Compilar Paquete").type("nombreModelo", nombre).click("Compilar");
        return gesto(ea::otPackage, ventas, "-&Compilación", item);
    }

    // The stamp of a diagram as another program reads it from the file.
    std::string sello(std::int32_t diagrama) {
        return host::Repository::open(archivo)->GetDiagramByID(diagrama)->Version();
    }
    model::ModeloDeClases* modelo() {
        auto activo = e.orvex->activar();
        return model::ModeloDeClases::BuscarporRaiz(ventas);
    }
    int veces(const std::string& llamada) {
        const auto llamadas = e.llamadasPanel();
        return static_cast<int>(std::count(llamadas.begin(), llamadas.end(), llamada));
    }

    std::int32_t ventas = 0, diagVentas = 0, diagDetalle = 0;
    std::string sinSello; // a diagram's version before any stamp
};

TEST_F(FallosDelHost, SinFallosElCaminoEsElDeSiempre) {
    ASSERT_EQ(compilar("Nueva Compilacion...", "Ventas"), com::S_OK);
    EXPECT_EQ(errorCommit, "");
    ASSERT_NE(modelo(), nullptr);
    EXPECT_EQ(modelo()->EstadoModelo, model::PendienteEjecucion);
    EXPECT_EQ(plan->calls(HostCall::Update), 2) << "one stamp per diagram";
    EXPECT_EQ(plan->calls(HostCall::AddNew), 0);
    EXPECT_EQ(plan->calls(HostCall::Commit), 1);
    const std::string esperado = sello(diagVentas);
    EXPECT_NE(esperado, sinSello);
    EXPECT_EQ(sello(diagDetalle), esperado);
}

TEST_F(FallosDelHost, UnSelloQueFallaNoDejaNadaAMedias) {
    plan->failNth(HostCall::Update, 2);
    com::clearErrorInfo();
    EXPECT_EQ(compilar("Nueva Compilacion...", "Ventas"), com::E_UNEXPECTED);
    EXPECT_EQ(com::takeErrorInfo()->description, "Injected fault: Update #2 failed");
    // The dialog is closed, the model compiled once and shown once, compiled, in the panel.
    EXPECT_EQ(e.driver.dialogsRun(), std::vector<std::string>{"Compilar Paquete"});
    EXPECT_EQ(toolkit::topForm(), nullptr);
    ASSERT_NE(modelo(), nullptr);
    EXPECT_EQ(modelo()->EstadoModelo, model::PendienteEjecucion);
    EXPECT_EQ(e.orvex->unit().colModelosCreados->size(), 1u);
    const std::string id = std::to_string(ventas);
    EXPECT_EQ(veces("IobjetoEventos.CrearModelo(\"Ventas\", \"ERRONEO\", \"Ventas\", " + id + ")"), 1);
    EXPECT_EQ(veces("IModelo[" + id + "].CambiarEstado(\"COMPILADO\")"), 1);
    // The file: the first diagram stamped, the failing one as it was.
    EXPECT_EQ(errorCommit, "");
    EXPECT_NE(sello(diagVentas), sinSello);
    EXPECT_EQ(sello(diagDetalle), sinSello);

    // The next compilation goes through and stamps both with the new version.
    ASSERT_EQ(compilar("Recompilar...", "Ventas"), com::S_OK);
    EXPECT_EQ(modelo()->versioncompilacion, 2);
    EXPECT_EQ(e.orvex->unit().colModelosCreados->size(), 1u);
    EXPECT_NE(sello(diagDetalle), sinSello);
    EXPECT_EQ(sello(diagDetalle), sello(diagVentas));
}

TEST_F(FallosDelHost, UnCommitQueFallaDejaElArchivoComoEstaba) {
    plan->failNth(HostCall::Commit, 1);
    EXPECT_EQ(compilar("Nueva Compilacion...", "Ventas"), com::S_OK);
    EXPECT_EQ(errorCommit, "Injected fault: commit #1 failed");
    EXPECT_EQ(sello(diagVentas), sinSello);
    EXPECT_EQ(sello(diagDetalle), sinSello);
    // In memory the model is compiled; recompiling writes the stamps the failed commit lost.
    ASSERT_NE(modelo(), nullptr);
    ASSERT_EQ(compilar("Recompilar...", "Ventas"), com::S_OK);
    EXPECT_EQ(errorCommit, "");
    EXPECT_NE(sello(diagVentas), sinSello);
    EXPECT_EQ(sello(diagDetalle), sello(diagVentas));
}

// An execution gesture through the failing host: the object space of a compiled model runs, and creating an
// object fails at the host's first Update. The gesture's failure is reported with the host's text, the file
// keeps what the last committed gesture left, and the session goes on.
class FallosEnEjecucion : public HostQueFalla {
protected:
    void SetUp() override {
        abrir("tienda.eap", [this](host::RepositoryBuilder& b) {
            auto modelo = b.addPackage("Modelo");
            ventas = b.addPackage("Ventas", modelo);
            cliente = b.addClass(ventas, "Cliente");
            pedido = b.addClass(ventas, "Pedido");
            b.addAssociation(cliente, pedido,
                             {.name = "realiza",
                              .direction = "Source -> Destination",
                              .source = {.role = "cliente", .card = "0..1"},
                              .target = {.role = "pedidos", .card = "0..*"}});
            auto espacios = b.addPackage("Espacios", modelo);
            b.addDiagram(espacios, "Objetos", "Object");
        });
        e.driver.in("Compilar Paquete").type("nombreModelo", "Ventas").click("Compilar");
        ASSERT_EQ(gesto(ea::otPackage, ventas, "-&Compilación", "Nueva Compilacion..."), com::S_OK);
        e.driver.in("Iniciar Ejecución de Modelo de Clases")
            .click("Nuevo...")
            .in("Crear Nuevo Espacio")
            .type("NombreEspacio", "Espacio1")
            .click("...")
            .in("Seleccionar Paquete")
            .node("tvPackages", {"Espacios"})
            .click("OK")
            .in("Crear Nuevo Espacio")
            .choose("diagramas", "Objetos")
            .click("Aceptar")
            .in("Iniciar Ejecución de Modelo de Clases")
            .click("Ejecutar");
        ASSERT_EQ(gesto(ea::otPackage, ventas, "-&Ejecución", "Iniciar..."), com::S_OK);
        ASSERT_EQ(e.driver.pendingSteps(), 0u);
        ASSERT_TRUE(e.driver.refusals().empty()) << e.driver.refusals().front();
    }

    // What another program reads from the file: the object elements, the boxes and the links.
    struct Filas {
        std::int64_t objetos = 0, cajas = 0, conectores = 0;
        bool operator==(const Filas&) const = default;
    };
    Filas filas() {
        host::testutil::Peek peek(archivo);
        return {peek.count("t_object", "Object_Type = 'Object'"), peek.count("t_diagramobjects"),
                peek.count("t_connector")};
    }

    std::int32_t ventas = 0, cliente = 0, pedido = 0;
};

TEST_F(FallosEnEjecucion, UnaInstanciacionQueFallaDejaElArchivoEnElUltimoGestoYLaSesionSigue) {
    const Filas antes = filas();
    plan->failNth(HostCall::Update, 1);
    com::clearErrorInfo();
    EXPECT_EQ(gesto(ea::otElement, cliente, "-&Ejecución", "Crear Objeto"), com::E_UNEXPECTED);
    auto error = com::takeErrorInfo();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->description, "Injected fault: Update #1 failed");
    EXPECT_EQ(plan->faults(), 1);
    EXPECT_EQ(errorCommit, "") << "the gesture still ends with a commit";
    EXPECT_EQ(filas(), antes);
    EXPECT_EQ(toolkit::topForm(), nullptr);

    // The next gesture works and reaches the file.
    EXPECT_EQ(gesto(ea::otElement, cliente, "-&Ejecución", "Crear Objeto"), com::S_OK);
    const Filas despues = filas();
    EXPECT_GT(despues.objetos, antes.objetos);
    EXPECT_EQ(despues.cajas - antes.cajas, despues.objetos - antes.objetos) << "one box per new object";
    {
        auto activo = e.orvex->activar();
        space::EspacioObjetos* espacio = model::ModeloDeClases::BuscarporRaiz(ventas)->EspacioActivo;
        ASSERT_NE(espacio, nullptr);
        std::int64_t vivos = 0;
        for (const auto& o : espacio->Objetos)
            if (!o->Eseliminado) ++vivos;
        EXPECT_EQ(vivos, despues.objetos) << "the space and the file hold the same objects";
    }
}

} // namespace
} // namespace orvex::test
