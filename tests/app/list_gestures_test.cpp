// Gestures on lists inside the resolution dialogs: a row's check mark expected, and a value column edited
// in place with `cell`.
#include "app_test_support.hpp"

namespace orvex::app::testing {
namespace {

// A running space where a product without its category left the activity log open.
const std::string kProductoSinCategoriaAbierto =
    std::string(kCompileTienda) + kIniciarEspacio1 + kProductoSinCategoria;
// From the activity log to the missing-link dialog of the product.
const std::string kCrearEnlace = "row ObjetosAfectados 1\n"
                                 "click Diagnosticar...\n"
                                 "choose Seleccionar: \"Crear Enlace(s) Faltante(s)\"\n"
                                 "click Solucionar...\n";

using ListGestures = AppTest;

TEST_F(ListGestures, ExpectReadsTheCheckMarkOfARowByNumberOrText) {
    auto r = run(kProductoSinCategoriaAbierto + kCrearEnlace +
                     "expect Enlaces 1 unchecked\n"
                     "expect \"Seleccionar Enlaces a Crear:\" \"Categoria1: Categoria\" checked\n"
                     "checkrow Enlaces 1\n"
                     "expect Enlaces \"Categoria1: Categoria\" checked\n"
                     "expect Enlaces 1 unchecked\n"
                     "click Resolver\n"
                     "click Cerrar\n"
                     "click Actualizar\n",
                 {"--json"});
    EXPECT_EQ(r.code, kExitExpectFailed) << r.out << r.err;
    const auto found = jsonEvents(r.out, "expect");
    ASSERT_EQ(found.size(), 4u);
    const std::vector<std::pair<bool, std::string>> outcomes = {
        {true, "unchecked"}, {false, "unchecked"}, {true, "checked"}, {false, "checked"}};
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        EXPECT_EQ(found[i]["ok"], outcomes[i].first) << i;
        EXPECT_EQ(found[i]["actual"], outcomes[i].second) << i;
    }
    EXPECT_EQ(found[1]["control"], "Seleccionar Enlaces a Crear:");
}

TEST_F(ListGestures, ExpectOnARowIsRefusedWhereThereIsNoSuchMark) {
    struct Case {
        std::string gesture;
        std::string refusal;
    };
    const std::vector<Case> cases = {
        {"expect Enlaces 2 checked", "no row \"2\" in \"Enlaces\""},
        {"expect Asociacion 1 checked", "\"Asociacion\" is a edit, not a list"},
    };
    for (const auto& c : cases) {
        auto r = run(kProductoSinCategoriaAbierto + kCrearEnlace + c.gesture + "\n");
        EXPECT_EQ(r.code, kExitRefused) << c.gesture;
        EXPECT_NE(r.out.find("  refused: " + c.refusal + "\n"), std::string::npos) << r.out;
    }
    // A list without check boxes: the problem list of the problem dialog.
    auto r = run(kProductoSinCategoriaAbierto + "row ObjetosAfectados 1\nclick Diagnosticar...\n"
                                                "expect Problemas 1 checked\n");
    EXPECT_EQ(r.code, kExitRefused);
    EXPECT_NE(r.out.find("  refused: \"Problemas\" has no check boxes\n"), std::string::npos) << r.out;
}

TEST_F(ListGestures, CellEditsTheValueColumnOfAListInPlace) {
    auto r = run(kProductoSinCategoriaAbierto + kProductoEnlazado + kCodigoMalFormado +
                 "expect Resolver disabled\n"
                 "cell Atributos 1 trece\n" // still not a number: refused by the dialog, the value stays
                 "expect Atributos value doce\n"
                 "cell Atributos doce 13\n" // the row by its first column's text
                 "expect Resolver enabled\n"
                 "show dialog\n"
                 "click Resolver\n"
                 "click Cerrar\n"
                 "click Actualizar\n");
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("> cell Atributos 1 trece\n  msgbox \"No se puede Cambiar al valor solicitado\" -> "
                         "Aceptar\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("      1. > \"13\" \"codigo\" \"int\"\n"), std::string::npos) << r.out;
    EXPECT_NE(
        r.out.find("El valor del atributo <codigo> del objeto <Producto2> ha sido modificado. Nuevo valor "
                   "es <13>.\n"),
        std::string::npos)
        << r.out;
}

} // namespace
} // namespace orvex::app::testing
