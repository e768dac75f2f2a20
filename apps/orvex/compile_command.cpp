// `orvex compile`: the short form of a script that selects a package, sets the compiler options in their
// dialog, opens the compile dialog from the menu and confirms it with the model's name.
#include "cli.hpp"
#include "platform/host/repository.hpp"
#include "platform/panelctl/orvex_panel.hpp"
#include "session.hpp"

#include <algorithm>
#include <sstream>

namespace orvex::app {

namespace {

// The compiler options by their field names: check boxes, and the two lists with their items.
struct OptionKey {
    const char* key;
    std::vector<std::string> choices; // empty: a yes/no option
};

const std::vector<OptionKey>& optionKeys() {
    static const std::vector<OptionKey> keys = {
        {"asoc_sin_nombre", {}},
        {"elementos_Desconocidos", {}},
        {"elementos_internos_Clase", {}},
        {"Estereotipo_Enum", {"enum", "enumerator", "enumeration"}},
        {"estereotipos_Desconocidos", {}},
        {"multi_faltante", {}},
        {"multi_pre", {"0..1", "1", "0..*", "1..*"}},
        {"relaciones_Desconocidas", {}},
        {"Navegabilidad_Faltante", {}},
    };
    return keys;
}

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The dialog gestures that set one option, checked before anything runs.
std::string optionGesture(const std::string& assignment) {
    const auto eq = assignment.find('=');
    if (eq == std::string::npos)
        throw UserError("a compiler option is written KEY=VALUE, not \"" + assignment + "\"");
    const std::string key = assignment.substr(0, eq), value = assignment.substr(eq + 1);
    const auto& keys = optionKeys();
    auto it = std::find_if(keys.begin(), keys.end(), [&](const OptionKey& k) { return key == k.key; });
    if (it == keys.end()) {
        std::string list;
        for (const auto& k : keys)
            list += (list.empty() ? "" : ", ") + std::string(k.key);
        throw UserError("unknown compiler option \"" + key + "\" (the options are " + list + ")");
    }
    if (!it->choices.empty()) {
        if (std::find(it->choices.begin(), it->choices.end(), value) == it->choices.end()) {
            std::string list;
            for (const auto& c : it->choices)
                list += (list.empty() ? "" : ", ") + c;
            throw UserError("the option " + key + " takes one of " + list + ", not \"" + value + "\"");
        }
        return "choose " + key + " " + quoted(value);
    }
    if (value == "true" || value == "1" || value == "yes") return "tick " + key;
    if (value == "false" || value == "0" || value == "no") return "untick " + key;
    throw UserError("the option " + key + " takes true or false, not \"" + value + "\"");
}

std::vector<Gesture> parseLines(const std::vector<std::string>& lines) {
    std::vector<Gesture> out;
    int n = 0;
    for (const auto& l : lines)
        if (auto g = parseGesture(l, ++n)) out.push_back(std::move(*g));
    return out;
}

} // namespace

int runCompile(const CompileRequest& request, const SessionOptions& options, std::ostream& out,
               std::ostream& err) {
    std::vector<std::string> optionLines;
    for (const auto& o : request.options)
        optionLines.push_back(optionGesture(o));

    std::ostringstream discarded;
    const bool json = options.json;
    Transcript transcript(json ? out : discarded, json ? TranscriptFormat::Json : TranscriptFormat::Text);
    std::string modelName; // known once the repository is open
    transcript.observer = [&](const Json& ev) {
        if (json || ev["event"] != "message") return;
        const std::string text = ev["text"];
        const int kind = ev["kind"];
        if (text.empty() && ev["code"].get<std::string>().empty())
            return; // the blank separator after the summary
        const std::string severity = kind == 0 ? "error" : kind == 2 ? "warning" : "info";
        const std::string location = ev["location"];
        // A diagnostic about the model as a whole is placed at the model.
        std::string line = (location.empty() ? modelName : location) + ": " + severity;
        if (!ev["code"].get<std::string>().empty()) line += " " + ev["code"].get<std::string>();
        line += ": " + text;
        out << line << "\n";
    };

    // The package and the name are known once the repository is open; the gestures are made then.
    class LateSource : public GestureSource {
    public:
        std::vector<Gesture> gestures;
        std::size_t next = 0;
        const Gesture* peek() override { return next < gestures.size() ? &gestures[next] : nullptr; }
        Gesture take() override { return gestures.at(next++); }
    } source;
    Session session(options, transcript, source);
    session.open(request.repo);
    auto& repo = session.repository();
    ea::PackagePtr package;
    if (request.package.size() > 1 && request.package[0] == '#') {
        try {
            package = repo.findPackageById(std::stoi(request.package.substr(1)));
        } catch (const std::exception&) {
        }
    } else {
        package = repo.findPackage(request.package);
    }
    if (!package) {
        session.close();
        throw UserError("no package \"" + request.package + "\" in \"" + request.repo.string() + "\"");
    }
    const std::string name = request.name.value_or(package->Name());
    if (name.empty()) {
        session.close();
        throw UserError("the model needs a name: give one with --name");
    }
    std::vector<std::string> lines;
    modelName = name;
    lines.push_back("select package #" + std::to_string(package->PackageID()));
    if (!optionLines.empty()) {
        lines.push_back("menu TreeView Orvexia Compilación Opciones...");
        lines.insert(lines.end(), optionLines.begin(), optionLines.end());
        lines.push_back("click Guardar");
    }
    lines.push_back("menu TreeView Orvexia Compilación \"Nueva Compilacion...\"");
    lines.push_back("type nombreModelo " + quoted(name));
    lines.push_back("click Compilar");
    source.gestures = parseLines(lines);
    session.run();

    // The model's state as the panel shows it.
    std::string state;
    std::int32_t errors = 0, warnings = 0;
    if (!json) {
        const Json messageState = session.describeMessages();
        for (const auto& m : messageState["messages"]) {
            if (m["kind"] == 0)
                ++errors;
            else if (m["kind"] == 2 && !m["code"].get<std::string>().empty())
                ++warnings;
        }
    }
    const Json panelState = session.describePanel();
    for (const auto& m : panelState["models"])
        if (m["id"] == package->PackageID()) state = m["state"];
    session.close();
    int code = session.exitCode();
    if (!json) {
        if (!state.empty())
            out << "model " << name << ": " << state << " (" << errors
                << (errors == 1 ? " error, " : " errors, ") << warnings
                << (warnings == 1 ? " warning)" : " warnings)") << "\n";
        if (code != kExitOk && !session.firstProblem().empty())
            err << "orvex: " << session.firstProblem() << "\n";
    }
    if (code == kExitOk && state != "COMPILADO") code = kExitAddinFailed;
    return code;
}

} // namespace orvex::app
