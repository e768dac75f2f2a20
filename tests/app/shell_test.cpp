// `orvex shell` fed from a stream: dialogs drawn as they change, refusals that do not end the session,
// typing mistakes reported and skipped.
#include "app_test_support.hpp"

namespace orvex::app::testing {
namespace {

TEST_F(AppTest, ShellDrawsDialogsAndForgivesMistakes) {
    const std::string input = "select package Tienda\n"
                              "menu TreeView Orvexia Compilación \"Nueva Compilacion...\"\n"
                              "context none\n"
                              "tipe nombreModelo X\n"
                              "type nombreModelo Tienda\n"
                              "key Enter\n"
                              "show panel\n"
                              "menu TreeView Orvexia Compilación \"Nueva Compilacion...\"\n"
                              "quit\n";
    auto r = cli({"shell", repo.string()}, input);
    // Piped gestures end with the code a script would have: a gesture was refused.
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "error: unknown gesture \"tipe\" (did you mean \"type\"?) (type help for the list)\n");
    const std::string& o = r.out;
    // The dialog is drawn when it opens and again when typing changed it; gestures are not echoed.
    const auto first = o.find("[ Compilar Paquete ]  (TCompilar)\n");
    ASSERT_NE(first, std::string::npos) << o;
    EXPECT_NE(o.find("    button Compilar \"Compilar\" (disabled)\n", first), std::string::npos);
    const auto second = o.find("[ Compilar Paquete ]  (TCompilar)\n", first + 1);
    ASSERT_NE(second, std::string::npos) << o;
    EXPECT_NE(o.find("    edit nombreModelo \"Nombre Modelo:\" = \"Tienda\"\n", second), std::string::npos);
    EXPECT_EQ(o.find("> select package"), std::string::npos);
    // The host gesture was refused while the dialog was open, and the session went on.
    EXPECT_NE(o.find("  refused: the dialog \"Compilar Paquete\" (TCompilar) is still open: close it before "
                     "\"context none\"\n"),
              std::string::npos);
    EXPECT_NE(o.find("  key Enter pressed \"Compilar\"\n"), std::string::npos);
    EXPECT_NE(o.find("    model Tienda [COMPILADO]\n"), std::string::npos);
    // The package is a model's root now: a new compilation is refused, the shell keeps going to quit.
    EXPECT_NE(o.find("  refused: the menu item \"Nueva Compilacion...\" is disabled\n"), std::string::npos);
}

TEST_F(AppTest, ShellEndingWithADialogOpenCancelsIt) {
    const std::string before = readAll(repo);
    auto r = cli({"shell", repo.string()},
                 "select package Tienda\nmenu TreeView Orvexia Compilación \"Nueva Compilacion...\"\n");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(
        r.out.find("  ended: the shell ended while the dialog \"Compilar Paquete\" (TCompilar) was open: "
                   "it is closed as Cancel would close it\n"),
        std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("refused"), std::string::npos) << r.out;
    EXPECT_EQ(readAll(repo), before);
}

} // namespace
} // namespace orvex::app::testing
