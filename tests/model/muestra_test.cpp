// Compiling the packages of a real project file written by the host (a temporary copy of the shared sample).
#include "model/model_harness.hpp"
#include "model/modelo.hpp"
#include "model/unit.hpp"
#include "platform/host/repository.hpp"
#include "support/paths.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace orvex::model {
namespace {

using prueba::Mensaje;
using prueba::PanelGrabador;

// Fixture over a copy of the shared sample project. It is skipped when the shared directory or the
// sample file is missing. The host opens the copy in a new temporary directory, never the shared
// file.
class Muestra : public ::testing::Test {
protected:
    void SetUp() override {
        auto shared = orvex::test::sharedDir();
        if (!shared) GTEST_SKIP() << "the shared host samples are not available";
        auto origen = *shared / "host-samples" / "gitsqliteqeax-model.qeax";
        if (!std::filesystem::exists(origen)) GTEST_SKIP() << "no sample project file";
        copia_ = orvex::test::freshTempDir() / "modelo.qeax";
        std::filesystem::copy_file(origen, copia_);
        repo_ = host::Repository::open(copia_);
        // Resets the registry and options of unidad_, which scope_ already made the current unit.
        ModeloDeClases::iniciaclase();
    }

    // Clears the log first, so each call's messages and numbering stand alone. Crear keys models
    // by root id, so a second call with the same id returns the existing model.
    ModeloDeClases* compilar(std::int32_t raiz, const std::string& nombre) {
        mensajes_.clear();
        auto paquete = repo_->GetPackageByID(raiz);
        auto m = ModeloDeClases::Crear(paquete->Name(), raiz, nombre, repo_);
        m->mensajelevantado = [this](std::int32_t tipo, const std::string& texto,
                                     const std::string& ubicacion, std::int32_t numero, std::int32_t idModelo,
                                     std::int32_t origen, const std::string& codigo) {
            mensajes_.push_back({tipo, texto, ubicacion, numero, idModelo, origen, codigo});
        };
        m->Compilar(panel_);
        return m;
    }

    // Unlike the harness version, this drops every message with an empty code, not only those that
    // also have empty text.
    std::vector<std::string> codigos() const {
        std::vector<std::string> r;
        for (const auto& m : mensajes_)
            if (m.codigo != "CM0001" && m.codigo != "CM0002" && !m.codigo.empty()) r.push_back(m.codigo);
        return r;
    }

    // True only when one forwarded message matches code, text and location exactly.
    bool hay(const std::string& codigo, const std::string& texto, const std::string& ubicacion) const {
        for (const auto& m : mensajes_)
            if (m.codigo == codigo && m.texto == texto && m.ubicacion == ubicacion) return true;
        return false;
    }

