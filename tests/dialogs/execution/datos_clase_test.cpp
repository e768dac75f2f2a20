// The attribute editor and its date picker, on a running space of a small model: the rows and the editor of
// each type, the date and file buttons in both locales, renaming, and the actions Guardar records.
#include "dialogs/execution/datos_clase.hpp"
#include "dialogs/execution/tomador_calendario.hpp"
#include "dialogs/model/controlador_prueba.hpp"
#include "model/modelo.hpp"
#include "model/unit.hpp"
#include "platform/toolkit/scripted_driver.hpp"
#include "space/actividad.hpp"
#include "space/locale_settings.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace orvex;
using orvex::test::ControladorPrueba;
using toolkit::ModalResult;

// Cliente carries one attribute of every kind; Vacia has none.
class DatosClaseTest : public ::testing::Test {
protected:
    // Today is fixed at 5 March 2024, so the date row can be expected as 05/03/2024. The
    // constructor then builds one model with a two-value enumeration, an empty enumeration, the
    // class Cliente with nine attributes and the class Vacia. It creates one object of each class
    // inside a single activity of the active space, which must verify before Actualizar is called.
    DatosClaseTest() {
        regional.today = space::Date{2024, 3, 5};
        // Class set-up runs before the first model is created, and the destructor's BorrarModelos
        // discards the models again, so every test builds its model from nothing.
        model::ModeloDeClases::iniciaclase();
        modelo = model::ModeloDeClases::Crear("Raiz", 1, "Modelo", nullptr);
        model::Enumerador* colores = modelo->PaqueteRaiz->AgregarEnumerador("Colores", 10);
        colores->AgregarValor("Rojo");
        colores->AgregarValor("Verde");
        model::Enumerador* nada = modelo->PaqueteRaiz->AgregarEnumerador("Nada", 11);
        cliente = modelo->PaqueteRaiz->AgregarClase(0, 20, "Cliente");
        // Seven attributes are given by type name. Both "boolean" and "Boolean" appear; they share
        // the True/False pick list but not their shown value (see the layout test).
        for (const auto& [nombre, tipo] :
             std::vector<std::pair<std::string, std::string>>{{"edad", "int"},
                                                              {"peso", "float"},
                                                              {"nota", "string"},
                                                              {"activo", "boolean"},
                                                              {"alta", "date"},
                                                              {"foto", "file"},
                                                              {"vip", "Boolean"}})
            cliente->Propiedades.push_back(model::Propiedad::crear(nombre, tipo));
        // Enumeration attributes are built from the enumeration itself. "vacio" uses Nada, which
        // has no values, so its row shows an empty value and offers no pick list.
        cliente->Propiedades.push_back(model::Propiedad::crear(colores, "color"));
        cliente->Propiedades.push_back(model::Propiedad::crear(nada, "vacio"));
        vacia = modelo->PaqueteRaiz->AgregarClase(0, 21, "Vacia");
        espacio = modelo->agregarEspacio("Espacio1", 500, "Espacio1", 600, "Objetos");
        modelo->ActivarESpacio(espacio);
        espacio->sesionactiva = std::make_unique<space::Tsesion>();
        auto act = espacio->AgregarActividad();
        // The tests read these objects back as Cliente1 and Vacia2.
        objeto = act->AgregarCreacionObjeto(cliente)->ObjetoCreado;
        sinAtributos = act->AgregarCreacionObjeto(vacia)->ObjetoCreado;
        // A creation that fails to verify would leave every test below running on a broken space,
        // so it is checked here before Actualizar.
        EXPECT_TRUE(act->Verificar());
        act->Actualizar();
    }
    ~DatosClaseTest() override { model::ModeloDeClases::BorrarModelos(); }

