// The problem dialog and the resolution dialogs as a person uses them: rows, texts and solutions, what each
// "Resolver" records in the open activity, "Cancelar" taking everything back, and each dialog's help topic.
#include "dialogs/analysis/crear_clase.hpp"
#include "dialogs/analysis/crear_enlace.hpp"
#include "dialogs/analysis/eliminar_objeto.hpp"
#include "dialogs/analysis/enlaces_sobrantes.hpp"
#include "dialogs/analysis/escoger_objetos.hpp"
#include "dialogs/analysis/modificar_atributo.hpp"
#include "dialogs/analysis/resolver_problema.hpp"
#include "entorno_resolucion.hpp"
#include "platform/toolkit/gestures.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace orvex::dialogs {
namespace {

using analysis::prueba::Ventas;
using toolkit::KeyCode;
using toolkit::ModalResult;

// The text of one column for every row. Column 1 holds the display names the driver addresses rows
// by.
std::vector<std::string> filas(const toolkit::ListView& lista, std::size_t columna) {
    std::vector<std::string> r;
    for (const toolkit::ListItem* f : lista.Items())
        r.push_back(f->ColumnText(columna));
    return r;
}

// The combo's entries, including the "--SELECCIONAR--" placeholder at index 0.
std::vector<std::string> items(const toolkit::ComboBox& combo) {
    std::vector<std::string> r;
    for (const auto& i : combo.Items())
        r.push_back(i.text);
    return r;
}

// The kinds of the activity's root actions, as a short word each.
std::vector<std::string> raices(const space::Tactividad& actividad) {
    std::vector<std::string> r;
    for (const auto& a : actividad.acciones) {
        // Actions with a Causa were triggered by another action, so only root actions are listed.
        if (a->Causa != nullptr) continue;
        if (dynamic_cast<space::TCreacionObjeto*>(a.get())) r.push_back("creacion");
        if (dynamic_cast<space::TcreacionEnlace*>(a.get())) r.push_back("enlace");
        if (dynamic_cast<space::TeliminarObjeto*>(a.get())) r.push_back("eliminacion");
        if (dynamic_cast<space::TeliminacionEnlace*>(a.get())) r.push_back("desenlace");
        if (dynamic_cast<space::TinstanciacionClaseAsociativa*>(a.get())) r.push_back("asociativa");
        if (dynamic_cast<space::TModificacionPropiedad*>(a.get())) r.push_back("modificacion");
    }
    return r;
}

// Dialog fixture. Gestures are queued on m.driver before ShowModal and replayed while the dialog
// is modal, and driver.in switches the target form by its caption.
class Resolucion : public ::testing::Test {
protected:
    // Fails the test if the driver could not carry out any queued gesture. The first refusal is
    // streamed only when the check fails, so front() is never read on an empty list.
    void TearDown() override { EXPECT_TRUE(m.driver.refusals().empty()) << m.driver.refusals().front(); }
    std::string estado(const toolkit::Form& f, const std::string& control) {
        // Any state other than enabled is reported as "disabled".
        return toolkit::expectState(f, control, "enabled").ok ? "enabled" : "disabled";
    }

