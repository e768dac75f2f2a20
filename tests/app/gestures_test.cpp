// Host and panel gestures end to end: the bundled example session, reopening, the host's library version,
// dialogs named with `in`, popups dismissed, events raised by number.
#include "app_test_support.hpp"

namespace orvex::app::testing {
namespace {

TEST_F(AppTest, ExampleSessionRunsToTheEnd) {
    auto r =
        cli({"run", repo.string(), (orvex::test::sourceDir() / "examples/tienda/sesion.orvexs").string()});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "");
    for (const std::string expected : {
             "  message [3] info CM0002: Fin de compilación de: <Tienda>. Total Errores: 0. Total Avisos: "
             "2\n",
             "    model Tienda [COMPILADO]\n",
             "    Logical \"Catalogo\" version \"NO VALIDADO, Versión: 1\"",
             "          class <enum> EstadoProducto\n",
             "    edit Estado \"Estado:\" = \"Compilado\"\n",
             "      7. \"estado\" \"<Enum> EstadoProducto\"\n",
             "  dialog closed \"Propiedades Enum\" (TDetallesEnum) -> Cancel\n",
             "    \"Nueva Compilacion...\" disabled\n    \"Recompilar...\" enabled\n",
             // Execution: a space created and started, two objects, a link, the activity log, the stop.
             "info EM0001 at Ejecucion\\: Inicio de Ejecución del Espacio de Objetos: <Espacio1>\n",
             "    Actor Analista\n",
             "    object Cliente1 at 1,-1,91,-51\n    object Cliente2 at 1,-1,91,-51\n    link #",
             "          role recomienda (Cliente)\n            link Cliente2 : Cliente\n",
             "  drop allowed\n",
             "  dialog opened \"Dialogo de  Acciones\" (TDialogoAcciones)\n",
             "      1. \"3\" \"Pedido3: Pedido\"\n",
             // A product without its category, repaired through the diagnosis and committed.
             "      1. > \"Enlace Faltante (pertenece)\"\n",
             "  dialog opened \"Crear Enlace Faltante\" (TCrearEnlaceDia)\n",
             "Enlace de asociación <pertenece> entre los objetos <Categoria3:Categoria> y "
             "<Producto4:Producto> con "
             "los roles <categoria> y <productos> creado\n",
             "        object Producto4:Producto\n          role valoradores (Cliente)\n          role "
             "categoria "
             "(Categoria)\n            link Categoria3 : Categoria\n",
             "info EM0002 at Ejecucion\\: Fin de Ejecución del Espacio de Objetos <Espacio1>\n",
             // The snapshot, the sequence diagram with its note, the validation and its stamp.
             "    Object \"Dos clientes\" version \"NO VALIDADO, Versión Modelo: 1\" locked",
             "    Sequence \"Primera sesion\" version \"NO VALIDADO, Versión Modelo: 1\" locked",
             " vincular(Cliente2,recomienda)\n",
             "    object Note at 60,-207,130,-237\n",
             "      1. \"\" \"Enlace\" \"Ejecucion\\\"\n",
             "  msgbox \"Validación Terminada con Exito\" -> Aceptar\n",
             // What the add-in shows in the host's window: the panel's tab, the object diagram opened after a
             // change, the element "Ubicar" locates in the project tree.
             "  host AddTab \"Panel de Control de ORVEX\"\n",
             "  host OpenDiagram #3 \"Tienda/Ejecucion/Objetos\"\n",
             "  host ShowInProjectView type 4 #",
             "    Logical \"Catalogo\" version \"VALIDADO, Rigurosidad: baja, Versión: 1\"",
         })
        EXPECT_NE(r.out.find(expected), std::string::npos) << expected;
}

TEST_F(AppTest, ReopenStartsWithoutModelsAndOldHostsAreWarned) {
    auto r = run(std::string("answer Aceptar\n") + kCompileTienda +
                     "reopen\n"
                     "show panel\n"
                     "menustate TreeView Orvexia Compilación\n",
                 {"--library-version", "788"});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    const std::string box = "  msgbox \"Estimado Usuario Lamentamos informarle que su version de EA No "
                            "Funciona con Orvex\" -> Aceptar\n";
    // Once when the file opens (the answer given first), once when it opens again (the default button).
    EXPECT_EQ(r.out.rfind("1> answer Aceptar\n" + box, 0), 0u) << r.out;
    // Reopening closes the panel's tab before the file opens again.
    EXPECT_NE(r.out.find("6> reopen\n  host RemoveTab \"Panel de Control de ORVEX\"\n" + box +
                         "7> show panel\n  show panel: no models\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("    \"Nueva Compilacion...\" enabled\n"), std::string::npos);

    auto current = run("reopen\n", {"--library-version", "789"});
    EXPECT_EQ(current.out, "1> reopen\n");
}

TEST_F(AppTest, DialogsNamedWithIn) {
    auto r = run("select package Tienda\n"
                 "menu TreeView Orvexia Compilación \"Nueva Compilacion...\"\n"
                 "in TCompilar type nombreModelo Tienda\n"
                 "in \"Compilar Paquete\" expect Compilar enabled\n"
                 "in \"Opciones Compilación\" click Cancelar\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("4> in \"Compilar Paquete\" expect Compilar enabled\n  expect Compilar: ok\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  refused: the dialog on top is \"Compilar Paquete\" (TCompilar), not \"Opciones "
                         "Compilación\"\n"),
              std::string::npos)
        << r.out;
}

TEST_F(AppTest, PopupsAndRaisedEvents) {
    auto r = run(std::string(kCompileTienda) + "panel rightclick model Tienda\n"
                                               "popup none\n"
                                               "panel rightclick class Producto in Tienda\n"
                                               "popup Instanciar\n",
                 {"--json"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find(R"({"event":"refused","text":"the popup item \"Instanciar\" is disabled"})"),
              std::string::npos)
        << r.out;

    // A drag-over test raised by number answers through its by-reference argument; a model may be dragged
    // to start it once it compiled.
    auto drag = run(std::string(kCompileTienda) +
                        "panel raise 19 s:Modelo i:1 s:Tienda s:Panel i:0 s:x bref:false i:0 i:1 s:\n"
                        "panel raise 19 s:Clase i:2 s:Producto s:Panel i:0 s:x bref:true i:0 i:1 s:\n",
                    {"--json"});
    EXPECT_EQ(drag.code, 0) << drag.err;
    const auto l = lines(drag.out);
    std::vector<std::string> drops;
    for (const auto& line : l)
        if (line.find("\"drop\"") != std::string::npos) drops.push_back(line);
    EXPECT_EQ(drops, (std::vector<std::string>{R"({"event":"drop","allowed":true})",
                                               R"({"event":"drop","allowed":false})"}));
}

TEST_F(AppTest, BadDateOption) {
    auto r = run("reopen\n", {"--today", "2024-13-01"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "orvex: --today takes a real date written YYYY-MM-DD, not \"2024-13-01\"\n");
}

} // namespace
} // namespace orvex::app::testing