    // Each call builds a fresh editor through the factory for the given object, tied to the test
    // controller and this fixture's model.
    std::unique_ptr<dialogs::TDatosClase> editor(space::TObjeto* o) {
        return dialogs::TDatosClase::Crear(ctl, modelo, o);
    }
    // Reads the object's own slot, not the dialog's grid, so it shows what Guardar really stored.
    // An attribute the object lacks gives "<no slot>".
    std::string valor(const std::string& atributo) const {
        for (const auto& slot : objeto->Propiedades)
            if (slot->miPropiedad->Nombre == atributo) return slot->valor;
        return "<no slot>";
    }
    // The actions of the editor's activity as "attribute:old->new".
    static std::vector<std::string> cambios(const dialogs::TDatosClase& dlg) {
        std::vector<std::string> r;
        for (const auto& a : dlg.Actividad->acciones) {
            // An action that is not a property modification becomes "<other action>", so an
            // unexpected kind makes the comparison fail instead of being skipped. An empty
            // original gives text such as "color:->Rojo".
            const auto* m = dynamic_cast<const space::TModificacionPropiedad*>(a.get());
            r.push_back(m ? m->Propiedad->miPropiedad->Nombre + ":" + m->ValorOriginal + "->" +
                                m->ValorModificado
                          : "<other action>");
        }
        return r;
    }

    // Each scope member is built from the member declared just above it, so the declaration order
    // must stay as it is. Changes the tests make to regional later (separator, date format) reach
    // editors built afterwards.
    model::UnidadModelo unidad;
    model::ScopedUnidad alcanceUnidad{unidad};
    space::LocaleSettings regional;
    space::ScopedLocaleSettings alcanceRegional{regional};
    toolkit::ScriptedDriver driver;
    toolkit::ScopedDriver alcanceDriver{driver};
    ControladorPrueba ctl;
    // Set in the constructor; the fixture never deletes them, and they are not used after the
    // destructor's BorrarModelos.
    model::ModeloDeClases* modelo = nullptr;
    model::Clase* cliente = nullptr;
    model::Clase* vacia = nullptr;
    space::EspacioObjetos* espacio = nullptr;
    space::TObjeto* objeto = nullptr;
    space::TObjeto* sinAtributos = nullptr;
};

TEST_F(DatosClaseTest, LayoutAndOneRowPerSlotWithTheEditorOfItsType) {
    auto dlg = editor(objeto);
    EXPECT_EQ(dlg->ClassName(), "TDatosClase");
    EXPECT_EQ(dlg->Caption(), "Modificar Atributo(s)");
    EXPECT_EQ(dlg->lblNombreObjeto.Caption(), "Nombre Objeto:");
    EXPECT_EQ(dlg->lblNombreObjeto.LabelledControl(), &dlg->NombreObjeto);
    EXPECT_EQ(dlg->Propiedades.KeyTitle(), "Atributo (Tipo):");
    EXPECT_EQ(dlg->Propiedades.ValueTitle(), "Valor:");
    EXPECT_EQ(dlg->DefaultButton(), &dlg->Guardar);
    EXPECT_EQ(dlg->CancelButton(), &dlg->Cancelar);
    EXPECT_EQ(dlg->Guardar.Caption(), "Guardar");
    EXPECT_EQ(dlg->Cancelar.Caption(), "Cancelar");
    EXPECT_EQ(dlg->Ayuda.Caption(), "Ayuda");
    EXPECT_TRUE(dlg->KeyPreview());
    EXPECT_EQ(dlg->NombreObjeto.Text(), "Cliente1");
    EXPECT_EQ(dlg->Objeto, objeto);
    // No activity exists until Guardar is accepted.
    EXPECT_EQ(dlg->Actividad, nullptr);
    EXPECT_TRUE(dlg->Propiedades.Enabled());
    EXPECT_TRUE(dlg->Guardar.Enabled());

    // One expected grid row: the key is "name (type )" with a space before the parenthesis,
    // followed by the shown value, the pick list, whether typing is refused, and whether the row
    // has a button.
    struct Fila {
        std::string clave;
        std::string valor;
        std::vector<std::string> lista;
        bool soloLectura;
        bool boton;
    };
    const std::vector<std::string> booleano{"True", "False"};
    // Peso shows "0,0" because the default separator is a comma. Alta shows today in dd/mm/yyyy.
    // Color shows its first value, Rojo, although the slot is still empty. The date, file, boolean
    // and enumeration rows are all read-only.
    const std::vector<Fila> esperadas{
        {"edad (int )", "0", {}, false, false},
        {"peso (float )", "0,0", {}, false, false},
        {"nota (string )", "", {}, false, false},
        {"activo (boolean )", "true", booleano, true, false},
        {"alta (date )", "05/03/2024", {}, true, true},
        {"foto (file )", "", {}, true, true},
        {"vip (Boolean )", valor("vip"), booleano, true, false},
        {"color (<<ENUM>>Colores )", "Rojo", {"Rojo", "Verde"}, true, false},
        {"vacio (<<ENUM>>Nada )", "", {}, true, false},
    };
    // Asserted, so that the loop below cannot index past esperadas.
    ASSERT_EQ(dlg->Propiedades.RowCount(), static_cast<int>(esperadas.size()));
    for (int i = 0; i < dlg->Propiedades.RowCount(); ++i) {
        const toolkit::ValueRow& fila = dlg->Propiedades.Row(i);
        const Fila& e = esperadas[static_cast<std::size_t>(i)];
        EXPECT_EQ(fila.key, e.clave);
        EXPECT_EQ(fila.value, e.valor) << e.clave;
        EXPECT_EQ(fila.pickList, e.lista) << e.clave;
        EXPECT_EQ(fila.readOnly, e.soloLectura) << e.clave;
        EXPECT_EQ(fila.ellipsis, e.boton) << e.clave;
    }
    // Nothing was changed by showing the object.
    EXPECT_EQ(valor("color"), "");
}

