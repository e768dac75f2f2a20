// The dialog gestures a runner hands the DLL: words, quoting, and the lines that are refused whole.
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/std_controls.hpp"
#include "platform/win32/addin/runner_script.hpp"

#include <gtest/gtest.h>

namespace orvex {
namespace {

// scriptWords splits a line on spaces and drops a trailing "\r". Inside quotes, a backslash
// escapes a quote or a backslash. An empty quoted word still counts as a word, and an empty line
// gives no words.
TEST(RunnerScript, Words) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"click Compilar", {"click", "Compilar"}},
        {"  type  nombre \"Ventas 1\"\r", {"type", "nombre", "Ventas 1"}},
        {"type nombre \"dice \\\"sí\\\" \\\\ no\"", {"type", "nombre", "dice \"sí\" \\ no"}},
        {"type nombre \"\"", {"type", "nombre", ""}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(win32::scriptWords(c.line), c.words) << c.line;
    // An unclosed quote throws rather than returning a partial split.
    EXPECT_THROW(win32::scriptWords("type nombre \"abierto"), win32::ScriptError);
}

TEST(RunnerScript, WrongLinesQueueNothing) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"click A\nbrinca B\n", "line 2: unknown gesture \"brinca\""},
        {"type nombre\n", "line 1: \"type\" takes 2 word(s), not 1"},
        {"# comment\n\nkey Space\n", "line 3: unknown key \"Space\" (Enter, Escape or Tab)"},
        {"click \"A\n", "line 1: a quoted word is not closed"},
    };
    for (const Case& c : cases) {
        toolkit::ScriptedDriver driver;
        try {
            win32::queueGestures(driver, c.script);
            ADD_FAILURE() << "accepted: " << c.script;
        } catch (const win32::ScriptError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
        EXPECT_EQ(driver.pendingSteps(), 0u) << c.script;
    }
}

// The gestures act on the dialog shown, as a person's would.
TEST(RunnerScript, GesturesPlayOnTheDialog) {
    toolkit::ScriptedDriver driver;
    toolkit::ScopedDriver scoped(driver);
    // The "#" line is not a step. The remaining four lines, "in", "type", "tick" and "click", make
    // the four pending steps.
    win32::queueGestures(driver,
                         "# the name, then OK\nin Prueba\ntype nombre \"Ventas 1\"\ntick listo\nclick OK\n");
    EXPECT_EQ(driver.pendingSteps(), 4u);
    toolkit::Form form("Prueba", "TPrueba");
    auto& nombre = form.Add<toolkit::Edit>("nombre");
    auto& listo = form.Add<toolkit::CheckBox>("listo", "Listo");
    auto& ok = form.Add<toolkit::Button>("OK", "OK");
    ok.SetModalResult(toolkit::ModalResult::Ok);
    // ShowModal plays the queued gestures on this form. The click on OK returns Ok through the
    // button's modal result.
    EXPECT_EQ(form.ShowModal(), toolkit::ModalResult::Ok);
    EXPECT_EQ(nombre.Text(), "Ventas 1");
    EXPECT_TRUE(listo.Checked());
    EXPECT_TRUE(driver.refusals().empty());
}

} // namespace
} // namespace orvex
