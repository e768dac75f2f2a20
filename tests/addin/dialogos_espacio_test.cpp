// The space dialogs through the controller: the execution options from the host's menu, and the space
// properties from the space's popup on the panel (filling, new diagram, opening, renaming, active diagram).
#include "addin/addin_harness.hpp"
#include "dialogs/execution/propiedades_espacio.hpp"
#include "model/modelo.hpp"
#include "model/unit.hpp"
#include "platform/toolkit/lookup.hpp"
#include "space/espacio_objetos.hpp"

#include <gtest/gtest.h>

namespace orvex::test {
namespace {

// Collects the item texts in list order.
std::vector<std::string> textos(const toolkit::ComboBox& c) {
    std::vector<std::string> out;
    for (const auto& item : c.Items())
        out.push_back(item.text);
    return out;
}

// Fixture: a model compiled from Ventas with two object spaces under Espacios. Espacio1 has three
// diagrams, two of type Object and one Logical, with Objetos active; Espacio2 has one. The spaces
// are added to the model directly and mirrored on the panel by hand.
class DialogosEspacio : public ::testing::Test {
protected:
    void SetUp() override {
        raiz = e.b.addPackage("Raiz");
        ventas = e.b.addPackage("Ventas", raiz);
        e.b.addClass(ventas, "Cliente");
        espacios = e.b.addPackage("Espacios", raiz);
        paquete1 = e.b.addPackage("Espacio1", espacios);
        diagObjetos = e.b.addDiagram(paquete1, "Objetos", "Object");
        diagOtro = e.b.addDiagram(paquete1, "Otro", "Object");
        diagClases = e.b.addDiagram(paquete1, "Clases", "Logical");
        paquete2 = e.b.addPackage("Espacio2", espacios);
        diagEspacio2 = e.b.addDiagram(paquete2, "Objetos 2", "Object");
        e.conectarYAbrir();
        auto activo = e.orvex->activar();
        // Compiled directly, with no dialog, while the value from activar is held.
        e.orvex->IniciarCompilacion("Ventas", "Ventas", ventas);
        modelo = model::ModeloDeClases::BuscarporRaiz(ventas);
        ASSERT_NE(modelo, nullptr);
        espacio1 = modelo->agregarEspacio("Espacio1", paquete1, "Espacio1", diagObjetos, "Objetos");
        espacio2 = modelo->agregarEspacio("Espacio2", paquete2, "Espacio2", diagEspacio2, "Objetos 2");
        // The panel shows the spaces under the model, as creating them does.
        auto entrada = e.orvex->IobjComunicadorPanel->BuscarModelo("Ventas", ventas);
        ASSERT_NE(entrada, nullptr);
        entrada->AgregarEspacio("Espacio1", paquete1, "Espacio1", false);
        entrada->AgregarEspacio("Espacio2", paquete2, "Espacio2", false);
    }

    // Right-click on the space in the panel; the steps queued before answer its popup ("Propiedades") and
    // play the user from there.
    void clicDerecho(const std::string& nombreEspacio) {
        e.comunicador()->events().rightClickSpace(nombreEspacio, 3, 4, ventas);
        // Each queued step must have been used by the time the right click returns.
        EXPECT_EQ(e.driver.pendingSteps(), 0u);
    }
    // Reads space names from a panel snapshot, in panel order; empty if the model is not on the
    // panel.
    std::vector<std::string> espaciosEnPanel() {
        std::vector<std::string> out;
        const auto snapshot = e.comunicador()->snapshot();
        if (const auto* m = snapshot.modelById(ventas))
            for (const auto& s : m->spaces)
                out.push_back(s.name);
        return out;
    }
    // Throws rather than returning null, so a step that meets the wrong dialog fails with that
    // dialog's caption.
    static dialogs::TpropiedadesEspacio& comoPropiedades(toolkit::Form& f) {
        auto* d = dynamic_cast<dialogs::TpropiedadesEspacio*>(&f);
        if (d == nullptr) throw std::logic_error("not the space properties dialog: " + f.Caption());
        return *d;
    }