// With no slots the grid is disabled. Guardar still makes an activity, with zero actions and
// executed on the active space, and the object takes the new name.
TEST_F(DatosClaseTest, AnObjectWithoutAttributesIsRenamedWithoutAnyAction) {
    auto dlg = editor(sinAtributos);
    EXPECT_EQ(dlg->NombreObjeto.Text(), "Vacia2");
    EXPECT_EQ(dlg->Propiedades.RowCount(), 0);
    EXPECT_FALSE(dlg->Propiedades.Enabled());
    // Controls can be addressed by their label's caption as well as by their own name, as in the
    // next test.
    driver.type("Nombre Objeto:", "Caja").click("Guardar");
    EXPECT_EQ(dlg->ShowModal(), ModalResult::Ok);
    EXPECT_EQ(sinAtributos->Nombre, "Caja");
    ASSERT_NE(dlg->Actividad, nullptr);
    EXPECT_TRUE(dlg->Actividad->acciones.empty());
    EXPECT_EQ(dlg->Actividad->EjecutadaEn, espacio);
}

// Guardar with an empty name is refused and counted by the driver instead of closing the dialog.
// Cancelar then ends it, so no activity is made and the name is kept.
TEST_F(DatosClaseTest, GuardarNeedsAName) {
    auto dlg = editor(objeto);
    driver.type("NombreObjeto", "").click("Guardar").type("NombreObjeto", "X").click("Cancelar");
    EXPECT_EQ(dlg->ShowModal(), ModalResult::Cancel);
    EXPECT_EQ(driver.refusals().size(), 1u);
    EXPECT_EQ(objeto->Nombre, "Cliente1");
    EXPECT_EQ(dlg->Actividad, nullptr);
}

// Saving untouched still records one change: the enumeration slot going from empty to Rojo, the
// value its row was showing.
TEST_F(DatosClaseTest, UntouchedEnumerationSavesItsFirstValueAndNothingElse) {
    auto dlg = editor(objeto);
    driver.click("Guardar");
    EXPECT_EQ(dlg->ShowModal(), ModalResult::Ok);
    EXPECT_EQ(cambios(*dlg), (std::vector<std::string>{"color:->Rojo"}));
    EXPECT_EQ(valor("color"), "Rojo");
    EXPECT_TRUE(dlg->Actividad->Verificar());
}

TEST_F(DatosClaseTest, PickListRowsTakeOnlyTheirValues) {
    auto dlg = editor(objeto);
    // Values outside a pick list and any typing into the date or file rows are refused and leave
    // the row as it was. Only the two accepted pick-list values become actions, compared as text,
    // so "False" differs from the original "true".
    driver.cell("Propiedades", "activo (boolean )", "quizas")
        .cell("Propiedades", "activo (boolean )", "False")
        .cell("Propiedades", "color (<<ENUM>>Colores )", "Azul")
        .cell("Propiedades", "color (<<ENUM>>Colores )", "Verde")
        .cell("Propiedades", "alta (date )", "01/01/2020")
        .cell("Propiedades", "foto (file )", "/tmp/x")
        .click("Guardar");
    EXPECT_EQ(dlg->ShowModal(), ModalResult::Ok);
    EXPECT_EQ(driver.refusals().size(), 4u); // "quizas", "Azul" and typing into the date and file rows
    EXPECT_EQ(cambios(*dlg), (std::vector<std::string>{"activo:true->False", "color:->Verde"}));
    EXPECT_TRUE(dlg->Actividad->Verificar());
}

