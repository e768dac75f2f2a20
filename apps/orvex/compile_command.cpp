// `orvex compile`: the short form of a script that selects a package, sets the compiler options in their
// dialog, opens the compile dialog from the menu and confirms it with the model's name.
#include "addin/controller/orvex.hpp"
#include "base/shorten.hpp"
#include "cli.hpp"
#include "compile_output.hpp"
#include "diagnostic_place.hpp"
#include "outcome.hpp"
#include "package_lookup.hpp"
#include "platform/host/repository.hpp"
#include "platform/panelctl/orvex_panel.hpp"
#include "session.hpp"

#include <algorithm>
#include <ostream>
#include <set>
#include <unistd.h>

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
    if (value == "true" || value == "1") return "tick " + key;
    if (value == "false" || value == "0") return "untick " + key;
    throw UserError("the option " + key + " takes true, false, 1 or 0, not \"" + value + "\"");
}

std::vector<Gesture> parseLines(const std::vector<std::string>& lines) {
    std::vector<Gesture> out;
    int n = 0;
    for (const auto& l : lines)
        if (auto g = parseGesture(l, ++n)) out.push_back(std::move(*g));
    return out;
}

} // namespace

namespace {

// The working copy of a dry run: the repository copied into a private folder, removed again at the end.
class DryRunCopy {
public:
    explicit DryRunCopy(const std::filesystem::path& original) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(original, ec))
            throw UserError("no repository file \"" + original.string() + "\"");
        const auto base = std::filesystem::temp_directory_path(ec);
        if (ec) throw UserError("no folder for temporary files: " + ec.message(), kExitToolFailed);
        for (int attempt = 0; attempt < 100 && dir_.empty(); ++attempt) {
            auto candidate =
                base / ("orvex-dry-run-" + std::to_string(::getpid()) + "-" + std::to_string(attempt));
            if (std::filesystem::create_directory(candidate, ec)) dir_ = candidate;
        }
        if (dir_.empty()) throw UserError("cannot make a folder for the dry run's copy", kExitToolFailed);
        file_ = dir_ / original.filename();
        std::filesystem::copy_file(original, file_, ec);
        if (ec) {
            std::filesystem::remove_all(dir_, ec);
            throw UserError("cannot copy \"" + original.string() + "\" for the dry run: " + ec.message(),
                            kExitToolFailed);
        }
    }
    ~DryRunCopy() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    DryRunCopy(const DryRunCopy&) = delete;
    DryRunCopy& operator=(const DryRunCopy&) = delete;
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path dir_;
    std::filesystem::path file_;
};

struct CollectedDiagnostic {
    int kind = 0;
    std::string text, location, code;
    std::int32_t number = 0, model = 0;
    DiagnosticPlace place;
};

std::string severityWord(int kind) {
    return kind == 0 ? "error" : kind == 2 ? "warning" : "info";
}

std::string paint(const std::string& word, bool colour) {
    if (!colour) return word;
    if (word == "error") return "\x1b[1;31m" + word + "\x1b[0m";
    if (word == "warning") return "\x1b[1;35m" + word + "\x1b[0m";
    return word;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The gestures that compile the package as a person would: select it, save the options when any are given,
// and compile it under the name.
std::vector<std::string> compileGestures(std::int32_t packageId, const std::string& name,
                                         const std::vector<std::string>& optionLines) {
    std::vector<std::string> lines;
    lines.push_back("select package #" + std::to_string(packageId));
    if (!optionLines.empty()) {
        lines.push_back("menu TreeView Orvexia Compilación Opciones...");
        lines.insert(lines.end(), optionLines.begin(), optionLines.end());
        lines.push_back("click Guardar");
    }
    lines.push_back("menu TreeView Orvexia Compilación \"Nueva Compilacion...\"");
    lines.push_back("type nombreModelo " + quoted(name));
    lines.push_back("click Compilar");
    return lines;
}

// What a compilation came to, for the summary lines.
struct CompileTally {
    std::string name, state;
    std::int32_t errors = 0, warnings = 0;
    std::size_t stamped = 0;
    bool dryRun = false;
};

// The text format: one line a diagnostic, as a compiler writes them, then the model's state and the
// diagrams stamped.
void printCompileText(std::ostream& out, const CompileRequest& request,
                      const std::vector<CollectedDiagnostic>& diagnostics, const CompileTally& t) {
    const bool colour = useColour(request.colour, out);
    for (const auto& d : diagnostics) {
        // A diagnostic about the model as a whole is placed at the model.
        std::string line = base::shownText(describePlace(d.place, d.location.empty() ? t.name : d.location)) +
                           ": " + paint(severityWord(d.kind), colour);
        if (!d.code.empty()) line += " " + d.code;
        out << line << ": " << d.text << "\n";
    }
    if (!t.state.empty())
        out << "model " << t.name << ": " << t.state << " (" << t.errors
            << (t.errors == 1 ? " error, " : " errors, ") << t.warnings
            << (t.warnings == 1 ? " warning)" : " warnings)") << "\n";
    const std::string diagrams = std::to_string(t.stamped) + (t.stamped == 1 ? " diagram" : " diagrams");
    if (t.dryRun)
        out << "dry run: would have stamped " << diagrams << " in " << request.repo.string()
            << "; the file is unchanged\n";
    else
        out << "stamped " << diagrams << " in " << request.repo.string() << "\n";
}

} // namespace

