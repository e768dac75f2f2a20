// Execution steps kept on the model: the text read later is the one the listener got when the step was
// reported, whatever happened to the objects since (renames, undo, the space emptied).
#include "modelo_prueba.hpp"
#include "space/paso_ejecucion.hpp"

#include <gtest/gtest.h>

namespace orvex::space {
namespace {

using prueba::ModeloPrueba;

struct Recibido {
    std::string texto;
    std::string ubicacion;
    std::int32_t numero = 0;
};

// Empresa (association class Contrato on firma with Empleado); Empresa is the whole of its Sedes.
struct Pasos : ::testing::Test {
    ModeloPrueba m;
    model::Clase* empresa = m.clase("Empresa", {{"cuit", "string"}});
    model::Clase* empleado = m.clase("Empleado");
    model::Clase* sede = m.clase("Sede");
    model::Asociacion* firma = m.asociacion("firma", {empresa, "empleador"}, {empleado, "empleados"});
    model::Asociacion* tiene = m.asociacion("tiene", {empresa, "empresa", "1", true}, {sede, "sedes"});
    model::ClaseAsociativa* contrato = m.claseAsociativa("Contrato", firma);
    EspacioObjetos& e = m.espacio();
    std::unique_ptr<Tactividad> act = e.AgregarActividad();
    std::vector<Recibido> recibidos;

    Pasos() {
        m.modelo->mensajelevantado = [this](std::int32_t, const std::string& texto,
                                            const std::string& ubicacion, std::int32_t numero, std::int32_t,
                                            std::int32_t, const std::string&) {
            recibidos.push_back({texto, ubicacion, numero});
        };
    }
    void confirmar() {
        ASSERT_TRUE(act->Verificar());
        act->Actualizar();
        act = e.AgregarActividad();
    }
    // Every step received so far, read back from the model's list.
    void comprobarGuardados() {
        ASSERT_FALSE(recibidos.empty());
        for (const Recibido& r : recibidos) {
            const model::TError& guardado = *m.modelo->errores.at(static_cast<std::size_t>(r.numero));
            EXPECT_EQ(guardado.texto(), r.texto) << "message " << r.numero;
            EXPECT_EQ(guardado.textoUbicacion(), r.ubicacion) << "message " << r.numero;
            EXPECT_TRUE(guardado.Mensaje.empty());
        }
    }
};

TEST_F(Pasos, EveryKindOfStepReadsBackAsReportedAfterRenamesUndoAndEmptying) {
    TObjeto* acme = act->AgregarCreacionObjeto(empresa)->ObjetoCreado;
    TObjeto* ana = act->AgregarCreacionObjeto(empleado)->ObjetoCreado;
    TObjeto* s = act->AgregarCreacionObjeto(sede)->ObjetoCreado;
    // Roles given in the other order than the association's ends, and one role the model does not know.
    act->AgregarCreacionEnlace(s, "sedes", acme, "empresa", tiene);
    act->AgregarCreacionEnlace(acme, "empleador", ana, "otro rol", firma);
    act->AgregarCreacionObjetoAsociativo(contrato, acme, "empleador", ana, "empleados");
    act->AgregarModificacionPropiedad(acme, acme->Propiedades[0].get(), "30-1234");
    confirmar();
    // Renamed objects: one to a name of its own, one to a name that looks generated but is not its number.
    act->AgregarModificacionPropiedad(acme, nullptr, "Acme S.A.");
    act->AgregarModificacionPropiedad(ana, nullptr, "Empleado7");
    confirmar();
    act->AgregarEliminacionObjeto(acme); // the instance of Contrato, the links and the Sede go with it
    confirmar();
    ASSERT_EQ(recibidos.size(), 14u);
    EXPECT_EQ(recibidos[3].texto,
              "Ejecutor: <Analista>. Enlace de asociación <tiene> entre los objetos "
              "<Sede3:Sede> y <Empresa1:Empresa> con los roles <sedes> y <empresa> creado");
    EXPECT_EQ(recibidos[4].texto, "Ejecutor: <Analista>. Enlace de asociación <firma> entre los objetos "
                                  "<Empresa1:Empresa> y <Empleado2:Empleado> con los roles <empleador> y "
                                  "<otro rol> creado");
    comprobarGuardados();

    // Renamed again and then the space emptied: what was reported stays as it was.
    act->AgregarModificacionPropiedad(ana, nullptr, "Beatriz");
    act->DeshacerUltimaAccion();
    act.reset();
    e.borrarTodo();
    comprobarGuardados();
    EXPECT_EQ(recibidos[0].texto, "Ejecutor: <Analista>. El objeto <Empresa1:Empresa> creado");
    EXPECT_EQ(recibidos[9].texto, "Ejecutor: <Analista>. Objeto <Acme S.A.Empresa> eliminado");
    EXPECT_EQ(recibidos[12].texto, "Ejecutor: <Analista>. Enlace de asociación <firma> entre los objetos "
                                   "<Acme S.A.:Empresa> y <Empleado7:Empleado> eliminado");
}

TEST_F(Pasos, AListenerOfRecordsGetsTheSameTextsWithoutTheModelKeepingThem) {
    std::vector<std::string> leidos;
    m.modelo->mensajeavisado = [&](std::int32_t tipo, const model::TError& paso, std::int32_t numero,
                                   std::int32_t) {
        EXPECT_EQ(tipo, 5);
        EXPECT_EQ(numero, static_cast<std::int32_t>(m.modelo->errores.size()));
        leidos.push_back(paso.texto());
    };
    TObjeto* acme = act->AgregarCreacionObjeto(empresa)->ObjetoCreado;
    act->AgregarCreacionEnlace(acme, "empresa", act->AgregarCreacionObjeto(sede)->ObjetoCreado, "sedes",
                               tiene);
    confirmar();
    ASSERT_EQ(leidos.size(), 3u);
    for (std::size_t i = 0; i < leidos.size(); ++i)
        EXPECT_EQ(leidos[i], recibidos[i].texto);
    comprobarGuardados();
}

} // namespace
} // namespace orvex::space
