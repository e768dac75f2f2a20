// The compile road from the host's menu to the panel and the repository file, and the other model commands.
#include "addin/addin_harness.hpp"
#include "model/modelo.hpp"
#include "platform/com/class_factory.hpp"
#include "platform/host/repository.hpp"
#include "platform/toolkit/lookup.hpp"
#include "platform/toolkit/std_controls.hpp"
#include "support/paths.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace orvex::test {
namespace {

// Linear search; true if any element equals s, false for an empty vector.
bool contiene(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// Fixture: each test gets a fresh harness and a repository stored in a file in a fresh temporary
// directory, with the package tree Modelo > Ventas > Detalle and Modelo > Compras, classes, an
// association and one diagram per package. The add-in is connected and opened on it only at the
// end of SetUp.
class Compilacion : public ::testing::Test {
protected:
    // The harness is built in the constructor so that SetUp can replace its repository before
    // anything connects.
    Compilacion() : e_(std::make_unique<AddinHarness>()) {}

    void SetUp() override {
        archivo = freshTempDir() / "ventas.eap";
        // The repository lives in a file so that the stamps can be read back from it.
        e_->repo = host::Repository::create(archivo);
        // Controls the host puts into tabs are made by the process's class factory from the name
        // the host passes, so the panel tab holds the registered panel class.
        e_->repo->setControlFactory([](const std::string& p) { return com::classFactory().create(p); });
        // This builder wraps the file-backed repository, not the harness's own builder e.b.
        host::RepositoryBuilder b(e_->repo);
        modelo = b.addPackage("Modelo");
        ventas = b.addPackage("Ventas", modelo);
        detalle = b.addPackage("Detalle", ventas);
        compras = b.addPackage("Compras", modelo);
        cliente = b.addClass(ventas, "Cliente");
        b.addAttribute(cliente, "nombre", "string");
        pedido = b.addClass(ventas, "Pedido");
        b.addAssociation(cliente, pedido,
                         {.name = "realiza",
                          .direction = "Source -> Destination",
                          .source = {.role = "cliente", .card = "1"},
                          .target = {.role = "pedidos", .card = "0..*"}});
        linea = b.addClass(detalle, "Linea");
        atributoLinea = b.addAttribute(linea, "cantidad", "int");
        diagVentas = b.addDiagram(ventas, "Clases de ventas");
        diagDetalle = b.addDiagram(detalle, "Clases de detalle");
        diagModelo = b.addDiagram(modelo, "Vista general");
        proveedor = b.addClass(compras, "Proveedor");
        diagCompras = b.addDiagram(compras, "Clases de compras");
        // Connects last, so the add-in opens on the complete tree.
        e().conectarYAbrir();
    }

    AddinHarness& e() { return *e_; }

    // Reads the diagram's Version string, which is where a compilation writes its stamp.
    std::string version(std::int32_t diagrama) {
        auto d = e().repo->GetDiagramByID(diagrama);
        return d->Version();
    }

    // Right-click on the package in the tree and choose the compile item; the scripted user fills the dialog.
    com::HRESULT compilarDesdeMenu(std::int32_t paquete, const std::string& item) {
        // Sets the selection, then expects the item to be listed and enabled; these are EXPECTs so
        // the click is still tried and its HRESULT returned to the test.
        e().contexto(ea::otPackage, paquete);
        EXPECT_TRUE(contiene(e().items("TreeView", "-&Compilación"), item));
        EXPECT_TRUE(e().habilitado("TreeView", "-&Compilación", item)) << item;
        return e().orvex->EA_MenuClick(e().repo, "TreeView", "-&Compilación", item);
    }

    model::ModeloDeClases* modeloDe(std::int32_t raiz) {
        // BuscarporRaiz is called while the value from activar is held; it returns null when no
        // model has that root package.
        auto activo = e().orvex->activar();
        return model::ModeloDeClases::BuscarporRaiz(raiz);
    }

    std::filesystem::path archivo;
    std::unique_ptr<AddinHarness> e_;
    // All ids stay 0 until SetUp fills them from the builder.
    std::int32_t modelo = 0, ventas = 0, detalle = 0, compras = 0, cliente = 0, pedido = 0, linea = 0,
                 atributoLinea = 0, diagVentas = 0, diagDetalle = 0, diagModelo = 0, proveedor = 0,
                 diagCompras = 0;
};

TEST_F(Compilacion, DesdeElMenuHastaElPanelYElArchivo) {
    // The steps are queued before the click that opens the dialog and are played against it when
    // it runs: the check, then typing the name, then Compilar.
    e().driver.in("Compilar Paquete")
        .then([](toolkit::Form& f) {
            EXPECT_EQ(f.Caption(), "Compilar Paquete");
            auto* ruta = dynamic_cast<toolkit::Edit*>(toolkit::findControl(f, "PaqueteRaiz"));
            ASSERT_NE(ruta, nullptr);
            // The path of the selected package, root first, each segment followed by a backslash.
            EXPECT_EQ(ruta->Text(), "Modelo\\Ventas\\");
        })
        .type("nombreModelo", "Ventas")
        .click("Compilar");
    ASSERT_EQ(compilarDesdeMenu(ventas, "Nueva Compilacion..."), com::S_OK);
    // Every queued step was used, none was refused and exactly one dialog ran.
    EXPECT_EQ(e().driver.pendingSteps(), 0u);
    EXPECT_TRUE(e().driver.refusals().empty());
    EXPECT_EQ(e().driver.dialogsRun(), std::vector<std::string>{"Compilar Paquete"});

    // The model.
    model::ModeloDeClases* m = modeloDe(ventas);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Nombre, "Ventas");
    // A compile with no errors leaves the model PendienteEjecucion at version 1 and makes it the
    // last compiled model.
    EXPECT_EQ(m->EstadoModelo, model::PendienteEjecucion);
    EXPECT_EQ(m->versioncompilacion, 1);
    EXPECT_EQ(e().orvex->context().objUltimoModeloCompilado, m);

    // The panel: its tab, the model with its packages and classes, and the messages.
    EXPECT_EQ(e().repo->tabs(), std::vector<std::string>{"Panel de Control de ORVEX"});
    const auto llamadas = e().llamadasPanel();
    // The panel first gets the model as ERRONEO and is then told it is COMPILADO.
    EXPECT_TRUE(contiene(llamadas, "IobjetoEventos.CrearModelo(\"Ventas\", \"ERRONEO\", \"Ventas\", " +
                                       std::to_string(ventas) + ")"));
    EXPECT_TRUE(contiene(llamadas, "IModelo[" + std::to_string(ventas) + "].CambiarEstado(\"COMPILADO\")"));
    const auto mensajes = e().mensajesPanel();
    ASSERT_GE(mensajes.size(), 2u);
    EXPECT_EQ(mensajes.front(), "CM0001 Inicio de compilación de <Ventas>");
    EXPECT_TRUE(
        contiene(mensajes, "CM0002 Fin de compilación de: <Ventas>. Total Errores: 0. Total Avisos: 0"));
    const auto snapshot = e().comunicador()->snapshot();
    ASSERT_EQ(snapshot.models.size(), 1u);

    // The stamps, read back from the repository file: the model's package tree only.
    e().repo->close();
    auto leido = host::Repository::open(archivo);
    // Only diagrams inside the compiled package's tree are stamped: Ventas and its child Detalle
    // get "NO VALIDADO, Versión: 1" and Detalle's ShowDetails becomes 1, while Modelo above it and
    // its sibling Compras keep "1.0".
    EXPECT_EQ(leido->GetDiagramByID(diagVentas)->Version(), "NO VALIDADO, Versión: 1");
    EXPECT_EQ(leido->GetDiagramByID(diagDetalle)->Version(), "NO VALIDADO, Versión: 1");
    EXPECT_EQ(leido->GetDiagramByID(diagDetalle)->ShowDetails(), 1);
    EXPECT_EQ(leido->GetDiagramByID(diagModelo)->Version(), "1.0");
    EXPECT_EQ(leido->GetDiagramByID(diagCompras)->Version(), "1.0");
}

// "Compilar último" is disabled until a model has been compiled; afterwards it is enabled even
// with another package selected and recompiles the last model, taking it to version 2, not the
// selection.
TEST_F(Compilacion, CompilarUltimoAntesYDespues) {
    e().contexto(ea::otPackage, ventas);
    // The menu is listed before an item's state is queried, as in every test here.
    e().items("MainMenu", "-&Compilación");
    EXPECT_FALSE(e().habilitado("MainMenu", "-&Compilación", "Compilar último"));
    e().driver.type("nombreModelo", "Ventas").click("Compilar");
    ASSERT_EQ(compilarDesdeMenu(ventas, "Nueva Compilacion..."), com::S_OK);
    // From another package, the last compiled model is still the target.
    e().contexto(ea::otPackage, compras);
    e().items("MainMenu", "-&Compilación");
    EXPECT_TRUE(e().habilitado("MainMenu", "-&Compilación", "Compilar último"));
    e().driver
        .then([](toolkit::Form& f) {
            auto* nombre = dynamic_cast<toolkit::Edit*>(toolkit::findControl(f, "nombreModelo"));
            ASSERT_NE(nombre, nullptr);
            // The dialog opens prefilled with the last compiled model's name.
            EXPECT_EQ(nombre->Text(), "Ventas");
        })
        .type("nombreModelo", "Ventas")
        .click("Compilar");
    ASSERT_EQ(e().orvex->EA_MenuClick(e().repo, "MainMenu", "-&Compilación", "Compilar último"), com::S_OK);
    EXPECT_EQ(modeloDe(ventas)->versioncompilacion, 2);
    EXPECT_EQ(version(diagVentas), "NO VALIDADO, Versión: 2");
    EXPECT_EQ(modeloDe(compras), nullptr);
}

// Model names are compared without letter case: "ventas" on Compras clashes with the existing
// "Ventas".
TEST_F(Compilacion, NombreTomadoPorOtroModelo) {
    e().driver.type("nombreModelo", "Ventas").click("Compilar");
    ASSERT_EQ(compilarDesdeMenu(ventas, "Nueva Compilacion..."), com::S_OK);
    // Another package with the same name in other letter case: refused, the dialog stays open.
    e().driver.type("nombreModelo", "ventas").click("Compilar").then([](toolkit::Form& f) {
        EXPECT_TRUE(f.IsOpen());
        auto* compilar = dynamic_cast<toolkit::Button*>(toolkit::findControl(f, "Compilar"));
        ASSERT_NE(compilar, nullptr);
        EXPECT_FALSE(compilar->Enabled());
    });
    e().driver.click("Cancelar");
    ASSERT_EQ(compilarDesdeMenu(compras, "Nueva Compilacion..."), com::S_OK);
    // One message box naming the typed name; no model is made for Compras and Ventas is not
    // recompiled.
    ASSERT_EQ(e().driver.messageBoxes().size(), 1u);
    EXPECT_EQ(e().driver.messageBoxes()[0].text, "Ya existe un modelo con el mismo nombre: ventas");
    EXPECT_EQ(modeloDe(compras), nullptr);
    EXPECT_EQ(modeloDe(ventas)->versioncompilacion, 1);
}

// Recompiling under a new name: the model keeps Nombre, the panel gets Modificar with the new
// name, the version becomes 2 and the stamp on Detalle follows.
TEST_F(Compilacion, RecompilarConOtroNombre) {
    e().driver.type("nombreModelo", "Ventas").click("Compilar");
    ASSERT_EQ(compilarDesdeMenu(ventas, "Nueva Compilacion..."), com::S_OK);
    e().driver.type("nombreModelo", "Ventas Nuevo").click("Compilar");
    ASSERT_EQ(compilarDesdeMenu(ventas, "Recompilar..."), com::S_OK);
    model::ModeloDeClases* m = modeloDe(ventas);
    EXPECT_EQ(m->Nombre, "Ventas"); // the model keeps its name; the panel shows the new one
    EXPECT_EQ(m->versioncompilacion, 2);
    EXPECT_TRUE(contiene(e().llamadasPanel(),
                         "IModelo[" + std::to_string(ventas) + "].Modificar(\"Ventas Nuevo\", false)"));
    EXPECT_EQ(version(diagDetalle), "NO VALIDADO, Versión: 2");
}

// Cancelling the Recompilar dialog only sets abortar; the version, the state and the panel calls
// stay as they were.
TEST_F(Compilacion, CancelarUnaRecompilacion) {
    e().driver.type("nombreModelo", "Ventas").click("Compilar");
    ASSERT_EQ(compilarDesdeMenu(ventas, "Nueva Compilacion..."), com::S_OK);
    // The call count taken before the cancel; an unchanged count proves the cancel sent nothing to
    // the panel.
    const auto llamadasAntes = e().llamadasPanel().size();
    e().driver.click("Cancelar");
    ASSERT_EQ(compilarDesdeMenu(ventas, "Recompilar..."), com::S_OK);
    model::ModeloDeClases* m = modeloDe(ventas);
    EXPECT_TRUE(m->abortar); // the next compilation clears it
    EXPECT_EQ(m->versioncompilacion, 1);
    EXPECT_EQ(m->EstadoModelo, model::PendienteEjecucion);
    EXPECT_EQ(e().llamadasPanel().size(), llamadasAntes);
    // The next compilation runs to its end.
    e().driver.type("nombreModelo", "Ventas").click("Compilar");
    ASSERT_EQ(compilarDesdeMenu(ventas, "Recompilar..."), com::S_OK);
    EXPECT_FALSE(m->abortar);
    EXPECT_EQ(m->versioncompilacion, 2);
}

// With an error the model goes EnError, the panel gets ERRONEO and the stamps stay "1.0". The
// failed compile still took version 1, so the successful recompile stamps version 2.
TEST_F(Compilacion, SellosTrasErroresYTrasExito) {
    // An attribute without type is an error: the diagrams keep their stamp.
    auto atributo = e().repo->findAttributeById(atributoLinea);
    // An empty type is the error this test needs.
    atributo->SetType("");
    atributo->Update();
    e().driver.type("nombreModelo", "Ventas").click("Compilar");
    ASSERT_EQ(compilarDesdeMenu(ventas, "Nueva Compilacion..."), com::S_OK);
    EXPECT_EQ(modeloDe(ventas)->EstadoModelo, model::EnError);
    EXPECT_TRUE(
        contiene(e().llamadasPanel(), "IModelo[" + std::to_string(ventas) + "].CambiarEstado(\"ERRONEO\")"));
    EXPECT_EQ(version(diagVentas), "1.0");
    EXPECT_EQ(version(diagDetalle), "1.0");
    // Mended, recompiled: stamped with the second version.
    atributo->SetType("int");
    atributo->Update();
    e().driver.type("nombreModelo", "Ventas").click("Compilar");
    ASSERT_EQ(compilarDesdeMenu(ventas, "Recompilar..."), com::S_OK);
    EXPECT_EQ(modeloDe(ventas)->EstadoModelo, model::PendienteEjecucion);
    EXPECT_EQ(version(diagVentas), "NO VALIDADO, Versión: 2");
    EXPECT_EQ(version(diagDetalle), "NO VALIDADO, Versión: 2");
}

// The untyped attribute yields a CM0003 message; raising event 20 for it must make the add-in show
// that message's element, the class Linea, in the project view.
TEST_F(Compilacion, LaUbicacionDeUnMensajeSeMuestraEnElArbol) {
    auto atributo = e().repo->findAttributeById(atributoLinea);
    atributo->SetType("");
    atributo->Update();
    e().driver.type("nombreModelo", "Ventas").click("Compilar");
    ASSERT_EQ(compilarDesdeMenu(ventas, "Nueva Compilacion..."), com::S_OK);
    std::int32_t idMensaje = -1;
    // Keeps the id of the last CM0003 message; it stays -1 if there is none, which the ASSERT then
    // catches.
    for (const auto& m : e().comunicador()->messages())
        if (m.code == "CM0003") idMensaje = m.id;
    ASSERT_GE(idMensaje, 0);
    // The panel asks for the message's element (event 20: message id, model id).
    ASSERT_EQ(e().comunicador()->connectionPoint().raise(
                  20, com::DispParams::positional(
                          {com::Variant::fromInt(idMensaje), com::Variant::fromInt(ventas)})),
              com::DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(e().repo->lastShownInProjectView().id, linea);
    EXPECT_EQ(e().repo->lastShownInProjectView().type, ea::otElement);
    // A message number the model does not have does nothing.
    EXPECT_EQ(e().comunicador()->events().locateMessage(999, ventas), com::DISP_E_MEMBERNOTFOUND);
    // A host failure inside an event comes back to the panel as a dispatch exception.
    e().repo->close();
    EXPECT_EQ(e().comunicador()->events().locateMessage(idMensaje, ventas), com::DISP_E_EXCEPTION);
}

} // namespace
} // namespace orvex::test

