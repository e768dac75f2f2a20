// The read-only class and enumeration properties dialogs: their layout, what the fill functions show, and
// how they close.
#include "controlador_prueba.hpp"
#include "dialogs/model/detalles_clase.hpp"
#include "dialogs/model/detalles_enum.hpp"
#include "messages/resource_strings.hpp"
#include "platform/toolkit/scripted_driver.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orvex;
using orvex::test::DialogTest;
using toolkit::Form;
using toolkit::KeyCode;
using toolkit::ModalResult;

using Filas = std::vector<std::pair<std::string, std::string>>;

// Flattens a grid's rows into key/value pairs, keeping row order, so that one EXPECT_EQ against a
// Filas literal checks both the texts and the order in which the dialog added the rows.
Filas filas(const toolkit::ValueGrid& g) {
    Filas out;
    for (const auto& r : g.Rows())
        out.emplace_back(r.key, r.value);
    return out;
}

using DetallesTest = DialogTest;

// Checks a class dialog before any Asignar or Agregar call: the characteristics grid already holds
// its rows, the inheritance group starts disabled, one button closes the dialog, and every edit
// and grid is read-only.
TEST_F(DetallesTest, ClassDialogLayout) {
    dialogs::TDetallesClase dlg(ctl);
    EXPECT_EQ(dlg.ClassName(), "TDetallesClase");
    EXPECT_EQ(dlg.Caption(), "Propiedades Clase");
    EXPECT_EQ(dlg.grpDatosGenerales.Caption(), "Datos Generales");
    EXPECT_EQ(dlg.lblNombreClase.Caption(), "Nombre Clase:");
    EXPECT_EQ(dlg.lblUbicacion.Caption(), "Ubicación:");
    EXPECT_EQ(dlg.Caracteristicas.KeyTitle(), "Caracterísiticas Especiales:");
    EXPECT_EQ(dlg.Caracteristicas.ValueTitle(), "Valor:");
    // With no AsignarCaracteristica call the grid still holds exactly these three rows, in this
    // order, each with the value "No".
    EXPECT_EQ(filas(dlg.Caracteristicas),
              (Filas{{"Abstracta", "No"}, {"Asociativa", "No"}, {"Enumerador", "No"}}));
    EXPECT_EQ(dlg.grpHerencias.Caption(), "Herencias");
    // The Herencias group is disabled, and the superclases edit inside it must report itself as
    // not enabled in that context.
    EXPECT_FALSE(dlg.grpHerencias.Enabled());
    EXPECT_FALSE(dlg.superclases.IsEnabledInContext());
    EXPECT_EQ(dlg.lblsuperclases.Caption(), "Super Clases:");
    EXPECT_EQ(dlg.lblsubclases.Caption(), "Sub Clases:");
    EXPECT_EQ(dlg.grpAtributos.Caption(), "Atributos");
    EXPECT_EQ(dlg.atributos.KeyTitle(), "Nombre:");
    EXPECT_EQ(dlg.atributos.ValueTitle(), "Tipo:");
    EXPECT_EQ(dlg.grpRelaciones.Caption(), "Relaciones");
    EXPECT_EQ(dlg.clasesAsociadas.KeyTitle(), "Clase Asociada:");
    EXPECT_EQ(dlg.clasesAsociadas.ValueTitle(), "Navegable:");
    EXPECT_EQ(dlg.Cancelar.Caption(), "Cerrar");
    EXPECT_EQ(dlg.Ayuda.Caption(), "Ayuda");
    // Cerrar is both the default and the cancel button, so Enter and Escape end the dialog the
    // same way; the closing test below depends on this.
    EXPECT_EQ(dlg.DefaultButton(), &dlg.Cancelar);
    EXPECT_EQ(dlg.CancelButton(), &dlg.Cancelar);
    // The streamed name points at the control that failed when a check in the loop fails.
    for (const toolkit::Edit* e : {&dlg.NombreClase, &dlg.Ubicacion, &dlg.superclases, &dlg.subclases})
        EXPECT_TRUE(e->ReadOnly()) << e->Name();
    for (const toolkit::ValueGrid* g : {&dlg.Caracteristicas, &dlg.atributos, &dlg.clasesAsociadas})
        EXPECT_TRUE(g->ReadOnly()) << g->Name();
}

