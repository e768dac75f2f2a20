// Deleting objects and links of the running space: the commit rule, the activity log with its
// consequences and its single undo, boxes removed and diagram links hidden on the space's diagrams.
#include "addin/ejecucion/espacio_prueba.hpp"
#include "platform/toolkit/list_view.hpp"
#include "platform/toolkit/lookup.hpp"
#include "platform/toolkit/tree_view.hpp"

#include <algorithm>

namespace orvex::test {
namespace {

class Eliminacion : public EspacioPrueba {
protected:
    void SetUp() override {
        EspacioPrueba::SetUp();
        // crearEIniciar asserts that the scripted start left no pending steps and no refusals, so
        // every test here begins with Espacio1 running and empty.
        crearEIniciar();
    }
    // "Eliminar Objeto" on the object's element, right-clicked on the diagram.
    com::HRESULT eliminarDesdeDiagrama(const std::string& nombre) {
        // The menu acts on the element set as context, so the context has to be set before the
        // click. The name must belong to an object of Espacio1, because objeto returns null for an
        // unknown name.
        e.contexto(ea::otElement, objeto(nombre)->IdEA);
        return e.click("Diagram", "-&Ejecución", "Eliminar Objeto");
    }
};

TEST_F(Eliminacion, ObjetoSinEnlacesSeConfirmaAlInstante) {
    ASSERT_EQ(instanciar(cliente), com::S_OK);
    ASSERT_EQ(instanciar(cliente), com::S_OK);
    ASSERT_EQ(eliminarDesdeDiagrama("Cliente1"), com::S_OK);
    const auto& dialogos = e.driver.dialogsRun();
    // The caption, with its two spaces, has to match the dialog exactly. Finding it nowhere in
    // dialogsRun shows that an object with no links is committed without opening the activity log.
    EXPECT_EQ(std::count(dialogos.begin(), dialogos.end(), "Dialogo de  Acciones"), 0); // no activity log
    EXPECT_EQ(cuenta("EM0004"), 1);
    // Every new box gets the same rectangle, so only the element name tells the two boxes apart.
    EXPECT_EQ(cajas(objetos), (std::vector<std::string>{"Cliente2@1,-1,91,-51"}));
    // The element stays in the package.
    EXPECT_EQ(elementosObjeto(), (std::vector<std::string>{"Cliente1:Cliente", "Cliente2:Cliente"}));
    // Deletion sets a flag on the space's object. The object stays in Objetos, and its element
    // stays in the host.
    EXPECT_TRUE(objeto("Cliente1")->Eseliminado);
    // Neither shown on the panel nor offered again.
    const auto panel = e.comunicador()->snapshot();
    // models[0].spaces[0] relies on the fixture's single compiled model and single space.
    const auto& objetosPanel = panel.models[0].spaces[0].objects;
    ASSERT_EQ(objetosPanel.size(), 1u);
    EXPECT_EQ(objetosPanel[0].text, "Cliente2:Cliente");
    e.contexto(ea::otElement, objeto("Cliente1")->IdEA);
    // items builds the context menu, which habilitado needs before it can report an entry's state.
    e.items("Diagram", "-&Ejecución");
    EXPECT_FALSE(e.habilitado("Diagram", "-&Ejecución", "Eliminar Objeto"));
}

TEST_F(Eliminacion, ObjetoEnlazadoPasaPorElRegistroYActualizar) {
    ASSERT_EQ(instanciar(cliente), com::S_OK);
    ASSERT_EQ(instanciar(pedido), com::S_OK);
    ASSERT_TRUE(enlazar("Pedido2", "pedidos", "Cliente1", realiza));
    const std::int32_t conector = espacio()->asociaciones[0]->IdEA;
    // Scripted steps are queued before the command that opens the dialog, and they run when that
    // dialog appears.
    e.driver.in("Dialogo de  Acciones")
        .then([](toolkit::Form& f) {
            auto* arbol = dynamic_cast<toolkit::TreeView*>(toolkit::findControl(f, "Acciones"));
            const toolkit::TreeNode& raiz = *arbol->TopNodes()[0];
            EXPECT_EQ(raiz.ImageIndex(), 4);
            ASSERT_EQ(raiz.Count(), 1);
            // The link deletion is nested under the object deletion as its consequence, so one
            // root action carries both.
            EXPECT_EQ(raiz.Child(0).Text(), "Eliminación Objeto");
            ASSERT_EQ(raiz.Child(0).Count(), 1);
            EXPECT_EQ(raiz.Child(0).Child(0).Text(), "Eliminación Enlace");
            EXPECT_TRUE(dynamic_cast<toolkit::Button*>(toolkit::findControl(f, "Actualizar"))->Enabled());
        })
        .click("Actualizar");
    ASSERT_EQ(eliminarDesdeDiagrama("Pedido2"), com::S_OK);
    // Zero pending steps proves the dialog opened and every queued step, including the click, was
    // consumed.
    EXPECT_EQ(e.driver.pendingSteps(), 0u);
    EXPECT_EQ(cajas(objetos), (std::vector<std::string>{"Cliente1@1,-1,91,-51"}));
    // The link's diagram row stays, hidden; its connector stays in the host.
    EXPECT_EQ(lineas(objetos), (std::vector<std::pair<std::int32_t, bool>>{{conector, true}}));
    EXPECT_NE(e.repo->GetConnectorByID(conector), nullptr);
    EXPECT_EQ(cuenta("EM0004"), 1);
    // One message each for the object and the link, with the same codes the unlinked-object and
    // link tests count.
    EXPECT_EQ(cuenta("EM0006"), 1);
}

TEST_F(Eliminacion, CascadaDeComposicionConUnaSolaDeshacerYCancelar) {
    ASSERT_EQ(instanciar(producto), com::S_OK);
    ASSERT_EQ(instanciar(pieza), com::S_OK);
    // compone has composition on the product's end, so deleting Producto1 also takes Pieza2 and
    // their link.
    ASSERT_TRUE(enlazar("Pieza2", "piezas", "Producto1", compone));
    e.driver.in("Dialogo de  Acciones")
        .then([](toolkit::Form& f) {
            auto* afectados = dynamic_cast<toolkit::ListView*>(toolkit::findControl(f, "ObjetosAfectados"));
            std::vector<std::string> filas;
            for (auto* fila : afectados->Items())
                filas.push_back(fila->SubItems().at(1));
            // Column 1 of each affected row holds "name: class".
            EXPECT_EQ(filas, (std::vector<std::string>{"Producto1: Producto", "Pieza2: Pieza"}));
            auto* arbol = dynamic_cast<toolkit::TreeView*>(toolkit::findControl(f, "Acciones"));
            EXPECT_EQ(arbol->TopNodes()[0]->Count(), 1); // one root action, the rest are its consequences
            // At least four nodes: the root, the object deletion, and the consequences beneath it.
            EXPECT_GE(arbol->AllNodes().size(), 4u);
        })
        .node("Acciones", {"Actividad en Ejecución", "Eliminación Objeto"})
        .click("Deshacer Última")
        .then([](toolkit::Form& f) {
            auto* arbol = dynamic_cast<toolkit::TreeView*>(toolkit::findControl(f, "Acciones"));
            // After one undo only the root is left. The whole cascade was a single undoable step,
            // and the button then disables.
            EXPECT_EQ(arbol->AllNodes().size(), 1u);
            EXPECT_FALSE(
                dynamic_cast<toolkit::Button*>(toolkit::findControl(f, "Deshacer Última"))->Enabled());
        })
        .click("Cancelar");
    ASSERT_EQ(eliminarDesdeDiagrama("Producto1"), com::S_OK);
    EXPECT_EQ(e.driver.pendingSteps(), 0u);
    EXPECT_EQ(objeto("Producto1")->Estado, space::ObjetoCreado);
    EXPECT_EQ(objeto("Pieza2")->Estado, space::ObjetoCreado);
    EXPECT_EQ(espacio()->asociaciones[0]->estado, space::EnlaceCreado);
    EXPECT_EQ(cajas(objetos).size(), 2u);
    // No EM0004, so nothing was reported as deleted.
    EXPECT_EQ(cuenta("EM0004"), 0);
}

TEST_F(Eliminacion, EnlaceSeOcultaYUnaSegundaVezNoHaceNada) {
    ASSERT_EQ(instanciar(cliente), com::S_OK);
    ASSERT_EQ(instanciar(pedido), com::S_OK);
    ASSERT_TRUE(enlazar("Pedido2", "pedidos", "Cliente1", realiza));
    const std::int32_t conector = espacio()->asociaciones[0]->IdEA;
    e.contexto(ea::otConnector, conector);
    ASSERT_EQ(e.click("Diagram", "-&Ejecución", "Eliminar Enlace"), com::S_OK);
    // Deleting a link hides its diagram row instead of removing it.
    EXPECT_EQ(lineas(objetos), (std::vector<std::pair<std::int32_t, bool>>{{conector, true}}));
    EXPECT_EQ(espacio()->asociaciones[0]->estado, space::EnlaceEliminado);
    // The second time the menu is off, and the command itself leaves the deleted link alone.
    e.contexto(ea::otConnector, conector);
    // The click still answers S_OK even though the entry is off.
    ASSERT_EQ(e.click("Diagram", "-&Ejecución", "Eliminar Enlace"), com::S_OK);
    {
        auto activo = e.orvex->activar();
        // The command reads the link from the context by its IdOrvex, not by the host's IdEA. The
        // activar guard keeps the add-in active for the direct call.
        e.orvex->context().intIdEnlaceMenu = espacio()->asociaciones[0]->IdOrvex;
        e.orvex->EliminarInstanciaRelacion();
    }
    // Still one EM0006: neither second attempt produced another message.
    EXPECT_EQ(cuenta("EM0006"), 1);
    EXPECT_EQ(cajas(objetos).size(), 2u);
}

TEST_F(Eliminacion, EnlaceDeClaseAsociativaSeLlevaSuObjeto) {
    ASSERT_EQ(instanciar(alumno), com::S_OK);
    ASSERT_EQ(instanciar(curso), com::S_OK);
    ASSERT_TRUE(enlazar("Curso2", "cursos", "Alumno1", cursa));
    space::TinstanciaRelacion* l = espacio()->asociaciones[0].get();
    // A link of an association class has two host connectors, one on the patch (idConector2) and
    // the link's own IdEA.
    const std::int32_t c1 = l->ParcheAsociativo->idConector2, c2 = l->IdEA;
    // The queued popup answer picks "Desvincular" from the panel's right-click menu.
    e.driver.popup("Desvincular");
    ASSERT_EQ(
        eventos().rightClickLink(num("Curso2"), num("Alumno1"), cursa, 5, 5, "Espacio1", ventas, "cursos"),
        com::DISP_E_MEMBERNOTFOUND);
    // The association-class object's box is gone, and only the two end objects remain.
    EXPECT_EQ(cajas(objetos), (std::vector<std::string>{"Alumno1@1,-1,91,-51", "Curso2@1,-1,91,-51"}));
    auto ls = lineas(objetos);
    // The order of the rows is not fixed, so both sides are compared sorted, with min and max on
    // the expected side.
    std::sort(ls.begin(), ls.end());
    EXPECT_EQ(
        ls, (std::vector<std::pair<std::int32_t, bool>>{{std::min(c1, c2), true}, {std::max(c1, c2), true}}));
    EXPECT_EQ(cuenta("EM00008"), 1);
}

TEST_F(Eliminacion, DesdeElPanelPorNumero) {
    ASSERT_EQ(instanciar(cliente), com::S_OK);
    e.driver.popup("Eliminar");
    // The panel identifies the object by its number, IdNodo, which num looks up by name.
    ASSERT_EQ(eventos().rightClickObject(num("Cliente1"), "Cliente1", 3, 3, "Espacio1", ventas),
              com::DISP_E_MEMBERNOTFOUND);
    EXPECT_TRUE(objeto("Cliente1")->Eseliminado);
    EXPECT_TRUE(cajas(objetos).empty());
    EXPECT_EQ(cuenta("EM0004"), 1);
}

} // namespace
} // namespace orvex::test
