// A running space frozen in a snapshot from the host's menu, stopped with a sequence diagram that notes the
// snapshot, and its documentation validated: the whole road through the add-in's entry points.
#include "addin/ejecucion/espacio_prueba.hpp"
#include "platform/toolkit/lookup.hpp"
#include "space/actividad.hpp"

#include <algorithm>

namespace orvex::test {
namespace {

toolkit::ScriptedDriver::Action aceptarHabilitado(bool habilitado) {
    return [habilitado](toolkit::Form& f) {
        EXPECT_EQ(toolkit::requireControlAs<toolkit::Button>(f, "Aceptar", "a button").Enabled(), habilitado);
    };
}

class FotoYSecuencia : public EspacioPrueba {
protected:
    space::TinstanciaRelacion* enlace(std::size_t i) {
        space::EspacioObjetos* s = espacio();
        return s && i < s->asociaciones.size() ? s->asociaciones[i].get() : nullptr;
    }

    // "Sacar Foto" on the space's package in the project tree, the dialog filled by the scripted user.
    com::HRESULT sacarFoto(const std::string& nombre, const std::string& descripcion) {
        e.driver.in("Sacar Foto de Ejecución")
            .then(aceptarHabilitado(false))
            .type("Nombre", nombre)
            .then(aceptarHabilitado(false))
            .type("Descripcion", descripcion)
            .click("Aceptar");
        e.contexto(ea::otPackage, espacios);
        return e.click("TreeView", "-&Ejecución", "Sacar Foto");
    }