namespace orvex::test {
namespace {

// Cancelar is clicked from inside the compiler's message pumping: the model ends EnError, the
// panel gets the interruption message CM0022, no stamp is written and every queued delivery was
// consumed.
TEST_F(Compilacion, CancelarDuranteLaCompilacionLaInterrumpe) {
    // The user presses Cancelar while the compiler lets pending input through.
    e().driver.type("nombreModelo", "Ventas").click("Compilar").duringProcessMessages([](toolkit::Form& f) {
        auto* cancelar = dynamic_cast<toolkit::Button*>(toolkit::findControl(f, "Cancelar"));
        ASSERT_NE(cancelar, nullptr);
        cancelar->Click();
    });
    ASSERT_EQ(compilarDesdeMenu(ventas, "Nueva Compilacion..."), com::S_OK);
    model::ModeloDeClases* m = modeloDe(ventas);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->EstadoModelo, model::EnError);
    EXPECT_TRUE(
        contiene(e().mensajesPanel(), "CM0022 Fin de Compilación de: <Ventas> Compilación interrumpida"));
    EXPECT_EQ(version(diagVentas), "1.0");
    EXPECT_EQ(e().driver.pendingDeliveries(), 0u);
}

// The chosen cardinality and the unticked box are stored in unit().opcionesCompilacion after
// Guardar.
TEST_F(Compilacion, OpcionesDelCompiladorDesdeElMenu) {
    e().driver.in("Opciones Compilación")
        .choose("multi_pre", "1..*")
        .untick("multi_faltante")
        .click("Guardar");
    ASSERT_EQ(e().click("MainMenu", "-&Compilación", "Opciones..."), com::S_OK);
    EXPECT_TRUE(e().driver.refusals().empty());
    const model::Opciones_compilador& opciones = *e().orvex->unit().opcionesCompilacion;
    EXPECT_EQ(opciones.multi_pre, "1..*");
    EXPECT_FALSE(opciones.multi_faltante);
    // A new repository starts with the defaults again.
    ASSERT_EQ(e().orvex->EA_FileOpen(e().repo), com::S_OK);
    EXPECT_EQ(e().orvex->unit().opcionesCompilacion->multi_pre, "0..1");
}

} // namespace
} // namespace orvex::test