    AddinHarness e;
    std::int32_t raiz = 0, ventas = 0, espacios = 0, paquete1 = 0, paquete2 = 0, diagObjetos = 0,
                 diagOtro = 0, diagClases = 0, diagEspacio2 = 0;
    model::ModeloDeClases* modelo = nullptr;
    space::EspacioObjetos* espacio1 = nullptr;
    space::EspacioObjetos* espacio2 = nullptr;
};

TEST_F(DialogosEspacio, OpcionesDeEjecucionDesdeElMenu) {
    e.contexto(ea::otPackage, ventas);
    e.driver.in("Opciones Ejecución")
        .tick("Vaciar el espacio al re-ejecutar")
        .choose("Color de Borde y Enlaces:", "Green")
        .click("Guardar");
    ASSERT_EQ(e.click("TreeView", "-&Ejecución", "Opciones..."), com::S_OK);
    EXPECT_TRUE(e.driver.refusals().empty());
    EXPECT_EQ(e.driver.dialogsRun(), std::vector<std::string>{"Opciones Ejecución"});
    const model::Opciones_Ejecucion& o = *e.orvex->unit().opcionesEjecucion;
    EXPECT_TRUE(o.Vaciar_Espacio);
    // Choosing "Green" is expected to store the integer 0x008000.
    EXPECT_EQ(o.ColorClaseAsociativa, 0x008000);
    // The dialog is held by the controller, as the compiler options dialog is.
    EXPECT_NE(e.orvex->windows().frmOpcionesEjecucion, nullptr);

    // Opened again it shows what was saved; Cancelar keeps it.
    e.driver.in("Opciones Ejecución")
        .then([](toolkit::Form& f) {
            EXPECT_EQ(toolkit::findControl(f, "ColorClaseAsociativa")->ValueText(), "Green");
        })
        .untick("VaciarEspacio")
        .click("Cancelar");
    ASSERT_EQ(e.click("TreeView", "-&Ejecución", "Opciones..."), com::S_OK);
    EXPECT_TRUE(o.Vaciar_Espacio);
}

TEST_F(DialogosEspacio, PropiedadesLlenasDesdeElEspacio) {
    {
        auto activo = e.orvex->activar();
        // Activating the space makes the dialog show it as EJECUTANDOSE; Espacio2, never
        // activated, shows DETENIDO.
        modelo->ActivarESpacio(espacio1); // the space runs
        espacio1->Validado = true;
    }
    e.driver.popup("Propiedades")
        .in("Propiedades Espacio Objetos")
        .then([&](toolkit::Form& f) {
            auto& d = comoPropiedades(f);
            EXPECT_EQ(d.Nombre.Text(), "Espacio1");
            EXPECT_EQ(d.Estado.Text(), "EJECUTANDOSE");
            EXPECT_EQ(d.validado.Text(), "True");
            EXPECT_EQ(d.PaqueteRaiz.Text(), "Raiz\\Espacios\\Espacio1\\");
            EXPECT_EQ(d.PAquete, espacio1->PaqueteRaiz.get());
            // The list holds every diagram of the space's package in creation order, both Object
            // and Logical, and index 0 is the active one.
            EXPECT_EQ(textos(d.DiagramaBox), (std::vector<std::string>{"Objetos", "Otro", "Clases"}));
            EXPECT_EQ(d.DiagramaBox.ItemIndex(), 0);
            EXPECT_EQ(d.DiagramaSeleccionado(), espacio1->Diagramaactivo.get());
            EXPECT_TRUE(d.Nuevo.IsEnabledInContext());
        })
        .choose("DiagramaBox", "Otro")
        .click("Abrir")
        .click("Ayuda")
        .click("Cancelar");
    clicDerecho("Espacio1");
    EXPECT_TRUE(e.driver.refusals().empty());
    EXPECT_EQ(e.repo->openedDiagrams(), std::vector<std::int32_t>{diagOtro});
    // Cancelar changed nothing.
    EXPECT_EQ(espacio1->Diagramaactivo->IdNodo, diagObjetos);
    EXPECT_TRUE(espacio1->historialDiagramas.empty());

    e.driver.popup("Propiedades")
        .in("Propiedades Espacio Objetos")
        .then([](toolkit::Form& f) {
            auto& d = comoPropiedades(f);
            EXPECT_EQ(d.Estado.Text(), "DETENIDO");
            EXPECT_EQ(d.validado.Text(), "False");
            // Espacio2's list holds only the diagram of its own package.
            EXPECT_EQ(textos(d.DiagramaBox), std::vector<std::string>{"Objetos 2"});
            EXPECT_EQ(d.DiagramaBox.ItemIndex(), 0);
        })
        .click("Guardar");
    clicDerecho("Espacio2");
    EXPECT_TRUE(e.driver.refusals().empty());
    EXPECT_EQ(espacio2->Diagramaactivo->IdNodo, diagEspacio2);
    EXPECT_TRUE(espacio2->historialDiagramas.empty());
}

// Guardar with a new name and another diagram renames the space in the model, in the context and
// on the panel, makes the chosen diagram active and pushes the old one onto the history.
TEST_F(DialogosEspacio, GuardarConOtroDiagramaLoHaceActivoYRenombra) {
    e.driver.popup("Propiedades")
        .in("Propiedades Espacio Objetos")
        .type("Nombre", "Tienda")
        .choose("DiagramaBox", "Otro")
        .click("Guardar");
    clicDerecho("Espacio1");
    EXPECT_TRUE(e.driver.refusals().empty());
    EXPECT_EQ(espacio1->Nombre, "Tienda");
    EXPECT_EQ(e.orvex->context().strNombreEspacioMenu, "Tienda");
    ASSERT_NE(espacio1->Diagramaactivo, nullptr);
    EXPECT_EQ(espacio1->Diagramaactivo->IdNodo, diagOtro);
    EXPECT_EQ(espacio1->Diagramaactivo->Nombre, "Otro");
    ASSERT_EQ(espacio1->historialDiagramas.size(), 1u);
    EXPECT_EQ(espacio1->historialDiagramas[0]->IdNodo, diagObjetos);
    EXPECT_EQ(espaciosEnPanel(), (std::vector<std::string>{"Tienda", "Espacio2"}));

    // Saving again with the active diagram selected changes nothing in the history.
    e.driver.popup("Propiedades").in("Propiedades Espacio Objetos").click("Guardar");
    // The panel now knows the space as "Tienda".
    clicDerecho("Tienda");
    EXPECT_EQ(espacio1->Diagramaactivo->IdNodo, diagOtro);
    EXPECT_EQ(espacio1->historialDiagramas.size(), 1u);
}

// A name taken by another space, in any letter case, is refused with a message box; the dialog
// then runs a second time showing the space's unchanged values, and nothing in the model or on the
// panel changes.
TEST_F(DialogosEspacio, NombreTomadoSeRechazaYElDialogoVuelveConElEspacio) {
    e.driver.popup("Propiedades")
        .in("Propiedades Espacio Objetos")
        .type("Nombre", "ESPACIO2")
        .choose("DiagramaBox", "Otro")
        .click("Guardar")
        .in("Propiedades Espacio Objetos")
        .then([](toolkit::Form& f) {
            auto& d = comoPropiedades(f);
            EXPECT_EQ(d.Nombre.Text(), "Espacio1");
            EXPECT_EQ(d.DiagramaBox.Text(), "Objetos");
        })
        .click("Cancelar");
    clicDerecho("Espacio1");
    EXPECT_TRUE(e.driver.refusals().empty());
    ASSERT_EQ(e.driver.messageBoxes().size(), 1u);
    EXPECT_EQ(e.driver.messageBoxes()[0].text, "Espacio Con ese Nombre Ya existe");
    EXPECT_EQ(e.driver.dialogsRun().size(), 2u);
    EXPECT_EQ(espacio1->Nombre, "Espacio1");
    EXPECT_EQ(espacio1->Diagramaactivo->IdNodo, diagObjetos);
    EXPECT_EQ(espaciosEnPanel(), (std::vector<std::string>{"Espacio1", "Espacio2"}));

    // Its own name in another letter case is no clash.
    e.driver.popup("Propiedades")
        .in("Propiedades Espacio Objetos")
        .type("Nombre", "ESPACIO1")
        .click("Guardar");
    clicDerecho("Espacio1");
    EXPECT_EQ(e.driver.messageBoxes().size(), 1u);
    EXPECT_EQ(espacio1->Nombre, "ESPACIO1");
}

// While the "Nuevo Diagrama" dialog is open the properties dialog is disabled. Cancel adds no
// diagram (the list stays at 3); Aceptar creates the diagram, selects it in the list, and Guardar
// makes it the active diagram.
TEST_F(DialogosEspacio, NuevoDiagramaSeCreaEnElPaqueteDelEspacio) {
    dialogs::TpropiedadesEspacio* props = nullptr;
    e.driver.popup("Propiedades")
        .in("Propiedades Espacio Objetos")
        .then([&](toolkit::Form& f) { props = &comoPropiedades(f); })
        .click("Nuevo...")
        .in("Nuevo Diagrama")
        .then([&](toolkit::Form&) { EXPECT_FALSE(props->Enabled()); }) // it waits under the new dialog
        .type("NombreDiagrama", "Descartado")
        .click("Cancelar")
        .then([](toolkit::Form& f) {
            EXPECT_TRUE(f.Enabled());
            EXPECT_EQ(comoPropiedades(f).DiagramaBox.Count(), 3);
        })
        .click("Nuevo...")
        .type("Nombre:", "Escenario 2")
        .click("Aceptar")
        .then([](toolkit::Form& f) {
            auto& d = comoPropiedades(f);
            EXPECT_TRUE(d.Enabled());
            EXPECT_EQ(d.DiagramaBox.Text(), "Escenario 2");
        })
        .click("Guardar");
    clicDerecho("Espacio1");
    EXPECT_TRUE(e.driver.refusals().empty());
    EXPECT_EQ(e.driver.dialogsRun(),
              (std::vector<std::string>{"Propiedades Espacio Objetos", "Nuevo Diagrama", "Nuevo Diagrama"}));
    // One diagram, of type Object, in the space's package; it is the active one now.
    auto diagramas = e.repo->GetPackageByID(paquete1)->Diagrams();
    // The package had three diagrams, so the new one is the fourth, at index 3.
    ASSERT_EQ(diagramas->Count(), 4);
    // queryInterface gives null if the item is not a diagram, which the ASSERT catches.
    auto nuevo = com::queryInterface<ea::IDualDiagram>(diagramas->GetAt(3));
    ASSERT_NE(nuevo, nullptr);
    EXPECT_EQ(nuevo->Name(), "Escenario 2");
    EXPECT_EQ(nuevo->Type(), "Object");
    EXPECT_EQ(espacio1->Diagramaactivo->IdNodo, nuevo->DiagramID());
    EXPECT_EQ(espacio1->Diagramaactivo->Nombre, "Escenario 2");
}

} // namespace
} // namespace orvex::test
