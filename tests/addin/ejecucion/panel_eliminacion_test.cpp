// After a deletion the panel takes off only what left the space, and shows exactly what showing the space
// again whole would show: the same objects, roles and linked objects, in the same order.
#include "addin/ejecucion/espacio_prueba.hpp"
#include "platform/panelctl/panel_model.hpp"

#include <algorithm>

namespace orvex::test {
namespace {

std::vector<std::string> comoTexto(const std::vector<panelctl::ObjectNode>& objetos) {
    std::vector<std::string> out;
    for (const auto& o : objetos) {
        out.push_back(o.text + " #" + std::to_string(o.id));
        for (const auto& r : o.roles) {
            out.push_back("  " + r.text + " @" + std::to_string(r.associationId));
            for (const auto& l : r.links)
                out.push_back("    " + l.text + " #" + std::to_string(l.linkedId) + " " + l.role);
        }
    }
    return out;
}

class PanelTrasEliminar : public EspacioPrueba {
protected:
    void SetUp() override {
        EspacioPrueba::SetUp();
        crearEIniciar();
    }
    // The space as the panel shows it now, and as a panel emptied and shown again whole would show it.
    std::vector<std::string> mostrado() {
        return comoTexto(e.comunicador()->snapshot().models[0].spaces[0].objects);
    }
    std::vector<std::string> entero() {
        panelctl::EspacioPanel p({}, 0, {});
        auto activo = e.orvex->activar();
        espacio()->MostrarObjetos(p);
        espacio()->mostrarroles(p);
        espacio()->MostrarAsociaciones(p);
        return comoTexto(p.node().objects);
    }
    // How many calls of that method the panel's space received since the journal was last cleared.
    long llamadas(const std::string& metodo) {
        const auto todas = e.llamadasPanel();
        return std::count_if(todas.begin(), todas.end(), [&](const std::string& t) {
            return t.find("]." + metodo + "(") != std::string::npos;
        });
    }
    void eliminarObjeto(const std::string& nombre, bool conRegistro) {
        e.driver.popup("Eliminar");
        if (conRegistro) e.driver.in("Dialogo de  Acciones").click("Actualizar");
        ASSERT_EQ(eventos().rightClickObject(num(nombre), nombre, 3, 3, "Espacio1", ventas),
                  com::DISP_E_MEMBERNOTFOUND);
        ASSERT_EQ(e.driver.pendingSteps(), 0u);
    }
    void eliminarEnlace(std::size_t i) {
        e.contexto(ea::otConnector, espacio()->asociaciones[i]->IdEA);
        ASSERT_EQ(e.click("Diagram", "-&Ejecución", "Eliminar Enlace"), com::S_OK);
    }
};

TEST_F(PanelTrasEliminar, ObjetosYEnlacesSalenUnoAUno) {
    ASSERT_EQ(instanciar(cliente), com::S_OK);
    ASSERT_EQ(instanciar(pedido), com::S_OK);
    ASSERT_EQ(instanciar(pedido), com::S_OK);
    ASSERT_EQ(instanciar(cliente), com::S_OK);
    ASSERT_TRUE(enlazar("Pedido2", "pedidos", "Cliente1", realiza));
    ASSERT_TRUE(enlazar("Pedido3", "pedidos", "Cliente1", realiza));
    ASSERT_EQ(instanciar(empleado), com::S_OK);
    ASSERT_EQ(instanciar(empleado), com::S_OK);
    ASSERT_TRUE(enlazar("Empleado5", "amigo", "Empleado6", conoce));
    ASSERT_EQ(mostrado(), entero());

    e.comunicador()->journal().clearCalls();
    eliminarObjeto("Pedido2", true);
    EXPECT_TRUE(objeto("Pedido2")->Eseliminado);
    EXPECT_EQ(mostrado(), entero());
    EXPECT_EQ(llamadas("QuitarObjeto"), 1);
    EXPECT_EQ(llamadas("BorrarTodo"), 0);

    e.comunicador()->journal().clearCalls();
    eliminarEnlace(1); // Cliente1 - Pedido3
    EXPECT_EQ(espacio()->asociaciones[1]->estado, space::EnlaceEliminado);
    EXPECT_EQ(mostrado(), entero());
    EXPECT_EQ(llamadas("QuitarEnlace"), 2); // the entry under each of its two objects
    EXPECT_EQ(llamadas("BorrarTodo"), 0);

    eliminarObjeto("Empleado6", true);
    EXPECT_EQ(mostrado(), entero());
    eliminarObjeto("Cliente4", false);
    EXPECT_EQ(mostrado(), entero());
}

TEST_F(PanelTrasEliminar, CascadaYClaseAsociativa) {
    ASSERT_EQ(instanciar(producto), com::S_OK);
    ASSERT_EQ(instanciar(pieza), com::S_OK);
    ASSERT_TRUE(enlazar("Pieza2", "piezas", "Producto1", compone));
    ASSERT_EQ(instanciar(alumno), com::S_OK);
    ASSERT_EQ(instanciar(curso), com::S_OK);
    ASSERT_TRUE(enlazar("Curso4", "cursos", "Alumno3", cursa));
    ASSERT_EQ(mostrado(), entero());
    // The product takes its part with it.
    eliminarObjeto("Producto1", true);
    EXPECT_EQ(objeto("Pieza2")->Estado, space::ObjetoEliminado);
    EXPECT_EQ(mostrado(), entero());
    // The enrolment's link takes its association-class object with it.
    e.driver.popup("Desvincular");
    ASSERT_EQ(
        eventos().rightClickLink(num("Curso4"), num("Alumno3"), cursa, 5, 5, "Espacio1", ventas, "cursos"),
        com::DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(mostrado(), entero());
    EXPECT_EQ(comoTexto(e.comunicador()->snapshot().models[0].spaces[0].objects).front(),
              "Alumno3:Alumno #3");
}

TEST_F(PanelTrasEliminar, DosEnlacesQueMuestranLoMismoVuelvenAMostrarElEspacioEntero) {
    ASSERT_EQ(instanciar(empleado), com::S_OK);
    ASSERT_EQ(instanciar(empleado), com::S_OK);
    // Each is the other's friend: two links of one association between the same two objects.
    ASSERT_TRUE(enlazar("Empleado1", "amigo", "Empleado2", conoce));
    ASSERT_TRUE(enlazar("Empleado2", "amigo", "Empleado1", conoce));
    ASSERT_EQ(espacio()->asociaciones.size(), 2u);
    ASSERT_EQ(mostrado(), entero());
    e.comunicador()->journal().clearCalls();
    eliminarEnlace(0);
    EXPECT_EQ(mostrado(), entero());
    EXPECT_EQ(llamadas("BorrarTodo"), 1);
    EXPECT_EQ(llamadas("QuitarEnlace"), 0);
}

} // namespace
} // namespace orvex::test
