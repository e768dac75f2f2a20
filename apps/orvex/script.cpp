/*
 * Turns script text into gestures. Each line is split into words: quoted words keep their blanks,
 * and '#' starts a comment unless a digit follows. The first word picks candidate forms from a
 * fixed table, and the first form whose pattern takes the whole line sets the gesture's kind,
 * family and sub-kind. validate then checks operand values and may reshape the gesture, for
 * example moving an expect state into its sub-kind or parsing raise arguments. parseScript stops
 * at the first error, while parseScriptCollecting keeps reading and records problems up to a
 * limit.
 */
#include "script.hpp"

#include "base/nearest.hpp"

#include <array>
#include <cctype>
#include <charconv>
#include <sstream>

namespace orvex::app {

namespace {

// Tests the six characters that isspace accepts in the C locale, without depending on the current
// locale.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// A '#' at the start of a word begins a comment unless a digit follows (#123, #255 are words).
bool commentStartsAt(std::string_view line, std::size_t i) {
    // Only called where a word begins. A '#' at the end of the line starts a comment; "#12" is a
    // word, while "#x" and "# 12" start comments.
    return line[i] == '#' && (i + 1 >= line.size() || !std::isdigit(static_cast<unsigned char>(line[i + 1])));
}

} // namespace

// A word ends at a blank outside quotes, and quoted stretches join the text around them: ab"c d"e
// gives one word "abc de", marked quoted.
std::vector<Word> splitWords(std::string_view line, int lineNo) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        // The comment test is made only where a word begins, so "a#b" stays one word.
        if (i >= line.size() || commentStartsAt(line, i)) break;
        Word w;
        while (i < line.size() && !isBlank(line[i])) {
            if (line[i] != '"') {
                w.text += line[i++];
                continue;
            }
            // Any quote marks the whole word as quoted, so the word can never match a keyword.
            w.quoted = true;
            const std::size_t open = i++;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    // A backslash as the last character leaves the loop with closed still false,
                    // so it is reported as an unterminated quote.
                    if (i >= line.size()) break;
                    const char e = line[i++];
                    if (e != '"' && e != '\\')
                        throw ScriptError(lineNo, std::string("unknown escape \"\\") + e +
                                                      "\" in a quoted word (only \\\" and \\\\ are escapes)");
                    w.text += e;
                    continue;
                }
                w.text += c;
            }
            if (!closed)
                throw ScriptError(lineNo,
                                  "unterminated quote starting at column " + std::to_string(open + 1));
        }
        words.push_back(std::move(w));
    }
    return words;
}

// Gives the gesture's source text for messages: the line up to its comment, trimmed, with quotes
// and escapes kept as written.
std::string gestureText(std::string_view line) {
    // Cut at the comment, respecting quotes, then trim.
    std::size_t end = line.size();
    bool inQuote = false;
    bool wordStart = true;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inQuote) {
            // Skipping the character after a backslash keeps \" from closing the quote; an
            // unterminated quote runs to the end, and no comment is cut.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inQuote = false;
            continue;
        }
        if (c == '"') {
            // An opening quote clears wordStart, so a '#' right after the closing quote, as in
            // "a"#1, is not a comment, which matches how splitWords joins it to the word.
            inQuote = true;
            wordStart = false;
            continue;
        }
        if (wordStart && commentStartsAt(line, i)) {
            end = i;
            break;
        }
        // wordStart follows the previous character, so a '#' starts a comment only at the line
        // start or after a blank.
        wordStart = isBlank(c);
    }
    std::string_view s = line.substr(0, end);
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return std::string(s);
}