    // unidad_ is declared before scope_, so it exists when scope_ is built from it and outlives
    // it.
    UnidadModelo unidad_;
    ScopedUnidad scope_{unidad_};
    std::filesystem::path copia_;
    std::shared_ptr<host::Repository> repo_;
    std::shared_ptr<PanelGrabador> panel_ = std::make_shared<PanelGrabador>();
    std::vector<Mensaje> mensajes_;
};

// Compiles every top-level model package of the sample. The state must be PendienteEjecucion or
// EnError. The first message must be CM0001 and the second to last CM0002, and the numbers must
// run from 0 with no gap in each compilation.
TEST_F(Muestra, CompilaCadaPaqueteSuperiorSinFallar) {
    unidad_.procesarMensajes = nullptr;
    auto modelos = repo_->Models();
    ASSERT_GT(modelos->Count(), 0);
    for (std::int32_t i = 0; i < modelos->Count(); ++i) {
        // Each entry of Models() must answer the package interface, otherwise the test stops.
        auto p = com::queryInterface<ea::IDualPackage>(modelos->GetAt(i));
        ASSERT_TRUE(p);
        auto m = compilar(p->PackageID(), "M" + std::to_string(i));
        EXPECT_TRUE(m->EstadoModelo == PendienteEjecucion || m->EstadoModelo == EnError) << p->Name();
        ASSERT_GE(mensajes_.size(), 3u);
        EXPECT_EQ(mensajes_.front().codigo, "CM0001");
        EXPECT_EQ(mensajes_[mensajes_.size() - 2].codigo, "CM0002");
        for (std::size_t k = 0; k < mensajes_.size(); ++k)
            EXPECT_EQ(mensajes_[k].numero, static_cast<std::int32_t>(k));
    }
}

TEST_F(Muestra, CasosDeUsoSonElementosDesconocidos) {
    // "Use Cases" holds actors and use cases only: each is an unknown element, and there is no error.
    auto m = compilar(157, "Casos");
    auto c = codigos();
    // The 31 codes are all CM0018 and no error is raised, which matches the totals in the end text
    // below.
    EXPECT_EQ(c.size(), 31u);
    EXPECT_EQ(std::count(c.begin(), c.end(), "CM0018"), 31);
    EXPECT_TRUE(m->Clases.empty());
    EXPECT_EQ(m->EstadoModelo, PendienteEjecucion);
    EXPECT_EQ(mensajes_[mensajes_.size() - 2].texto,
              "Fin de compilación de: <Casos>. Total Errores: 0. Total Avisos: 31");
    // The panel log is checked at entries 1 and 2: the compiled state, then the root package with
    // its id and parent 0.
    EXPECT_EQ(panel_->log[1], "CambiarEstado(COMPILADO)");
    EXPECT_EQ(panel_->log[2], "AgregarPaquete(Use Cases,157,0)");
}

TEST_F(Muestra, ArquitecturaDeSistemaConBloquesYPartes) {
    // SystemArchitecture: eight "block" classes with nested parts, compositions without roles or
    // multiplicities, and realisations, dependencies and abstractions towards requirements elsewhere.
    auto m = compilar(165, "Arquitectura");
    // Codes from the first pass over the elements, stereotype and unknown-element warnings, in the
    // order they are reported.
    const std::vector<std::string> paso1 = {
        "CM0017", "CM0017", "CM0018", "CM0017", "CM0017", "CM0018", "CM0017", "CM0018", "CM0018",
        "CM0018", "CM0018", "CM0018", "CM0018", "CM0018", "CM0018", "CM0017", "CM0018", "CM0018",
        "CM0018", "CM0018", "CM0018", "CM0017", "CM0018", "CM0017", "CM0018"};
    // A connector without roles or multiplicities reports, in this order, two CM0010 (one for each
    // end), one CM0014 and one CM0015.
    const std::vector<std::string> sinRol = {"CM0010", "CM0010", "CM0014", "CM0015"};
    std::vector<std::string> esperado = paso1;
    // Appends to esperado, so the order of the calls below is the order of the expected codes.
    auto mas = [&](const std::vector<std::string>& v) {
        esperado.insert(esperado.end(), v.begin(), v.end());
    };
    // TrafficLightSystem: connectors 362, 375, 560, 618 (realisation), 619.
    mas(sinRol), mas(sinRol), mas(sinRol), mas({"CM0020"}), mas(sinRol);
    // Main controller: 367, 830 (dependency).
    mas(sinRol), mas({"CM0020"});
    // Energysource: 364, 365, 366, 558, 559 (a role at the whole's end only), 627.
    mas(sinRol), mas(sinRol), mas(sinRol), mas(sinRol), mas(sinRol), mas(sinRol);
    // CarTrafficLight Software, CarTrafficLight45, WalkersLight: relations of other kinds.
    mas({"CM0020", "CM0020", "CM0020", "CM0020", "CM0020"});
    EXPECT_EQ(codigos(), esperado);

    EXPECT_TRUE(hay("CM0017",
                    "El estereotipo: <block> del elemento: <Main controller> es desconocido. Será ignorado.",
                    "SystemArchitecture\\Main controller"));
    EXPECT_TRUE(hay("CM0018", "El tipo del elemento: <green> es desconocido. Será ignorado.",
                    "SystemArchitecture\\"));
    EXPECT_TRUE(hay(
        "CM0014",
        "El rol de la clase: <TrafficLightSystem_modified by Philipp>, en la asociación entre las clases: "
        "<Main controller> y <TrafficLightSystem_modified by Philipp> no está presente.",
        "SystemArchitecture\\"));
    EXPECT_TRUE(
        hay("CM0010",
            "La multiplicidad de la asociación: <> existente entre las clases: <Energysource> y "
            "<CarTrafficLight45> en el término: <CarTrafficLight45>, no está presente. Se asumirá:0..1",
            "SystemArchitecture\\"));
    EXPECT_TRUE(
        hay("CM0020",
            "La relación entre: <Main controller> y <Integrate with modern version control systems> es "
            "desconocida. Será Ignorada.",
            "SystemArchitecture\\"));
    // The counts add up as follows. 25 first-pass codes, 11 role-less groups of four (44) and 7
    // CM0020 give 76. The 11 CM0014 are the errors, and the other 65 are warnings.
    EXPECT_EQ(mensajes_[mensajes_.size() - 2].texto,
              "Fin de compilación de: <Arquitectura>. Total Errores: 11. Total Avisos: 65");
    EXPECT_EQ(m->EstadoModelo, EnError);
    EXPECT_EQ(m->Clases.size(), 8u);
    // No composition has a role at its navigable end: all are recorded, none attached.
    for (const auto& c : m->Clases)
        EXPECT_TRUE(c->Conexiones.empty()) << c->Nombre;
    // The composition is still recorded with both ends, even though no class gets it in
    // Conexiones.
    ASSERT_NE(m->buscarAsociacion(364), nullptr);
    EXPECT_TRUE(m->buscarAsociacion(364)->Destino->EsComposicion);
    EXPECT_EQ(m->buscarAsociacion(364)->Origen->Rol, "green");
    EXPECT_EQ(m->Asociaciones.size(), 18u); // 11 associations and 7 placeholders
}

} // namespace
} // namespace orvex::model