TEST_F(DatosClaseTest, OneModificationPerChangedValueInSlotOrderAndTheNewName) {
    auto dlg = editor(objeto);
    // Rows are also addressed by 1-based number: 1 is edad, 2 peso, 3 nota, 8 color. The actions
    // come out in slot order (edad, nota, color), not in the order they were typed, and Enter
    // presses the default button Guardar.
    driver.cell("Propiedades", "3", "hola")
        .cell("Propiedades", "1", "42")
        .cell("Propiedades", "8", "Rojo")
        .cell("Propiedades", "2", "0,0") // the same value again: no action
        .type("NombreObjeto", "Juan")
        .key(toolkit::KeyCode::Enter);
    EXPECT_EQ(dlg->ShowModal(), ModalResult::Ok);
    EXPECT_EQ(cambios(*dlg), (std::vector<std::string>{"edad:0->42", "nota:->hola", "color:->Rojo"}));
    EXPECT_EQ(objeto->Nombre, "Juan");
    EXPECT_EQ(valor("edad"), "42");
    // Actions recorded by this editor carry no cause.
    for (const auto& a : dlg->Actividad->acciones)
        EXPECT_EQ(a->Causa, nullptr);
    EXPECT_TRUE(dlg->Actividad->Verificar());
}

// Badly formed numbers are not refused by the grid; they are caught only when the activity
// verifies. With ',' the text "1,5" passes and "1.5" fails, with '.' it is the reverse, and "1e3"
// fails as an int in either locale.
TEST_F(DatosClaseTest, ValuesThatAreNotWellFormedFailToVerifyInEachLocale) {
    struct Caso {
        char separador;
        const char* formato;
        const char* fila;
        const char* texto;
        bool verifica;
    };
    for (const Caso& c : std::vector<Caso>{
             {',', "dd/mm/yyyy", "edad (int )", "doce", false},
             {',', "dd/mm/yyyy", "edad (int )", "12", true},
             {',', "dd/mm/yyyy", "peso (float )", "1.5", false},
             {',', "dd/mm/yyyy", "peso (float )", "1,5", true},
             {'.', "m/d/yyyy", "peso (float )", "1,5", false},
             {'.', "m/d/yyyy", "peso (float )", "1.5", true},
             {'.', "m/d/yyyy", "edad (int )", "1e3", false},
         }) {
        // Changed before the editor of each case is built, so that editor reads the new separator
        // and date format.
        regional.decimalSeparator = c.separador;
        regional.shortDateFormat = c.formato;
        // Edad and peso are set back to "0" before each case, so every case starts from the same
        // original values.
        for (const auto& slot : objeto->Propiedades)
            if (slot->miPropiedad->Nombre == "edad")
                slot->valor = "0";
            else if (slot->miPropiedad->Nombre == "peso")
                slot->valor = "0";
        auto dlg = editor(objeto);
        driver.cell("Propiedades", c.fila, c.texto).click("Guardar");
        EXPECT_EQ(dlg->ShowModal(), ModalResult::Ok);
        EXPECT_EQ(dlg->Actividad->Verificar(), c.verifica) << c.fila << " " << c.texto << " " << c.separador;
        // Each case's activity is aborted before the next case runs.
        dlg->Actividad->Abortar();
    }
    EXPECT_TRUE(driver.refusals().empty());
}

