#pragma once
// The gesture script of `orvex run` and `orvex shell`: lexing a line into words and parsing it into one
// Gesture, with the line number for every error.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::app {

// A malformed script line. what() is the reason alone; line() is 1-based (0 when not from a file).
class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& reason) : std::runtime_error(reason), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

struct Word {
    std::string text;
    bool quoted = false; // some part of it was written in double quotes (so it is never a keyword)
    friend bool operator==(const Word&, const Word&) = default;
};

// Splits one line into words: blanks separate words, double quotes group blanks into a word (a backslash
// escapes a quote or a backslash), and a # that begins a word starts a comment unless a digit follows
// (#123 names an item by its host id). Throws ScriptError for an unterminated quote or an unknown escape.
std::vector<Word> splitWords(std::string_view line, int lineNo);

// The line with its comment and surrounding blanks removed (what the transcript echoes).
std::string gestureText(std::string_view line);

// What a gesture acts on, which decides who may perform it while a dialog is open.
enum class GestureFamily {
    Host,       // select, context, menu, menustate, notes, place, unplace, reopen
    Panel,      // panel ...
    Dialog,     // type, click, tick, ... expect: act on the dialog on top
    Reply,      // answer, popup, pickdate, pickfile, cancelpick: answer what the add-in just showed
    Inspection, // show ...
};

enum class GestureKind {
    SelectPackage,
    Context,   // sub: package|element|diagram|connector|none
    Menu,      // location + captions (last is the item)
    MenuState, // location + captions
    Notes,     // sub: package|element|diagram; args: PATH TEXT
    Place,     // args: DIAGRAM ELEMENT L T R B
    Unplace,   // args: DIAGRAM ELEMENT
    Reopen,
    Panel, // sub: open|instantiate|start|recompile|rightclick-class|...|raise
    Type,
    Click,
    Tick,
    Untick,
    Choose,
    Row,
    CheckRow,
    UncheckRow,
    DblClick,
    Node,
    Edit,
    Cell,
    Ellipsis,
    Key,
    Expect, // sub: enabled|disabled|checked|unchecked|value|row (args CONTROL ROW STATE)
    Popup,  // args: CAPTION, or none (sub "none")
    Answer,
    PickDate,
    PickFile,
    CancelPick,
    Show, // sub: messages|panel|dialog|diagram|package
};

// One argument of `panel raise`: i:5, s:"text", b:true, bref:false, optionally name=ARG.
struct RaiseArg {
    enum class Kind { Int, String, Bool, BoolRef };
    Kind kind = Kind::Int;
    std::int32_t intValue = 0;
    std::string text;
    bool boolValue = false;
    std::optional<std::int32_t> named; // the parameter position it names, for name=ARG
};

struct Gesture {
    int line = 0;
    std::string text; // as echoed
    GestureKind kind = GestureKind::Reopen;
    GestureFamily family = GestureFamily::Host;
    std::string sub;               // the variant of the gesture (see GestureKind)
    std::vector<std::string> args; // its operands, in the order written
    std::string dialog;            // the `in "CAPTION"` qualifier, empty when absent
    std::vector<RaiseArg> raiseArgs;
    std::int32_t dispId = 0; // panel raise
};

// Parses one line; nullopt for a blank or comment-only line. Throws ScriptError with the line number.
std::optional<Gesture> parseGesture(std::string_view line, int lineNo);

// Parses a whole script; the first malformed line throws.
std::vector<Gesture> parseScript(std::string_view text);

// A whole script read as a compiler reads a file: every malformed line is reported (up to a limit), each at
// its line and column (1-based; the column of the gesture's first word).
struct ScriptProblem {
    int line = 0;
    int column = 0;
    std::string reason;
};
struct ParsedScript {
    std::vector<Gesture> gestures;
    std::vector<ScriptProblem> problems;
    bool moreProblems = false; // the limit was reached and reading stopped
};
ParsedScript parseScriptCollecting(std::string_view text, std::size_t limit);

// The 1-based column of the first non-blank character of a line (1 for a blank line).
int firstColumn(std::string_view line);

// The gestures understood, one line each, for `help` in the shell.
const std::vector<std::string>& gestureSummary();

} // namespace orvex::app