    std::vector<std::string> ordenadas(std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
};

TEST_F(FotoYSecuencia, FotoDetenerConDiagramaYValidar) {
    crearEIniciar();
    ASSERT_EQ(instanciar(cliente), com::S_OK);
    ASSERT_EQ(instanciar(pedido), com::S_OK);
    ASSERT_TRUE(enlazar("Pedido2", "pedidos", "Cliente1", realiza));

    ASSERT_EQ(sacarFoto("Foto1", "  "), com::S_OK);
    EXPECT_EQ(e.driver.pendingSteps(), 0u);
    space::EspacioObjetos* s = espacio();
    ASSERT_EQ(s->historialfotos.size(), 1u);
    const std::int32_t foto = s->historialfotos[0]->iddiagrama;
    auto d = e.repo->GetDiagramByID(foto);
    EXPECT_EQ(d->Type(), "Object");
    EXPECT_EQ(d->Name(), "Foto1");
    EXPECT_EQ(d->Notes(), "  ");
    EXPECT_EQ(d->PackageID(), s->PaqueteSecuencias->IdNodo);
    EXPECT_TRUE(d->IsLocked());
    EXPECT_EQ(d->Version(), "NO VALIDADO, Versión Modelo: 1");
    // The same boxes at the same places, the link that exists now, and the snapshot noted on the last action.
    EXPECT_EQ(ordenadas(cajas(foto)), ordenadas(cajas(objetos)));
    EXPECT_EQ(cajas(foto).size(), 2u);
    const std::int32_t primero = enlace(0)->IdEA;
    EXPECT_EQ(lineas(foto), (std::vector<std::pair<std::int32_t, bool>>{{primero, false}}));
    EXPECT_EQ(s->historialfotos[0]->enlacesvisibles, std::vector<std::int32_t>{primero});
    EXPECT_EQ(s->sesionactiva->acciones.back()->idDiagramaFoto, foto);

    // A link made later is kept off the snapshot.
    ASSERT_EQ(instanciar(pedido), com::S_OK);
    ASSERT_TRUE(enlazar("Pedido3", "pedidos", "Cliente1", realiza));
    const std::int32_t segundo = enlace(1)->IdEA;
    for (const auto& [conector, oculto] : lineas(foto))
        EXPECT_EQ(oculto, conector == segundo) << conector;
    EXPECT_FALSE(lineas(objetos).empty());
    for (const auto& linea : lineas(objetos))
        EXPECT_FALSE(linea.second);

    // Stopping asks, and the session becomes a sequence diagram with the snapshot as a note.
    e.driver.in("TconfirmarSecuencia")
        .click("Si")
        .in("TGenerarDiagramaSecuencia")
        .type("Nombre", "Sesion")
        .type("Descripcion", "la primera")
        .click("Aceptar");
    ASSERT_EQ(e.click("MainMenu", "-&Ejecución", "Detener"), com::S_OK);
    EXPECT_EQ(e.driver.pendingSteps(), 0u);
    EXPECT_FALSE(s->EstaEjecutandose);
    EXPECT_EQ(s->contadorsecuencia, 1);
    ASSERT_FALSE(s->historialsesiones.empty());
    const std::int32_t secuencia = s->historialsesiones.back()->iddiagrama;
    ASSERT_NE(secuencia, 0);
    auto sd = e.repo->GetDiagramByID(secuencia);
    EXPECT_EQ(sd->Type(), "Sequence");
    EXPECT_TRUE(sd->IsLocked());
    EXPECT_EQ(sd->Version(), "NO VALIDADO, Versión Modelo: 1");
    std::vector<std::pair<std::int32_t, std::string>> mensajes;
    for (std::int32_t paquete : {s->PaqueteSecuencias->IdNodo, espacios}) {
        auto conectores = e.repo->GetPackageByID(paquete)->Connectors();
        for (std::int32_t i = 0; i < conectores->Count(); ++i) {
            auto c = com::queryInterface<ea::IDualConnector>(conectores->GetAt(i));
            if (c->Type() == "Sequence") mensajes.emplace_back(c->SequenceNo(), c->Name());
        }
    }
    std::sort(mensajes.begin(), mensajes.end());
    // Pedido2 was dropped on Cliente1's role: the order plays the link's origin, whose end is navigable.
    EXPECT_EQ(mensajes,
              (std::vector<std::pair<std::int32_t, std::string>>{{1, "crear"},
                                                                 {2, "crear"},
                                                                 {3, "vincular(Pedido2,pedidos)"},
                                                                 {4, "crear"},
                                                                 {5, "vincular(Pedido3,pedidos)"}}));
    bool nota = false;
    auto objs = sd->DiagramObjects();
    for (std::int32_t i = 0; i < objs->Count(); ++i) {
        auto o = com::queryInterface<ea::IDualDiagramObject>(objs->GetAt(i));
        auto el = e.repo->GetElementByID(o->ElementID());
        if (el->Type() != "Note") continue;
        nota = true;
        EXPECT_EQ(el->Notes(), "Diagrama:\"Foto1\"");
        EXPECT_EQ(o->top(), -35 * 3 - 102);
    }
    EXPECT_TRUE(nota);

    // The snapshot and the sequence diagram carry notes; the space's object diagram does not.
    auto activo = e.orvex->activar();
    auto faltantes = e.orvex->validar(s, 0);
    ASSERT_EQ(faltantes.size(), 1u);
    EXPECT_EQ(faltantes[0]->elemento, "Objetos");
    EXPECT_EQ(faltantes[0]->tipo, "Diagrama");
}

TEST_F(FotoYSecuencia, FotoCanceladaYObjetoSinCajaEnElDiagramaActivo) {
    crearEIniciar();
    ASSERT_EQ(instanciar(cliente), com::S_OK);
    ASSERT_EQ(instanciar(pedido), com::S_OK);
    e.driver.in("Sacar Foto de Ejecución").click("Cancelar");
    e.contexto(ea::otPackage, espacios);
    ASSERT_EQ(e.click("TreeView", "-&Ejecución", "Sacar Foto"), com::S_OK);
    EXPECT_TRUE(espacio()->historialfotos.empty());
    EXPECT_EQ(e.repo->GetPackageByID(espacio()->PaqueteSecuencias->IdNodo)->Diagrams()->Count(), 0);
    // Cliente1's box removed from the active diagram in the host: the snapshot leaves it out.
    auto cajasActivas = e.repo->GetDiagramByID(objetos)->DiagramObjects();
    ASSERT_EQ(cajasActivas->Count(), 2);
    cajasActivas->DeleteAt(0, true);
    ASSERT_EQ(sacarFoto("Foto1", "d"), com::S_OK);
    const std::int32_t foto = espacio()->historialfotos.at(0)->iddiagrama;
    EXPECT_EQ(cajas(foto), cajas(objetos));
    ASSERT_EQ(cajas(foto).size(), 1u);
    EXPECT_EQ(cajas(foto)[0].rfind("Pedido2@", 0), 0u);
}

} // namespace
} // namespace orvex::test
