// Object spaces from the host's menus and the panel: creating one on an existing or a new package,
// starting, stopping, restarting, emptying and deleting it, with the host rows and the panel in step.
#include "addin/ejecucion/espacio_prueba.hpp"
#include "messages/tmensaje.hpp"
#include "platform/com/error_info.hpp"
#include "platform/toolkit/lookup.hpp"
#include "platform/toolkit/tree_view.hpp"

#include <algorithm>

namespace orvex::test {
namespace {

// Linear search; panel calls and messages are checked only for presence, so their order does not
// matter.
bool contiene(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// Adds a listing of a host package's contents to the shared space fixture, so tests can check what
// starting, emptying or deleting leaves in the host.
class CicloEspacio : public EspacioPrueba {
protected:
    // Names and types of the spaces' package's elements and sub-packages.
    std::vector<std::string> contenido(std::int32_t paquete) {
        // Elements come first, then sub-packages, each in host collection order, so expected
        // vectors list "Actor Analista" before "Package Secuencias". Diagrams are not listed and
        // are counted separately.
        std::vector<std::string> out;
        auto p = e.repo->GetPackageByID(paquete);
        auto elementos = p->Elements();
        for (std::int32_t i = 0; i < elementos->Count(); ++i) {
            // The collection returns untyped items; the dual element interface gives the Type
            // ("Actor", for example) and the Name that are joined with a space.
            auto el = com::queryInterface<ea::IDualElement>(elementos->GetAt(i));
            out.push_back(el->Type() + " " + el->Name());
        }
        auto paquetes = p->Packages();
        for (std::int32_t i = 0; i < paquetes->Count(); ++i)
            out.push_back("Package " + com::queryInterface<ea::IDualPackage>(paquetes->GetAt(i))->Name());
        return out;
    }
};

// crearEIniciar creates Espacio1 on the existing Objetos diagram and starts it, so the checks
// below cover the model, the space, the host and the panel.
TEST_F(CicloEspacio, CrearEIniciarEnUnDiagramaExistente) {
    crearEIniciar();
    space::EspacioObjetos* s = espacio();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(m()->EstadoModelo, model::Ejecutandose);
    EXPECT_EQ(m()->EspacioActivo, s);
    EXPECT_TRUE(s->EstaEjecutandose);
    EXPECT_EQ(e.orvex->context().objModeloEnEjecucion, m());
    // The context keeps the root package id of the model started most recently.
    EXPECT_EQ(e.orvex->context().intIdultimoejecutado, ventas);
    ASSERT_NE(s->Diagramaactivo, nullptr);
    EXPECT_EQ(s->Diagramaactivo->IdNodo, objetos);
    EXPECT_EQ(s->PaqueteRaiz->IdNodo, espacios);
    // Host: the analyst actor and the sequences package, each once; no new diagram.
    EXPECT_EQ(contenido(espacios), (std::vector<std::string>{"Actor Analista", "Package Secuencias"}));
    // A count of 1 is just the chosen Objetos diagram; starting on an existing diagram creates no
    // new one.
    EXPECT_EQ(e.repo->GetPackageByID(espacios)->Diagrams()->Count(), 1);
    ASSERT_NE(s->PaqueteSecuencias, nullptr);
    EXPECT_EQ(e.repo->findPackage("Modelo/Espacios/Secuencias")->PackageID(), s->PaqueteSecuencias->IdNodo);
    EXPECT_EQ(s->Analista->Nombre, "Analista");
    // The stamp and the panel.
    EXPECT_EQ(e.repo->GetDiagramByID(objetos)->Version(), "NO VALIDADO, Versión Modelo: 1");
    const auto llamadas = e.llamadasPanel();
    // The expected call embeds the package id; with ventas equal to 3, the text would be
    // IModelo[3].CambiarEstado("ENEJECUCION").
    EXPECT_TRUE(contiene(llamadas, "IModelo[" + std::to_string(ventas) + "].CambiarEstado(\"ENEJECUCION\")"));
    const auto mensajes = e.mensajesPanel();
    EXPECT_TRUE(contiene(mensajes, "EM0001 Inicio de Ejecución del Espacio de Objetos: <Espacio1>"));
    // The panel snapshot must show the single model in the ENEJECUCION state with its one space
    // running.
    const auto panel = e.comunicador()->snapshot();
    ASSERT_EQ(panel.models.size(), 1u);
    ASSERT_EQ(panel.models[0].spaces.size(), 1u);
    EXPECT_TRUE(panel.models[0].spaces[0].running);
    EXPECT_EQ(panel.models[0].state, "ENEJECUCION");
}

// The whole script is queued first and is only played when the "Iniciar..." click below opens the
// start dialog; each .in() waits for the named form, and the steps are used in order.
TEST_F(CicloEspacio, DiagramaNuevoYPaqueteNuevoDesdeElSelector) {
    // A new package typed in the package chooser, then a new diagram through "Nuevo...".
    e.driver.in("Iniciar Ejecución de Modelo de Clases")
        .click("Nuevo...")
        .in("Crear Nuevo Espacio")
        .type("NombreEspacio", "Tienda")
        .click("...")
        .in("Seleccionar Paquete")
        .node("tvPackages", {"Espacios"})
        .click("Nuevo")
        .edit("Tienda")
        .key(toolkit::KeyCode::Enter)
        .then([](toolkit::Form& f) {
            // The new node must be selected under Espacios with the typed name, or the OK that
            // follows would choose the wrong package.
            auto* arbol = dynamic_cast<toolkit::TreeView*>(toolkit::findControl(f, "tvPackages"));
            ASSERT_NE(arbol, nullptr);
            ASSERT_NE(arbol->Selected(), nullptr);
            EXPECT_EQ(arbol->Selected()->Path(), (std::vector<std::string>{"Espacios", "Tienda"}));
            EXPECT_TRUE(f.IsOpen()); // Enter ended the typing, not the chooser
        })
        .click("OK")
        .in("Crear Nuevo Espacio")
        .then([](toolkit::Form& f) {
            auto* ruta = dynamic_cast<toolkit::Edit*>(toolkit::findControl(f, "PaqueteRaizEspacio"));
            // The path is shown with backslashes and a trailing separator, starting at the model's
            // root package.
            EXPECT_EQ(ruta->Text(), "Modelo\\Espacios\\Tienda\\");
            auto* aceptar = dynamic_cast<toolkit::Button*>(toolkit::findControl(f, "Aceptar"));
            EXPECT_FALSE(aceptar->Enabled()); // no diagram chosen yet
        })
        .click("Nuevo...")
        .in("Nuevo Diagrama")
        .type("NombreDiagrama", "Tienda objetos")
        .click("Aceptar")
        .in("Crear Nuevo Espacio")
        .then([](toolkit::Form& f) {
            auto* lista = dynamic_cast<toolkit::ComboBox*>(toolkit::findControl(f, "diagramas"));
            EXPECT_EQ(lista->Text(), "Tienda objetos");
            // The space form is enabled again once the nested diagram dialog has closed.
            EXPECT_TRUE(f.Enabled());
        })
        .click("Aceptar")
        .in("Iniciar Ejecución de Modelo de Clases")
        .then([](toolkit::Form& f) {
            auto* lista = dynamic_cast<toolkit::ComboBox*>(toolkit::findControl(f, "Espacios"));
            EXPECT_EQ(lista->Text(), "Tienda"); // the space just created is selected
        })
        .click("Ejecutar");
    // Selects the ventas package in the host's tree, which is the package the "-&Ejecución" menu
    // acts on.
    e.contexto(ea::otPackage, ventas);
    ASSERT_EQ(e.click("TreeView", "-&Ejecución", "Iniciar..."), com::S_OK);
    // No pending steps means every dialog in the script actually opened; a step left over would
    // point to a dialog that never appeared.
    EXPECT_EQ(e.driver.pendingSteps(), 0u);
    EXPECT_TRUE(e.driver.refusals().empty());
    auto paquete = e.repo->findPackage("Modelo/Espacios/Tienda");
    ASSERT_NE(paquete, nullptr);
    auto diagrama = e.repo->findDiagram("Modelo/Espacios/Tienda/Tienda objetos");
    ASSERT_NE(diagrama, nullptr);
    EXPECT_EQ(diagrama->Type(), "Object");
    space::EspacioObjetos* s = espacio("Tienda");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Diagramaactivo->IdNodo, diagrama->DiagramID());
    // A space on a new package gets the same actor and Secuencias package as one on an existing
    // package.
    EXPECT_EQ(contenido(paquete->PackageID()),
              (std::vector<std::string>{"Actor Analista", "Package Secuencias"}));
    EXPECT_TRUE(s->EstaEjecutandose);
}

// Escape cancels the inline edit of the new node: the placeholder node with an empty name is
// removed, Espacios is left with no children and the chooser stays open. Cancelling all three
// dialogs then leaves nothing behind in the host.
TEST_F(CicloEspacio, EscapeEnElSelectorNoCreaNada) {
    e.driver.in("Iniciar Ejecución de Modelo de Clases")
        .click("Nuevo...")
        .in("Crear Nuevo Espacio")
        .click("...")
        .in("Seleccionar Paquete")
        .node("tvPackages", {"Espacios"})
        .click("Nuevo")
        .edit("Borrador")
        .key(toolkit::KeyCode::Escape)
        .then([](toolkit::Form& f) {
            EXPECT_TRUE(f.IsOpen());
            auto* arbol = dynamic_cast<toolkit::TreeView*>(toolkit::findControl(f, "tvPackages"));
            EXPECT_EQ(arbol->FindPath({"Espacios", ""}), nullptr);
            EXPECT_EQ(arbol->FindPath({"Espacios"})->Count(), 0);
        })
        .click("Cancel")
        .in("Crear Nuevo Espacio")
        .click("Cancelar")
        .in("Iniciar Ejecución de Modelo de Clases")
        .click("Cancelar");
    e.contexto(ea::otPackage, ventas);
    ASSERT_EQ(e.click("TreeView", "-&Ejecución", "Iniciar..."), com::S_OK);
    EXPECT_EQ(e.driver.pendingSteps(), 0u);
    EXPECT_EQ(e.repo->findPackage("Modelo/Espacios/Borrador"), nullptr);
    // No sub-package was created under Espacios, including no Secuencias package, since no space
    // was made.
    EXPECT_EQ(e.repo->GetPackageByID(espacios)->Packages()->Count(), 0);
}

// Cancelling the start dialog after creating a space keeps the space but does not run it: the
// model goes to PendienteEjecucion and no running model is set in the context.
TEST_F(CicloEspacio, CancelarTrasCrearDejaElModeloPendiente) {
    pasosCrearEspacio("Espacio1");
    e.driver.in("Iniciar Ejecución de Modelo de Clases").click("Cancelar");
    e.contexto(ea::otPackage, ventas);
    ASSERT_EQ(e.click("TreeView", "-&Ejecución", "Iniciar..."), com::S_OK);
    ASSERT_NE(espacio(), nullptr);
    EXPECT_FALSE(espacio()->EstaEjecutandose);
    EXPECT_EQ(m()->EstadoModelo, model::PendienteEjecucion);
    EXPECT_EQ(e.orvex->context().objModeloEnEjecucion, nullptr);
    // "Iniciar..." is offered again and starts the kept space.
    e.contexto(ea::otPackage, ventas);
    // The menu's items are listed before the item's enabled state is read.
    e.items("TreeView", "-&Ejecución");
    EXPECT_TRUE(e.habilitado("TreeView", "-&Ejecución", "Iniciar..."));
    e.driver.in("Iniciar Ejecución de Modelo de Clases").choose("Espacios", "Espacio1").click("Ejecutar");
    ASSERT_EQ(e.click("TreeView", "-&Ejecución", "Iniciar..."), com::S_OK);
    EXPECT_TRUE(espacio()->EstaEjecutandose);
    EXPECT_EQ(m()->EstadoModelo, model::Ejecutandose);
}

// "ESPACIO1" differs from the existing name only in case, yet it is refused with the "already
// exists" message. Creation stays open, which is why the next scripted step is Cancelar on "Crear
// Nuevo Espacio".
TEST_F(CicloEspacio, NombreRepetidoSeRechazaYElDialogoSigueAbierto) {
    crearEIniciar();
    e.contexto(ea::otPackage, ventas);
    // Stopping asks TconfirmarSecuencia first; its answer is queued before the Detener click that
    // opens it.
    e.driver.in("TconfirmarSecuencia").click("No");
    ASSERT_EQ(e.click("TreeView", "-&Ejecución", "Detener"), com::S_OK);
    pasosCrearEspacio("ESPACIO1");
    e.driver.in("Crear Nuevo Espacio")
        .click("Cancelar")
        .in("Iniciar Ejecución de Modelo de Clases")
        .click("Cancelar");
    e.contexto(ea::otPackage, ventas);
    ASSERT_EQ(e.click("TreeView", "-&Ejecución", "Iniciar..."), com::S_OK);
    EXPECT_EQ(e.driver.pendingSteps(), 0u);
    ASSERT_FALSE(e.driver.messageBoxes().empty());
    EXPECT_EQ(e.driver.messageBoxes().back().text, messages::TMensaje::espacioyaexiste("ESPACIO1"));
    // The refused name adds no second space.
    EXPECT_EQ(m()->Espacios.size(), 1u);
    // Found again, not created twice.
    EXPECT_EQ(contenido(espacios), (std::vector<std::string>{"Actor Analista", "Package Secuencias"}));
}

// Ticking the default option on the first start records Espacio1 as the model's default space.
// Restarting after Espacio2 has run must still preselect Espacio1.
TEST_F(CicloEspacio, DetenerYReiniciarConElEspacioPredeterminado) {
    pasosCrearEspacio("Espacio1");
    e.driver.in("Iniciar Ejecución de Modelo de Clases")
        .tick("Guardar Como Espacio de Objetos Predeterminado")
        .click("Ejecutar");
    e.contexto(ea::otPackage, ventas);
    ASSERT_EQ(e.click("TreeView", "-&Ejecución", "Iniciar..."), com::S_OK);
    EXPECT_EQ(m()->EspacioPredeterminado, espacio());
    // A second space, not the default.
    e.contexto(ea::otPackage, ventas);
    e.driver.in("TconfirmarSecuencia").click("No");
    ASSERT_EQ(e.click("MainMenu", "-&Ejecución", "Detener"), com::S_OK);
    EXPECT_EQ(m()->EstadoModelo, model::PendienteEjecucion);
    EXPECT_FALSE(espacio()->EstaEjecutandose);
    EXPECT_EQ(e.orvex->context().objModeloEnEjecucion, nullptr);
    const auto mensajes = e.mensajesPanel();
    ASSERT_GE(mensajes.size(), 2u);
    // Stopping logs EM0002 for the space and then a line holding a single space, so EM0002 is the
    // second-to-last message.
    EXPECT_EQ(mensajes[mensajes.size() - 2], "EM0002 Fin de Ejecución del Espacio de Objetos <Espacio1>");
    EXPECT_EQ(mensajes.back(), " ");
    pasosCrearEspacio("Espacio2");
    e.driver.in("Iniciar Ejecución de Modelo de Clases").click("Ejecutar");
    e.contexto(ea::otPackage, ventas);
    ASSERT_EQ(e.click("TreeView", "-&Ejecución", "Iniciar..."), com::S_OK);
    // The second space becomes the active one, and it is not the default.
    ASSERT_EQ(m()->EspacioActivo, espacio("Espacio2"));
    e.driver.in("TconfirmarSecuencia").click("No");
    ASSERT_EQ(e.click("MainMenu", "-&Ejecución", "Detener"), com::S_OK);
    // Restart: the default space is preselected.
    e.driver.in("Iniciar Ejecución de Modelo de Clases")
        .then([](toolkit::Form& f) {
            auto* lista = dynamic_cast<toolkit::ComboBox*>(toolkit::findControl(f, "Espacios"));
            EXPECT_EQ(lista->Text(), "Espacio1");
            auto* ejecutar = dynamic_cast<toolkit::Button*>(toolkit::findControl(f, "Ejecutar"));
            EXPECT_TRUE(ejecutar->Enabled());
        })
        .choose("Espacios", "--SELECCIONAR--")
        .then([](toolkit::Form& f) {
            EXPECT_FALSE(dynamic_cast<toolkit::Button*>(toolkit::findControl(f, "Ejecutar"))->Enabled());
        })
        .choose("Espacios", "Espacio1")
        .click("Ejecutar");
    e.contexto(ea::otPackage, ventas);
    ASSERT_EQ(e.click("TreeView", "-&Ejecución", "Iniciar..."), com::S_OK);
    EXPECT_EQ(m()->EspacioActivo, espacio());
    EXPECT_EQ(e.driver.pendingSteps(), 0u);
    // The sequences package is created once per space package.
    EXPECT_EQ(contenido(espacios), (std::vector<std::string>{"Actor Analista", "Package Secuencias"}));
}

// The space is created without being started, then its Secuencias package is removed from both the
// model and the host, and the space is started from the panel.
TEST_F(CicloEspacio, PanelIniciaYElEspacioSinSecuenciasLaRecupera) {
    pasosCrearEspacio("Espacio1");
    e.driver.in("Iniciar Ejecución de Modelo de Clases").click("Cancelar");
    e.contexto(ea::otPackage, ventas);
    ASSERT_EQ(e.click("TreeView", "-&Ejecución", "Iniciar..."), com::S_OK);
    // The sequences package went missing in between: starting makes it again.
    {
        auto activo = e.orvex->activar();
        // The model object is changed only while the add-in is active, as with every other model
        // access in these tests.
        espacio()->PaqueteSecuencias.reset();
    }
    auto paquetes = e.repo->GetPackageByID(espacios)->Packages();
    // Index 0 is Secuencias, the only sub-package of the spaces' package, as contenido shows after
    // creation.
    paquetes->DeleteAt(0, true);
    // In these tests the panel events return DISP_E_MEMBERNOTFOUND when they are handled, so that
    // value is what the test expects.
    ASSERT_EQ(eventos().startSpace("Espacio1", ventas), com::DISP_E_MEMBERNOTFOUND);
    EXPECT_TRUE(espacio()->EstaEjecutandose);
    ASSERT_NE(espacio()->PaqueteSecuencias, nullptr);
    EXPECT_NE(e.repo->findPackage("Modelo/Espacios/Secuencias"), nullptr);
    // Starting from the panel does not set a default space.
    EXPECT_EQ(m()->EspacioPredeterminado, nullptr);
}

// Vaciar is refused while the space runs and the object stays. After Detener, the same menu choice
// removes the objects, their host elements and the diagram's boxes, but keeps the actor and
// Secuencias; Eliminar then removes the space, the whole Espacios package and the panel entry.
TEST_F(CicloEspacio, VaciarYEliminarConSusElementosDelHost) {
    crearEIniciar();
    ASSERT_EQ(instanciar(cliente), com::S_OK);
    ASSERT_EQ(elementosObjeto(), (std::vector<std::string>{"Cliente1:Cliente"}));
    // Emptying the running space is refused.
    e.driver.popup("Vaciar");
    ASSERT_EQ(eventos().rightClickSpace("Espacio1", 1, 1, ventas), com::DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(espacio()->Objetos.size(), 1u);
    e.driver.in("TconfirmarSecuencia").click("No");
    ASSERT_EQ(e.click("MainMenu", "-&Ejecución", "Detener"), com::S_OK);
    e.driver.popup("Vaciar");
    ASSERT_EQ(eventos().rightClickSpace("Espacio1", 1, 1, ventas), com::DISP_E_MEMBERNOTFOUND);
    EXPECT_TRUE(espacio()->Objetos.empty());
    EXPECT_TRUE(elementosObjeto().empty());
    EXPECT_TRUE(cajas(objetos).empty());
    EXPECT_EQ(contenido(espacios), (std::vector<std::string>{"Actor Analista", "Package Secuencias"}));
    // Deleting the space takes its whole package with it.
    e.driver.popup("Eliminar");
    ASSERT_EQ(eventos().rightClickSpace("Espacio1", 1, 1, ventas), com::DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(espacio(), nullptr);
    EXPECT_EQ(e.repo->findPackage("Modelo/Espacios"), nullptr);
    EXPECT_TRUE(e.comunicador()->snapshot().models[0].spaces.empty());
}

TEST_F(CicloEspacio, VaciarAlReiniciarBorraLoAnterior) {
    crearEIniciar();
    ASSERT_EQ(instanciar(cliente), com::S_OK);
    e.driver.in("TconfirmarSecuencia").click("No");
    ASSERT_EQ(e.click("MainMenu", "-&Ejecución", "Detener"), com::S_OK);
    {
        auto activo = e.orvex->activar();
        // With Vaciar_Espacio set, the next start clears the objects left from the previous run,
        // in the model, the host and the panel.
        e.orvex->unit().opcionesEjecucion->Vaciar_Espacio = true;
    }
    ASSERT_EQ(eventos().startSpace("Espacio1", ventas), com::DISP_E_MEMBERNOTFOUND);
    EXPECT_TRUE(espacio()->EstaEjecutandose);
    EXPECT_TRUE(espacio()->Objetos.empty());
    EXPECT_TRUE(elementosObjeto().empty());
    EXPECT_TRUE(e.comunicador()->snapshot().models[0].spaces[0].objects.empty());
}

// Recompiling a stopped model clears the objects of its spaces and their host elements, but keeps
// the space itself.
TEST_F(CicloEspacio, RecompilarVaciaLosEspaciosTambienEnElHost) {
    crearEIniciar();
    ASSERT_EQ(instanciar(cliente), com::S_OK);
    e.driver.in("TconfirmarSecuencia").click("No");
    ASSERT_EQ(e.click("MainMenu", "-&Ejecución", "Detener"), com::S_OK);
    e.contexto(ea::otPackage, ventas);
    e.driver.in("Compilar Paquete").type("nombreModelo", "Ventas").click("Compilar");
    ASSERT_EQ(e.click("TreeView", "-&Compilación", "Recompilar..."), com::S_OK)
        << com::takeErrorInfo()->description;
    EXPECT_TRUE(elementosObjeto().empty());
    ASSERT_NE(espacio(), nullptr);
    EXPECT_TRUE(espacio()->Objetos.empty());
}

} // namespace
} // namespace orvex::test
