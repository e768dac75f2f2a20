// The compiler options dialog: shows the options as they are, stores every field on Guardar, nothing on
// Cancelar.
#include "controlador_prueba.hpp"
#include "dialogs/model/opciones_compilador.hpp"
#include "model/modelo.hpp"
#include "model/unit.hpp"
#include "platform/toolkit/scripted_driver.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orvex;
using orvex::test::DialogTest;
using toolkit::Form;
using toolkit::KeyCode;
using toolkit::ModalResult;

// The multiplicities handed to the dialog; multi_pre must offer exactly these in this order, and
// the constructor without arguments must produce the same list.
const std::vector<std::string> kMultiplicidades = {"0..1", "1", "0..*", "1..*"};

// Collects a combo box's item texts in list order.
std::vector<std::string> textos(const toolkit::ComboBox& c) {
    std::vector<std::string> out;
    for (const auto& item : c.Items())
        out.push_back(item.text);
    return out;
}

// Compares exactly these nine fields; a field added to Opciones_compilador is not covered by the
// tests unless it is listed here.
bool iguales(const model::Opciones_compilador& a, const model::Opciones_compilador& b) {
    return a.asoc_sin_nombre == b.asoc_sin_nombre && a.elementos_Desconocidos == b.elementos_Desconocidos &&
           a.elementos_internos_Clase == b.elementos_internos_Clase &&
           a.Estereotipo_Enum == b.Estereotipo_Enum &&
           a.estereotipos_Desconocidos == b.estereotipos_Desconocidos &&
           a.multi_faltante == b.multi_faltante && a.multi_pre == b.multi_pre &&
           a.relaciones_Desconocidas == b.relaciones_Desconocidas &&
           a.Navegabilidad_Faltante == b.Navegabilidad_Faltante;
}

// Starts from default options and changes two flags to false and both strings, so the dialog shows
// a mix of ticked and unticked boxes; the other five flags keep their defaults, which the first
// test expects to show ticked.
class OpcionesCompiladorTest : public DialogTest {
protected:
    OpcionesCompiladorTest() {
        opciones.elementos_Desconocidos = false;
        opciones.multi_faltante = false;
        opciones.Estereotipo_Enum = "enum";
        opciones.multi_pre = "0..*";
    }

    // Passed to the dialog by pointer, so Guardar writes into it and a later dialog built on it
    // reads what was saved.
    model::Opciones_compilador opciones;
};

TEST_F(OpcionesCompiladorTest, ShowsTheCurrentOptionsInItsGroups) {
    dialogs::Topciones_Compilador dlg(ctl, &opciones, kMultiplicidades);
    EXPECT_EQ(dlg.ClassName(), "Topciones_Compilador");
    EXPECT_EQ(dlg.Caption(), "Opciones Compilación");
    EXPECT_TRUE(dlg.KeyPreview());
    EXPECT_EQ(dlg.DefaultButton(), &dlg.Guardar);
    EXPECT_EQ(dlg.CancelButton(), &dlg.Cancelar);

    struct Fila {
        toolkit::CheckBox* caja;
        const char* caption;
        toolkit::GroupBox* grupo;
        bool marcada;
    };
    // Each row checks a checkbox's caption, the group it sits in through Parent, and that its tick
    // matches the fixture's options.
    for (const auto& f : std::vector<Fila>{
             {&dlg.elementos_Desconocidos, "Notificar Elementos Desconocidos", &dlg.OpcionesGenerales, false},
             {&dlg.estereotipos_Desconocidos, "Notificar Estereotipos Desconocidos", &dlg.OpcionesGenerales,
              true},
             {&dlg.elementos_internos_Clase, "Notificar Elementos Internos de Clases ", &dlg.OpcionesClase,
              true},
             {&dlg.relaciones_Desconocidas, "Notificar Relación Desconocida", &dlg.OpcionesRelaciones, true},
             {&dlg.multi_faltante, "Notificar Multiplicidad Faltante", &dlg.OpcionesRelaciones, false},
             {&dlg.asoc_sin_nombre, "Notificar Asociaciones Sin Nombre", &dlg.OpcionesRelaciones, true},
             {&dlg.Navegabilidad_Faltante, "Notificar Navegabilidad Faltante", &dlg.OpcionesRelaciones, true},
         }) {
        EXPECT_EQ(f.caja->Caption(), f.caption);
        EXPECT_EQ(f.caja->Parent(), f.grupo) << f.caption;
        EXPECT_EQ(f.caja->Checked(), f.marcada) << f.caption;
    }
    EXPECT_EQ(dlg.OpcionesGenerales.Caption(), "Opciones Generales");
    EXPECT_EQ(dlg.OpcionesClase.Caption(), "Opciones Clase");
    EXPECT_EQ(dlg.OpcionesRelaciones.Caption(), "Opciones De Relaciones");
    EXPECT_EQ(dlg.lblEstereotipo_Enum.Caption(), "Estereotipo de los Enumeradores:");
    EXPECT_EQ(dlg.lblmulti_pre.Caption(), "Multiplicidad Predeterminada:");
    // The stereotype list is fixed by the dialog and does not come from the multiplicities
    // argument; only the selected text comes from the options.
    EXPECT_EQ(textos(dlg.Estereotipo_Enum), (std::vector<std::string>{"enum", "enumerator", "enumeration"}));
    EXPECT_EQ(dlg.Estereotipo_Enum.Text(), "enum");
    EXPECT_EQ(textos(dlg.multi_pre), kMultiplicidades);
    EXPECT_EQ(dlg.multi_pre.Text(), "0..*");
    EXPECT_EQ(dlg.Guardar.Caption(), "Guardar");
    EXPECT_EQ(dlg.Cancelar.Caption(), "Cancelar");
    EXPECT_EQ(dlg.Ayuda.Caption(), "Ayuda");
}