    Ventas m;
};

// ----- Problem dialog --------------------------------------------------------------------------------------

TEST_F(Resolucion, ProblemDialogOpensOnItsFirstRowWithDescriptionAndSolutions) {
    space::TObjeto* p = m.crear(m.pedido);
    // The bad "caro" in total adds an attribute row after the missing-link row.
    p->Propiedades[0]->valor = "caro";
    TresolverProblema dlg(p, &m.ctl, m.actividad.get());
    EXPECT_EQ(dlg.Caption(), "Diagnóstico de Inconsistencias");
    EXPECT_EQ(dlg.lblObjeto.Caption(), "Objeto :");
    EXPECT_EQ(dlg.txtObjeto.Text(), "Pedido1 :Pedido");
    EXPECT_EQ(filas(dlg.Problemas, 1), (std::vector<std::string>{"Enlace Faltante (Realiza)",
                                                                 "Atributo(s) Inconsistente(s) (total)"}));
    EXPECT_EQ(dlg.Problemas.Item(0).ImageIndex(), 0);
    EXPECT_EQ(dlg.Problemas.Item(1).ImageIndex(), 2);
    EXPECT_EQ(dlg.DefaultButton(), &dlg.Solucionar);
    EXPECT_EQ(dlg.CancelButton(), &dlg.Cerrar);
    // Proves the first queued callback really ran, since callbacks run only while ShowModal's loop
    // is active.
    bool vista = false;
    m.driver.then([&](toolkit::Form& f) {
        vista = true;
        EXPECT_EQ(dlg.Problemas.ItemIndex(), 0);
        EXPECT_TRUE(dlg.Problemas.Focused());
        EXPECT_EQ(
            dlg.DescripcionInconsistencia.Text().rfind("El objeto <Pedido1 :Pedido> tiene 0 enlaces", 0), 0u);
        EXPECT_EQ(items(dlg.Soluciones),
                  (std::vector<std::string>{"--SELECCIONAR--", "Crear Enlace(s) Faltante(s)",
                                            "Eliminar Objeto Inconsistente", "Deshacer Última Acción"}));
        EXPECT_EQ(dlg.Soluciones.ItemIndex(), 0);
        EXPECT_EQ(estado(f, "Solucionar..."), "disabled");
    });
    // Choosing a real solution enables Solucionar and shows its description. Going back to the
    // placeholder disables it and clears the text.
    m.driver.choose("Seleccionar:", "Eliminar Objeto Inconsistente").then([&](toolkit::Form& f) {
        EXPECT_EQ(estado(f, "Solucionar..."), "enabled");
        EXPECT_EQ(dlg.DescripcionSolucion.Text().rfind("Eliminar el objeto <Pedido1>.", 0), 0u);
    });
    m.driver.choose("Seleccionar:", "--SELECCIONAR--").then([&](toolkit::Form& f) {
        EXPECT_EQ(estado(f, "Solucionar..."), "disabled");
        EXPECT_EQ(dlg.DescripcionSolucion.Text(), "");
    });
    // Selecting the attribute row rebuilds the solutions. Undo is still offered, because the last
    // action created this pedido.
    m.driver.row("Problemas", "Atributo(s) Inconsistente(s) (total)").then([&](toolkit::Form&) {
        EXPECT_EQ(items(dlg.Soluciones),
                  (std::vector<std::string>{"--SELECCIONAR--", "Modificar Atributo(s)",
                                            "Eliminar Objeto Inconsistente", "Deshacer Última Acción"}));
        EXPECT_EQ(dlg.DescripcionInconsistencia.Text(),
                  "El objeto <Pedido1> tiene uno o más atributos mal formateados o inconsistentes.");
    });
    m.driver.choose("Seleccionar:", "Modificar Atributo(s)").then([&](toolkit::Form& f) {
        EXPECT_EQ(estado(f, "Solucionar..."), "enabled");
        EXPECT_EQ(dlg.DescripcionSolucion.Text(), "");
    });
    // Ayuda reports a help topic through ctl. Escape closes with Cancel, because Cerrar is the
    // cancel button.
    m.driver.click("Ayuda").key(KeyCode::Escape);
    EXPECT_EQ(dlg.ShowModal(), ModalResult::Cancel);
    EXPECT_TRUE(vista);
    EXPECT_EQ(m.ctl.ayudas, std::vector<std::string>{"DiagnosticodeInconsistencias.htm"});
}

// Undoing the pedido's creation empties the activity. The dialog then shows "Eliminado", clears
// its rows and object and disables the solutions.
TEST_F(Resolucion, UndoFromTheProblemDialogDownToAnEmptyActivityThatCommitsNothing) {
    space::TObjeto* p = m.crear(m.pedido);
    TresolverProblema dlg(p, &m.ctl, m.actividad.get());
    int avisos = 0;
    // Called once for each applied solution, with the dialog as its argument.
    dlg.cambioenacciones = [&](toolkit::Form&) { ++avisos; };
    m.driver.choose("Seleccionar:", "Deshacer Última Acción").then([&](toolkit::Form&) {
        EXPECT_EQ(dlg.DescripcionSolucion.Text(), "Deshacer Última Acción");
    });
    m.driver.click("Solucionar...").then([&](toolkit::Form&) {
        EXPECT_EQ(dlg.txtObjeto.Text(), "Eliminado");
        EXPECT_EQ(dlg.Problemas.Count(), 0);
        EXPECT_EQ(dlg.Objeto, nullptr);
        EXPECT_FALSE(dlg.Soluciones.Enabled());
    });
    m.driver.click("Cerrar");
    EXPECT_EQ(dlg.ShowModal(), ModalResult::Cancel);
    EXPECT_EQ(avisos, 1);
    EXPECT_TRUE(m.actividad->acciones.empty());
    EXPECT_EQ(m.actividad->Ultima, nullptr);
    EXPECT_TRUE(m.esp->Objetos.empty());
    // An activity with no actions verifies, and committing it records nothing in the session and
    // produces no messages.
    ASSERT_TRUE(m.actividad->Verificar());
    m.actividad->Actualizar();
    EXPECT_TRUE(m.esp->sesionactiva->acciones.empty());
    EXPECT_TRUE(m.mensajes.empty());
}

TEST_F(Resolucion, SolutionsAddActionsAndTheListIsDiagnosedAgain) {
    m.previo(m.cliente);
    space::TObjeto* p = m.crear(m.pedido);
    TresolverProblema dlg(p, &m.ctl, m.actividad.get());
    int avisos = 0;
    dlg.cambioenacciones = [&](toolkit::Form& f) {
        EXPECT_EQ(&f, &dlg);
        ++avisos;
    };
    // Solucionar opens the nested "Crear Enlace Faltante" dialog. Its Resolver returns control to
    // the problem dialog, which diagnoses the object again.
    m.driver.choose("Seleccionar:", "Crear Enlace(s) Faltante(s)").click("Solucionar...");
    m.driver.in("Crear Enlace Faltante")
        .checkRow("Seleccionar Enlaces a Crear:", "Cliente1: Cliente")
        .click("Resolver");
    m.driver.in("Diagnóstico de Inconsistencias").then([&](toolkit::Form&) {
        EXPECT_EQ(dlg.Problemas.Count(), 0);
        // The pedido is Pedido2 because Cliente1 took the first number of the shared counter.
        EXPECT_EQ(dlg.txtObjeto.Text(), "Pedido2 :Pedido");
    });
    m.driver.click("Cerrar");
    dlg.ShowModal();
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(raices(*m.actividad), (std::vector<std::string>{"creacion", "enlace"}));
    EXPECT_TRUE(m.actividad->Verificar());
}

// ----- Surplus links ---------------------------------------------------------------------------------------

class EnlacesSobrantes : public Resolucion {
protected:
    // A tarjeta with three titulares on a 0..1 role: two links too many.
    EnlacesSobrantes() {
        // Two earlier links plus one in the activity give Tarjeta1 three titulares. On a 0..1 role
        // that is two too many.
        t = m.previo(m.tarjeta);
        for (int i = 0; i < 2; ++i)
            m.enlazarPrevio(m.previo(m.cliente), "titular", t, "tarjetas", m.tiene);
        m.actividad->AgregarCreacionEnlace(m.previo(m.cliente), "titular", t, "tarjetas", m.tiene);
    }
    space::TObjeto* t = nullptr;
};

TEST_F(EnlacesSobrantes, FieldsRowsAndResolverEnabledFromOneToTheSurplus) {
    Ttresenlacesobr dlg(t, m.tiene, m.actividad.get(), 2, &m.ctl, "titular");
    EXPECT_EQ(dlg.Caption(), "Eliminar Enlaces Sobrantes");
    EXPECT_EQ(dlg.txtObjeto.Text(), "Tarjeta1: Tarjeta");
    EXPECT_EQ(dlg.txtTipoInconsistencia.Text(), "Enlace(s) sobrante(s)");
    EXPECT_EQ(dlg.txtTipoSolucion.Text(), "Eliminar Enlace(s) Sobrante(s)");
    EXPECT_EQ(dlg.txtDescripcion.Text(),
              "Eliminar 2 enlaces de la asociación <Tiene> entre el objeto <Tarjeta1> y "
              "otros objetos, instancias de la clase <Cliente>.");
    // Shows the object and its own role, then the missing role and the other class.
    EXPECT_EQ(dlg.Asociacion.Text(), "Tarjeta1:Tarjeta <tarjetas> <-> <titular> Cliente");
    EXPECT_EQ(filas(dlg.Enlaces, 1),
              (std::vector<std::string>{"Cliente2: Cliente", "Cliente3: Cliente", "Cliente4: Cliente"}));
    EXPECT_TRUE(dlg.txtObjeto.ReadOnly());
    // Resolver is enabled for one or two ticks and disabled above the surplus of 2. It is also
    // disabled with no tick at all, as the first queued check shows.
    const std::vector<std::pair<std::string, std::string>> pasos = {{"Cliente2: Cliente", "enabled"},
                                                                    {"Cliente3: Cliente", "enabled"},
                                                                    {"Cliente4: Cliente", "disabled"}};
    m.driver.then([&](toolkit::Form& f) { EXPECT_EQ(estado(f, "Resolver"), "disabled"); });
    for (const auto& [fila, esperado] : pasos)
        m.driver.checkRow("Seleccionar Enlaces a Eliminar", fila).then([&, e = esperado](toolkit::Form& f) {
            EXPECT_EQ(estado(f, "Resolver"), e);
        });
    // Unticking Cliente3 leaves Cliente2 and Cliente4, two rows, which is the surplus.
    m.driver.uncheckRow("Seleccionar Enlaces a Eliminar", "Cliente3: Cliente").click("Resolver");
    EXPECT_EQ(dlg.ShowModal(), ModalResult::Ok);
    // One deletion action per ticked row, in row order, after the activity's earlier link.
    EXPECT_EQ(raices(*m.actividad), (std::vector<std::string>{"enlace", "desenlace", "desenlace"}));
    const auto* primera = dynamic_cast<space::TeliminacionEnlace*>(m.actividad->acciones[1].get());
    const auto* segunda = dynamic_cast<space::TeliminacionEnlace*>(m.actividad->acciones[2].get());
    EXPECT_EQ(primera->Enlace->Origen->Nombre, "Cliente2");
    EXPECT_EQ(segunda->Enlace->Origen->Nombre, "Cliente4");
    EXPECT_TRUE(m.actividad->Verificar());
}

TEST_F(EnlacesSobrantes, SurplusOfOneOnAZeroToOneRoleFromTheProblemDialog) {
    // Undoing the activity's link leaves a surplus of 1, so ticking a second row disables
    // Resolver.
    m.actividad->DeshacerUltimaAccion(); // two titulares: one too many
    m.actividad->AgregarCreacionObjeto(m.carpeta);
    TresolverProblema dlg(t, &m.ctl, m.actividad.get());
    m.driver.choose("Seleccionar:", "Eliminar Enlace(s) Sobrante(s)").click("Solucionar...");
    m.driver.in("Eliminar Enlaces Sobrantes").checkRow("Seleccionar Enlaces a Eliminar", "1");
    m.driver.checkRow("Seleccionar Enlaces a Eliminar", "2").then([&](toolkit::Form& f) {
        EXPECT_EQ(estado(f, "Resolver"), "disabled");
    });
    m.driver.uncheckRow("Seleccionar Enlaces a Eliminar", "1").key(KeyCode::Enter);
    // Escape closes the problem dialog once the nested dialog has resolved.
    m.driver.in("Diagnóstico de Inconsistencias").key(KeyCode::Escape);
    dlg.ShowModal();
    EXPECT_EQ(raices(*m.actividad), (std::vector<std::string>{"creacion", "desenlace"}));
    // One link is left, which is the most a 0..1 role allows.
    EXPECT_EQ(t->NumeroConexiones(m.tiene, "titular"), 1);
}

// ----- Delete the object -----------------------------------------------------------------------------------

TEST_F(Resolucion, DeleteTheObjectRecordsItsDeletion) {
    space::TObjeto* p = m.crear(m.pedido);
    TEliminarObjetoDia dlg(p, m.actividad.get(), "Enlace(s) Faltante(s)", &m.ctl);
    EXPECT_EQ(dlg.Caption(), "Eliminar Objeto Inconsistente");
    EXPECT_EQ(dlg.txtObjeto.Text(), "Pedido1: Pedido");
    EXPECT_EQ(dlg.txtTipoInconsistencia.Text(), "Enlace(s) Faltante(s)");
    EXPECT_EQ(dlg.txtTipoSolucion.Text(), "Eliminar Objeto Inconsistente");
    EXPECT_EQ(dlg.txtDescripcion.Text().rfind("Eliminar el objeto <Pedido1>.", 0), 0u);
    // Unlike the other dialogs, nothing has to be selected here, so Resolver is enabled from the
    // start and Enter confirms.
    EXPECT_TRUE(dlg.Resolver->Enabled());
    m.driver.key(KeyCode::Enter);
    EXPECT_EQ(dlg.ShowModal(), ModalResult::Ok);
    EXPECT_EQ(raices(*m.actividad), (std::vector<std::string>{"creacion", "eliminacion"}));
    EXPECT_EQ(p->Estado, space::ObjetoEliminado);
    // Created and deleted in one activity: the commit reports both and the object is gone for good.
    EXPECT_TRUE(m.actividad->Verificar());
}

// ----- Missing links ---------------------------------------------------------------------------------------

class EnlacesFaltantes : public Resolucion {
protected:
    // A pedido that needs two avalistas, with three clientes to choose from.
    EnlacesFaltantes() {
        // Avala needs at least two avalistas. Cliente1 to Cliente3 exist, so the new pedido is
        // Pedido4 with two links missing.
        avala = m.asociacion("Avala", {m.cliente, "avalista", "2..*"}, {m.pedido, "avalados", "0..*"});
        for (int i = 0; i < 3; ++i)
            m.previo(m.cliente);
        p = m.crear(m.pedido);
    }
    model::Asociacion* avala = nullptr;
    space::TObjeto* p = nullptr;
};

TEST_F(EnlacesFaltantes, ExactlyTheMissingCountEnablesResolverAndAThirdTickIsTakenBack) {
    TCrearEnlaceDia dlg(p, avala, m.actividad.get(), 2, &m.ctl, "avalista");
    EXPECT_EQ(dlg.Caption(), "Crear Enlace Faltante");
    EXPECT_EQ(dlg.txtObjeto.Text(), "Pedido4: Pedido");
    EXPECT_EQ(dlg.txtTipoInconsistencia.Text(), "Enlace(s) Faltante(s)");
    EXPECT_EQ(dlg.txtTipoSolucion.Text(), "Crear Enlace(s) Faltante(s)");
    EXPECT_EQ(dlg.Asociacion.Text(), "Pedido4:Pedido <avalados> <-> <avalista> Cliente");
    // rolorigen is the object's own role and roldestino is the role that is missing.
    EXPECT_EQ(dlg.rolorigen, "avalados");
    EXPECT_EQ(dlg.roldestino, "avalista");
    EXPECT_EQ(filas(dlg.Enlaces, 1),
              (std::vector<std::string>{"Cliente1: Cliente", "Cliente2: Cliente", "Cliente3: Cliente"}));
    const char* lista = "Seleccionar Enlaces a Crear:";
    m.driver.then([&](toolkit::Form& f) {
        EXPECT_EQ(estado(f, "Resolver"), "disabled");
        EXPECT_EQ(estado(f, "Crear Objeto"), "disabled"); // as many candidates as links are missing, or more
    });
    // One tick is below the missing count, and the second tick enables Resolver.
    m.driver.checkRow(lista, "Cliente1: Cliente").then([&](toolkit::Form& f) {
        EXPECT_EQ(estado(f, "Resolver"), "disabled");
    });
    m.driver.checkRow(lista, "Cliente3: Cliente").then([&](toolkit::Form& f) {
        EXPECT_EQ(estado(f, "Resolver"), "enabled");
    });
    // A third tick exceeds the count of 2. The row is unticked again and a message box refuses the
    // extra link.
    m.driver.checkRow(lista, "Cliente2: Cliente").then([&](toolkit::Form& f) {
        EXPECT_FALSE(dlg.Enlaces.Item(1).Checked());
        EXPECT_EQ(estado(f, "Resolver"), "enabled");
    });
    m.driver.click("Resolver");
    EXPECT_EQ(dlg.ShowModal(), ModalResult::Ok);
    EXPECT_EQ(m.cajas(), std::vector<std::string>{"No se pueden realizar mas conexiones"});
    // Each link is recorded with the chosen Cliente as Origen in the avalista role and the pedido
    // as Destino.
    ASSERT_EQ(raices(*m.actividad), (std::vector<std::string>{"creacion", "enlace", "enlace"}));
    for (std::size_t i : {1u, 2u}) {
        const auto* enlace = dynamic_cast<space::TcreacionEnlace*>(m.actividad->acciones[i].get())->EnLace;
        EXPECT_EQ(enlace->Origen->Nombre, i == 1 ? "Cliente1" : "Cliente3");
        EXPECT_EQ(enlace->Rolorigen, "avalista");
        EXPECT_EQ(enlace->Destino, p);
        EXPECT_EQ(enlace->roldestino, "avalados");
    }
    // After the two links the pedido's avalista role is complete.
    EXPECT_EQ(p->ComprobarMultiplicidad("avalista", avala), space::COMPLETO);
}

// With no Cliente to offer, Crear Objeto is enabled. It adds a creation action and the new
// Cliente2 row, then disables itself, since one candidate now covers the one missing link.
TEST_F(Resolucion, CrearObjetoWithoutCandidatesAndCancelTakesTheNewObjectBack) {
    space::TObjeto* p = m.crear(m.pedido);
    TCrearEnlaceDia dlg(p, m.realiza, m.actividad.get(), 1, &m.ctl, "cliente");
    EXPECT_EQ(dlg.Enlaces.Count(), 0);
    m.driver.then([&](toolkit::Form& f) { EXPECT_EQ(estado(f, "Crear Objeto"), "enabled"); });
    m.driver.click("Crear Objeto").then([&](toolkit::Form& f) {
        EXPECT_EQ(filas(dlg.Enlaces, 1), std::vector<std::string>{"Cliente2: Cliente"});
        EXPECT_EQ(estado(f, "Crear Objeto"), "disabled");
        EXPECT_EQ(raices(*m.actividad), (std::vector<std::string>{"creacion", "creacion"}));
    });
    m.driver.checkRow("Seleccionar Enlaces a Crear:", "1").click("Cancelar");
    // Cancelar takes the dialog's creation back: one object remains, the counter returns to 1 and
    // Ultima points at the pedido's creation.
    EXPECT_EQ(dlg.ShowModal(), ModalResult::Cancel);
    EXPECT_EQ(raices(*m.actividad), std::vector<std::string>{"creacion"});
    EXPECT_EQ(m.esp->Objetos.size(), 1u);
    EXPECT_EQ(m.esp->contadorobjetos, 1);
    EXPECT_EQ(m.actividad->Ultima, m.actividad->acciones[0].get());
    EXPECT_EQ(m.ctl.consultadas.front(), "Pedido"); // the enabling check asks about the object's own class
}

TEST_F(Resolucion, CrearObjetoThenResolverLinksTheNewObjectAsOrigen) {
    space::TObjeto* p = m.crear(m.pedido);
    TCrearEnlaceDia dlg(p, m.realiza, m.actividad.get(), 1, &m.ctl, "cliente");
    m.driver.click("Crear Objeto")
        .checkRow("Seleccionar Enlaces a Crear:", "Cliente2: Cliente")
        .click("Resolver");
    EXPECT_EQ(dlg.ShowModal(), ModalResult::Ok);
    ASSERT_EQ(raices(*m.actividad), (std::vector<std::string>{"creacion", "creacion", "enlace"}));
    const auto* enlace = dynamic_cast<space::TcreacionEnlace*>(m.actividad->acciones[2].get())->EnLace;
    EXPECT_EQ(enlace->Origen->Nombre, "Cliente2");
    EXPECT_EQ(enlace->Rolorigen, "cliente");
    EXPECT_EQ(enlace->Destino, p);
    EXPECT_EQ(enlace->roldestino, "pedidos");
    EXPECT_TRUE(m.actividad->Verificar());
}

// The missing role's class, Forma, is abstract. While ctl refuses instantiation Crear Objeto is
// disabled; once it allows it, clicking only warns and creates nothing.
TEST_F(Resolucion, CrearObjetoIsDisabledWhenTheEnablingCheckRefusesAndWarnsForAnAbstractClass) {
    model::Clase* forma = m.clase("Forma", {}, true);
    model::Clase* lienzo = m.clase("Lienzo");
    model::Asociacion* dibuja = m.asociacion("Dibuja", {forma, "forma", "1"}, {lienzo, "lienzos", "0..*"});
    space::TObjeto* l = m.crear(lienzo);
    m.ctl.puedeInstanciar = false;
    {
        TCrearEnlaceDia dlg(l, dibuja, m.actividad.get(), 1, &m.ctl, "forma");
        m.driver.then([&](toolkit::Form& f) { EXPECT_EQ(estado(f, "Crear Objeto"), "disabled"); })
            .key(KeyCode::Escape);
        EXPECT_EQ(dlg.ShowModal(), ModalResult::Cancel);
    }
    m.ctl.puedeInstanciar = true;
    TCrearEnlaceDia dlg(l, dibuja, m.actividad.get(), 1, &m.ctl, "forma");
    m.driver.click("Crear Objeto").close();
    EXPECT_EQ(dlg.ShowModal(), ModalResult::Cancel);
    EXPECT_EQ(m.cajas(), std::vector<std::string>{"Sin clases concretas a instanciar"});
    EXPECT_EQ(raices(*m.actividad), std::vector<std::string>{"creacion"});
}

// Carpeta4, through the activity, already holds Carpeta2, which holds Carpeta1. Offering any of
// these three as its padre would close a cycle or link it to itself, so only Carpeta3 is listed.
TEST_F(Resolucion, ReflexiveCompositionOffersNeitherTheObjectNorAnObjectThatWouldCloseACycle) {
    space::TObjeto* c1 = m.previo(m.carpeta);
    space::TObjeto* c2 = m.previo(m.carpeta);
    m.previo(m.carpeta);
    m.enlazarPrevio(c2, "padre", c1, "hijas", m.contiene);
    space::TObjeto* c4 = m.crear(m.carpeta);
    m.actividad->AgregarCreacionEnlace(c4, "padre", c2, "hijas", m.contiene);
    TCrearEnlaceDia dlg(c4, m.contiene, m.actividad.get(), 1, &m.ctl, "padre");
    EXPECT_EQ(filas(dlg.Enlaces, 1), std::vector<std::string>{"Carpeta3: Carpeta"});
    EXPECT_EQ(dlg.Asociacion.Text(), "Carpeta4:Carpeta <hijas> <-> <padre> Carpeta");
    // The flags mark the composition as being on the destination end, padre, which is the role to
    // be filled.
    EXPECT_TRUE(dlg.composiciondestino);
    EXPECT_FALSE(dlg.composicionorigen);
    m.driver.key(KeyCode::Escape);
    dlg.ShowModal();
}

// With one association class on Compra, ticking a row records an "asociativa" action using Contado
// directly, in place of a plain link.
TEST_F(Resolucion, AssociationClassesChosenPerRowAndOneClassUsedDirectly) {
    model::Asociacion* compra =
        m.asociacion("Compra", {m.cliente, "comprador", "1"}, {m.tarjeta, "compradas", "0..*"});
    model::ClaseAsociativa* contado = m.claseAsociativa("Contado", compra);
    space::TObjeto* c = m.previo(m.cliente);
    space::TObjeto* t = m.crear(m.tarjeta);
    {
        TCrearEnlaceDia dlg(t, compra, m.actividad.get(), 1, &m.ctl, "comprador");
        m.driver.checkRow("Seleccionar Enlaces a Crear:", "Cliente1: Cliente").click("Resolver");
        EXPECT_EQ(dlg.ShowModal(), ModalResult::Ok);
        ASSERT_EQ(raices(*m.actividad), (std::vector<std::string>{"creacion", "asociativa"}));
        const auto* accion =
            dynamic_cast<space::TinstanciacionClaseAsociativa*>(m.actividad->acciones[1].get());
        // The new association object lies between Cliente1 as Origen and the tarjeta as Destino,
        // with comprador as its origin role.
        EXPECT_EQ(accion->Objeto->MiClase, contado);
        EXPECT_EQ(accion->Origen, c);
        EXPECT_EQ(accion->Destino, t);
        EXPECT_EQ(accion->Objeto->RelacionAsociativa->Rolorigen, "comprador");
    }
    m.actividad->DeshacerUltimaAccion();
    // With a second class the tick opens the class picker. Escape there unticks the row again, and
    // choosing Credito keeps the tick and uses that class.
    model::ClaseAsociativa* credito = m.claseAsociativa("Credito", compra);
    TCrearEnlaceDia dlg(t, compra, m.actividad.get(), 1, &m.ctl, "comprador");
    m.driver.checkRow("Seleccionar Enlaces a Crear:", "Cliente1: Cliente");
    m.driver.in("Seleccionar Clase").key(KeyCode::Escape);
    m.driver.in("Crear Enlace Faltante").then([&](toolkit::Form& f) {
        EXPECT_FALSE(dlg.Enlaces.Item(0).Checked());
        EXPECT_EQ(estado(f, "Resolver"), "disabled");
    });
    m.driver.checkRow("Seleccionar Enlaces a Crear:", "Cliente1: Cliente");
    m.driver.in("Seleccionar Clase").choose("Nombre:", "Credito");
    m.driver.in("Crear Enlace Faltante").click("Resolver");
    EXPECT_EQ(dlg.ShowModal(), ModalResult::Ok);
    ASSERT_EQ(raices(*m.actividad), (std::vector<std::string>{"creacion", "asociativa"}));
    EXPECT_EQ(
        dynamic_cast<space::TinstanciacionClaseAsociativa*>(m.actividad->acciones[1].get())->Objeto->MiClase,
        credito);
}

// ----- Attributes ------------------------------------------------------------------------------------------

class Atributos : public Resolucion {
protected:
    // Cliente1 has bad values in edad and alta, and the activity already holds one modification
    // setting nombre to "Ana".
    Atributos() {
        c = m.previo(m.cliente);
        c->Propiedades[1]->valor = "muchos";
        c->Propiedades[2]->valor = "ayer";
        m.actividad->AgregarModificacionPropiedad(c, c->Propiedades[0].get(), "Ana");
    }
    std::vector<std::string> valores() const {
        std::vector<std::string> r;
        for (const auto& s : c->Propiedades)
            r.push_back(s->valor);
        return r;
    }
    space::TObjeto* c = nullptr;
};

TEST_F(Atributos, EditedInPlaceRejectedTextsStayOutAndResolverAddsOneActionPerAttribute) {
    TModificarAtributo dlg(c, m.actividad.get(), &m.ctl);
    EXPECT_EQ(dlg.Caption(), "Modificar Atributos Inconsistentes");
    EXPECT_EQ(dlg.txtDescripcion.Text(), "Modificar valores de los atributos inconsistentes.");
    // Only the two inconsistent attributes are listed, with value, name and type columns.
    EXPECT_EQ(filas(dlg.Atributos, 0), (std::vector<std::string>{"muchos", "ayer"}));
    EXPECT_EQ(filas(dlg.Atributos, 1), (std::vector<std::string>{"edad", "alta"}));
    EXPECT_EQ(filas(dlg.Atributos, 2), (std::vector<std::string>{"int", "date"}));
    m.driver.then([&](toolkit::Form& f) {
        EXPECT_EQ(dlg.Atributos.EditingItem(), &dlg.Atributos.Item(0));
        EXPECT_EQ(estado(f, "Resolver"), "disabled");
    });
    // "treinta" is refused for the int attribute. The cell and the object keep "muchos", and a
    // message box, checked further down, explains the refusal.
    m.driver.edit("treinta").key(KeyCode::Enter).then([&](toolkit::Form&) {
        EXPECT_EQ(dlg.Atributos.Item(0).ColumnText(0), "muchos");
        EXPECT_EQ(c->Propiedades[1]->valor, "muchos");
    });
    m.driver.dblClick("Atributos", "1").edit("30").key(KeyCode::Enter);
    // Values accepted in place are written to the object at once. Resolver is enabled only once
    // every listed attribute is valid.
    m.driver.dblClick("Atributos", "2").edit("01/02/2024").key(KeyCode::Enter).then([&](toolkit::Form& f) {
        EXPECT_EQ(estado(f, "Resolver"), "enabled");
        EXPECT_EQ(valores(), (std::vector<std::string>{"Ana", "30", "01/02/2024"}));
    });
    m.driver.key(KeyCode::Enter);
    EXPECT_EQ(dlg.ShowModal(), ModalResult::Ok);
    EXPECT_EQ(m.cajas(), std::vector<std::string>{"No se puede Cambiar al valor solicitado"});
    // Resolver adds one modification per listed attribute, after the earlier "Ana" one, each
    // keeping the value it replaced.
    ASSERT_EQ(raices(*m.actividad),
              (std::vector<std::string>{"modificacion", "modificacion", "modificacion"}));
    const auto* edad = dynamic_cast<space::TModificacionPropiedad*>(m.actividad->acciones[1].get());
    EXPECT_EQ(edad->ValorOriginal, "muchos");
    EXPECT_EQ(edad->ValorModificado, "30");
    EXPECT_EQ(valores(), (std::vector<std::string>{"Ana", "30", "01/02/2024"}));
    EXPECT_TRUE(m.actividad->Verificar());
    // Undone, the values come back through the actions, not the dialog.
    m.actividad->DeshacerUltimaAccion();
    m.actividad->DeshacerUltimaAccion();
    EXPECT_EQ(valores(), (std::vector<std::string>{"Ana", "muchos", "ayer"}));
}

TEST_F(Atributos, EveryWayOfClosingWithoutResolverLeavesTheValuesAsTheyWere) {
    // The three ways to close without Resolver: the Cancelar button, Escape and closing the
    // window. Each must restore the value edited in place and add no action.
    for (const std::string forma : {"Cancelar", "Escape", "close"}) {
        TModificarAtributo dlg(c, m.actividad.get(), &m.ctl);
        m.driver.edit("30").key(KeyCode::Enter);
        if (forma == "Cancelar") m.driver.click("Cancelar");
        if (forma == "Escape") m.driver.key(KeyCode::Escape);
        if (forma == "close") m.driver.close();
        EXPECT_EQ(dlg.ShowModal(), ModalResult::Cancel) << forma;
        EXPECT_EQ(valores(), (std::vector<std::string>{"Ana", "muchos", "ayer"})) << forma;
        EXPECT_EQ(raices(*m.actividad), std::vector<std::string>{"modificacion"}) << forma;
    }
}

// ----- Pickers ---------------------------------------------------------------------------------------------

TEST_F(Resolucion, ClassPickerListsConcreteClassesAndAcceptsOnChoice) {
    // The class picker drops abstract classes and hides its buttons. Choosing a name accepts at
    // once with Ok and passes the class to EnviaCLase.
    model::Clase* forma = m.clase("Forma", {}, true);
    std::vector<model::Clase*> enviadas;
    {
        TCrearClaseDia dlg({m.cliente, forma, m.pedido});
        dlg.EnviaCLase = [&](model::Clase* c) { enviadas.push_back(c); };
        EXPECT_EQ(dlg.Caption(), "Seleccionar Clase");
        EXPECT_EQ(items(dlg.Clases), (std::vector<std::string>{"--SELECCIONAR--", "Cliente", "Pedido"}));
        EXPECT_FALSE(dlg.Aceptar.Visible());
        EXPECT_FALSE(dlg.Cancelar.Visible());
        m.driver.then([&](toolkit::Form&) { EXPECT_EQ(dlg.Clases.ItemIndex(), 0); })
            .choose("Nombre:", "Pedido");
        EXPECT_EQ(dlg.ShowModal(), ModalResult::Ok);
        EXPECT_EQ(dlg.LAclase, m.pedido);
    }
    EXPECT_EQ(enviadas, std::vector<model::Clase*>{m.pedido});
    TCrearClaseDia soloAbstractas({forma});
    soloAbstractas.EnviaCLase = [&](model::Clase* c) { enviadas.push_back(c); };
    EXPECT_EQ(items(soloAbstractas.Clases), std::vector<std::string>{"--SELECCIONAR--"});
    // With only the placeholder, Enter does not accept. Escape cancels and EnviaCLase receives
    // nullptr.
    m.driver.key(KeyCode::Enter).key(KeyCode::Escape);
    EXPECT_EQ(soloAbstractas.ShowModal(), ModalResult::Cancel);
    EXPECT_EQ(soloAbstractas.LAclase, nullptr);
    EXPECT_EQ(enviadas, (std::vector<model::Clase*>{m.pedido, nullptr}));
}

TEST_F(Resolucion, EndPickerKeepsOneCheckedRowPerListAndRefusesObjectsAlreadyLinked) {
    model::Asociacion* usa =
        m.asociacion("Usa", {m.cliente, "usuario", "0..*"}, {m.tarjeta, "usadas", "0..*"});
    m.claseAsociativa("Uso", usa);
    space::TObjeto* c1 = m.previo(m.cliente);
    m.previo(m.cliente);
    space::TObjeto* t = m.previo(m.tarjeta);
    // Cliente1 and Tarjeta3 are already joined through a Uso object recorded in the earlier
    // activity.
    m.previa->AgregarCreacionObjetoAsociativo(usa->miclaseAsociativa.front(), c1, "usuario", t, "usadas");
    TEscogerObjetos dlg(m.esp, usa, "usuario", "usadas", &m.ctl, "Uso");
    EXPECT_EQ(dlg.Caption(), "Escoger Objetos");
    EXPECT_EQ(dlg.ClaseAsociativa.Text(), "Uso");
    // Column 1 numbers the rows and column 2 names the objects.
    EXPECT_EQ(filas(dlg.ListaOrigen, 1), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(filas(dlg.ListaOrigen, 2),
              (std::vector<std::string>{"Cliente1: Cliente", "Cliente2: Cliente"}));
    EXPECT_EQ(filas(dlg.ListaDestino, 2), std::vector<std::string>{"Tarjeta3: Tarjeta"});
    m.driver.checkRow("Origen", "1").checkRow("Destino", "1").then([&](toolkit::Form& f) {
        EXPECT_EQ(estado(f, "Aceptar"), "disabled"); // Cliente1 and Tarjeta3 are linked already
    });
    // Ticking a second origin unticks the first, so each list keeps one ticked row. Cliente2 with
    // Tarjeta3 is a new pair, which enables Aceptar.
    m.driver.checkRow("Origen", "2").then([&](toolkit::Form& f) {
        EXPECT_FALSE(dlg.ListaOrigen.Item(0).Checked());
        EXPECT_EQ(estado(f, "Aceptar"), "enabled");
    });
    m.driver.click("Ayuda").click("Aceptar");
    EXPECT_EQ(dlg.ShowModal(), ModalResult::Ok);
    EXPECT_EQ(dlg.Origen->Nombre, "Cliente2");
    EXPECT_EQ(dlg.Destino, t);
    EXPECT_EQ(m.ctl.ayudas, std::vector<std::string>{"CreacióndeInstanciadelacl.htm"});
}

// ----- Cancel and help of every resolution dialog ----------------------------------------------------------

TEST_F(Resolucion, EveryResolutionDialogCancelsWithoutChangesAndOpensItsOwnHelpTopic) {
    // Fixture for every dialog: Tarjeta1 with two titulares, a Repartidor class with no objects,
    // so Crear Objeto has work to do, and a new pedido with a bad total.
    space::TObjeto* t = m.previo(m.tarjeta);
    for (int i = 0; i < 2; ++i)
        m.enlazarPrevio(m.previo(m.cliente), "titular", t, "tarjetas", m.tiene);
    model::Clase* repartidor = m.clase("Repartidor");
    model::Asociacion* entrega =
        m.asociacion("Entrega", {repartidor, "repartidor", "1"}, {m.pedido, "entregas", "0..*"});
    space::TObjeto* p = m.crear(m.pedido);
    p->Propiedades[0]->valor = "caro";
    // Each case builds its dialog through the common base, so one loop can cancel all of them
    // alike.
    struct Caso {
        std::function<std::unique_ptr<TDialogoResolucion>()> crear;
        std::function<void()> gestos;
        std::string ayuda;
    };
    const std::vector<Caso> casos = {
        {[&] {
             return std::make_unique<Ttresenlacesobr>(t, m.tiene, m.actividad.get(), 1, &m.ctl, "titular");
         },
         [&] { m.driver.checkRow("Seleccionar Enlaces a Eliminar", "1"); },
         "SolucionesdeInconsistencias.htm#Eliminarenlacesobrante"},
        {[&] {
             return std::make_unique<TEliminarObjetoDia>(p, m.actividad.get(), "Enlace(s) Faltante(s)",
                                                         &m.ctl);
         },
         [] {}, "SolucionesdeInconsistencias.htm#Eliminarobjetoinconsisten"},
        {[&] {
             return std::make_unique<TCrearEnlaceDia>(p, entrega, m.actividad.get(), 1, &m.ctl, "repartidor");
         },
         [&] { m.driver.click("Crear Objeto").checkRow("Seleccionar Enlaces a Crear:", "1"); },
         "solucionesdeinconsistencias.htm#Crearenlacefaltante"},
        {[&] { return std::make_unique<TModificarAtributo>(p, m.actividad.get(), &m.ctl); },
         [&] { m.driver.edit("12,5").key(KeyCode::Enter); },
         "SolucionesdeInconsistencias.htm#Modificaratributoinconsistente"},
    };
    for (const Caso& caso : casos) {
        m.ctl.ayudas.clear();
        auto dlg = caso.crear();
        // Counted before the gestures, so a Crear Objeto done in a case must be taken back by
        // Cancelar.
        const std::size_t objetos = m.esp->Objetos.size();
        caso.gestos();
        m.driver.click("Ayuda").click("Cancelar");
        EXPECT_EQ(dlg->ShowModal(), ModalResult::Cancel) << dlg->Caption();
        // Only the pedido's creation survives every cancelled dialog.
        EXPECT_EQ(raices(*m.actividad), std::vector<std::string>{"creacion"}) << dlg->Caption();
        EXPECT_EQ(m.esp->Objetos.size(), objetos) << dlg->Caption();
        EXPECT_EQ(t->NumeroConexiones(m.tiene, "titular"), 2) << dlg->Caption();
        EXPECT_EQ(p->Propiedades[0]->valor, "caro") << dlg->Caption();
        EXPECT_EQ(p->Estado, space::ObjetoCreado) << dlg->Caption();
        EXPECT_EQ(m.ctl.ayudas, std::vector<std::string>{caso.ayuda}) << dlg->Caption();
    }
}

} // namespace
} // namespace orvex::dialogs