TEST_F(DatosClaseTest, PickingADateClosesThePickerAndFillsTheShortDateInEachLocale) {
    struct Caso {
        const char* formato;
        const char* esperado;
    };
    // The same date, 9 December 2025, gives "09/12/2025" under dd/mm/yyyy and "12/9/2025" under
    // m/d/yyyy: the format's letters decide the order and the zero padding.
    for (const Caso& c : std::vector<Caso>{{"dd/mm/yyyy", "09/12/2025"}, {"m/d/yyyy", "12/9/2025"}}) {
        regional.shortDateFormat = c.formato;
        auto dlg = editor(objeto);
        driver.ellipsis("Propiedades", "alta (date )").pickDate({2025, 12, 9}).click("Guardar");
        EXPECT_EQ(dlg->ShowModal(), ModalResult::Ok);
        EXPECT_EQ(dlg->Propiedades.Value(dlg->Propiedades.FindKey("alta (date )")), c.esperado);
        EXPECT_EQ(valor("alta"), c.esperado);
        EXPECT_TRUE(dlg->Actividad->Verificar()) << c.formato;
        dlg->Actividad->Abortar();
    }
    EXPECT_TRUE(driver.refusals().empty());
    // The modal runs are logged in order, so each editor is seen to open exactly one picker.
    EXPECT_EQ(driver.dialogsRun(), (std::vector<std::string>{"Modificar Atributo(s)", "Seleccionar Fecha",
                                                             "Modificar Atributo(s)", "Seleccionar Fecha"}));
}

// Cancelling the picker and the file chooser leaves both rows unchanged, so the only action is the
// usual enumeration default.
TEST_F(DatosClaseTest, ClosingThePickerOrTheChooserLeavesTheRow) {
    auto dlg = editor(objeto);
    driver.ellipsis("Propiedades", "alta (date )")
        .cancelPick()
        .ellipsis("Propiedades", "foto (file )")
        .cancelPick();
    driver.click("Guardar");
    EXPECT_EQ(dlg->ShowModal(), ModalResult::Ok);
    EXPECT_TRUE(driver.refusals().empty());
    EXPECT_EQ(cambios(*dlg), (std::vector<std::string>{"color:->Rojo"}));
}

TEST_F(DatosClaseTest, TheFileButtonPutsTheChosenPathInTheRow) {
    auto dlg = editor(objeto);
    // Row 6 is foto. The chosen path goes into the row and, on Guardar, into the slot.
    driver.ellipsis("Propiedades", "6").pickFile("/datos/foto.png").click("Guardar");
    EXPECT_EQ(dlg->ShowModal(), ModalResult::Ok);
    EXPECT_TRUE(driver.refusals().empty());
    EXPECT_EQ(valor("foto"), "/datos/foto.png");
}

TEST_F(DatosClaseTest, CancelarChangesNothingAndAyudaOpensItsTopic) {
    auto dlg = editor(objeto);
    // Escape acts as Cancelar, so the typed edad and name are dropped and no activity is made.
    // Ayuda only records its topic through the controller; it does not close the dialog.
    driver.cell("Propiedades", "1", "7")
        .type("NombreObjeto", "Otro")
        .click("Ayuda")
        .key(toolkit::KeyCode::Escape);
    EXPECT_EQ(dlg->ShowModal(), ModalResult::Cancel);
    EXPECT_EQ(dlg->Actividad, nullptr);
    EXPECT_EQ(objeto->Nombre, "Cliente1");
    EXPECT_EQ(valor("edad"), "0");
    EXPECT_EQ(ctl.ayudas, (std::vector<std::string>{"modificacióndeatributo.htm"}));
}

// The picker opens on the given date with Aceptar and Cancelar hidden. Fecha stays empty until a
// date is picked, and also after the close box ends it with Cancel; picking a date ends it with
// Ok.
TEST_F(DatosClaseTest, TheDatePickerAlone) {
    dialogs::TTomadorCalendario picker({2024, 3, 5});
    EXPECT_EQ(picker.Caption(), "Seleccionar Fecha");
    EXPECT_EQ(picker.ClassName(), "TTomadorCalendario");
    EXPECT_FALSE(picker.Aceptar.IsShowing());
    EXPECT_FALSE(picker.Cancelar.IsShowing());
    EXPECT_EQ(picker.Calendario.GetDate(), (toolkit::Date{2024, 3, 5}));
    EXPECT_FALSE(picker.Fecha().has_value());
    driver.close();
    EXPECT_EQ(picker.ShowModal(), ModalResult::Cancel);
    EXPECT_FALSE(picker.Fecha().has_value());
    driver.pickDate({2023, 2, 28});
    EXPECT_EQ(picker.ShowModal(), ModalResult::Ok);
    EXPECT_EQ(picker.Fecha(), (toolkit::Date{2023, 2, 28}));
}

} // namespace
