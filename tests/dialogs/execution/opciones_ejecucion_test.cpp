// The execution options dialog: the options as they are, the colour box's entries, Guardar storing both
// options (and the fixed ones), Cancelar storing nothing.
#include "dialogs/execution/opciones_ejecucion.hpp"
#include "dialogs/model/controlador_prueba.hpp"
#include "model/unit.hpp"
#include "platform/toolkit/scripted_driver.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orvex;
using orvex::test::ControladorPrueba;
using toolkit::KeyCode;
using toolkit::ModalResult;

class OpcionesEjecucionTest : public ::testing::Test {
protected:
    // Driver is declared before scoped_, which is built from it.
    OpcionesEjecucionTest() : scoped_(driver) {}
    ControladorPrueba ctl;
    model::Opciones_Ejecucion opciones;
    toolkit::ScriptedDriver driver;
    toolkit::ScopedDriver scoped_;
};

TEST_F(OpcionesEjecucionTest, LayoutAndDefaults) {
    dialogs::TopcionesEjecucion dlg(ctl, &opciones);
    EXPECT_EQ(dlg.ClassName(), "TopcionesEjecucion");
    EXPECT_EQ(dlg.Caption(), "Opciones Ejecución");
    EXPECT_TRUE(dlg.KeyPreview());
    EXPECT_EQ(dlg.DefaultButton(), &dlg.Guardar);
    EXPECT_EQ(dlg.CancelButton(), &dlg.Cancelar);
    EXPECT_EQ(dlg.grpEspacio.Caption(), "Espacio Objetos");
    EXPECT_EQ(dlg.VaciarEspacio.Caption(), "Vaciar el espacio al re-ejecutar");
    EXPECT_EQ(dlg.VaciarEspacio.Parent(), &dlg.grpEspacio);
    EXPECT_EQ(dlg.grpClaseAsociativa.Caption(), "Instanciación Clase Asociativa");
    EXPECT_EQ(dlg.lblColor.Caption(), "Color de Borde y Enlaces:");
    EXPECT_EQ(dlg.lblColor.LabelledControl(), &dlg.ColorClaseAsociativa);
    EXPECT_EQ(dlg.ColorClaseAsociativa.Parent(), &dlg.grpClaseAsociativa);
    EXPECT_EQ(dlg.Guardar.Caption(), "Guardar");
    EXPECT_EQ(dlg.Cancelar.Caption(), "Cancelar");
    EXPECT_EQ(dlg.Ayuda.Caption(), "Ayuda");
    // Seventeen entries, with "Default" first, ahead of the sixteen named colours.
    EXPECT_EQ(dlg.ColorClaseAsociativa.ItemNames(),
              (std::vector<std::string>{"Default", "Black", "Maroon", "Green", "Olive", "Navy", "Purple",
                                        "Teal", "Gray", "Silver", "Red", "Lime", "Yellow", "Blue", "Fuchsia",
                                        "Aqua", "White"}));
    // The default colour value 0 is black.
    EXPECT_EQ(dlg.ColorClaseAsociativa.ValueText(), "Black");
    EXPECT_FALSE(dlg.VaciarEspacio.Checked());
    // The fixed values Guardar writes are not taken from the options: they start at zero or empty.
    EXPECT_EQ(dlg.id_pre_diag, 0);
    EXPECT_EQ(dlg.id_Pre_Paquete, 0);
    EXPECT_TRUE(dlg.Nombre_Pre_Espacio.empty());
}

TEST_F(OpcionesEjecucionTest, ShowsTheStoredOptions) {
    opciones.Vaciar_Espacio = true;
    // The colour value holds red in its low byte and blue in its high byte, which is why 0x0000FF
    // shows as Red here and Navy is stored as 0x800000 below.
    opciones.ColorClaseAsociativa = 0x0000FF;
    dialogs::TopcionesEjecucion dlg(ctl, &opciones);
    EXPECT_TRUE(dlg.VaciarEspacio.Checked());
    EXPECT_EQ(dlg.ColorClaseAsociativa.ValueText(), "Red");
}

TEST_F(OpcionesEjecucionTest, GuardarStoresBothOptionsAndTheFixedOnes) {
    struct Caso {
        const char* color;
        int valor;
    };
    // "Default" stores -1. A custom entry written as "#4210752" stores that decimal number.
    for (const auto& caso : std::vector<Caso>{{"Navy", 0x800000}, {"Default", -1}, {"#4210752", 4210752}}) {
        opciones = {};
        // The three fixed options are set opposite to what Guardar writes, so the checks below
        // prove that Guardar overwrites them.
        opciones.Generear_Elementos_EA = false;
        opciones.bORRAR_Elementos_EA_AlVaciar = false;
        opciones.usar_conf_pre = true;
        dialogs::TopcionesEjecucion dlg(ctl, &opciones);
        // The box is ticked and the colour chosen by their captions; Enter then presses Guardar.
        driver.tick("Vaciar el espacio al re-ejecutar")
            .choose("Color de Borde y Enlaces:", caso.color)
            .key(KeyCode::Enter);
        EXPECT_EQ(dlg.ShowModal(), ModalResult::Ok) << caso.color;
        EXPECT_TRUE(opciones.Vaciar_Espacio);
        EXPECT_EQ(opciones.ColorClaseAsociativa, caso.valor) << caso.color;
        EXPECT_TRUE(opciones.Generear_Elementos_EA);
        EXPECT_TRUE(opciones.bORRAR_Elementos_EA_AlVaciar);
        EXPECT_FALSE(opciones.usar_conf_pre);
    }
    EXPECT_TRUE(driver.refusals().empty());
}

TEST_F(OpcionesEjecucionTest, CancelarAndEscapeStoreNothing) {
    for (const bool conEscape : {false, true}) {
        dialogs::TopcionesEjecucion dlg(ctl, &opciones);
        driver.tick("VaciarEspacio").choose("ColorClaseAsociativa", "Red");
        if (conEscape)
            driver.key(KeyCode::Escape);
        else
            driver.click("Cancelar");
        EXPECT_EQ(dlg.ShowModal(), ModalResult::Cancel);
        // The options keep their default-constructed values: unchecked, and colour 0.
        EXPECT_FALSE(opciones.Vaciar_Espacio);
        EXPECT_EQ(opciones.ColorClaseAsociativa, 0);
    }
}

TEST_F(OpcionesEjecucionTest, AyudaOpensItsTopicAndTheUnitRecordIsUsedByDefault) {
    model::UnidadModelo unidad;
    model::ScopedUnidad alcance(unidad);
    unidad.opcionesEjecucion = std::make_unique<model::Opciones_Ejecucion>();
    // With no options passed, the dialog reads and saves the record of the unit installed by the
    // scope above. Ayuda records its topic without closing the dialog.
    dialogs::TopcionesEjecucion dlg(ctl);
    driver.click("Ayuda").tick("VaciarEspacio").click("Guardar");
    EXPECT_EQ(dlg.ShowModal(), ModalResult::Ok);
    EXPECT_EQ(ctl.ayudas, (std::vector<std::string>{"opcionesdeejecución.htm"}));
    EXPECT_TRUE(unidad.opcionesEjecucion->Vaciar_Espacio);

    // Without a record there is nothing to save into.
    unidad.opcionesEjecucion.reset();
    // With the unit's record removed there is nowhere to save, so Guardar starts disabled and the
    // box unchecked.
    dialogs::TopcionesEjecucion sinRegistro(ctl);
    EXPECT_FALSE(sinRegistro.Guardar.Enabled());
    EXPECT_FALSE(sinRegistro.VaciarEspacio.Checked());
}

} // namespace