// Every checkbox is flipped from its starting state and both combos change, so a field that
// Guardar did not store would keep its old value and make iguales fail.
TEST_F(OpcionesCompiladorTest, GuardarStoresEveryField) {
    dialogs::Topciones_Compilador dlg(ctl, &opciones, kMultiplicidades);
    // The caption keeps its trailing space, matching the one checked in the layout test.
    driver.tick("Notificar Elementos Desconocidos")
        .untick("Notificar Estereotipos Desconocidos")
        .untick("Notificar Elementos Internos de Clases ")
        .untick("Notificar Relación Desconocida")
        .tick("Notificar Multiplicidad Faltante")
        .untick("Notificar Asociaciones Sin Nombre")
        .untick("Notificar Navegabilidad Faltante")
        .choose("Estereotipo_Enum", "enumerator")
        .choose("multi_pre", "1..*")
        .click("Guardar");
    EXPECT_EQ(dlg.ShowModal(), ModalResult::Ok);
    EXPECT_TRUE(driver.refusals().empty());
    model::Opciones_compilador esperadas;
    esperadas.elementos_Desconocidos = true;
    esperadas.estereotipos_Desconocidos = false;
    esperadas.elementos_internos_Clase = false;
    esperadas.relaciones_Desconocidas = false;
    esperadas.multi_faltante = true;
    esperadas.asoc_sin_nombre = false;
    esperadas.Navegabilidad_Faltante = false;
    esperadas.Estereotipo_Enum = "enumerator";
    esperadas.multi_pre = "1..*";
    EXPECT_TRUE(iguales(opciones, esperadas));

    // The next dialog opens with what was saved.
    dialogs::Topciones_Compilador otra(ctl, &opciones, kMultiplicidades);
    // A second dialog built on the same options must show the saved values, not the fixture's.
    EXPECT_EQ(otra.multi_pre.Text(), "1..*");
    EXPECT_EQ(otra.Estereotipo_Enum.Text(), "enumerator");
    EXPECT_FALSE(otra.Navegabilidad_Faltante.Checked());
}