// The fill functions write straight into the controls, so the dialog is checked without being
// shown.
TEST_F(DetallesTest, ClassDialogShowsWhatTheControllerFills) {
    dialogs::TDetallesClase dlg(ctl);
    dlg.AsignarNombre("Linea");
    dlg.AsignarUbicacion("Modelo\\Ventas\\");
    // Only the named row changes: Asociativa becomes "Si" while Abstracta and Enumerador keep
    // "No".
    dlg.AsignarCaracteristica(dialogs::TDetallesClase::kAsociativa, true);
    dlg.AsignarSuperClases({"Base", "Otra"});
    // An empty list must leave the subclasses edit with empty text.
    dlg.AsignarSubClases({});
    dlg.AgregarAtributo("cantidad", "int");
    // An enumeration-typed attribute shows its type with "<Enum> " in front, while AgregarAtributo
    // shows the type as given.
    dlg.AgregarAtributoEnum("color", "Color");
    dlg.AgregarRelacion("Pedido", true);
    // Relations are appended as their own rows, even one back to the class itself, and
    // navigability is shown as "True"/"False", not as the "Si"/"No" of the characteristics.
    dlg.AgregarRelacion("Linea", false);

    EXPECT_EQ(dlg.NombreClase.Text(), "Linea");
    EXPECT_EQ(dlg.Ubicacion.Text(), "Modelo\\Ventas\\");
    EXPECT_EQ(filas(dlg.Caracteristicas),
              (Filas{{"Abstracta", "No"}, {"Asociativa", "Si"}, {"Enumerador", "No"}}));
    // Superclass names are joined with a comma and no space.
    EXPECT_EQ(dlg.superclases.Text(), "Base,Otra");
    EXPECT_EQ(dlg.subclases.Text(), "");
    EXPECT_EQ(filas(dlg.atributos), (Filas{{"cantidad", "int"}, {"color", "<Enum> Color"}}));
    EXPECT_EQ(filas(dlg.clasesAsociadas), (Filas{{"Pedido", "True"}, {"Linea", "False"}}));
}

// Each pass builds a fresh dialog and queues a script of Ayuda then the key; the steps run once
// ShowModal shows the dialog, and each key ends it with Cancel.
TEST_F(DetallesTest, ClassDialogClosesWithCerrarEnterOrEscapeAndShowsHelp) {
    for (const KeyCode tecla : {KeyCode::Enter, KeyCode::Escape}) {
        dialogs::TDetallesClase dlg(ctl);
        driver.click("Ayuda").key(tecla);
        EXPECT_EQ(dlg.ShowModal(), ModalResult::Cancel);
    }
    dialogs::TDetallesClase dlg(ctl);
    // Cerrar is found by its caption; the button field is named Cancelar.
    driver.click("Cerrar");
    EXPECT_EQ(dlg.ShowModal(), ModalResult::Cancel);
    // Exactly two help requests, one per loop pass; the Cerrar run clicks no Ayuda and adds none.
    EXPECT_EQ(ctl.ayudas, (std::vector<std::string>(2, "propiedadesdeclases.htm#Propiedadesdeclase")));
    EXPECT_TRUE(driver.refusals().empty());
}

