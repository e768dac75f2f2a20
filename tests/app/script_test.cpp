// The gesture script: words, quoting, comments, every gesture's forms and the errors with line numbers.
#include "script.hpp"

#include <gtest/gtest.h>

namespace orvex::app {
namespace {

TEST(SplitWords, QuotesEscapesAndComments) {
    struct Case {
        std::string line;
        std::vector<std::string> words;
    };
    const std::vector<Case> cases = {
        {"select package Tienda/Catalogo", {"select", "package", "Tienda/Catalogo"}},
        {"  type nombreModelo   \"Mi Tienda\"  ", {"type", "nombreModelo", "Mi Tienda"}},
        {R"(type x "dice \"hola\" y \\ fin")", {"type", "x", R"(dice "hola" y \ fin)"}},
        {"click Compilar # the default button", {"click", "Compilar"}},
        {"# only a comment", {}},
        {"", {}},
        {"context connector #123", {"context", "connector", "#123"}},
        {"type nota \"a # inside quotes\"", {"type", "nota", "a # inside quotes"}},
        {"node arbol Raiz Hoja#2", {"node", "arbol", "Raiz", "Hoja#2"}},
        {"panel raise 19 s:\"two words\" 6=bref:false",
         {"panel", "raise", "19", "s:two words", "6=bref:false"}},
        {"type x \"\"", {"type", "x", ""}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        // The second argument is the script line number, used only in errors. These lines are all
        // valid, so only the texts are compared.
        for (const auto& w : splitWords(c.line, 1))
            got.push_back(w.text);
        EXPECT_EQ(got, c.words) << c.line;
    }
}

// A quoted word keeps its `quoted` flag, so `parseGesture` treats "none" as an argument. Unquoted,
// the same word becomes the popup's sub-form.
TEST(SplitWords, QuotedWordIsNeverAKeyword) {
    auto w = splitWords("popup \"none\"", 1);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_TRUE(w[1].quoted);
    auto g = parseGesture("popup \"none\"", 1);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->sub, "");
    EXPECT_EQ(g->args, std::vector<std::string>{"none"});
    auto n = parseGesture("popup none", 1);
    EXPECT_EQ(n->sub, "none");
}

// `gestureText` drops the trailing comment and the surrounding blanks but keeps quotes as written,
// so a # inside quotes survives.
TEST(GestureText, DropsCommentAndBlanks) {
    EXPECT_EQ(gestureText("  click \"A # B\"   # press it "), "click \"A # B\"");
    EXPECT_EQ(gestureText("context connector #12 # why"), "context connector #12");
}

// Each line is checked for kind, family, sub-form and arguments. Linking words ("->", "in", "of")
// are dropped from `args`. A sub-form may be two words, as in "rightclick object". An expect whose
// second word is a number, or a quoted "value", reads as a list-row check.
TEST(ParseGesture, FormsAndOperands) {
    struct Case {
        std::string line;
        GestureKind kind;
        GestureFamily family;
        std::string sub;
        std::vector<std::string> args;
    };
    using K = GestureKind;
    using F = GestureFamily;
    const std::vector<Case> cases = {
        {"select package Modelo/Ventas", K::SelectPackage, F::Host, "", {"Modelo/Ventas"}},
        {"context element #12", K::Context, F::Host, "element", {"#12"}},
        {"context connector A/B -> A/C", K::Context, F::Host, "connector", {"A/B", "A/C"}},
        {"context connector #7", K::Context, F::Host, "connector", {"#7"}},
        {"context none", K::Context, F::Host, "none", {}},
        {"menu TreeView Orvexia Compilación \"Nueva Compilacion...\"",
         K::Menu,
         F::Host,
         "",
         {"TreeView", "Orvexia", "Compilación", "Nueva Compilacion..."}},
        {"menustate MainMenu", K::MenuState, F::Host, "", {"MainMenu"}},
        {"notes element T/C \"una nota\"", K::Notes, F::Host, "element", {"T/C", "una nota"}},
        {"place T/D T/C 10 20 110 90", K::Place, F::Host, "", {"T/D", "T/C", "10", "20", "110", "90"}},
        {"reopen", K::Reopen, F::Host, "", {}},
        {"panel rightclick object Cliente1 in Espacio1 of Ventas",
         K::Panel,
         F::Panel,
         "rightclick object",
         {"Cliente1", "Espacio1", "Ventas"}},
        {"panel link Pedido1 cliente Cliente1 in E of M",
         K::Panel,
         F::Panel,
         "link",
         {"Pedido1", "cliente", "Cliente1", "E", "M"}},
        {"panel locate 3", K::Panel, F::Panel, "locate", {"3"}},
        {"type nombreModelo Tienda", K::Type, F::Dialog, "", {"nombreModelo", "Tienda"}},
        {"expect Compilar disabled", K::Expect, F::Dialog, "disabled", {"Compilar"}},
        {"expect nombreModelo value \"Tienda\"", K::Expect, F::Dialog, "value", {"nombreModelo", "Tienda"}},
        {"expect Espacios 2 checked", K::Expect, F::Dialog, "row", {"Espacios", "2", "checked"}},
        {"expect Espacios \"value\" unchecked",
         K::Expect,
         F::Dialog,
         "row",
         {"Espacios", "value", "unchecked"}},
        {"node arbol A B C", K::Node, F::Dialog, "", {"arbol", "A", "B", "C"}},
        {"key Escape", K::Key, F::Dialog, "", {"Escape"}},
        {"answer Yes", K::Answer, F::Reply, "", {"Yes"}},
        {"pickdate 2024-02-29", K::PickDate, F::Reply, "", {"2024-02-29"}},
        {"cancelpick", K::CancelPick, F::Reply, "", {}},
        {"show package Tienda/Catalogo", K::Show, F::Inspection, "package", {"Tienda/Catalogo"}},
        {"show messages", K::Show, F::Inspection, "messages", {}},
    };
    // Line number 4 is passed to every case, and each parsed gesture must keep it in `line`.
    for (const auto& c : cases) {
        auto g = parseGesture(c.line, 4);
        ASSERT_TRUE(g) << c.line;
        EXPECT_EQ(g->kind, c.kind) << c.line;
        EXPECT_EQ(g->family, c.family) << c.line;
        EXPECT_EQ(g->sub, c.sub) << c.line;
        EXPECT_EQ(g->args, c.args) << c.line;
        EXPECT_EQ(g->line, 4);
    }
}

// The `in "CAPTION"` prefix names the dialog a dialog-family gesture is meant for. Put before a
// host gesture such as select, it throws a `ScriptError` instead.
TEST(ParseGesture, InQualifierOnDialogGesturesOnly) {
    auto g = parseGesture("in \"Compilar Paquete\" click Compilar", 1);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->dialog, "Compilar Paquete");
    EXPECT_EQ(g->kind, GestureKind::Click);
    EXPECT_THROW(parseGesture("in X select package A", 1), ScriptError);
}

// After "panel raise" the first number is the dispatch id. Each later word is KIND:VALUE, with
// kind i:, s:, b: or bref:, and an "N=" prefix sets `named` to N. Here i:-4 gives `intValue` -4,
// and 1=b:true is named 1 with `boolValue` true.
TEST(ParseGesture, PanelRaiseArguments) {
    auto g = parseGesture("panel raise 19 s:Objeto i:-4 bref:false 1=b:true", 1);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->dispId, 19);
    ASSERT_EQ(g->raiseArgs.size(), 4u);
    EXPECT_EQ(g->raiseArgs[0].kind, RaiseArg::Kind::String);
    EXPECT_EQ(g->raiseArgs[0].text, "Objeto");
    EXPECT_EQ(g->raiseArgs[1].intValue, -4);
    EXPECT_EQ(g->raiseArgs[2].kind, RaiseArg::Kind::BoolRef);
    EXPECT_FALSE(g->raiseArgs[2].boolValue);
    EXPECT_EQ(g->raiseArgs[3].named, 1);
    EXPECT_TRUE(g->raiseArgs[3].boolValue);
}

