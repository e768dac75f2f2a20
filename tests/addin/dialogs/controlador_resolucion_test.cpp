// What the resolution dialogs ask of the add-in: help through the registered server, and the enabling check
// for "Crear Objeto" on the running space.
#include "addin/addin_harness.hpp"
#include "addin/controller/registro.hpp"
#include "dialogs/analysis/crear_enlace.hpp"
#include "model/modelo.hpp"
#include "platform/help/help_viewer.hpp"
#include "space/actividad.hpp"

#include <gtest/gtest.h>

namespace orvex::test {
namespace {

// Builds a Ventas package with classes Cliente, Pedido and the abstract Persona, plus a "realiza"
// association from Cliente (role "cliente", cardinality 1) to Pedido (role "pedidos", 0..*). It
// then adds a sub-package Espacio1 holding an Object diagram, compiles Ventas into a model and
// adds a space to it without starting that space.
class ControladorResolucionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The recording viewer is installed before any dialog can ask for help, so every help
        // request lands in visor; TearDown removes it so it does not outlive the fixture.
        help::setHelpViewer(visor);
        ventas = e.b.addPackage("Ventas");
        cliente = e.b.addClass(ventas, "Cliente");
        pedido = e.b.addClass(ventas, "Pedido");
        persona = e.b.addClass(ventas, "Persona", {.isAbstract = true});
        e.b.addAssociation(cliente, pedido,
                           {.name = "realiza",
                            .direction = "Source -> Destination",
                            .source = {.role = "cliente", .card = "1"},
                            .target = {.role = "pedidos", .card = "0..*"}});
        paqEspacio = e.b.addPackage("Espacio1", ventas);
        diagEspacio = e.b.addDiagram(paqEspacio, "Objetos", "Object");
        e.conectarYAbrir();
        // The value returned by activar() is held only until SetUp ends, so each test takes its
        // own before touching the model.
        auto activo = e.orvex->activar();
        e.orvex->IniciarCompilacion("Ventas", "Ventas", ventas);
        // The model is looked up by the id of the root package it was compiled from; if no model
        // is found, the ASSERT ends SetUp and the test is not run.
        m = model::ModeloDeClases::BuscarporRaiz(ventas);
        ASSERT_NE(m, nullptr);
        // The space is only registered here; it stays inactive until ejecutar() activates it.
        espacio = m->agregarEspacio("Espacio1", paqEspacio, "Espacio1", diagEspacio, "Objetos");
    }
    void TearDown() override { help::setHelpViewer(nullptr); }

    // Puts the model in the running state by hand: it activates the space, marks the model
    // Ejecutandose and sets it as both the running model and the menu's model in the add-in
    // context, which is the state the enabling check reads.
    void ejecutar() {
        m->ActivarESpacio(espacio);
        m->EstadoModelo = model::Ejecutandose;
        e.orvex->context().objModeloEnEjecucion = m;
        e.orvex->context().intIdModeloMenu = ventas;
    }
    // Finds a class of the compiled model by its host element id, searching under the ventas root.
    model::Clase* clase(std::int32_t id) { return model::Clase::BuscarPorId(id, ventas); }

    AddinHarness e;
    std::shared_ptr<help::RecordingHelpViewer> visor = std::make_shared<help::RecordingHelpViewer>();
    std::int32_t ventas = 0, cliente = 0, pedido = 0, persona = 0, paqEspacio = 0, diagEspacio = 0;
    model::ModeloDeClases* m = nullptr;
    space::EspacioObjetos* espacio = nullptr;
};

// The check follows the running state: false before ejecutar(), true for the concrete Cliente
// afterwards, and false for the abstract Persona even while the model runs.
TEST_F(ControladorResolucionTest, PuedeInstanciarFollowsTheEnablingCheck) {
    auto activo = e.orvex->activar();
    dialogs::IControladorResolucion& ctl = *e.orvex;
    EXPECT_FALSE(ctl.PuedeInstanciar(*clase(cliente))); // nothing running
    ejecutar();
    EXPECT_TRUE(ctl.PuedeInstanciar(*clase(cliente)));
    EXPECT_FALSE(ctl.PuedeInstanciar(*clase(persona))); // abstract
}

TEST_F(ControladorResolucionTest, MissingLinkDialogOfTheRunningSpaceCreatesAnObjectAndOpensItsHelp) {
    auto activo = e.orvex->activar();
    // The help file path expected at the end is built from this directory: "/opt/orvex/" plus
    // "Orvex.chm", followed by the page and the anchor.
    addin::registrarServidor("/opt/orvex/Orvex_Addin.dll");
    ejecutar();
    dialogs::IControladorResolucion& ctl = *e.orvex;
    auto actividad = espacio->AgregarActividad();
    // A lone Pedido created in a fresh activity lacks its "cliente" link, whose cardinality is 1,
    // so the activity starts out inconsistent.
    space::TObjeto* p = actividad->AgregarCreacionObjeto(clase(pedido))->ObjetoCreado;
    // In the fixture, Pedido's only connection is "realiza", so front() is that association.
    model::Asociacion* realiza = clase(pedido)->Conexiones.front();
    dialogs::TCrearEnlaceDia dlg(p, realiza, actividad.get(), 1, &ctl, "cliente");
    // These steps are queued and replayed once ShowModal opens the dialog: "Crear Objeto" adds a
    // Cliente, which is listed as Cliente2, and its row is then checked as the link to create.
    e.driver.click("Crear Objeto").checkRow("Seleccionar Enlaces a Crear:", "Cliente2: Cliente");
    e.driver.click("Ayuda").click("Resolver");
    EXPECT_EQ(dlg.ShowModal(), toolkit::ModalResult::Ok);
    // No refusals means every scripted step found its control in the dialog.
    EXPECT_TRUE(e.driver.refusals().empty());
    // Once the link to the new Cliente exists, the activity verifies as consistent.
    EXPECT_TRUE(actividad->Verificar());
    // Pressing "Ayuda" once must produce exactly one help request, aimed at the missing-link page
    // of the registered server's help file.
    ASSERT_EQ(visor->requests().size(), 1u);
    EXPECT_EQ(visor->requests()[0].text,
              "/opt/orvex/Orvex.chm::/solucionesdeinconsistencias.htm#Crearenlacefaltante");
}

} // namespace
} // namespace orvex::test