// The enum dialog has a single characteristics row and a one-column list of values, filled by
// AgregarValor in call order.
TEST_F(DetallesTest, EnumDialogLayoutAndFill) {
    dialogs::TDetallesEnum dlg(ctl);
    EXPECT_EQ(dlg.ClassName(), "TDetallesEnum");
    EXPECT_EQ(dlg.Caption(), "Propiedades Enum");
    EXPECT_TRUE(dlg.KeyPreview());
    EXPECT_EQ(dlg.grpDatosGenerales.Caption(), "Datos Generales");
    EXPECT_EQ(dlg.lblNombreClase.Caption(), "Nombre Enum:");
    EXPECT_EQ(dlg.lblUbicacion.Caption(), "Ubicación:");
    EXPECT_EQ(dlg.Caracteristicas.KeyTitle(), "Características Especiales:");
    EXPECT_EQ(dlg.Caracteristicas.ValueTitle(), "Valor:");
    EXPECT_EQ(filas(dlg.Caracteristicas), (Filas{{"Enumerador", "No"}}));
    EXPECT_EQ(dlg.grpValores.Caption(), "Valores");
    // ASSERT stops the test before Columns()[0] is read from an empty column list.
    ASSERT_EQ(dlg.Atributos.Columns().size(), 1u);
    EXPECT_EQ(dlg.Atributos.Columns()[0].caption, "Nombre");
    EXPECT_EQ(dlg.Cancelar.Caption(), "Cerrar");
    EXPECT_EQ(dlg.ayuda.Caption(), "Ayuda");
    EXPECT_EQ(dlg.DefaultButton(), &dlg.Cancelar);
    EXPECT_TRUE(dlg.NombreClase.ReadOnly());
    EXPECT_TRUE(dlg.Ubicacion.ReadOnly());

    dlg.AsignarNombre("Color");
    dlg.AsignarUbicacion("Modelo\\");
    // Sets the only characteristics row, Enumerador, to "Si".
    dlg.AsignarEnumerador(true);
    for (const char* v : {"Rojo", "Verde", "Azul"})
        dlg.AgregarValor(v);
    EXPECT_EQ(dlg.NombreClase.Text(), "Color");
    EXPECT_EQ(dlg.Ubicacion.Text(), "Modelo\\");
    EXPECT_EQ(filas(dlg.Caracteristicas), (Filas{{"Enumerador", "Si"}}));
    std::vector<std::string> valores;
    for (const auto* item : dlg.Atributos.Items())
        valores.push_back(item->Caption());
    EXPECT_EQ(valores, (std::vector<std::string>{"Rojo", "Verde", "Azul"}));
}

// Focus is put on Ayuda by a scripted step before the key, so the key reaches a dialog whose
// focused control is a button other than Cerrar.
TEST_F(DetallesTest, EnumDialogEnterAndEscapeBothCloseAndTabMoves) {
    for (const KeyCode tecla : {KeyCode::Enter, KeyCode::Escape}) {
        dialogs::TDetallesEnum dlg(ctl);
        Form* tras = nullptr;
        driver
            .then([&](Form& f) {
                dlg.ayuda.SetFocus();
                tras = &f;
            })
            .key(tecla);
        EXPECT_EQ(dlg.ShowModal(), ModalResult::Cancel);
        EXPECT_TRUE(ctl.ayudas.empty()); // Enter with the focus on Ayuda still closes
        // tras shows the scripted step ran against this dialog, so the focus change was made on
        // it.
        EXPECT_EQ(tras, &dlg);
    }
    // Tab from Cancelar must land on the help button, and this dialog's help topic uses the
    // enumerator anchor, not the class one.
    dialogs::TDetallesEnum dlg(ctl);
    std::string foco;
    driver.then([&](Form&) { dlg.Cancelar.SetFocus(); })
        .key(KeyCode::Tab)
        .then([&](Form& f) { foco = f.FocusedControl() ? f.FocusedControl()->Name() : ""; })
        .click("Ayuda")
        .key(KeyCode::Escape);
    dlg.ShowModal();
    // FocusedControl reports the field name, lowercase "ayuda", not the "Ayuda" caption that click
    // matched.
    EXPECT_EQ(foco, "ayuda");
    EXPECT_EQ(ctl.ayudas, (std::vector<std::string>{"propiedadesdeclases.htm#Propiedadesdeenumerador"}));
}

// leerTextos reloads the captions from the installed texts while keeping each row's value: the
// Abstracta row set to true reads "Yes" through the shared "Si" key, and the false rows read the
// dialog's own "TDetallesClase_No" text.
TEST_F(DetallesTest, ALanguageModuleRenamesTheCharacteristicsAndKeepsTheirValues) {
    dialogs::TDetallesClase dlg(ctl);
    dlg.AsignarCaracteristica(dialogs::TDetallesClase::kAbstracta, true);
    messages::installOverrides(
        {{"TDetallesClase_Abstracta", "Abstract"}, {"Si", "Yes"}, {"TDetallesClase_No", "No!"}});
    dlg.leerTextos();
    // The overrides are cleared before the checks, so the grid must hold the texts copied during
    // leerTextos rather than look them up again.
    messages::clearOverrides();
    EXPECT_EQ(filas(dlg.Caracteristicas),
              (Filas{{"Abstract", "Yes"}, {"Asociativa", "No!"}, {"Enumerador", "No!"}}));
}

} // namespace
