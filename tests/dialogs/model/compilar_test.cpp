// The compile dialog as a person uses it: the name enables Compilar, Enter and Escape, cancelling during a
// compilation, help, and the recompilation that opens with the model's name.
#include "controlador_prueba.hpp"
#include "dialogs/model/compilar.hpp"
#include "dialogs/model/textos_dialogo.hpp"
#include "messages/resource_strings.hpp"
#include "platform/toolkit/application.hpp"
#include "platform/toolkit/gestures.hpp"
#include "platform/toolkit/scripted_driver.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orvex;
using orvex::test::Compilacion;
using orvex::test::ControladorPrueba;
using orvex::test::DialogTest;
using toolkit::Form;
using toolkit::KeyCode;
using toolkit::ModalResult;

class TCompilarTest : public DialogTest {
protected:
    // Every test starts with the path, the package Ventas and the number 7 already assigned. These
    // come back as the package and number of each recorded compilation.
    TCompilarTest() { dlg.Asignardetalles("Modelo\\Ventas\\", "Ventas", 7); }
    // Overrides installed by the language tests are cleared, so following tests see the default
    // captions again.
    ~TCompilarTest() override { messages::clearOverrides(); }

    // The controller ends a finished compilation by hiding and closing the dialog.
    void compilarCierra() {
        // Replaces any earlier handler. A test can wrap it by capturing the current one first, as
        // the Enter test does.
        ctl.alCompilar = [this] {
            dlg.Hide();
            dlg.SetModalResult(ModalResult::Ok);
        };
    }
    // Gives "enabled" when the check passes and otherwise the actual state, for example
    // "disabled".
    std::string estado(const std::string& control) {
        const auto r = toolkit::expectState(dlg, control, "enabled");
        return r.ok ? "enabled" : r.actual;
    }

    dialogs::TCompilar dlg{ctl};
};

TEST_F(TCompilarTest, FormHasItsCaptionsNamesAndButtons) {
    EXPECT_EQ(dlg.ClassName(), "TCompilar");
    EXPECT_EQ(dlg.Caption(), "Compilar Paquete");
    EXPECT_TRUE(dlg.KeyPreview());
    EXPECT_EQ(dlg.lblPaqueteRaiz.Caption(), "Paquete Raíz:");
    EXPECT_EQ(dlg.lblNombreModelo.Caption(), "Nombre Modelo:");
    EXPECT_EQ(dlg.PaqueteRaiz.Text(), "Modelo\\Ventas\\");
    EXPECT_TRUE(dlg.PaqueteRaiz.ReadOnly());
    EXPECT_FALSE(dlg.PaqueteRaiz.TabStop());
    EXPECT_EQ(dlg.DefaultButton(), &dlg.Compilar);
    EXPECT_EQ(dlg.CancelButton(), &dlg.Cancelar);
    EXPECT_EQ(dlg.Compilar.Caption(), "Compilar");
    EXPECT_EQ(dlg.Cancelar.Caption(), "Cancelar");
    EXPECT_EQ(dlg.Ayuda.Caption(), "Ayuda");
    EXPECT_FALSE(dlg.Compilar.Enabled());
}

TEST_F(TCompilarTest, TypingEnablesCompilarDeletingDisablesAndEnterOnEmptyNameDoesNothing) {
    std::vector<std::string> estados;
    // Enter on an empty name presses no button, typing "V" enables Compilar, deleting it disables
    // Compilar again, and the second Enter again presses nothing. Escape then cancels with no
    // compilation made.
    driver.key(KeyCode::Enter)
        .then([&](Form&) { estados.push_back(estado("Compilar")); })
        .type("nombreModelo", "V")
        .then([&](Form&) { estados.push_back(estado("Compilar")); })
        .type("nombreModelo", "")
        .then([&](Form&) { estados.push_back(estado("Compilar")); })
        .key(KeyCode::Enter)
        .key(KeyCode::Escape);
    EXPECT_EQ(dlg.ShowModal(), ModalResult::Cancel);
    EXPECT_EQ(estados, (std::vector<std::string>{"disabled", "enabled", "disabled"}));
    EXPECT_TRUE(ctl.compilaciones.empty());
    EXPECT_EQ(driver.keys()[0].second, ""); // the first Enter pressed no button
    EXPECT_TRUE(driver.refusals().empty());
}

