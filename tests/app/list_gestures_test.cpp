// Gestures on lists inside the resolution dialogs: a row's check mark expected, and a value column edited
// in place with `cell`.
#include "app_test_support.hpp"

#include <nlohmann/json.hpp>

namespace orvex::app::testing {
namespace {

using nlohmann::ordered_json;

// A running space with a category; a product, which needs one, leaves the activity log open.
const std::string kProductoSinCategoria = std::string(kCompileTienda) +
                                          "menu TreeView Orvexia Ejecución Iniciar...\n"
                                          "click Nuevo...\n"
                                          "type NombreEspacio Espacio1\n"
                                          "click ...\n"
                                          "node tvPackages Ejecucion\n"
                                          "click OK\n"
                                          "choose diagramas Objetos\n"
                                          "click Aceptar\n"
                                          "click Ejecutar\n"
                                          "panel instantiate Categoria in Tienda\n"
                                          "panel instantiate Producto in Tienda\n";
// From the activity log to the missing-link dialog of the product.
const std::string kCrearEnlace = "row ObjetosAfectados 1\n"
                                 "click Diagnosticar...\n"
                                 "choose Seleccionar: \"Crear Enlace(s) Faltante(s)\"\n"
                                 "click Solucionar...\n";

class ListGestures : public AppTest {
protected:
    std::vector<ordered_json> expects(const std::string& out) {
        std::vector<ordered_json> found;
        for (const auto& l : lines(out)) {
            auto ev = ordered_json::parse(l);
            if (ev["event"] == "expect") found.push_back(ev);
        }
        return found;
    }
};

TEST_F(ListGestures, ExpectReadsTheCheckMarkOfARowByNumberOrText) {
    auto r = run(kProductoSinCategoria + kCrearEnlace +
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
    const auto found = expects(r.out);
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
        auto r = run(kProductoSinCategoria + kCrearEnlace + c.gesture + "\n");
        EXPECT_EQ(r.code, kExitRefused) << c.gesture;
        EXPECT_NE(r.out.find("  refused: " + c.refusal + "\n"), std::string::npos) << r.out;
    }
    // A list without check boxes: the problem list of the problem dialog.
    auto r = run(kProductoSinCategoria + "row ObjetosAfectados 1\nclick Diagnosticar...\n"
                                         "expect Problemas 1 checked\n");
    EXPECT_EQ(r.code, kExitRefused);
    EXPECT_NE(r.out.find("  refused: \"Problemas\" has no check boxes\n"), std::string::npos) << r.out;
}

TEST_F(ListGestures, CellEditsTheValueColumnOfAListInPlace) {
    auto r = run(kProductoSinCategoria + kCrearEnlace +
                 "checkrow Enlaces 1\n"
                 "click Resolver\n"
                 "click Cerrar\n"
                 "click Actualizar\n"
                 "panel rightclick object Producto2 in Espacio1 of Tienda\n"
                 "popup Atributos\n"
                 "cell Propiedades \"codigo (int )\" doce\n"
                 "click Guardar\n"
                 "row ObjetosAfectados 1\n"
                 "click Diagnosticar...\n"
                 "choose Seleccionar: \"Modificar Atributo(s)\"\n"
                 "click Solucionar...\n"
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
