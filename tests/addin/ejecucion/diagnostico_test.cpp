// Diagnosis from the activity log of a running space: "Diagnosticar..." on an inconsistent affected object,
// a resolution applied through the problem dialog, and what the commit then leaves in the host; the end
// picker when an association class is instantiated.
#include "addin/ejecucion/espacio_prueba.hpp"
#include "platform/toolkit/gestures.hpp"
#include "platform/toolkit/list_view.hpp"
#include "platform/toolkit/lookup.hpp"
#include "platform/toolkit/tree_view.hpp"
#include "space/actividad.hpp"

namespace orvex::test {
namespace {

// Every test starts with a running space. TearDown checks that the whole script was used and that
// no step was refused.
class Diagnostico : public EspacioPrueba {
protected:
    void SetUp() override {
        EspacioPrueba::SetUp();
        crearEIniciar();
    }
    void TearDown() override {
        EXPECT_EQ(e.driver.pendingSteps(), 0u);
        // The streamed front() is evaluated only when the expectation fails, that is, when there
        // is at least one refusal.
        EXPECT_TRUE(e.driver.refusals().empty()) << e.driver.refusals().front();
    }
    // The control state is turned into a word so that a failed EXPECT_EQ prints "enabled" or
    // "disabled".
    static std::string estado(const toolkit::Form& f, const std::string& control) {
        return toolkit::expectState(f, control, "enabled").ok ? "enabled" : "disabled";
    }
    // Lists the children of the first top node, which holds the running activity's actions, in
    // tree order.
    static std::vector<std::string> acciones(const toolkit::Form& f) {
        auto* arbol = &toolkit::requireControlAs<toolkit::TreeView>(f, "Acciones", "a tree");
        std::vector<std::string> out;
        for (int i = 0; i < arbol->TopNodes()[0]->Count(); ++i)
            out.push_back(arbol->TopNodes()[0]->Child(i).Text());
        return out;
    }
    // In the activity log: the first affected object, then "Diagnosticar...".
    void diagnosticarPrimero() {
        // Diagnosticar stays disabled until a row of affected objects is selected.
        e.driver.in("Dialogo de  Acciones")
            .then([](toolkit::Form& f) { EXPECT_EQ(estado(f, "Diagnosticar..."), "disabled"); })
            .row("ObjetosAfectados", "1")
            .then([](toolkit::Form& f) { EXPECT_EQ(estado(f, "Diagnosticar..."), "enabled"); })
            .click("Diagnosticar...")
            .in("Diagnóstico de Inconsistencias");
    }
};

// The steps queued by diagnosticarPrimero and the lines after it are played only when
// instanciar(factura) opens the activity log. That log shows Factura2, numbered after Cliente1,
// which lacks its link to a Cliente.
TEST_F(Diagnostico, MissingLinkCreatedThroughTheProblemDialogIsCommittedWithTheCandidateAsOrigen) {
    ASSERT_EQ(instanciar(cliente), com::S_OK);
    diagnosticarPrimero();
    e.driver.then([](toolkit::Form& f) {
        EXPECT_EQ(toolkit::requireControlAs<toolkit::Edit>(f, "Objeto :", "an edit").Text(),
                  "Factura2 :Factura");
    });
    // Choosing the missing-link resolution opens the link dialog, where the existing Cliente1 is
    // checked as the link's other end.
    e.driver.choose("Seleccionar:", "Crear Enlace(s) Faltante(s)").click("Solucionar...");
    e.driver.in("Crear Enlace Faltante")
        .checkRow("Seleccionar Enlaces a Crear:", "Cliente1: Cliente")
        .click("Resolver");
    e.driver.in("Diagnóstico de Inconsistencias")
        .then([](toolkit::Form& f) {
            // After the link is created, the problem list is empty.
            EXPECT_EQ(toolkit::requireControlAs<toolkit::ListView>(f, "Problemas", "a list").Count(), 0);
        })
        .click("Cerrar");
    e.driver.in("Dialogo de  Acciones")
        .then([](toolkit::Form& f) {
            EXPECT_EQ(acciones(f), (std::vector<std::string>{"Creación Objeto", "Creación Enlace"}));
            EXPECT_EQ(estado(f, "Actualizar"), "enabled");
        })
        .click("Actualizar");
    ASSERT_EQ(instanciar(factura), com::S_OK);
    EXPECT_EQ(elementosObjeto(), (std::vector<std::string>{"Cliente1:Cliente", "Factura2:Factura"}));
    EXPECT_EQ(lineas(objetos).size(), 1u);
    auto activo = e.orvex->activar();
    ASSERT_EQ(espacio()->asociaciones.size(), 1u);
    // On commit, the host gets one line between the two objects, and the link takes Cliente1 as
    // Origen with role "titular".
    EXPECT_EQ(espacio()->asociaciones[0]->Origen->Nombre, "Cliente1");
    EXPECT_EQ(espacio()->asociaciones[0]->Rolorigen, "titular");
    EXPECT_EQ(cuenta("EM0005"), 1);
}

// Factura2 is created and then deleted in the same activity, so committing it adds no element and
// no box to the host.
TEST_F(Diagnostico, AnObjectCreatedAndDeletedInOneActivityLeavesNothingInTheHost) {
    diagnosticarPrimero();
    e.driver.choose("Seleccionar:", "Eliminar Objeto Inconsistente").click("Solucionar...");
    e.driver.in("Eliminar Objeto Inconsistente").click("Resolver");
    e.driver.in("Diagnóstico de Inconsistencias").click("Cerrar");
    e.driver.in("Dialogo de  Acciones")
        .then([](toolkit::Form& f) {
            EXPECT_EQ(acciones(f), (std::vector<std::string>{"Creación Objeto", "Eliminación Objeto"}));
        })
        .click("Actualizar");
    ASSERT_EQ(instanciar(factura), com::S_OK);
    EXPECT_TRUE(elementosObjeto().empty());
    EXPECT_TRUE(cajas(objetos).empty());
}

TEST_F(Diagnostico, UndoFromTheProblemDialogLeavesAnEmptyActivityThatCommitsNothing) {
    // The message codes are captured before the activity so that the end can show that the undone
    // activity logged nothing.
    const auto antes = codigos();
    diagnosticarPrimero();
    e.driver.choose("Seleccionar:", "Deshacer Última Acción")
        .click("Solucionar...")
        .then([](toolkit::Form& f) {
            // After the undo, the object field shows "Eliminado" in place of the object.
            EXPECT_EQ(toolkit::requireControlAs<toolkit::Edit>(f, "Objeto :", "an edit").Text(), "Eliminado");
        });
    e.driver.click("Cerrar");
    e.driver.in("Dialogo de  Acciones")
        .then([](toolkit::Form& f) {
            EXPECT_TRUE(acciones(f).empty());
            EXPECT_EQ(estado(f, "Deshacer Última"), "disabled");
        })
        .click("Actualizar");
    ASSERT_EQ(instanciar(factura), com::S_OK);
    EXPECT_EQ(codigos(), antes);
    EXPECT_TRUE(elementosObjeto().empty());
    auto activo = e.orvex->activar();
    EXPECT_TRUE(espacio()->Objetos.empty());
}

// Closing the diagnosis and choosing the same affected object again reuses the problem dialog,
// which lists the single missing "emite" link with the first row selected. Cancelling the log then
// commits nothing.
TEST_F(Diagnostico, TheProblemDialogIsReusedForALaterDiagnosisInTheSameLog) {
    diagnosticarPrimero();
    e.driver.click("Cerrar");
    e.driver.in("Dialogo de  Acciones")
        .node("Acciones", {"Actividad en Ejecución"})
        .row("ObjetosAfectados", "1");
    e.driver.click("Diagnosticar...").in("Diagnóstico de Inconsistencias").then([](toolkit::Form& f) {
        auto* problemas = &toolkit::requireControlAs<toolkit::ListView>(f, "Problemas", "a list");
        ASSERT_EQ(problemas->Count(), 1);
        EXPECT_EQ(problemas->Item(0).ColumnText(1), "Enlace Faltante (emite)");
        EXPECT_EQ(problemas->ItemIndex(), 0);
    });
    e.driver.click("Ayuda").click("Cerrar").in("Dialogo de  Acciones").click("Cancelar");
    ASSERT_EQ(instanciar(factura), com::S_OK);
    EXPECT_TRUE(elementosObjeto().empty());
}

// Instantiating the association class Inscripcion opens the end picker for the Alumno and Curso
// objects already created. Aceptar stays disabled until both an Origen and a Destino are checked.
TEST_F(Diagnostico, AnAssociationClassIsInstantiatedBetweenTheObjectsPickedForItsEnds) {
    ASSERT_EQ(instanciar(alumno), com::S_OK);
    ASSERT_EQ(instanciar(curso), com::S_OK);
    e.driver.in("Escoger Objetos")
        .then([](toolkit::Form& f) {
            EXPECT_EQ(toolkit::requireControlAs<toolkit::Edit>(f, "Clase Asociativa:", "an edit").Text(),
                      "Inscripcion");
            EXPECT_EQ(estado(f, "Aceptar"), "disabled");
        })
        .checkRow("Origen", "1")
        .checkRow("Destino", "1")
        .click("Aceptar");
    ASSERT_EQ(instanciar(inscripcion), com::S_OK);
    EXPECT_EQ(elementosObjeto(),
              (std::vector<std::string>{"Alumno1:Alumno", "Curso2:Curso", "Inscripcion3:Inscripcion"}));
    // The association-class instantiation is logged once under code EM00007.
    EXPECT_EQ(cuenta("EM00007"), 1);
    auto activo = e.orvex->activar();
    ASSERT_EQ(espacio()->asociaciones.size(), 1u);
    // The new link takes the Alumno picked for Origen, with role "alumnos".
    EXPECT_EQ(espacio()->asociaciones[0]->Origen->Nombre, "Alumno1");
    EXPECT_EQ(espacio()->asociaciones[0]->Rolorigen, "alumnos");
}

} // namespace
} // namespace orvex::test
