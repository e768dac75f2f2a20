// The model properties dialog: its fields, the state texts, the host path of the root package, and the
// results of Guardar and Cancelar.
#include "controlador_prueba.hpp"
#include "dialogs/model/propiedades_modelo.hpp"
#include "model/records.hpp"
#include "platform/host/repository_builder.hpp"
#include "platform/toolkit/gestures.hpp"
#include "platform/toolkit/scripted_driver.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orvex;
using orvex::test::DialogTest;
using toolkit::Form;
using toolkit::KeyCode;
using toolkit::ModalResult;

// The constructor fills the dialog with a compiled state, name, root path text, version 3 and
// validated true; every test starts from these values.
class PropiedadesModeloTest : public DialogTest {
protected:
    PropiedadesModeloTest() {
        dlg.Asignardetalles(model::PendienteEjecucion, "Ventas", "Raiz\\Ventas\\", 3, true);
    }

    dialogs::TPropiedadesModelo dlg{ctl};
};

TEST_F(PropiedadesModeloTest, FieldsCaptionsAndButtons) {
    EXPECT_EQ(dlg.ClassName(), "TPropiedadesModelo");
    EXPECT_EQ(dlg.Caption(), "Propiedades Modelo de Clases");
    EXPECT_TRUE(dlg.KeyPreview());
    struct Fila {
        toolkit::Label* etiqueta;
        toolkit::Edit* campo;
        const char* caption;
        const char* valor;
        bool soloLectura;
    };
    // Each row checks a label's caption, the field it is linked to, the field's text, and that
    // Nombre is the only editable field.
    for (const auto& f : std::vector<Fila>{
             {&dlg.lblNombre, &dlg.Nombre, "Nombre:", "Ventas", false},
             {&dlg.lblEstado, &dlg.Estado, "Estado:", "Compilado", true},
             {&dlg.lblversion, &dlg.version, "Versión Compilación:", "3", true},
             {&dlg.lblvalidado, &dlg.validado, "Validado:", "True", true},
             {&dlg.lblPaqueteRaiz, &dlg.PaqueteRaiz, "Paquete Raíz:", "Raiz\\Ventas\\", true}}) {
        EXPECT_EQ(f.etiqueta->Caption(), f.caption);
        EXPECT_EQ(f.etiqueta->LabelledControl(), f.campo) << f.caption;
        EXPECT_EQ(f.campo->Text(), f.valor) << f.caption;
        EXPECT_EQ(f.campo->ReadOnly(), f.soloLectura) << f.caption;
    }
    EXPECT_EQ(dlg.Guardar.Caption(), "Guardar");
    EXPECT_EQ(dlg.Cerrar.Caption(), "Cancelar");
    EXPECT_EQ(dlg.Ayuda.Caption(), "Ayuda");
    EXPECT_EQ(dlg.DefaultButton(), &dlg.Guardar);
    EXPECT_EQ(dlg.CancelButton(), &dlg.Cerrar);
}

TEST_F(PropiedadesModeloTest, StateTextsByModelState) {
    struct Fila {
        model::TEstadosModelo estado;
        const char* texto;
    };
    // Three states have a text; Creado and Compilandose show an empty state. Each Asignardetalles
    // call overwrites the previous one, and false is shown as "False".
    for (const auto& f : std::vector<Fila>{{model::EnError, "Erroneo"},
                                           {model::Ejecutandose, "En Ejecucion"},
                                           {model::PendienteEjecucion, "Compilado"},
                                           {model::Creado, ""},
                                           {model::Compilandose, ""}}) {
        dlg.Asignardetalles(f.estado, "M", "", 1, false);
        EXPECT_EQ(dlg.Estado.Text(), f.texto) << f.estado;
        EXPECT_EQ(dlg.validado.Text(), "False");
    }
}

TEST_F(PropiedadesModeloTest, GuardarEndsWithOkAndTheTypedName) {
    // The field is found through its label caption "Nombre:"; Enter ends the dialog through the
    // default button Guardar.
    driver.type("Nombre:", "Compras").key(KeyCode::Enter);
    EXPECT_EQ(dlg.ShowModal(), ModalResult::Ok);
    EXPECT_EQ(dlg.Nombre.Text(), "Compras");
}

TEST_F(PropiedadesModeloTest, EscapeEndsWithCancel) {
    driver.type("Nombre", "Compras").key(KeyCode::Escape);
    EXPECT_EQ(dlg.ShowModal(), ModalResult::Cancel);
}

// While Nombre is empty Guardar is disabled, so the Enter that follows does not close the dialog;
// it closes with Ok only after "N" is typed and Guardar is clicked.
TEST_F(PropiedadesModeloTest, AnEmptyNameCannotBeSaved) {
    std::string estado;
    driver.type("Nombre", "")
        .then([&](Form& f) {
            estado = toolkit::expectState(f, "Guardar", "disabled").ok ? "disabled" : "enabled";
        })
        .key(KeyCode::Enter)
        .type("Nombre", "N")
        .click("Guardar");
    EXPECT_EQ(dlg.ShowModal(), ModalResult::Ok);
    EXPECT_EQ(estado, "disabled");
    EXPECT_EQ(dlg.Nombre.Text(), "N");
}

TEST_F(PropiedadesModeloTest, AyudaShowsItsTopic) {
    driver.click("Ayuda").key(KeyCode::Escape);
    dlg.ShowModal();
    EXPECT_EQ(ctl.ayudas, (std::vector<std::string>{"propiedadesdeclases.htm"}));
}

// The Paquete overload takes the root path from ArmarRuta with the controller's repository, so
// ctl.repositorio must be set before the call; Ventas sits under Modelo, so the host path contains
// "Modelo\\".
TEST_F(PropiedadesModeloTest, TheRootPackageIsShownByItsHostPath) {
    host::RepositoryBuilder b;
    const auto raiz = b.addPackage("Modelo");
    const auto ventas = b.addPackage("Ventas", raiz);
    ctl.repositorio = b.repository().get();
    auto paquete = model::Paquete::Crear(nullptr, "Ventas", ventas);
    dlg.Asignardetalles(model::EnError, "Ventas", paquete.get(), 2, false);
    EXPECT_EQ(dlg.PaqueteRaiz.Text(), paquete->ArmarRuta(false, ctl.repositorio));
    EXPECT_NE(dlg.PaqueteRaiz.Text().find("Modelo\\"), std::string::npos) << dlg.PaqueteRaiz.Text();
    EXPECT_EQ(dlg.Estado.Text(), "Erroneo");
    EXPECT_EQ(dlg.version.Text(), "2");
}

} // namespace