namespace {

// One form of a gesture. In the pattern, "$" is one operand, "$+" one or more operands up to the end, "$*"
// zero or more; any other item is a keyword that must be written unquoted, exactly.
struct Form {
    // Items are compared with the words in order, and the whole word list must be used up unless a
    // "$+" or "$*" ends the pattern.
    std::vector<std::string_view> pattern;
    GestureKind kind;
    GestureFamily family;
    // sub tells apart forms that share a kind, and usage is shown in error messages and in
    // gestureSummary.
    std::string_view sub;
    std::string_view usage;
};

using K = GestureKind;
using F = GestureFamily;

// Forms with the same first word are tried in table order, and the first full match wins. So
// "popup none" must stay before "popup $", and "expect $ value $" before the three-operand expect,
// because such lines match both forms.
const std::vector<Form>& forms() {
    static const std::vector<Form> table = {
        {{"select", "package", "$"}, K::SelectPackage, F::Host, "", "select package PATH"},
        {{"context", "package", "$"}, K::Context, F::Host, "package", "context package PATH"},
        {{"context", "element", "$"}, K::Context, F::Host, "element", "context element PATH"},
        {{"context", "diagram", "$"}, K::Context, F::Host, "diagram", "context diagram PATH"},
        {{"context", "connector", "$", "->", "$"},
         K::Context,
         F::Host,
         "connector",
         "context connector PATH -> PATH"},
        {{"context", "connector", "$"}, K::Context, F::Host, "connector", "context connector #ID"},
        {{"context", "none"}, K::Context, F::Host, "none", "context none"},
        {{"menu", "$", "$+"}, K::Menu, F::Host, "", "menu TreeView|MainMenu|Diagram CAPTION... ITEM"},
        {{"menustate", "$", "$*"},
         K::MenuState,
         F::Host,
         "",
         "menustate TreeView|MainMenu|Diagram CAPTION..."},
        {{"notes", "package", "$", "$"}, K::Notes, F::Host, "package", "notes package PATH TEXT"},
        {{"notes", "element", "$", "$"}, K::Notes, F::Host, "element", "notes element PATH TEXT"},
        {{"notes", "diagram", "$", "$"}, K::Notes, F::Host, "diagram", "notes diagram PATH TEXT"},
        {{"place", "$", "$", "$", "$", "$", "$"},
         K::Place,
         F::Host,
         "",
         "place DIAGRAMPATH ELEMENTPATH LEFT TOP RIGHT BOTTOM"},
        {{"unplace", "$", "$"}, K::Unplace, F::Host, "", "unplace DIAGRAMPATH ELEMENTPATH"},
        {{"reopen"}, K::Reopen, F::Host, "", "reopen"},

        {{"panel", "open", "$"}, K::Panel, F::Panel, "open", "panel open MODEL"},
        {{"panel", "instantiate", "$", "in", "$"},
         K::Panel,
         F::Panel,
         "instantiate",
         "panel instantiate CLASS in MODEL"},
        {{"panel", "start", "$", "in", "$"}, K::Panel, F::Panel, "start", "panel start SPACE in MODEL"},
        {{"panel", "recompile", "$"}, K::Panel, F::Panel, "recompile", "panel recompile MODEL"},
        {{"panel", "rightclick", "class", "$", "in", "$"},
         K::Panel,
         F::Panel,
         "rightclick class",
         "panel rightclick class CLASS in MODEL"},
        {{"panel", "rightclick", "space", "$", "in", "$"},
         K::Panel,
         F::Panel,
         "rightclick space",
         "panel rightclick space SPACE in MODEL"},
        {{"panel", "rightclick", "model", "$"},
         K::Panel,
         F::Panel,
         "rightclick model",
         "panel rightclick model MODEL"},
        {{"panel", "rightclick", "object", "$", "in", "$", "of", "$"},
         K::Panel,
         F::Panel,
         "rightclick object",
         "panel rightclick object OBJECT in SPACE of MODEL"},
        {{"panel", "rightclick", "link", "$", "$", "$", "in", "$", "of", "$"},
         K::Panel,
         F::Panel,
         "rightclick link",
         "panel rightclick link OBJECT ROLE OWNER in SPACE of MODEL"},
        {{"panel", "close"}, K::Panel, F::Panel, "close", "panel close"},
        {{"panel", "link", "$", "$", "$", "in", "$", "of", "$"},
         K::Panel,
         F::Panel,
         "link",
         "panel link OBJECT ROLE OWNER in SPACE of MODEL"},
        {{"panel", "locate", "$"}, K::Panel, F::Panel, "locate", "panel locate N"},
        {{"panel", "help"}, K::Panel, F::Panel, "help", "panel help"},
        {{"panel", "raise", "$", "$*"},
         K::Panel,
         F::Panel,
         "raise",
         "panel raise DISPID ARG...  (ARG: i:5 s:\"text\" b:true bref:false, name=ARG)"},

        {{"type", "$", "$"}, K::Type, F::Dialog, "", "type CONTROL TEXT"},
        {{"click", "$"}, K::Click, F::Dialog, "", "click CONTROL"},
        {{"tick", "$"}, K::Tick, F::Dialog, "", "tick CONTROL"},
        {{"untick", "$"}, K::Untick, F::Dialog, "", "untick CONTROL"},
        {{"choose", "$", "$"}, K::Choose, F::Dialog, "", "choose CONTROL ITEM"},
        {{"row", "$", "$"}, K::Row, F::Dialog, "", "row CONTROL ROW"},
        {{"checkrow", "$", "$"}, K::CheckRow, F::Dialog, "", "checkrow CONTROL ROW"},
        {{"uncheckrow", "$", "$"}, K::UncheckRow, F::Dialog, "", "uncheckrow CONTROL ROW"},
        {{"dblclick", "$", "$"}, K::DblClick, F::Dialog, "", "dblclick CONTROL ROW"},
        {{"node", "$", "$+"}, K::Node, F::Dialog, "", "node CONTROL TEXT..."},
        {{"edit", "$"}, K::Edit, F::Dialog, "", "edit TEXT"},
        {{"cell", "$", "$", "$"}, K::Cell, F::Dialog, "", "cell CONTROL ROW TEXT"},
        {{"ellipsis", "$", "$"}, K::Ellipsis, F::Dialog, "", "ellipsis CONTROL ROW"},
        {{"key", "$"}, K::Key, F::Dialog, "", "key Enter|Tab|Escape"},
        {{"expect", "$", "value", "$"}, K::Expect, F::Dialog, "value", "expect CONTROL value TEXT"},
        {{"expect", "$", "$"}, K::Expect, F::Dialog, "", "expect CONTROL enabled|disabled|checked|unchecked"},
        {{"expect", "$", "$", "$"}, K::Expect, F::Dialog, "row", "expect CONTROL ROW checked|unchecked"},

        {{"popup", "none"}, K::Popup, F::Reply, "none", "popup none"},
        {{"popup", "$"}, K::Popup, F::Reply, "", "popup CAPTION"},
        {{"answer", "$"}, K::Answer, F::Reply, "", "answer CAPTION"},
        {{"pickdate", "$"}, K::PickDate, F::Reply, "", "pickdate YYYY-MM-DD"},
        {{"pickfile", "$"}, K::PickFile, F::Reply, "", "pickfile PATH"},
        {{"cancelpick"}, K::CancelPick, F::Reply, "", "cancelpick"},

        {{"show", "messages"}, K::Show, F::Inspection, "messages", "show messages"},
        {{"show", "panel"}, K::Show, F::Inspection, "panel", "show panel"},
        {{"show", "dialog"}, K::Show, F::Inspection, "dialog", "show dialog"},
        {{"show", "help"}, K::Show, F::Inspection, "help", "show help  (the last help page opened, as text)"},
        {{"show", "diagram", "$"}, K::Show, F::Inspection, "diagram", "show diagram PATH"},
        {{"show", "diagram", "$", "--svg", "$"},
         K::Show,
         F::Inspection,
         "diagram",
         "show diagram PATH --svg FILE"},
        {{"show", "package", "$"}, K::Show, F::Inspection, "package", "show package PATH"},
    };
    return table;
}

// A quoted word never counts as a keyword, so popup "none" is the popup form with caption none,
// not "popup none".
bool isKeyword(const Word& w, std::string_view kw) {
    return !w.quoted && w.text == kw;
}

// Matches words[from..] against a pattern; fills the operands.
bool matchForm(const std::vector<Word>& words, std::size_t from, const Form& form,
               std::vector<std::string>& args) {
    // args is cleared at each try, so a form that failed halfway leaves nothing for the next form.
    args.clear();
    std::size_t i = from;
    for (const auto& item : form.pattern) {
        // A trailing "$+" or "$*" takes every remaining word, quoted or not, and ends the match;
        // in the table these appear only last.
        if (item == "$+" || item == "$*") {
            if (item == "$+" && i >= words.size()) return false;
            for (; i < words.size(); ++i)
                args.push_back(words[i].text);
            return true;
        }
        if (i >= words.size()) return false;
        if (item == "$")
            args.push_back(words[i].text);
        else if (!isKeyword(words[i], item))
            return false;
        ++i;
    }
    // Words left over after the pattern make the form fail, so "reopen now" is malformed.
    return i == words.size();
}

// Accepts an optional leading '+' and rejects leftovers and values outside 32 bits. "+7" gives 7,
// while "7x" and "3000000000" give nothing, and a lone "+" fails because from_chars finds no
// digits.
std::optional<std::int32_t> toInt(std::string_view s) {
    std::int32_t v = 0;
    if (s.empty()) return std::nullopt;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    if (*b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, v);
    if (ec != std::errc() || p != e) return std::nullopt;
    return v;
}

// Needs exactly ten characters with '-' at indexes 4 and 7. February 29 passes the days table and
// is then refused outside leap years: 2024-02-29 and 2000-02-29 pass, while 2023-02-29 and
// 1900-02-29 fail.
bool validDate(std::string_view s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    auto y = toInt(s.substr(0, 4)), m = toInt(s.substr(5, 2)), d = toInt(s.substr(8, 2));
    if (!y || !m || !d || *m < 1 || *m > 12 || *d < 1) return false;
    static const std::array<int, 12> days = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (*d > days[*m - 1]) return false;
    const bool leap = (*y % 4 == 0 && *y % 100 != 0) || *y % 400 == 0;
    return !(*m == 2 && *d == 29 && !leap);
}

// Reads TAG:VALUE or POSITION=TAG:VALUE. An '=' names a parameter only when it comes before any
// ':', so s:a=b is the string "a=b", while 2=s:x names parameter 2.
RaiseArg parseRaiseArg(const std::string& word, int lineNo) {
    RaiseArg a;
    std::string_view w = word;
    const auto eq = w.find('=');
    const auto colon = w.find(':');
    if (eq != std::string_view::npos && (colon == std::string_view::npos || eq < colon)) {
        auto pos = toInt(w.substr(0, eq));
        if (!pos || *pos < 0)
            throw ScriptError(lineNo, "a named argument is written POSITION=ARG with a parameter number: \"" +
                                          word + "\"");
        a.named = *pos;
        w = w.substr(eq + 1);
    }
    // The colon is searched again in the text that is left after the name was cut off.
    const auto c = w.find(':');
    if (c == std::string_view::npos)
        throw ScriptError(
            lineNo, "an argument of panel raise is i:N, s:TEXT, b:true|false or bref:true|false, not \"" +
                        word + "\"");
    const std::string_view tag = w.substr(0, c), value = w.substr(c + 1);
    if (tag == "i") {
        auto v = toInt(value);
        if (!v) throw ScriptError(lineNo, "i: needs a 32-bit integer, not \"" + std::string(value) + "\"");
        a.kind = RaiseArg::Kind::Int;
        a.intValue = *v;
    } else if (tag == "s") {
        a.kind = RaiseArg::Kind::String;
        // Everything after the first colon is the text, colons included: s:a:b gives "a:b".
        a.text = std::string(value);
    } else if (tag == "b" || tag == "bref") {
        if (value != "true" && value != "false")
            throw ScriptError(lineNo,
                              std::string(tag) + ": needs true or false, not \"" + std::string(value) + "\"");
        // bref: makes a BoolRef and b: a Bool, and both accept only the exact words true or false.
        a.kind = tag == "b" ? RaiseArg::Kind::Bool : RaiseArg::Kind::BoolRef;
        a.boolValue = value == "true";
    } else {
        throw ScriptError(lineNo,
                          "unknown argument kind \"" + std::string(tag) + ":\" (use i:, s:, b: or bref:)");
    }
    return a;
}

// Checks operand values that patterns cannot express and fills in derived fields. The matched form
// has already fixed the operand count, so the indexes used here exist.
void validate(Gesture& g, int lineNo) {
    auto needInt = [&](const std::string& s, const char* what) {
        if (!toInt(s))
            throw ScriptError(lineNo, std::string(what) + " must be a whole number, not \"" + s + "\"");
    };
    switch (g.kind) {
    case K::Menu:
    case K::MenuState:
        if (g.args[0] != "TreeView" && g.args[0] != "MainMenu" && g.args[0] != "Diagram")
            throw ScriptError(lineNo, "unknown menu location \"" + g.args[0] +
                                          "\" (use TreeView, MainMenu or Diagram)");
        break;
    case K::Context:
        // Only the one-operand connector form is checked, since PATH -> PATH has two operands.
        // "#12" passes, while "12" or "#" throw.
        if (g.sub == "connector" && g.args.size() == 1) {
            const auto& id = g.args[0];
            if (id.size() < 2 || id[0] != '#' || !toInt(std::string_view(id).substr(1)))
                throw ScriptError(lineNo, "a connector is named #ID or PATH -> PATH, not \"" + id + "\"");
        }
        break;
    case K::Place:
        // Operands 2 to 5 are LEFT TOP RIGHT BOTTOM; the two paths are not checked here.
        for (std::size_t i = 2; i < 6; ++i)
            needInt(g.args[i], "a coordinate");
        break;
    case K::Key:
        if (g.args[0] != "Enter" && g.args[0] != "Tab" && g.args[0] != "Escape")
            throw ScriptError(lineNo, "unknown key \"" + g.args[0] + "\" (use Enter, Tab or Escape)");
        break;
    case K::Expect:
        if (g.sub.empty()) {
            const auto& st = g.args[1];
            if (st != "enabled" && st != "disabled" && st != "checked" && st != "unchecked")
                throw ScriptError(lineNo, "unknown state \"" + st +
                                              "\" (use enabled, disabled, checked, unchecked or value TEXT)");
            // The state word becomes the sub-kind and leaves args: "expect OK enabled" ends with
            // sub "enabled" and args ["OK"].
            g.sub = st;
            g.args.pop_back();
        } else if (g.sub == "row") {
            const auto& st = g.args[2];
            if (st != "checked" && st != "unchecked")
                throw ScriptError(lineNo, "a list row is expected checked or unchecked, not \"" + st + "\"");
        } else {
            // args: CONTROL TEXT
        }
        break;
    case K::PickDate:
        if (!validDate(g.args[0]))
            throw ScriptError(lineNo, "a date is written YYYY-MM-DD, not \"" + g.args[0] + "\"");
        break;
    case K::Panel:
        if (g.sub == "locate") {
            // locate takes a message index from 0, and negative numbers throw.
            auto n = toInt(g.args[0]);
            if (!n || *n < 0)
                throw ScriptError(lineNo,
                                  "a message index must be a whole number from 0, not \"" + g.args[0] + "\"");
        } else if (g.sub == "raise") {
            auto id = toInt(g.args[0]);
            if (!id) throw ScriptError(lineNo, "a DISPID must be a whole number, not \"" + g.args[0] + "\"");
            // The first operand becomes dispId and each further operand becomes one RaiseArg,
            // while args keeps the raw words.
            g.dispId = *id;
            for (std::size_t i = 1; i < g.args.size(); ++i)
                g.raiseArgs.push_back(parseRaiseArg(g.args[i], lineNo));
        }
        break;
    default:
        break;
    }
}

} // namespace

