// Editing an object's attributes from the panel's object menu and from the host's diagram: one value
// change per edited value, committed with the mirror, or the activity log for a value that is not well
// formed.
#include "addin/ejecucion/espacio_prueba.hpp"
#include "platform/toolkit/list_view.hpp"
#include "platform/toolkit/lookup.hpp"

namespace orvex::test {
namespace {

class DetallesObjeto : public EspacioPrueba {
protected:
    void SetUp() override {
        EspacioPrueba::SetUp();
        crearEIniciar();
        ASSERT_EQ(instanciar(cliente), com::S_OK);
        ASSERT_EQ(instanciar(pedido), com::S_OK);
    }
};

TEST_F(DetallesObjeto, DesdeElPanelRenombraYCambiaUnValor) {
    e.driver.popup("Atributos")
        .in("Modificar Atributo(s)")
        .type("NombreObjeto", "Ana")
        .cell("Propiedades", "nombre (string )", "Ana Pérez")
        .click("Guardar");
    ASSERT_EQ(eventos().rightClickObject(num("Cliente1"), "Cliente1:Cliente", 2, 2, "Espacio1", ventas),
              com::DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(e.driver.pendingSteps(), 0u);
    ASSERT_NE(objeto("Ana"), nullptr);
    EXPECT_EQ(objeto("Ana")->Propiedades[0]->valor, "Ana Pérez");
    EXPECT_EQ(cuenta("EM0009"), 1);
    // The host element follows the new name; the panel too.
    EXPECT_EQ(elementosObjeto(), (std::vector<std::string>{"Ana:Cliente", "Pedido2:Pedido"}));
    const auto panel = e.comunicador()->snapshot();
    EXPECT_NE(panel.models[0].spaces[0].findObject("Ana"), nullptr);
}

TEST_F(DetallesObjeto, DesdeElDiagramaUnValorMalFormadoAbreElRegistro) {
    e.driver.in("Modificar Atributo(s)")
        .cell("Propiedades", "numero (int )", "doce")
        .click("Guardar")
        .in("Dialogo de  Acciones")
        .node("Acciones", {"Actividad en Ejecución", "Modificación Atributo"})
        .then([](toolkit::Form& f) {
            auto* p = dynamic_cast<toolkit::ListView*>(toolkit::findControl(f, "Parametros"));
            ASSERT_EQ(p->Count(), 3);
            EXPECT_EQ(p->Item(1).SubItems(), (std::vector<std::string>{"", "", "Atributo", "numero"}));
            EXPECT_EQ(p->Item(2).SubItems(), (std::vector<std::string>{"", "", "int", "doce"}));
            EXPECT_FALSE(dynamic_cast<toolkit::Button*>(toolkit::findControl(f, "Actualizar"))->Enabled());
        })
        .click("Cancelar");
    e.contexto(ea::otElement, objeto("Pedido2")->IdEA);
    ASSERT_EQ(e.click("Diagram", "-&Ejecución", "Modificar Atributos"), com::S_OK);
    EXPECT_EQ(e.driver.pendingSteps(), 0u);
    EXPECT_TRUE(e.driver.refusals().empty());
    EXPECT_EQ(objeto("Pedido2")->Propiedades[0]->valor, "0");
    EXPECT_EQ(cuenta("EM0009"), 0);
}

} // namespace
} // namespace orvex::test
