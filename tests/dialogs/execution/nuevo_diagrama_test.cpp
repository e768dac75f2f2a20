// The new-diagram dialog: Aceptar only with a name, and the opener is told once, whichever way it closes.
#include "dialogs/execution/nuevo_diagrama.hpp"
#include "platform/toolkit/scripted_driver.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace orvex;
using toolkit::KeyCode;
using toolkit::ModalResult;

class NuevoDiagramaTest : public ::testing::Test {
protected:
    // Each notification is pushed to avisos, so the tests can check both what was told and how
    // many times. The Aceptar handler also checks that the sender is this dialog and that no
    // diagram node is passed.
    NuevoDiagramaTest() : scoped_(driver) {
        dlg.AceptarApretado = [this](toolkit::Form& sender, const std::string& nombre,
                                     model::Nodo* diagrama) {
            EXPECT_EQ(&sender, &dlg);
            EXPECT_EQ(diagrama, nullptr);
            EXPECT_TRUE(dlg.IsOpen()); // told before the form closes
            avisos.push_back("aceptar:" + nombre);
        };
        dlg.CancelarApretado = [this](toolkit::Form& sender) {
            EXPECT_EQ(&sender, &dlg);
            avisos.push_back("cancelar");
        };
    }

    toolkit::ScriptedDriver driver;
    // Declared after driver, because its initializer takes the driver.
    toolkit::ScopedDriver scoped_;
    dialogs::TForm6 dlg;
    std::vector<std::string> avisos;
};

TEST_F(NuevoDiagramaTest, CaptionsAndStartingState) {
    EXPECT_EQ(dlg.ClassName(), "TForm6");
    EXPECT_EQ(dlg.Caption(), "Nuevo Diagrama");
    EXPECT_EQ(dlg.lblNombre.Caption(), "Nombre:");
    EXPECT_EQ(dlg.lblNombre.LabelledControl(), &dlg.NombreDiagrama);
    EXPECT_EQ(dlg.Aceptar.Caption(), "Aceptar");
    EXPECT_EQ(dlg.Cancelar.Caption(), "Cancelar");
    EXPECT_EQ(dlg.DefaultButton(), &dlg.Aceptar);
    EXPECT_EQ(dlg.CancelButton(), &dlg.Cancelar);
    EXPECT_TRUE(dlg.KeyPreview());
    EXPECT_TRUE(dlg.NombreDiagrama.Text().empty());
    EXPECT_FALSE(dlg.Aceptar.Enabled());
}

// Aceptar follows the text on every change, even when the dialog is not being shown.
TEST_F(NuevoDiagramaTest, AceptarFollowsTheName) {
    dlg.NombreDiagrama.SetText("Objetos");
    EXPECT_TRUE(dlg.Aceptar.Enabled());
    dlg.NombreDiagrama.SetText("");
    EXPECT_FALSE(dlg.Aceptar.Enabled());
}

TEST_F(NuevoDiagramaTest, AceptarTellsTheNameAndClosesWithOk) {
    // The first click comes before any name is typed, so the driver counts it as a refusal. Enter
    // then presses the now-enabled default button.
    driver.click("Aceptar").type("Nombre:", "Diagrama Ventas").key(KeyCode::Enter);
    EXPECT_EQ(dlg.ShowModal(), ModalResult::Ok);
    EXPECT_EQ(driver.refusals().size(), 1u); // Aceptar was pressed while still disabled
    EXPECT_EQ(avisos, (std::vector<std::string>{"aceptar:Diagrama Ventas"}));
}

TEST_F(NuevoDiagramaTest, EveryWayOutWithoutAceptarTellsCancelarOnce) {
    struct Caso {
        const char* nombre;
        std::function<void(toolkit::ScriptedDriver&)> salir;
    };
    // The same dialog is shown once per exit. Avisos is cleared before each, so each exit must
    // give Cancel and exactly one "cancelar".
    for (const auto& caso : std::vector<Caso>{
             {"Cancelar", [](toolkit::ScriptedDriver& d) { d.click("Cancelar"); }},
             {"Escape", [](toolkit::ScriptedDriver& d) { d.key(KeyCode::Escape); }},
             {"close box", [](toolkit::ScriptedDriver& d) { d.close(); }},
         }) {
        avisos.clear();
        driver.type("NombreDiagrama", "Escrito");
        caso.salir(driver);
        EXPECT_EQ(dlg.ShowModal(), ModalResult::Cancel) << caso.nombre;
        EXPECT_EQ(avisos, (std::vector<std::string>{"cancelar"})) << caso.nombre;
    }
    EXPECT_TRUE(driver.refusals().empty());
}

TEST_F(NuevoDiagramaTest, WithoutNotificationsItStillCloses) {
    // This form has no handlers, and only dlg's handlers write to avisos, so avisos must stay
    // empty while the form still closes both ways.
    dialogs::TForm6 solo;
    driver.type("NombreDiagrama", "D").click("Aceptar");
    EXPECT_EQ(solo.ShowModal(), ModalResult::Ok);
    driver.click("Cancelar");
    EXPECT_EQ(solo.ShowModal(), ModalResult::Cancel);
    EXPECT_TRUE(avisos.empty());
}

} // namespace