// Two dialogs are changed and then dismissed, one by Cancelar and one by Escape; the options must
// still equal the copy taken before. These steps name the controls by field name instead of
// caption.
TEST_F(OpcionesCompiladorTest, CancelarAndEscapeStoreNothingAndReopeningShowsTheSameValues) {
    const model::Opciones_compilador antes = opciones;
    {
        dialogs::Topciones_Compilador dlg(ctl, &opciones, kMultiplicidades);
        driver.tick("elementos_Desconocidos").choose("multi_pre", "1").click("Cancelar");
        EXPECT_EQ(dlg.ShowModal(), ModalResult::Cancel);
    }
    {
        dialogs::Topciones_Compilador dlg(ctl, &opciones, kMultiplicidades);
        driver.untick("asoc_sin_nombre").key(KeyCode::Escape);
        EXPECT_EQ(dlg.ShowModal(), ModalResult::Cancel);
    }
    EXPECT_TRUE(iguales(opciones, antes));
    // A third dialog must reopen with the fixture's values, for example multi_pre still "0..*" and
    // not the "1" chosen before Cancelar.
    dialogs::Topciones_Compilador dlg(ctl, &opciones, kMultiplicidades);
    EXPECT_EQ(dlg.multi_pre.Text(), "0..*");
    EXPECT_FALSE(dlg.elementos_Desconocidos.Checked());
    EXPECT_TRUE(dlg.asoc_sin_nombre.Checked());
}

// With the focus moved to Ayuda, Enter still ends the dialog as Guardar: the result is Ok, the
// chosen "1" is stored, and no help request is made.
TEST_F(OpcionesCompiladorTest, EnterActsAsGuardarWhateverHasTheFocus) {
    dialogs::Topciones_Compilador dlg(ctl, &opciones, kMultiplicidades);
    driver.choose("multi_pre", "1").then([&](Form&) { dlg.Ayuda.SetFocus(); }).key(KeyCode::Enter);
    EXPECT_EQ(dlg.ShowModal(), ModalResult::Ok);
    EXPECT_EQ(opciones.multi_pre, "1");
    EXPECT_TRUE(ctl.ayudas.empty());
}

TEST_F(OpcionesCompiladorTest, AyudaShowsTheOptionsTopic) {
    dialogs::Topciones_Compilador dlg(ctl, &opciones, kMultiplicidades);
    driver.click("Ayuda").key(KeyCode::Escape);
    dlg.ShowModal();
    // The help topic is passed as is, accented character included.
    EXPECT_EQ(ctl.ayudas, (std::vector<std::string>{"opcionesdecompilación.htm"}));
}

// A stored stereotype missing from the list leaves no item selected (ItemIndex -1), and Guardar
// must write back the stored text unchanged.
TEST_F(OpcionesCompiladorTest, AValueTheListDoesNotOfferIsKeptOnGuardar) {
    opciones.Estereotipo_Enum = "enumeracion";
    dialogs::Topciones_Compilador dlg(ctl, &opciones, kMultiplicidades);
    EXPECT_EQ(dlg.Estereotipo_Enum.ItemIndex(), -1);
    driver.click("Guardar");
    dlg.ShowModal();
    EXPECT_EQ(opciones.Estereotipo_Enum, "enumeracion");
}

// Without an options pointer the dialog works on the current unit's options; iniciaclase must run
// after ScopedUnidad makes the unit current, and the ASSERT stops the test if the unit's options
// were not created.
TEST_F(OpcionesCompiladorTest, TheCurrentUnitsOptionsByDefault) {
    model::UnidadModelo unidad;
    model::ScopedUnidad usar(unidad);
    model::ModeloDeClases::iniciaclase();
    ASSERT_TRUE(unidad.opcionesCompilacion);
    dialogs::Topciones_Compilador dlg(ctl);
    EXPECT_EQ(textos(dlg.multi_pre), kMultiplicidades);
    // These defaults come from the options iniciaclase created: the first multiplicity and
    // "enumeration".
    EXPECT_EQ(dlg.multi_pre.Text(), "0..1");
    EXPECT_EQ(dlg.Estereotipo_Enum.Text(), "enumeration");
    driver.choose("multi_pre", "1..*").click("Guardar");
    dlg.ShowModal();
    // Guardar writes into the unit's own options object.
    EXPECT_EQ(unidad.opcionesCompilacion->multi_pre, "1..*");
}

// With a null options pointer Guardar is disabled, so nothing can be stored, while multi_pre still
// shows its first entry.
TEST_F(OpcionesCompiladorTest, WithoutOptionsGuardarIsDisabled) {
    dialogs::Topciones_Compilador dlg(ctl, nullptr, kMultiplicidades);
    EXPECT_FALSE(dlg.Guardar.Enabled());
    EXPECT_EQ(dlg.multi_pre.Text(), "0..1");
}

} // namespace