TEST_F(TCompilarTest, EnterCompilesWithTheKeptPackageAndTheTypedName) {
    compilarCierra();
    bool deshabilitadoDurante = false;
    // Captures the closing handler by copy before replacing it, records whether Compilar is
    // disabled while the compilation runs, then closes.
    ctl.alCompilar = [&, cierra = ctl.alCompilar] {
        deshabilitadoDurante = !dlg.Compilar.Enabled();
        cierra();
    };
    driver.type("Nombre Modelo:", "ModeloVentas").key(KeyCode::Enter);
    EXPECT_EQ(dlg.ShowModal(), ModalResult::Ok);
    EXPECT_EQ(ctl.compilaciones, (std::vector<Compilacion>{{"Ventas", "ModeloVentas", 7}}));
    EXPECT_TRUE(deshabilitadoDurante);
    EXPECT_EQ(ctl.abortos, 0);
}

TEST_F(TCompilarTest, ATakenNameLeavesTheDialogOpenUntilTheNameIsEditedAgain) {
    // The first compile is refused by the controller (name taken): the dialog stays, Compilar disabled.
    int llamadas = 0;
    // The controller does nothing on the first call, so the dialog stays open with Compilar
    // disabled, and Enter does nothing. Editing the name enables Compilar again, and the second
    // call closes with Ok.
    ctl.alCompilar = [&] {
        if (++llamadas == 2) dlg.SetModalResult(ModalResult::Ok);
    };
    std::string trasRechazo;
    driver.type("nombreModelo", "Otro")
        .click("Compilar")
        .then([&](Form&) { trasRechazo = estado("Compilar"); })
        .key(KeyCode::Enter) // disabled: nothing
        .type("nombreModelo", "Otro2")
        .click("Compilar");
    EXPECT_EQ(dlg.ShowModal(), ModalResult::Ok);
    EXPECT_EQ(trasRechazo, "disabled");
    EXPECT_EQ(ctl.compilaciones, (std::vector<Compilacion>{{"Ventas", "Otro", 7}, {"Ventas", "Otro2", 7}}));
}

TEST_F(TCompilarTest, EscapeActsAsCancelarAndAborts) {
    // Escape is routed to the Cancelar button, which the key log records. The dialog aborts once
    // and is hidden.
    driver.type("nombreModelo", "X").key(KeyCode::Escape);
    EXPECT_EQ(dlg.ShowModal(), ModalResult::Cancel);
    EXPECT_EQ(ctl.abortos, 1);
    EXPECT_FALSE(dlg.Visible());
    ASSERT_EQ(driver.keys().size(), 1u);
    EXPECT_EQ(driver.keys()[0].second, "Cancelar");
}

TEST_F(TCompilarTest, CancelarDuringACompilationAbortsItAndTheDialogCloses) {
    // The compiler lets pending input through; the person's press of Cancelar arrives there.
    bool abortadoDurante = false;
    // ProcessMessages inside the compilation lets the scripted click on Cancelar run
    // mid-compilation, so the abort is already counted when the handler checks it.
    ctl.alCompilar = [&] {
        toolkit::ProcessMessages();
        abortadoDurante = ctl.abortos == 1;
    };
    driver.type("nombreModelo", "M").click("Compilar");
    driver.duringProcessMessages([](Form& f) { toolkit::clickControl(f, "Cancelar"); });
    EXPECT_EQ(dlg.ShowModal(), ModalResult::Cancel);
    EXPECT_TRUE(abortadoDurante);
    EXPECT_EQ(ctl.compilaciones.size(), 1u);
}

