// The space properties dialog alone: its layout, what the fill operations show, and "Nuevo..." with a
// diagram maker that fails or is missing.
#include "dialogs/execution/propiedades_espacio.hpp"
#include "dialogs/model/controlador_prueba.hpp"
#include "platform/toolkit/scripted_driver.hpp"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using namespace orvex;
using orvex::test::ControladorPrueba;
using toolkit::ModalResult;

class PropiedadesEspacioTest : public ::testing::Test {
protected:
    // The dialog keeps pointers to these nodes (PAquete, DiagramaSeleccionado), so they live on
    // the fixture and outlive every dialog.
    PropiedadesEspacioTest() : scoped_(driver) {
        paquete.Nombre = "Espacio1";
        paquete.IdNodo = 7;
        activo.Nombre = "Objetos";
        activo.IdNodo = 70;
    }
    ControladorPrueba ctl;
    toolkit::ScriptedDriver driver;
    toolkit::ScopedDriver scoped_;
    model::Nodo paquete;
    model::Nodo activo;
};

TEST_F(PropiedadesEspacioTest, LayoutAndFilling) {
    dialogs::TpropiedadesEspacio dlg(ctl);
    EXPECT_EQ(dlg.ClassName(), "TpropiedadesEspacio");
    EXPECT_EQ(dlg.Caption(), "Propiedades Espacio Objetos");
    EXPECT_TRUE(dlg.KeyPreview());
    EXPECT_EQ(dlg.DefaultButton(), &dlg.Guardar);
    EXPECT_EQ(dlg.CancelButton(), &dlg.Cancelar);
    struct Etiqueta {
        toolkit::Label* label;
        const char* caption;
        toolkit::Control* control;
    };
    // Both lblNombre and lblDiagrama read "Nombre:" but label different controls, so a lookup by
    // that caption can match either.
    for (const auto& l : std::vector<Etiqueta>{{&dlg.lblNombre, "Nombre:", &dlg.Nombre},
                                               {&dlg.lblEstado, "Estado:", &dlg.Estado},
                                               {&dlg.lblValidado, "Validado:", &dlg.validado},
                                               {&dlg.lblPaqueteRaiz, "Paquete Raíz:", &dlg.PaqueteRaiz},
                                               {&dlg.lblDiagrama, "Nombre:", &dlg.DiagramaBox}}) {
        EXPECT_EQ(l.label->Caption(), l.caption);
        EXPECT_EQ(l.label->LabelledControl(), l.control) << l.caption;
    }
    EXPECT_FALSE(dlg.Nombre.ReadOnly());
    EXPECT_TRUE(dlg.Estado.ReadOnly());
    EXPECT_TRUE(dlg.validado.ReadOnly());
    EXPECT_TRUE(dlg.PaqueteRaiz.ReadOnly());
    EXPECT_EQ(dlg.grpDiagrama.Caption(), "Diagrama Actual");
    for (toolkit::Control* c : std::vector<toolkit::Control*>{&dlg.DiagramaBox, &dlg.Nuevo, &dlg.Abrir})
        EXPECT_EQ(c->Parent(), &dlg.grpDiagrama) << c->Name();
    EXPECT_EQ(dlg.Nuevo.Caption(), "Nuevo...");
    EXPECT_EQ(dlg.Abrir.Caption(), "Abrir");
    EXPECT_EQ(dlg.Guardar.Caption(), "Guardar");
    EXPECT_EQ(dlg.Cancelar.Caption(), "Cancelar");
    EXPECT_EQ(dlg.Ayuda.Caption(), "Ayuda");

    // The third argument chooses the state: false shows DETENIDO and true EJECUTANDOSE. The last
    // argument is shown as True or False, and the path string is shown as given.
    dlg.Asignardetalles(&paquete, "Raiz\\Espacio1\\", false, "Espacio1", true);
    EXPECT_EQ(dlg.PAquete, &paquete);
    EXPECT_EQ(dlg.Nombre.Text(), "Espacio1");
    EXPECT_EQ(dlg.Estado.Text(), "DETENIDO");
    EXPECT_EQ(dlg.validado.Text(), "True");
    EXPECT_EQ(dlg.PaqueteRaiz.Text(), "Raiz\\Espacio1\\");
    dlg.Asignardetalles(&paquete, "", true, "E", false);
    EXPECT_EQ(dlg.Estado.Text(), "EJECUTANDOSE");
    EXPECT_EQ(dlg.validado.Text(), "False");

    // The diagram given here is listed first and selected. A diagram added afterwards by name and
    // id is returned, once chosen, as a node with that name and id that is not the fixture's node.
    dlg.AsignarDiagrama(dlg, "Objetos", &activo);
    dlg.AgregarDiagrama("Otro", 71);
    EXPECT_EQ(dlg.DiagramaBox.Count(), 2);
    EXPECT_EQ(dlg.DiagramaBox.ItemIndex(), 0);
    EXPECT_EQ(dlg.DiagramaSeleccionado(), &activo);
    dlg.DiagramaBox.Choose("Otro");
    ASSERT_NE(dlg.DiagramaSeleccionado(), nullptr);
    EXPECT_EQ(dlg.DiagramaSeleccionado()->Nombre, "Otro");
    EXPECT_EQ(dlg.DiagramaSeleccionado()->IdNodo, 71);
}

TEST_F(PropiedadesEspacioTest, NuevoWithoutADiagramMakerIsDisabled) {
    dialogs::TpropiedadesEspacio dlg(ctl);
    // With no diagram maker, Nuevo... is refused, which is the single refusal. Abrir opens no
    // other dialog, so only this form runs, and Ayuda only records its topic.
    driver.click("Nuevo...").click("Abrir").click("Ayuda").click("Guardar");
    EXPECT_EQ(dlg.ShowModal(), ModalResult::Ok);
    EXPECT_EQ(driver.refusals().size(), 1u);
    EXPECT_EQ(driver.dialogsRun().size(), 1u);
    EXPECT_EQ(ctl.ayudas, (std::vector<std::string>{"propiedadesespacioobjetos.htm"}));
}

TEST_F(PropiedadesEspacioTest, AFailingDiagramMakerIsReportedAndTheDialogGoesOn) {
    dialogs::TpropiedadesEspacio dlg(ctl);
    dlg.AsignarDiagrama(dlg, "Objetos", &activo);
    std::vector<std::string> pedidos;
    // The maker receives the name typed in the new-diagram dialog, then throws.
    dlg.CrearDiagrama = [&](const std::string& nombre) -> std::unique_ptr<model::Nodo> {
        pedidos.push_back(nombre);
        throw std::runtime_error("disco lleno");
    };
    // After the error the dialog is still running, and Escape ends it with Cancel.
    driver.click("Nuevo...").type("NombreDiagrama", "D").click("Aceptar").key(toolkit::KeyCode::Escape);
    EXPECT_EQ(dlg.ShowModal(), ModalResult::Cancel);
    EXPECT_TRUE(driver.refusals().empty());
    EXPECT_EQ(pedidos, std::vector<std::string>{"D"});
    // The exception's text is shown in one message box. The list keeps only the original diagram,
    // which stays selected, and the form stays enabled.
    ASSERT_EQ(driver.messageBoxes().size(), 1u);
    EXPECT_EQ(driver.messageBoxes()[0].text, "disco lleno");
    EXPECT_EQ(dlg.DiagramaBox.Count(), 1);
    EXPECT_EQ(dlg.DiagramaSeleccionado(), &activo);
    EXPECT_TRUE(dlg.Enabled());
}

} // namespace
