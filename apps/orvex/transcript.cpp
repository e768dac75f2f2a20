/*
 * Builds each session event as a JSON object and writes it either as one JSON line or as the plain
 * text that renderText produces, then passes it to the observer. Each Transcript method gives its
 * event a fixed "event" name and field order and hands it to emit, which first swaps in the copy
 * with long texts shortened when shortenedTexts returns one. renderText picks a layout by the
 * "event" field, and for show events by "what", and reads fields through str, so missing or null
 * fields print as empty. expect, refused and error also raise the counters that decide the exit
 * code, and gesture records the script line that failed checks are charged to.
 */
#include "transcript.hpp"

#include <sstream>

namespace orvex::app {

// Kinds outside 0..5 print with their number, so 7 gives "kind 7".
std::string messageKindName(int kind) {
    switch (kind) {
    case 0:
        return "error";
    case 1:
        return "info";
    case 2:
        return "warning";
    case 3:
        return "other";
    case 4:
        return "all";
    case 5:
        return "step";
    default:
        return "kind " + std::to_string(kind);
    }
}

namespace {

// Only double quotes get a backslash, so say "hi" prints as "say \"hi\"".
std::string quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Absent or null gives "", a string gives its value without quotes, and any other value (number,
// bool, object) gives its JSON dump, so an id of 12 prints as 12.
std::string str(const Json& j, const char* key) {
    if (!j.contains(key) || j[key].is_null()) return "";
    if (j[key].is_string()) return j[key].get<std::string>();
    return j[key].dump();
}

// Prints "[id] kind code at location: text" on one line. The code, and " at " with the location,
// are left out when empty. A message without a kind field prints as an error, because the default
// kind is 0.
void renderMessageLine(std::ostringstream& os, const Json& m, const std::string& indent) {
    os << indent << "[" << str(m, "id") << "] " << messageKindName(m.value("kind", 0));
    if (!str(m, "code").empty()) os << " " << str(m, "code");
    if (!str(m, "location").empty()) os << " at " << str(m, "location");
    os << ": " << str(m, "text");
}

// Each node goes on its own line, indented 4 spaces plus 2 per depth level. A non-empty detail
// follows in parentheses, and children recurse one level deeper. A value that is not an array
// prints nothing.
void renderTree(std::ostringstream& os, const Json& nodes, int depth) {
    if (!nodes.is_array()) return;
    for (const auto& n : nodes) {
        // Depth 0 gives 4 spaces of indent and depth 2 gives 8.
        os << "\n" << std::string(static_cast<std::size_t>(4 + depth * 2), ' ') << str(n, "text");
        if (n.contains("detail") && !str(n, "detail").empty()) os << "  (" << str(n, "detail") << ")";
        if (n.contains("children")) renderTree(os, n["children"], depth + 1);
    }
}

// One line per control: kind and name, then caption, value, check mark, disabled mark and items.
// Rows follow on the lines below. Each piece appears only when its field is present with the
// expected type.
void renderControls(std::ostringstream& os, const Json& controls) {
    for (const auto& c : controls) {
        os << "\n    " << str(c, "kind") << " " << str(c, "name");
        if (!str(c, "caption").empty()) os << " " << quote(str(c, "caption"));
        // The value is printed through str and then quoted, so a numeric value 3 prints as "3".
        if (c.contains("value") && !c["value"].is_null()) os << " = " << quote(str(c, "value"));
        if (c.contains("checked") && c["checked"].is_boolean()) {
            if (str(c, "kind") == "link") // a link's mark is whether it was followed
                os << (c["checked"].get<bool>() ? " (visited)" : "");
            else
                os << (c["checked"].get<bool>() ? " [x]" : " [ ]");
        }
        // Only an explicit false marks a control disabled; a missing enabled field counts as
        // enabled.
        if (c.contains("enabled") && c["enabled"].is_boolean() && !c["enabled"].get<bool>())
            os << " (disabled)";
        if (c.contains("items") && c["items"].is_array() && !c["items"].empty()) {
            os << " items:";
            // Items are numbered from 1, so ["a","b"] prints as items: 1."a" 2."b".
            int i = 1;
            for (const auto& it : c["items"])
                os << " " << i++ << "." << quote(it.is_string() ? it.get<std::string>() : it.dump());
        }
        // Each row goes on its own line, indented six spaces and numbered from 1. Then come its
        // check mark, ">" when selected, two spaces per tree level, and its cells or text.
        if (c.contains("rows") && c["rows"].is_array()) {
            int i = 1;
            for (const auto& r : c["rows"]) {
                os << "\n      " << i++ << ".";
                if (r.contains("checked") && r["checked"].is_boolean())
                    os << (r["checked"].get<bool>() ? " [x]" : " [ ]");
                if (r.value("selected", false)) os << " >";
                if (r.contains("level"))
                    os << std::string(static_cast<std::size_t>(r.value("level", 0)) * 2, ' ');
                // Cells take precedence: a row with both cells and text prints only its cells.
                if (r.contains("cells"))
                    for (const auto& cell : r["cells"])
                        os << " " << quote(cell.is_string() ? cell.get<std::string>() : cell.dump());
                else if (r.contains("text"))
                    os << " " << quote(str(r, "text"));
                // What a person sees of a grid row's editor, and of a cell being edited in place.
                // A row with choices is not typed into: its choices say how it is edited.
                if (r.contains("pickList") && r["pickList"].is_array()) {
                    os << " choices:";
                    for (const auto& item : r["pickList"])
                        os << " " << quote(item.is_string() ? item.get<std::string>() : item.dump());
                } else if (r.value("readOnly", false)) {
                    // Because of the else, the read-only mark never appears on a row that lists
                    // choices.
                    os << " (read-only)";
                }
                if (r.value("ellipsis", false)) os << " [...]";
                if (r.contains("editing") && r["editing"].is_string())
                    os << " editing: " << quote(r["editing"].get<std::string>());
                // Row children are rendered at depth 2, which is 8 spaces, so they sit below the
                // row's 6-space line.
                if (r.contains("children")) renderTree(os, r["children"], 2);
            }
        }
    }
}

// Each package line is indented 6 spaces plus 2 per nesting level, and its classes 2 spaces more.
// Subpackages recurse with depth + 1, so package, class and subpackage lines interleave in tree
// order.
void renderPackagesOf(std::ostringstream& os, const Json& packages, int depth) {
    for (const auto& p : packages) {
        const std::string pad(static_cast<std::size_t>(6 + depth * 2), ' ');
        os << "\n" << pad << "package " << str(p, "name");
        for (const auto& c : p["classes"]) {
            os << "\n" << pad << "  class " << str(c, "label");
            if (c.value("abstract", false)) os << " (abstract)";
            if (c.value("associative", false)) os << " (association class)";
        }
        renderPackagesOf(os, p["packages"], depth + 1);
    }
}

// Prints models with their state, then their package tree, then spaces, objects, roles and links,
// each level indented two spaces more. An absent or empty models list prints ": no models" and
// stops there.
void renderPanel(std::ostringstream& os, const Json& ev) {
    if (!ev.contains("models") || ev["models"].empty()) {
        os << ": no models";
        return;
    }
    for (const auto& m : ev["models"]) {
        os << "\n    model " << str(m, "name") << " [" << str(m, "state") << "]";
        renderPackagesOf(os, m["packages"], 0);
        for (const auto& s : m["spaces"]) {
            os << "\n      space " << str(s, "name") << (s.value("running", false) ? " (running)" : "");
            for (const auto& o : s["objects"]) {
                os << "\n        object " << str(o, "text");
                for (const auto& r : o["roles"]) {
                    os << "\n          role " << str(r, "text");
                    for (const auto& l : r["links"])
                        os << "\n            link " << str(l, "text");
                }
            }
        }
    }
}

// The header line is the quoted path. The next line has type, name, version, a locked flag and
// notes. Then come one line per object, with its rectangle as left,top,right,bottom, and one line
// per link, shown by connector id.
void renderDiagram(std::ostringstream& os, const Json& ev) {
    os << " " << quote(str(ev, "path")) << "\n    " << str(ev, "type") << " " << quote(str(ev, "name"))
       << " version " << quote(str(ev, "version")) << (ev.value("locked", false) ? " locked" : "");
    if (!str(ev, "notes").empty()) os << " notes " << quote(str(ev, "notes"));
    for (const auto& o : ev["objects"]) {
        os << "\n    object " << str(o, "name") << " at " << str(o, "left") << "," << str(o, "top") << ","
           << str(o, "right") << "," << str(o, "bottom");
        if (!str(o, "style").empty()) os << " style " << quote(str(o, "style"));
    }
    for (const auto& l : ev["links"]) {
        os << "\n    link #" << str(l, "connector");
        if (!str(l, "name").empty()) os << " " << str(l, "name");
        if (l.value("hidden", false)) os << " (hidden)";
    }
}

// Prints the quoted path and notes, then elements with a stereotype in << >> and a classifier
// after " : ". Connectors follow as from -> to, then diagrams.
void renderPackage(std::ostringstream& os, const Json& ev) {
    os << " " << quote(str(ev, "path"));
    if (!str(ev, "notes").empty()) os << " notes " << quote(str(ev, "notes"));
    for (const auto& e : ev["elements"]) {
        os << "\n    " << str(e, "type") << " " << str(e, "name");
        if (!str(e, "stereotype").empty()) os << " <<" << str(e, "stereotype") << ">>";
        if (!str(e, "classifier").empty()) os << " : " << str(e, "classifier");
        if (!str(e, "notes").empty()) os << " notes " << quote(str(e, "notes"));
    }
    for (const auto& c : ev["connectors"]) {
        os << "\n    " << str(c, "type") << " " << str(c, "from") << " -> " << str(c, "to");
        if (!str(c, "name").empty()) os << " " << quote(str(c, "name"));
    }
    for (const auto& d : ev["diagrams"])
        os << "\n    diagram " << str(d, "type") << " " << quote(str(d, "name"));
}

// A `show` event: what was shown, then its content on the lines below.
void renderShow(std::ostringstream& os, const Json& ev) {
    // The known kinds of "what" come first. After them, any event carrying lines or a tree uses
    // those, and anything else falls back to a dump of its remaining fields.
    const std::string what = str(ev, "what");
    os << "  show " << what;
    if (what == "messages") {
        if (ev.contains("messages"))
            for (const auto& m : ev["messages"]) {
                os << "\n    ";
                renderMessageLine(os, m, "");
            }
    } else if (what == "dialog") {
        // A show of a dialog without a caption means no dialog is open, but any controls in the
        // event are still listed.
        if (ev.contains("caption") && !ev["caption"].is_null())
            os << " " << quote(str(ev, "caption")) << " (" << str(ev, "form") << ")";
        else
            os << ": no dialog is open";
        if (ev.contains("controls")) renderControls(os, ev["controls"]);
    } else if (what == "panel") {
        renderPanel(os, ev);
    } else if (what == "diagram") {
        renderDiagram(os, ev);
    } else if (what == "package") {
        renderPackage(os, ev);
    } else if (what == "help") {
        // A page that is not a string prints ": no page to show". Empty lines stay blank without
        // indent, so paragraphs remain separated.
        os << (ev["page"].is_string() ? " " + str(ev, "page") : std::string(": no page to show"));
        for (const auto& l : ev["lines"])
            os << "\n" << (l.get<std::string>().empty() ? "" : "    " + l.get<std::string>());
    } else if (ev.contains("lines")) {
        for (const auto& l : ev["lines"])
            os << "\n    " << l.get<std::string>();
    } else if (ev.contains("tree")) {
        renderTree(os, ev["tree"], 0);
    } else {
        // The fallback drops event and what, which the header already shows:
        // {"event":"show","what":"x","n":1} prints "  show x" and then {"n":1} on the next line.
        Json rest = ev;
        rest.erase("event");
        rest.erase("what");
        os << "\n    " << rest.dump();
    }
}

} // namespace

// A gesture prints unindented as "line> text". Every other event is indented two spaces under it,
// and an unknown event prints as its JSON dump.
std::string renderText(const Json& ev) {
    const std::string e = str(ev, "event");
    std::ostringstream os;
    if (e == "gesture") {
        os << str(ev, "line") << "> " << str(ev, "text");
    } else if (e == "message") {
        os << "  message ";
        renderMessageLine(os, ev, "");
    } else if (e == "msgbox") {
        os << "  msgbox " << quote(str(ev, "text")) << " -> " << str(ev, "answer");
    } else if (e == "dialog") {
        os << "  dialog " << str(ev, "state") << " " << quote(str(ev, "caption")) << " (" << str(ev, "form")
           << ")";
        if (ev.contains("result")) os << " -> " << str(ev, "result");
    } else if (e == "key") {
        // A null pressed field, which Transcript::key writes when no value is given, prints as
        // "nothing".
        os << "  key " << str(ev, "key") << " pressed "
           << (ev["pressed"].is_null() ? std::string("nothing") : quote(str(ev, "pressed")));
    } else if (e == "drop") {
        // A missing allowed field reads as false and prints "refused".
        os << "  drop " << (ev.value("allowed", false) ? "allowed" : "refused");
    } else if (e == "expect") {
        // A missing ok field counts as a failure and prints the actual value.
        if (ev.value("ok", false))
            os << "  expect " << str(ev, "control") << ": ok";
        else
            os << "  expect " << str(ev, "control") << ": FAILED, actual " << quote(str(ev, "actual"));
    } else if (e == "popup") {
        os << "  popup:";
        for (const auto& it : ev["items"]) {
            os << " " << quote(str(it, "caption"));
            if (it.value("default", false)) os << " (default)";
            // A missing enabled field counts as enabled here, and every item ends with ";".
            if (!it.value("enabled", true)) os << " (disabled)";
            os << ";";
        }
    } else if (e == "menu") {
        os << "  menu " << str(ev, "location");
        for (const auto& p : ev["path"])
            os << " / " << p.get<std::string>();
        for (const auto& it : ev["items"])
            os << "\n    " << quote(str(it, "caption"))
               << (it.value("enabled", false) ? " enabled" : " disabled");
    } else if (e == "refused") {
        os << "  refused: " << str(ev, "text");
    } else if (e == "help") {
        os << "  help " << str(ev, "file");
        if (!str(ev, "topic").empty()) os << "::/" << str(ev, "topic");
        // Only a string page prints an arrow; a null page, as help writes it when none is given,
        // prints " (no page)".
        os << (ev.contains("page") && ev["page"].is_string() ? " -> " + str(ev, "page")
                                                             : std::string(" (no page)"));
    } else if (e == "host") {
        os << "  host " << str(ev, "call");
        // Only the fields present are printed, so each host call shows just the arguments it was
        // given.
        if (ev.contains("caption")) os << " " << quote(str(ev, "caption"));
        if (ev.contains("type")) os << " type " << str(ev, "type");
        if (ev.contains("id")) os << " #" << str(ev, "id");
        if (ev.contains("path")) os << " " << quote(str(ev, "path"));
    } else if (e == "error") {
        os << "  error: " << str(ev, "text");
    } else if (e == "ended") {
        os << "  ended: " << str(ev, "text");
    } else if (e == "expectations") {
        os << "expectations: " << str(ev, "failed") << " of " << str(ev, "checked") << " failed (line";
        if (ev["lines"].size() != 1) os << "s";
        const char* sep = " ";
        for (const auto& l : ev["lines"]) {
            os << sep << l.get<int>();
            sep = ", ";
        }
        os << ")";
    } else if (e == "show") {
        renderShow(os, ev);
    } else {
        os << "  " << ev.dump();
    }
    return os.str();
}

void Transcript::emit(const Json& event) {
    // Names read from the file can be of any length; the lines that show them shorten absurd ones.
    const Json shortened = shortenedTexts(event);
    // shortenedTexts returns null when no text is long, so the event is used as given without a
    // copy.
    const Json& ev = shortened.is_null() ? event : shortened;
    // A stream without a buffer takes nothing: the events only go to the observer.
    if (out_.rdbuf() != nullptr) {
        // dump(-1) keeps the event on one line. The replace handler substitutes invalid UTF-8
        // instead of throwing. ordered_json keeps the fields in the order each method built them.
        if (format_ == TranscriptFormat::Json)
            out_ << ev.dump(-1, ' ', false, Json::error_handler_t::replace) << "\n";
        else
            out_ << renderText(ev) << "\n";
        // Flushing each event makes it visible in the output as soon as it is emitted.
        out_.flush();
    }
    // The observer receives the shortened event, the same one that was written.
    if (observer) observer(ev);
}

void Transcript::gesture(int line, const std::string& text) {
    // The line is recorded even when echoing is off, so failed checks still point to the gesture
    // that preceded them.
    lastLine_ = line;
    if (!echoGestures) return;
    emit(Json{{"event", "gesture"}, {"line", line}, {"text", text}});
}

void Transcript::message(int kind, const std::string& text, const std::string& location, int id, int model,
                         int origin, const std::string& code) {
    emit(Json{{"event", "message"},
              {"kind", kind},
              {"text", text},
              {"location", location},
              {"id", id},
              {"model", model},
              {"origin", origin},
              {"code", code}});
}

void Transcript::msgbox(const std::string& text, const std::string& answer) {
    emit(Json{{"event", "msgbox"}, {"text", text}, {"answer", answer}});
}

void Transcript::dialogOpened(const std::string& caption, const std::string& form) {
    emit(Json{{"event", "dialog"}, {"caption", caption}, {"form", form}, {"state", "opened"}});
}

void Transcript::dialogClosed(const std::string& caption, const std::string& form,
                              const std::string& result) {
    emit(Json{
        {"event", "dialog"}, {"caption", caption}, {"form", form}, {"state", "closed"}, {"result", result}});
}

void Transcript::key(const std::string& k, const std::optional<std::string>& pressed) {
    // An absent pressed value becomes JSON null, which renderText prints as "nothing".
    emit(Json{{"event", "key"}, {"key", k}, {"pressed", pressed ? Json(*pressed) : Json(nullptr)}});
}

void Transcript::drop(bool allowed) {
    emit(Json{{"event", "drop"}, {"allowed", allowed}});
}

void Transcript::expect(const std::string& control, bool ok, const std::string& actual) {
    ++expectCount;
    if (!ok) {
        ++failedExpectCount;
        // The failed check is charged to the last gesture's line, which is 0 if no gesture came
        // before it.
        failedExpectLines.push_back(lastLine_);
    }
    emit(Json{{"event", "expect"}, {"control", control}, {"ok", ok}, {"actual", actual}});
}

void Transcript::show(const std::string& what, Json state) {
    Json ev{{"event", "show"}, {"what", what}};
    // The state's keys are added after event and what. A state key with either of those names
    // would overwrite it.
    for (auto& [k, v] : state.items())
        ev[k] = v;
    emit(ev);
}

void Transcript::popup(const std::vector<PopupItem>& items) {
    Json list = Json::array();
    for (const auto& it : items)
        list.push_back(Json{{"caption", it.caption}, {"enabled", it.enabled}, {"default", it.isDefault}});
    emit(Json{{"event", "popup"}, {"items", list}});
}

void Transcript::menu(const std::string& location, const std::vector<std::string>& path,
                      const std::vector<MenuItem>& items) {
    Json list = Json::array();
    for (const auto& it : items)
        list.push_back(Json{{"caption", it.caption}, {"enabled", it.enabled}});
    emit(Json{{"event", "menu"}, {"location", location}, {"path", path}, {"items", list}});
}

void Transcript::refused(const std::string& text) {
    // Each refusal raises refusedCount, one of the counts that decide the exit code.
    ++refusedCount;
    emit(Json{{"event", "refused"}, {"text", text}});
}

void Transcript::help(const std::string& file, const std::string& topic,
                      const std::optional<std::string>& page) {
    emit(Json{
        {"event", "help"}, {"file", file}, {"topic", topic}, {"page", page ? Json(*page) : Json(nullptr)}});
}

void Transcript::host(const std::string& call, Json arguments) {
    Json ev{{"event", "host"}, {"call", call}};
    // update merges the arguments in; an argument named event or call would replace that field.
    ev.update(arguments);
    emit(ev);
}

void Transcript::expectationSummary() {
    // Nothing is emitted when no check failed, including when no check ran.
    if (failedExpectCount == 0) return;
    emit(Json{{"event", "expectations"},
              {"checked", expectCount},
              {"failed", failedExpectCount},
              {"lines", failedExpectLines}});
}

void Transcript::error(const std::string& text) {
    // Each error raises errorCount before it is written.
    ++errorCount;
    emit(Json{{"event", "error"}, {"text", text}});
}

} // namespace orvex::app