TEST_F(TCompilarTest, TabSkipsThePathAndTheDisabledButton) {
    std::vector<std::string> focos;
    const auto foco = [&](Form& f) { focos.push_back(f.FocusedControl() ? f.FocusedControl()->Name() : ""); };
    // From nombreModelo, Tab skips the read-only path (TabStop false) and Compilar, which is
    // disabled because no name was typed.
    driver.then([&](Form&) { dlg.seleccionarnombre(); })
        .then(foco)
        .key(KeyCode::Tab)
        .then(foco)
        .key(KeyCode::Tab)
        .then(foco)
        .key(KeyCode::Escape);
    dlg.ShowModal();
    EXPECT_EQ(focos, (std::vector<std::string>{"nombreModelo", "Cancelar", "Ayuda"}));
}

TEST_F(TCompilarTest, EnterWithFocusOnAyudaStillCompiles) {
    compilarCierra();
    // Enter goes to the default button even while Ayuda has the focus, so it compiles and no help
    // topic is opened.
    driver.type("nombreModelo", "M").then([&](Form&) { dlg.Ayuda.SetFocus(); }).key(KeyCode::Enter);
    EXPECT_EQ(dlg.ShowModal(), ModalResult::Ok);
    EXPECT_EQ(ctl.compilaciones.size(), 1u);
    EXPECT_TRUE(ctl.ayudas.empty());
}

TEST_F(TCompilarTest, AyudaShowsTheCompileTopic) {
    driver.click("Ayuda").key(KeyCode::Escape);
    dlg.ShowModal();
    EXPECT_EQ(ctl.ayudas, (std::vector<std::string>{"compilación.htm"}));
}

TEST_F(TCompilarTest, RecompilationOpensWithTheNameAndEnablesCompilarOnlyOnceTheNameChanges) {
    // The pre-filled name leaves Compilar disabled when the dialog opens. Typing, even the same
    // text, enables it, and the compilation uses that name.
    dlg.AsignarNombreModelo("Ventas");
    std::string alAbrir;
    compilarCierra();
    driver.then([&](Form&) { alAbrir = estado("Compilar"); })
        .type("nombreModelo", "Ventas")
        .key(KeyCode::Enter);
    EXPECT_EQ(dlg.ShowModal(), ModalResult::Ok);
    EXPECT_EQ(alAbrir, "disabled");
    EXPECT_EQ(ctl.compilaciones, (std::vector<Compilacion>{{"Ventas", "Ventas", 7}}));
}

TEST_F(TCompilarTest, CaptionsComeFromTheInstalledLanguageModule) {
    // Overrides are keyed by class and control name. Captions with no override keep their default
    // text.
    messages::installOverrides({{"TCompilar_Caption", "Compile Package"}, {"TCompilar_Compilar", "Compile"}});
    ControladorPrueba otro;
    dialogs::TCompilar nuevo(otro);
    EXPECT_EQ(nuevo.Caption(), "Compile Package");
    EXPECT_EQ(nuevo.Compilar.Caption(), "Compile");
    EXPECT_EQ(nuevo.Cancelar.Caption(), "Cancelar");
    // A form already open takes the new texts when asked to read them again.
    EXPECT_EQ(dlg.Caption(), "Compilar Paquete");
    // A form that is already open keeps its old captions until it reads its texts again.
    dlg.leerTextos();
    EXPECT_EQ(dlg.Caption(), "Compile Package");
}

TEST_F(TCompilarTest, OpenDialogsReadTheirTextsAgainAfterALanguageModuleIsLoaded) {
    std::string durante;
    driver
        .then([&](Form& f) {
            // Loaded while the dialog is running; the reread makes the button findable by its new
            // caption "Cancel", and pressing it aborts once.
            messages::installOverrides({{"TCompilar_Cancelar", "Cancel"}});
            dialogs::releerTextosFormulariosAbiertos();
            durante = f.Caption() + "|" + dlg.Cancelar.Caption();
        })
        .click("Cancel");
    EXPECT_EQ(dlg.ShowModal(), ModalResult::Cancel);
    EXPECT_EQ(durante, "Compilar Paquete|Cancel");
    EXPECT_EQ(ctl.abortos, 1);
}

} // namespace
