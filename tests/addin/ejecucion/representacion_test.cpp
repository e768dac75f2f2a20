// The diagram lookups of the mirror: the box of an object and the line of a link on one diagram.
#include "addin/ejecucion/espacio_prueba.hpp"

namespace orvex::test {
namespace {

class Representacion : public EspacioPrueba {
protected:
    void SetUp() override {
        EspacioPrueba::SetUp();
        crearEIniciar();
        ASSERT_EQ(instanciar(cliente), com::S_OK);
    }
};

TEST_F(Representacion, LaUltimaCajaGanaYSeCreaEnSuSitio) {
    space::TObjeto* c = objeto("Cliente1");
    ASSERT_NE(c, nullptr);
    const std::int32_t d = e.b.addDiagram(espacios, "Dos veces", "Object");
    const std::int32_t primera = e.b.addDiagramObject(d, c->IdEA, {10, -10, 50, -50});
    const std::int32_t segunda = e.b.addDiagramObject(d, c->IdEA, {60, -10, 90, -50});
    auto activo = e.orvex->activar();
    ea::DiagramPtr diagrama = e.repo->GetDiagramByID(d);
    ea::DiagramObjectPtr encontrada = e.orvex->Representacion(*c, *diagrama, false, false);
    ASSERT_NE(encontrada, nullptr);
    EXPECT_EQ(encontrada->InstanceID(), segunda);
    EXPECT_NE(encontrada->InstanceID(), primera);
    // Not there and not to be created: none. Created with a place: after the one box already on it.
    const std::int32_t vacio = e.b.addDiagram(espacios, "Vacio", "Object");
    const std::int32_t otra = e.b.addDiagramObject(vacio, e.b.addClass(espacios, "Suelta"), {0, 0, 10, -10});
    (void)otra;
    ea::DiagramPtr d2 = e.repo->GetDiagramByID(vacio);
    EXPECT_EQ(e.orvex->Representacion(*c, *d2, false, false), nullptr);
    ea::DiagramObjectPtr nueva = e.orvex->Representacion(*c, *d2, true, true);
    ASSERT_NE(nueva, nullptr);
    EXPECT_EQ(nueva->left(), 300);
    EXPECT_EQ(nueva->right(), 400);
    EXPECT_EQ(nueva->top(), 0);
    EXPECT_EQ(nueva->bottom(), 40);
    EXPECT_EQ(e.repo->GetDiagramByID(vacio)->DiagramObjects()->Count(), 2);
}

TEST_F(Representacion, UnaLineaEliminadaSeCreaOcultaYSeEncuentraPorSuSegundoConector) {
    ASSERT_EQ(instanciar(alumno), com::S_OK);
    ASSERT_EQ(instanciar(curso), com::S_OK);
    ASSERT_TRUE(enlazar("Curso3", "cursos", "Alumno2", cursa));
    auto activo = e.orvex->activar();
    space::TinstanciaRelacion& l = *espacio()->asociaciones[0];
    // A diagram that shows only the first connector of the association-class instance.
    const std::int32_t d = e.b.addDiagram(espacios, "Solo uno", "Object");
    const std::int32_t linea = e.b.addDiagramLink(d, l.ParcheAsociativo->idConector2);
    ea::DiagramPtr diagrama = e.repo->GetDiagramByID(d);
    ea::DiagramLinkPtr encontrada = e.orvex->RepresentacionEnlace(l, *diagrama, false);
    ASSERT_NE(encontrada, nullptr);
    EXPECT_EQ(encontrada->InstanceID(), linea);
    // A deleted link gets a hidden line where it has none.
    const std::int32_t otro = e.b.addDiagram(espacios, "Otro", "Object");
    l.estado = space::EnlaceEliminado;
    ea::DiagramPtr d2 = e.repo->GetDiagramByID(otro);
    ea::DiagramLinkPtr nueva = e.orvex->RepresentacionEnlace(l, *d2, true);
    ASSERT_NE(nueva, nullptr);
    EXPECT_TRUE(nueva->IsHidden());
    EXPECT_EQ(nueva->ConnectorID(), l.IdEA);
    l.estado = space::EnlaceCreado;
}

TEST_F(Representacion, LasFotosSoloMuestranLosEnlacesVisiblesAlTomarlas) {
    // A snapshot taken before the link exists.
    const std::int32_t foto = e.b.addDiagram(espacios, "Foto", "Object");
    {
        auto activo = e.orvex->activar();
        auto info = std::make_unique<space::TinfoFoto>();
        info->iddiagrama = foto;
        espacio()->historialfotos.push_back(std::move(info));
    }
    ASSERT_EQ(instanciar(pedido), com::S_OK);
    ASSERT_TRUE(enlazar("Pedido2", "pedidos", "Cliente1", realiza));
    const std::int32_t conector = espacio()->asociaciones[0]->IdEA;
    EXPECT_EQ(lineas(foto), (std::vector<std::pair<std::int32_t, bool>>{{conector, true}}));
    EXPECT_EQ(lineas(objetos), (std::vector<std::pair<std::int32_t, bool>>{{conector, false}}));
    // Deleting the object leaves the snapshot's boxes alone.
    const std::int32_t caja = e.b.addDiagramObject(foto, objeto("Pedido2")->IdEA, {1, -1, 91, -51});
    (void)caja;
    e.driver.in("Dialogo de  Acciones").click("Actualizar");
    e.contexto(ea::otElement, objeto("Pedido2")->IdEA);
    ASSERT_EQ(e.click("Diagram", "-&Ejecución", "Eliminar Objeto"), com::S_OK);
    EXPECT_EQ(cajas(foto), (std::vector<std::string>{"Pedido2@1,-1,91,-51"}));
    EXPECT_EQ(cajas(objetos), (std::vector<std::string>{"Cliente1@1,-1,91,-51"}));
}

} // namespace
} // namespace orvex::test