// Returns nothing for a blank or comment-only line; otherwise returns a gesture or throws a
// ScriptError carrying this line's number.
std::optional<Gesture> parseGesture(std::string_view line, int lineNo) {
    const auto words = splitWords(line, lineNo);
    if (words.empty()) return std::nullopt;
    Gesture g;
    g.line = lineNo;
    g.text = gestureText(line);
    std::size_t from = 0;
    // A leading unquoted "in" takes the next word as the dialog caption, and the gesture starts at
    // the third word. Fewer than three words throw before words[from] is read.
    if (isKeyword(words[0], "in")) {
        if (words.size() < 3)
            throw ScriptError(
                lineNo, "\"in\" needs a dialog caption and a dialog gesture: in \"CAPTION\" click CONTROL");
        g.dialog = words[1].text;
        from = 2;
    }
    const Word& head = words[from];
    bool known = false;
    std::vector<std::string> usages;
    for (const auto& form : forms()) {
        // Only forms whose first item equals the head word are candidates, so a quoted head
        // matches none and is reported as unknown.
        if (head.quoted || form.pattern.front() != head.text) continue;
        known = true;
        // Every candidate's usage is kept, matched or not, to list them all if none matches.
        usages.emplace_back(form.usage);
        if (!matchForm(words, from, form, g.args)) continue;
        g.kind = form.kind;
        g.family = form.family;
        g.sub = std::string(form.sub);
        // The check on "in" comes after a form matched, so a malformed gesture after "in" is
        // reported as malformed rather than misplaced.
        if (!g.dialog.empty() && g.family != F::Dialog)
            throw ScriptError(
                lineNo, "\"in\" only goes before a dialog gesture (type, click, tick, choose, ...), not \"" +
                            head.text + "\"");
        validate(g, lineNo);
        return g;
    }
    if (!known) {
        std::vector<std::string> names;
        // The names offered for the suggestion are the first words of all the forms.
        for (const auto& form : forms())
            names.emplace_back(form.pattern.front());
        throw ScriptError(lineNo, "unknown gesture \"" + head.text + "\"" +
                                      base::didYouMean(head.text, names) + " (type help for the list)");
    }
    // For example, "popup" alone matches no form and gives: expected popup none | popup CAPTION.
    std::string msg = "malformed \"" + head.text + "\" gesture; expected ";
    for (std::size_t i = 0; i < usages.size(); ++i)
        msg += (i ? " | " : "") + usages[i];
    throw ScriptError(lineNo, msg);
}

