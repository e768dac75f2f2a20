// The string table: stable key names, defaults, and how a language module's texts replace them.
#include "messages/resource_strings.hpp"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

using namespace orvex::messages;

// Overrides live in a process-wide table, so both SetUp and TearDown clear it, so that no test
// sees another's module.
class ResourceStringsTest : public ::testing::Test {
protected:
    void SetUp() override { clearOverrides(); }
    void TearDown() override { clearOverrides(); }
};

// Each entry's key equals its position in the table, names are unique, defaults are not empty, and
// name and key lookups each lead back to the same entry.
TEST_F(ResourceStringsTest, KeysAreUniqueAndFindThemselvesByName) {
    std::set<std::string_view> nombres;
    ASSERT_EQ(resourceTable().size(), kRecursoCount);
    for (std::size_t i = 0; i < resourceTable().size(); ++i) {
        const auto& e = resourceTable()[i];
        EXPECT_EQ(static_cast<std::size_t>(e.key), i) << e.name;
        EXPECT_TRUE(nombres.insert(e.name).second) << "duplicate key " << e.name;
        EXPECT_FALSE(e.defaultText.empty()) << e.name;
        EXPECT_EQ(resourceKeyByName(e.name), e.key) << e.name;
        EXPECT_EQ(resourceName(e.key), e.name);
    }
    EXPECT_EQ(resourceKeyByName("menuorvexia"), std::nullopt); // names are case-sensitive
}

// A sample of defaults, including two keys with the same text and texts whose trailing space is
// part of the value.
TEST_F(ResourceStringsTest, TextsOfTheAddinAreTheSpanishDefaults) {
    struct Fila {
        Recurso key;
        const char* texto;
    };
    for (const auto& f : std::vector<Fila>{
             {Recurso::menuOrvexia, "-&Orvexia"},
             {Recurso::menuCompilacion, "-&Compilación"},
             {Recurso::menuCompilarUltimo, "Compilar último"},
             {Recurso::menuOpcionesCompilacion, "Opciones..."},
             {Recurso::menuOpcionesEjecucion, "Opciones..."},
             {Recurso::menuValidacion, "Validación..."},
             {Recurso::txtPanelControl, "Panel de Control de ORVEX"},
             {Recurso::txtVersionEANoFunciona,
              "Estimado Usuario Lamentamos informarle que su version de EA No Funciona con Orvex"},
             {Recurso::txtIdNoEncontrado, "id no encontrado"},
             {Recurso::txtErrorCambiarDeEstado, "error al cambiar de estado"},
             {Recurso::txtErrorCambiarDelEstado, "error al cambiar del estado"},
             {Recurso::txtActividadNoActualizable, "a ocurrido un error, la actividad no es actualizable"},
             {Recurso::txtClaveNoEncontrada, "clave no encontrada"},
             {Recurso::TCompilar_lblPaqueteRaiz, "Paquete Raíz:"},
             {Recurso::Topciones_Compilador_chkElementosInternos, "Notificar Elementos Internos de Clases "},
             {Recurso::TDetallesClase_colCaracteristica, "Caracterísiticas Especiales:"},
             {Recurso::TDetallesEnum_colCaracteristica, "Características Especiales:"},
             {Recurso::TDialogoAcciones_Caption, "Dialogo de  Acciones"},
             {Recurso::Secuencia_vincular, "vincular("},
             {Recurso::txtSecuencias, "Secuencias"},
         }) {
        EXPECT_EQ(resourceString(f.key), f.texto) << resourceName(f.key);
    }
}

// The two "Opciones..." keys share a default text, yet an override by name changes only the one it
// names.
TEST_F(ResourceStringsTest, TheTwoOptionsItemsAreSeparatelyReplaceable) {
    installOverrides({{"menuOpcionesEjecucion", "Execution options..."}});
    EXPECT_EQ(resourceString(Recurso::menuOpcionesEjecucion), "Execution options...");
    EXPECT_EQ(resourceString(Recurso::menuOpcionesCompilacion), "Opciones...");
}

// installOverrides replaces the whole module rather than merging with the previous one, and
// defaultResourceString ignores overrides.
TEST_F(ResourceStringsTest, ANewModuleReplacesTheOldOneAndClearingRestoresDefaults) {
    EXPECT_FALSE(hasOverrides());
    installOverrides({{"txtPanelControl", "ORVEX Control Panel"}, {"Si", "Yes"}});
    EXPECT_TRUE(hasOverrides());
    EXPECT_EQ(resourceString(Recurso::txtPanelControl), "ORVEX Control Panel");
    EXPECT_EQ(defaultResourceString(Recurso::txtPanelControl), "Panel de Control de ORVEX");

    // The second module has no text for txtPanelControl: it falls back to Spanish, not to the first module.
    installOverrides({{"Si", "Oui"}});
    EXPECT_EQ(resourceString(Recurso::txtPanelControl), "Panel de Control de ORVEX");
    EXPECT_EQ(resourceString(Recurso::Si), "Oui");

    clearOverrides();
    EXPECT_FALSE(hasOverrides());
    EXPECT_EQ(resourceString(Recurso::Si), "Si");
}

// Unknown names are returned sorted, "zz","aa" giving "aa","zz"; when no name is known nothing is
// installed and hasOverrides stays false.
TEST_F(ResourceStringsTest, AModuleOfOnlyUnknownNamesChangesNothing) {
    const auto desconocidas = installOverrides({{"zz", "a"}, {"aa", "b"}});
    EXPECT_EQ(desconocidas, (std::vector<std::string>{"aa", "zz"}));
    EXPECT_FALSE(hasOverrides());
    EXPECT_EQ(resourceString(Recurso::menuOrvexia), "-&Orvexia");
}

// An empty text is used as the override, not treated as missing and replaced by the default.
TEST_F(ResourceStringsTest, AnEmptyTextInAModuleIsKeptAsEmpty) {
    installOverrides({{"TerminoErroneo_1", ""}});
    EXPECT_EQ(resourceString(Recurso::TerminoErroneo_1), "");
}

// While a ScopedStringTable is alive, calls use its table; a nested scope restores the outer table
// when it ends, and a module installed in a table stays in it after its scope closes.
TEST_F(ResourceStringsTest, EachScopedTableKeepsItsOwnModule) {
    StringTable primera, segunda;
    {
        ScopedStringTable alcance(primera);
        installOverrides({{"Si", "Yes"}});
    }
    {
        ScopedStringTable alcance(segunda);
        EXPECT_FALSE(hasOverrides());
        EXPECT_EQ(resourceString(Recurso::Si), "Si");
        installOverrides({{"Si", "Oui"}});
        {
            ScopedStringTable interior(primera);
            EXPECT_EQ(resourceString(Recurso::Si), "Yes");
        }
        EXPECT_EQ(resourceString(Recurso::Si), "Oui");
    }
    EXPECT_FALSE(hasOverrides()) << "the process-wide table was not touched";
    EXPECT_EQ(resourceString(Recurso::Si), "Si");
}

} // namespace
