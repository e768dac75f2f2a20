// The English language module shipped with the add-in: it translates every text of the string table, and
// with it in place the menus and forms speak English.
#include "addin/controller/acercade.hpp"
#include "addin_harness.hpp"
#include "messages/resource_strings.hpp"
#include "platform/help/language_module.hpp"
#include "platform/toolkit/describe.hpp"
#include "support/paths.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace orvex::test {
namespace {

std::filesystem::path moduloIngles() {
    return sourceDir() / "resources" / "lang" / "Orvex_Addin.ENU";
}

help::LanguageModule leerModuloIngles() {
    std::ifstream in(moduloIngles(), std::ios::binary);
    std::ostringstream texto;
    texto << in.rdbuf();
    std::string problema;
    auto modulo = help::parseLanguageModule(texto.str(), &problema);
    if (!modulo) ADD_FAILURE() << moduloIngles() << ": " << problema;
    return modulo.value_or(help::LanguageModule{});
}

// Texts that read the same in English: the product's name, words both languages share, and the model states
// the control panel expects (values of its interface, which the panel shows in its own words).
const std::set<std::string> kIgualesEnIngles = {
    "menuOrvexia",
    "TAcercade_Subtitulo",
    "txtEstadoCompilado",
    "txtEstadoErroneo",
    "txtEstadoEnEjecucion",
    "TDetallesClase_No",
    "TDetallesEnum_No",
    "TconfirmarSecuencia_No",
    "TDetallesClase_TipoEnum",
    "TcrearEspacio_Examinar",
    "TfrmPackageExplorer_OK",
    "TfrmPackageExplorer_Cancel",
    "TEscogerObjetos_colId",
    "TDialogoAcciones_colId",
    "TDialogoAcciones_colParamId",
};

TEST(ModuloIngles, TraduceCadaClaveDeLaTabla) {
    const help::LanguageModule modulo = leerModuloIngles();
    std::vector<std::string> sinTraduccion, iguales;
    for (const messages::RecursoEntry& e : messages::resourceTable()) {
        const auto texto = modulo.find(e.name);
        if (!texto)
            sinTraduccion.emplace_back(e.name);
        else if (*texto == e.defaultText)
            iguales.emplace_back(e.name);
    }
    EXPECT_EQ(sinTraduccion, std::vector<std::string>{});
    EXPECT_EQ(std::set<std::string>(iguales.begin(), iguales.end()), kIgualesEnIngles);
    // Every entry of the module is a key of the table: none is stale.
    EXPECT_EQ(messages::installOverrides(modulo.strings), std::vector<std::string>{});
    messages::clearOverrides();
    // A piece that ends or starts with a blank in Spanish does so in English too, so that the texts built
    // from pieces keep their spacing.
    for (const messages::RecursoEntry& e : messages::resourceTable()) {
        const std::string ingles = modulo.find(e.name).value_or("");
        const std::string_view espanol = e.defaultText;
        if (espanol.empty() || ingles.empty()) continue;
        EXPECT_EQ(espanol.front() == ' ', ingles.front() == ' ') << e.name;
        EXPECT_EQ(espanol.back() == ' ', ingles.back() == ' ') << e.name;
    }
}

class ConModuloIngles : public ::testing::Test {
protected:
    void SetUp() override {
        anterior = help::modulePath();
        dir = freshTempDir() / "Orvex.v1";
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(moduloIngles(), dir / "Orvex_Addin.ENU");
        help::setModulePath(dir / "Orvex_Addin.dll");
    }
    void TearDown() override {
        help::setModulePath(anterior);
        messages::clearOverrides();
    }
    std::filesystem::path anterior, dir;
};

// Every Spanish text of the table that is not also English.
std::set<std::string> textosEspanoles() {
    std::set<std::string> textos;
    for (const messages::RecursoEntry& e : messages::resourceTable())
        if (!kIgualesEnIngles.count(std::string(e.name)) && !e.defaultText.empty())
            textos.emplace(e.defaultText);
    return textos;
}

TEST_F(ConModuloIngles, LosMenusYElAcercaDeHablanIngles) {
    test::AddinHarness e;
    e.conectarYAbrir();
    EXPECT_EQ(e.items("MainMenu", "-&Orvexia"),
              (std::vector<std::string>{"-&Compilation", "-&Execution", "-&Documentation", "-&Help"}));
    EXPECT_EQ(e.items("MainMenu", "-&Help"), (std::vector<std::string>{"About Orvex...", "Help..."}));

    // The about box reads the texts of the controller that opens it.
    auto activo = e.orvex->activar();
    addin::TAcercade acercade;
    const auto espanol = textosEspanoles();
    const auto d = toolkit::describe(acercade);
    EXPECT_EQ(d.caption, "About Orvexia");
    for (const auto& c : d.controls)
        EXPECT_EQ(espanol.count(c.caption), 0u) << c.name << " \"" << c.caption << "\"";
    EXPECT_EQ(acercade.lblFecha->Caption(), "Date:");
    EXPECT_EQ(acercade.Cerrar->Caption(), "Close");
}

} // namespace
} // namespace orvex::test