int runCompile(const CompileRequest& request, const SessionOptions& options, std::ostream& out,
               std::ostream& err) {
    std::vector<std::string> optionLines;
    for (const auto& o : request.options)
        optionLines.push_back(optionGesture(o));
    if (options.json && request.format != "text" && request.format != "json")
        throw UserError("--json is --format json: it cannot go with --format " + request.format);
    const std::string format = options.json ? "json" : request.format;
    if (format != "text" && format != "json" && format != "diagnostics")
        throw UserError("--format takes text, json or diagnostics, not \"" + format + "\"");
    const bool json = format == "json";

    std::optional<DryRunCopy> copy;
    if (request.dryRun) copy.emplace(request.repo);
    const std::filesystem::path file = copy ? copy->file() : request.repo;
    // Messages name the file the user gave, never the dry run's copy.
    auto userText = [&](const std::string& text) {
        return copy ? replaceAll(text, copy->file().string(), request.repo.string()) : text;
    };

    std::ostream discarded(nullptr); // the text transcript is not shown: only its events are used
    Transcript transcript(json ? out : discarded, json ? TranscriptFormat::Json : TranscriptFormat::Text);
    std::vector<CollectedDiagnostic> diagnostics;
    std::set<std::int64_t> stamped; // the diagrams the compilation stamped (each reloaded once stamped)
    transcript.observer = [&](const Json& ev) {
        if (ev["event"] == "host" && ev.value("call", std::string()) == "ReloadDiagram") {
            stamped.insert(ev.value("id", std::int64_t{0}));
            return;
        }
        if (ev["event"] != "message") return;
        CollectedDiagnostic d;
        d.kind = ev["kind"];
        d.text = ev["text"];
        d.code = ev["code"];
        if (d.text.empty() && d.code.empty()) return; // the blank separator after the summary
        d.location = ev["location"];
        d.number = ev["id"];
        d.model = ev["model"];
        diagnostics.push_back(std::move(d));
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
    try {
        session.open(file);
    } catch (const UserError& e) {
        throw UserError(userText(e.what()), e.exitCode());
    }
    auto& repo = session.repository();
    ea::PackagePtr package = findPackageOrSuggest(
        repo, request.package, [&] { session.close(); }, request.repo.string());
    const std::string name = request.name.value_or(package->Name());
    if (name.empty()) {
        session.close();
        throw UserError("the model needs a name: give one with --name");
    }
    source.gestures = parseLines(compileGestures(package->PackageID(), name, optionLines));
    session.run();

    // Each diagnostic placed at the element, connector or package it is about, while the model is loaded.
    std::int32_t errors = 0, warnings = 0;
    // The add-in's models are looked up in its own state.
    {
        auto addinState = session.addin().activar();
        // The paths are read in one transaction rather than one per row (nothing is written in it). A file
        // that refuses it (damaged) is read as before, each diagnostic then failing on its own.
        std::optional<host::GestureScope> together;
        try {
            together.emplace(repo);
        } catch (const ea::HostError&) {
        }
        DiagnosticPlaces places(repo);
        for (auto& d : diagnostics) {
            d.place = places.place(d.model, d.number);
            if (d.kind == 0)
                ++errors;
            else if (d.kind == 2 && !d.code.empty())
                ++warnings;
        }
        if (together) {
            try {
                together->end();
            } catch (const ea::HostError&) {
                // Nothing was written: a failed end of a read loses nothing.
            }
        }
    }
    // The model's state as the panel shows it.
    const std::string state = session.panelModelState(package->PackageID());
    session.close();
    int code = session.exitCode();
    const std::size_t stampedCount = stamped.size();
    const Json summary{{"event", "summary"}, {"model", name},        {"state", state},
                       {"errors", errors},   {"warnings", warnings}, {"stamped", copy ? 0 : stampedCount}};

    if (format == "json") {
        transcript.emit(summary);
    } else if (format == "diagnostics") {
        for (const auto& d : diagnostics)
            out << diagnosticJson(d.kind, d.code, d.text, d.location, d.place)
                       .dump(-1, ' ', false, Json::error_handler_t::replace)
                << "\n";
        out << summary.dump(-1, ' ', false, Json::error_handler_t::replace) << "\n";
    } else {
        printCompileText(out, request, diagnostics,
                         {name, state, errors, warnings, stampedCount, copy.has_value()});
    }
    if (format != "json" && code != kExitOk && !session.firstProblem().empty())
        err << "orvex: " << userText(session.firstProblem()) << "\n";
    if (code == kExitOk && state.empty()) code = kExitToolFailed;
    if (code == kExitOk && state != stateCompiled()) code = kExitInError;
    return code;
}

} // namespace orvex::app