namespace {

// Calls visit(line, lineNo) for each line of text, numbered from 1, until it answers false.
template <class Visit> void forEachLine(std::string_view text, Visit&& visit) {
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const auto nl = text.find('\n', pos);
        const auto line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // Lines keep any trailing '\r', which isBlank treats as a blank.
        if (!visit(line, ++lineNo) || nl == std::string_view::npos) break;
        pos = nl + 1;
    }
}

} // namespace

// Stops at the first bad line: the ScriptError from parseGesture propagates and no gestures are
// returned.
std::vector<Gesture> parseScript(std::string_view text) {
    std::vector<Gesture> out;
    forEachLine(text, [&](std::string_view line, int lineNo) {
        if (auto g = parseGesture(line, lineNo)) out.push_back(std::move(*g));
        return true;
    });
    return out;
}

// Gives the one-based column of the first non-blank character, or 1 for a blank line.
int firstColumn(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    return i < line.size() ? static_cast<int>(i) + 1 : 1;
}

// Each failing line adds one problem, with the column where its text starts. Once limit problems
// are kept, the next failure sets moreProblems and stops the reading, so later gestures are not
// collected; with limit 0, the first error stops it at once.
ParsedScript parseScriptCollecting(std::string_view text, std::size_t limit) {
    ParsedScript out;
    forEachLine(text, [&](std::string_view line, int lineNo) {
        try {
            if (auto g = parseGesture(line, lineNo)) out.gestures.push_back(std::move(*g));
        } catch (const ScriptError& e) {
            if (out.problems.size() == limit) {
                out.moreProblems = true;
                return false;
            }
            out.problems.push_back({lineNo, firstColumn(line), e.what()});
        }
        return true;
    });
    return out;
}

// Built once from the table, in table order, with the "in" form added last.
const std::vector<std::string>& gestureSummary() {
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> v;
        for (const auto& f : forms())
            v.emplace_back(f.usage);
        v.emplace_back("in \"CAPTION\" GESTURE   (a dialog gesture aimed at the dialog with that caption or "
                       "form class)");
        return v;
    }();
    return lines;
}

} // namespace orvex::app