// Each error's text must match exactly. A near miss, including one that differs only in case
// ("Click"), gets a did-you-mean, while "jump" gets none. The quote in `type x "open` is at
// 1-based column 8. The leap day 2024-02-29 parses elsewhere, but 2023-02-29 is rejected.
TEST(ParseGesture, ErrorsNameTheProblem) {
    struct Case {
        std::string line;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"jump Tienda", "unknown gesture \"jump\" (type help for the list)"},
        {"slect package Tienda",
         "unknown gesture \"slect\" (did you mean \"select\"?) (type help for the list)"},
        {"Click Compilar", "unknown gesture \"Click\" (did you mean \"click\"?) (type help for the list)"},
        {"type x \"open", "unterminated quote starting at column 8"},
        {"type x \"a\\nb\"", "unknown escape \"\\n\" in a quoted word (only \\\" and \\\\ are escapes)"},
        {"menu Ribbon Orvexia", "unknown menu location \"Ribbon\" (use TreeView, MainMenu or Diagram)"},
        {"key Space", "unknown key \"Space\" (use Enter, Tab or Escape)"},
        {"expect Compilar shiny",
         "unknown state \"shiny\" (use enabled, disabled, checked, unchecked or value TEXT)"},
        {"expect Espacios 1 enabled", "a list row is expected checked or unchecked, not \"enabled\""},
        {"pickdate 2023-02-29", "a date is written YYYY-MM-DD, not \"2023-02-29\""},
        {"place D E 1 2 x 4", "a coordinate must be a whole number, not \"x\""},
        {"context connector 12", "a connector is named #ID or PATH -> PATH, not \"12\""},
        {"panel raise 2 q:1", "unknown argument kind \"q:\" (use i:, s:, b: or bref:)"},
        {"click", "malformed \"click\" gesture; expected click CONTROL"},
        {"select element X", "malformed \"select\" gesture; expected select package PATH"},
    };
    // A line that parses is a failure. Otherwise the `ScriptError` must carry the reason and the
    // line number 9 that was passed in.
    for (const auto& c : cases) {
        try {
            parseGesture(c.line, 9);
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.what(), c.reason) << c.line;
            EXPECT_EQ(e.line(), 9);
        }
    }
}

TEST(ParseScript, LineNumbersCountBlankAndCommentLines) {
    const std::string text = "# session\n\nselect package A\n  \nclick Compilar\n";
    auto gs = parseScript(text);
    ASSERT_EQ(gs.size(), 2u);
    EXPECT_EQ(gs[0].line, 3);
    EXPECT_EQ(gs[1].line, 5);
    try {
        parseScript("select package A\n\nfly away\n");
        ADD_FAILURE();
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.line(), 3);
    }
}

} // namespace
} // namespace orvex::app
