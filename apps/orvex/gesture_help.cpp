/*
 * Keeps a fixed table of gesture words, each with a one-line meaning and an example, and renders
 * help text from it. Each entry is joined with the usage forms that gestureSummary lists for the
 * same first word, so the forms come from that list and the meanings from this table.
 * allGesturesHelp prints every entry in table order. gestureHelp prints one entry or, for an
 * unknown word, a refusal with the nearest known words.
 */
#include "gesture_help.hpp"

#include "base/nearest.hpp"
#include "script.hpp"

#include <vector>

namespace orvex::app {

namespace {

// word is matched exactly and case-sensitively by gestureHelp, and it is also the prefix that
// picks the usage lines for the entry.
struct Topic {
    const char* word;
    const char* meaning;
    const char* example;
};

const std::vector<Topic>& topics() {
    // Built once, on the first call, and never changed afterwards. Its order is the order
    // allGesturesHelp prints in. Each word appears once, so the first match in gestureHelp is the
    // only one.
    static const std::vector<Topic> table = {
        {"select", "Selects a package in the project tree; nothing else has focus.",
         "select package Tienda/Ventas"},
        {"context", "Right-clicks an item (package, element, diagram or connector), or nothing.",
         "context element Tienda/Ventas/Pedido"},
        {"menu",
         "Opens the add-in's menu at TreeView, MainMenu or Diagram level by level and clicks the last "
         "caption "
         "when it is enabled; `-` and `&` may be left out of the captions.",
         "menu TreeView Orvexia Compilación \"Nueva Compilacion...\""},
        {"menustate", "Shows the items of one menu level and whether each is enabled; clicks nothing.",
         "menustate TreeView Orvexia Compilación"},
        {"notes", "Edits the notes of a package, element or diagram in the host.",
         "notes element Tienda/Ventas/Pedido \"Lo que compra un cliente\""},
        {"place", "Moves (or puts) an element's box on a diagram: LEFT TOP RIGHT BOTTOM.",
         "place Tienda/Ventas/Ventas Tienda/Ventas/Pedido 10 -10 110 -60"},
        {"unplace", "Removes an element's box from a diagram.",
         "unplace Tienda/Ventas/Ventas Tienda/Ventas/Pedido"},
        {"reopen", "Closes and opens the file again, as the host does.", "reopen"},
        {"panel",
         "A control-panel event: open, instantiate, start, recompile, rightclick, close, link, locate, help, "
         "or "
         "any event by number with raise.",
         "panel rightclick class Producto in Tienda"},
        {"type", "Replaces the text of an edit or memo of the dialog on top.", "type nombreModelo Tienda"},
        {"click", "Presses a button (refused when it is disabled).", "click Compilar"},
        {"tick", "Ticks a check box.", "tick asoc_sin_nombre"},
        {"untick", "Unticks a check box.", "untick asoc_sin_nombre"},
        {"choose", "Selects a drop-down item by text or 1-based number.", "choose multi_pre \"1..*\""},
        {"row", "Selects a list row by number or by the text of its first text column.", "row \"Lista:\" 2"},
        {"checkrow", "Checks a list row's check box.", "checkrow \"Lista:\" 1"},
        {"uncheckrow", "Unchecks a list row's check box.", "uncheckrow \"Lista:\" 1"},
        {"dblclick", "Double-clicks a list row.", "dblclick \"Lista:\" 1"},
        {"node", "Selects a tree node by the texts on the way down.", "node Arbol Tienda Ventas"},
        {"edit", "Types into the tree node or list cell being edited in place.", "edit \"nuevo nombre\""},
        {"cell", "Sets the value column of a grid row.", "cell Valores nombre \"Ana\""},
        {"ellipsis", "Presses the button of a grid row.", "ellipsis Valores fecha"},
        {"key", "A key press on the dialog on top: Enter, Tab or Escape.", "key Escape"},
        {"expect",
         "Checks a control's state (enabled, disabled, checked, unchecked), its value, or a list row's check "
         "mark; a failed check is reported and the run ends with exit 3.",
         "expect Compilar enabled"},
        {"popup", "Clicks an item of the popup menu just shown, or dismisses it with none.",
         "popup Propiedades"},
        {"answer", "The button to press in the next message box.", "answer Si"},
        {"pickdate", "Answers the date picker just opened.", "pickdate 2024-05-01"},
        {"pickfile", "Answers the file chooser just opened.", "pickfile salida.txt"},
        {"cancelpick", "Cancels the date picker or file chooser just opened.", "cancelpick"},
        {"show",
         "Prints the messages, the panel, the dialog on top, a diagram, a package or the last help page.",
         "show dialog"},
        {"in", "Aims a dialog gesture at the dialog with that caption (or form class) on top.",
         "in \"Compilar Paquete\" click Compilar"},
    };
    return table;
}

std::string describe(const Topic& t) {
    std::string text = std::string(t.word) + ": " + t.meaning + "\n";
    for (const auto& usage : gestureSummary())
        if (usage.rfind(std::string(t.word) + " ", 0) == 0 || usage == t.word) text += "    " + usage + "\n";
    // The example comes after the forms, indented less, so it reads as the end of the entry.
    text += "  example: " + std::string(t.example) + "\n";
    return text;
}

} // namespace

std::string allGesturesHelp() {
    std::string text;
    for (const auto& t : topics())
        text += describe(t) + "\n";
    return text;
}

bool gestureHelp(const std::string& word, std::string& text) {
    std::vector<std::string> words;
    // The loop collects every word it passes, but it returns at the first match. The full list
    // therefore reaches didYouMean only when no word matched.
    for (const auto& t : topics()) {
        if (word == t.word) {
            text = describe(t);
            return true;
        }
        words.emplace_back(t.word);
    }
    // The suggestion sits between the quoted word and the pointer to help: for "clik" the text
    // starts with no gesture "clik" and ends with (help lists them).
    text = "no gesture \"" + word + "\"" + base::didYouMean(word, words) + " (help lists them)";
    return false;
}

} // namespace orvex::app
