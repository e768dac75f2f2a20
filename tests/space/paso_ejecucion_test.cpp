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
    std::int32_t origen = 0;
    std::string codigo;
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
                                            std::int32_t origen, const std::string& codigo) {
            recibidos.push_back({texto, ubicacion, numero, origen, codigo});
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
            EXPECT_EQ(guardado.codigo, r.codigo) << "message " << r.numero;
            EXPECT_EQ(guardado.origen, r.origen) << "message " << r.numero;
            if (r.origen == 1) {
                EXPECT_TRUE(guardado.Mensaje.empty());
            }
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

// The roles a link was given, known to its association in either order or not, read back as given.
TEST_F(Pasos, LinkRolesReadBackAsGivenWhateverTheAssociationKnows) {
    struct Caso {
        std::string origen, destino;
    };
    const std::vector<Caso> casos{{"empleador", "empleados"},
                                  {"empleados", "empleador"},
                                  {"uno", "empleados"},
                                  {"empleador", "dos"},
                                  {"uno", "dos"},
                                  {"", "dos"},
                                  {"uno", ""},
                                  {"empleados", "empleados"}};
    TObjeto* acme = act->AgregarCreacionObjeto(empresa)->ObjetoCreado;
    TObjeto* ana = act->AgregarCreacionObjeto(empleado)->ObjetoCreado;
    for (const Caso& c : casos)
        act->AgregarCreacionEnlace(acme, c.origen, ana, c.destino, firma);
    confirmar();
    ASSERT_EQ(recibidos.size(), casos.size() + 2);
    for (std::size_t i = 0; i < casos.size(); ++i)
        EXPECT_EQ(recibidos[i + 2].texto,
                  "Ejecutor: <Analista>. Enlace de asociación <firma> entre los objetos "
                  "<Empresa1:Empresa> y <Empleado2:Empleado> con los roles <" +
                      casos[i].origen + "> y <" + casos[i].destino + "> creado");
    comprobarGuardados();
}

// Steps of two spaces and diagnostics reported between them keep one numbering; each number reads back
// its own record (kind, code, place) however the list keeps it, and an emptied list starts again at 0.
TEST_F(Pasos, StepsAndDiagnosticsKeepOneNumberingAcrossPlaces) {
    EspacioObjetos& otro = m.espacio("Espacio2");
    std::unique_ptr<Tactividad> otra = otro.AgregarActividad();
    std::vector<const model::TError*> diagnosticos;
    auto diagnostico = [&](const std::string& texto) {
        diagnosticos.push_back(m.modelo->levantarMensaje(
            model::TError::crear(model::esInfo, texto, nullptr, "", model::informacion, "CM0001", 0),
            m.modelo->PaqueteRaiz));
    };
    diagnostico("antes");
    TObjeto* acme = act->AgregarCreacionObjeto(empresa)->ObjetoCreado;
    act->AgregarModificacionPropiedad(acme, acme->Propiedades[0].get(), "");
    confirmar();
    otra->AgregarCreacionObjeto(empleado);
    ASSERT_TRUE(otra->Verificar());
    otra->Actualizar();
    diagnostico("entre");
    act->AgregarEliminacionObjeto(acme);
    confirmar();
    diagnostico("después");

    const std::vector<std::string> codigos{"CM0001", "EM0003", "EM0009", "EM0003",
                                           "CM0001", "EM0004", "CM0001"};
    ASSERT_EQ(recibidos.size(), codigos.size());
    ASSERT_EQ(m.modelo->errores.size(), codigos.size());
    for (std::size_t i = 0; i < codigos.size(); ++i) {
        EXPECT_EQ(recibidos[i].codigo, codigos[i]);
        EXPECT_EQ(recibidos[i].numero, static_cast<std::int32_t>(i));
    }
    EXPECT_EQ(recibidos[2].texto,
              "Ejecutor: <Analista>. El valor del atributo <cuit> del objeto <Empresa1> ha "
              "sido modificado. Nuevo valor es <>.");
    EXPECT_EQ(recibidos[1].ubicacion, "Paquete Espacio1\\");
    EXPECT_EQ(recibidos[3].ubicacion, "Paquete Espacio2\\");
    comprobarGuardados();
    EXPECT_EQ(m.modelo->errores[0], diagnosticos[0]);
    EXPECT_EQ(m.modelo->errores[4], diagnosticos[1]);
    EXPECT_EQ(m.modelo->errores.back(), diagnosticos[2]);
    EXPECT_EQ(m.modelo->errores[1]->ubicacion, e.PaqueteRaiz.get());
    EXPECT_EQ(m.modelo->errores[3]->ubicacion, otro.PaqueteRaiz.get());
    EXPECT_EQ(m.modelo->errores[5]->tipomensaje, model::Eliminacion_objeto);
    EXPECT_EQ(m.modelo->errores[5]->Tipo, model::esEjec);
    // Asked twice, a step is the same record.
    EXPECT_EQ(m.modelo->errores[2], m.modelo->errores.at(2));
    std::size_t vistos = 0;
    for (const model::TError* mensaje : m.modelo->errores)
        EXPECT_EQ(mensaje, m.modelo->errores[vistos++]);
    EXPECT_EQ(vistos, codigos.size());
    EXPECT_THROW(m.modelo->errores.at(codigos.size()), std::out_of_range);

    m.modelo->errores.clear();
    EXPECT_TRUE(m.modelo->errores.empty());
    recibidos.clear();
    act->AgregarCreacionObjeto(empleado);
    confirmar();
    ASSERT_EQ(recibidos.size(), 1u);
    EXPECT_EQ(recibidos[0].numero, 0);
    comprobarGuardados();
}

} // namespace
} // namespace orvex::space
