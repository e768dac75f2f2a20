/*
 * Builds one CLI11 parser for every orvex command and binds each option straight into shared
 * storage: a single SessionOptions and InstallationOptions for the session commands, and a request
 * struct or local for each other command. runCommandLine answers --help-gestures and unknown
 * command words before parsing. It turns CLI11's help, version and parse exceptions into output
 * and exit codes. It then checks --today, --server and --registry and calls the function of
 * whichever subcommand was parsed. A UserError leaves with its own exit code and any other
 * exception with kExitAddinFailed, each after flushing out.
 */
#include "cli.hpp"

#include "addin_process.hpp"
#include "base/nearest.hpp"
#include "diagram_command.hpp"
#include "gesture_help.hpp"
#include "host_relay_command.hpp"
#include "installation.hpp"
#include "outcome.hpp"
#include "serve.hpp"
#include "version.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>

namespace orvex::app {

namespace {

// --server and --registry as written, checked and turned into paths once the command line is parsed.
struct InstallationOptions {
    // These are kept optional so that an option not given stays distinct from one given empty.
    // They become paths only after parsing, through serverPathFor and checkRegistryFile.
    std::optional<std::string> server;
    std::optional<std::string> registry;
};

// This is called for run, shell, serve and compile with the same SessionOptions, which works
// because exactly one subcommand is parsed. Options put in the empty group are accepted but left
// out of --help.
void addSessionOptions(CLI::App& cmd, SessionOptions& o, InstallationOptions& install, bool withJson = true) {
    if (withJson) cmd.add_flag("--json", o.json, "print the transcript as JSON Lines");
    // IsMember refuses any locale other than es or en at parse time, as a ParseError that exits
    // with kExitRefused.
    cmd.add_option("--locale", o.locale, "decimal separator and short date format: es (default) or en")
        ->check(CLI::IsMember({"es", "en"}));
    // Only stored here; its YYYY-MM-DD shape is checked after parsing.
    cmd.add_option("--today", o.today, "the date used for new date values (YYYY-MM-DD)");
    cmd.add_option("--library-version", o.libraryVersion, "the host's LibraryVersion");
    cmd.add_option("--server", install.server,
                   "register the add-in's server under PATH (a folder stands for Orvex_Addin.dll in it); "
                   "help pages and language modules are looked for beside it");
    cmd.add_option("--registry", install.registry, "the registry file to use instead of the per-user one");
    // Diagnostic, left out of the help: the add-in talks to the host only through IDispatch names.
    cmd.add_flag("--late-bound", o.lateBound, "reach the host only late-bound, by its automation names")
        ->group("");
    cmd.add_flag("--relayed", o.relayed, "reach the host through the host relay, served in this process")
        ->group("");
    cmd.add_flag("--forwarded-dialogs", o.forwardedDialogs,
                 "play the add-in's dialogs through the forwarding driver, late-bound")
        ->group("");
    cmd.add_option("--addin-process", o.addinProcess,
                   "run the add-in in another process: this command, given --ready-file PATH")
        ->group("");
    cmd.add_option("--addin-wait", o.addinWaitSeconds, "how long the add-in's process may take to connect")
        ->group("");
}

// "orvex repo ls": the subcommands the parser had entered when it stopped.
std::string commandChain(CLI::App& app) {
    // After a parse, get_subcommands() lists the subcommands entered at each level. Taking the
    // first at each level gives, for a mistake in `orvex repo ls`, the chain "orvex repo ls".
    std::string chain = "orvex";
    CLI::App* at = &app;
    while (at != nullptr) {
        CLI::App* next = nullptr;
        for (auto* sub : at->get_subcommands()) {
            chain += " " + sub->get_name();
            next = sub;
            break;
        }
        at = next;
    }
    return chain;
}

// An unknown command word, with the nearest command names; "" when the words name commands.
std::string unknownCommand(CLI::App& app, const std::vector<std::string>& args) {
    // Walks the words while they name subcommands. It stops without a message at the first option,
    // at an empty word, or at a command with no subcommands, whose words are positionals for CLI11
    // to judge. For `repo lss` it reaches repo, does not find lss among repo's subcommands, and
    // reports it with the nearest name and repo's help.
    CLI::App* at = &app;
    std::string chain = "orvex";
    for (const auto& word : args) {
        if (word.empty() || word[0] == '-') return {};
        // The filter returning true lists every defined subcommand, not only parsed ones, since
        // nothing has been parsed yet.
        const auto subs = at->get_subcommands([](CLI::App*) { return true; });
        if (subs.empty()) return {};
        std::vector<std::string> names;
        CLI::App* found = nullptr;
        for (auto* sub : subs) {
            names.push_back(sub->get_name());
            if (sub->get_name() == word) found = sub;
        }
        if (found == nullptr)
            return "unknown command \"" + word + "\" for " + chain + base::didYouMean(word, names) +
                   " (see " + chain + " --help)";
        chain += " " + word;
        at = found;
    }
    return {};
}

} // namespace

int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   std::istream& in) {
    CLI::App app{"orvex: plays the modelling host on a repository file and drives the Orvex add-in", "orvex"};
    // Exactly one top-level command must be given; repoCmd asks the same of its own subcommands.
    app.require_subcommand(1);
    app.set_help_all_flag("--help-all", "show the help of every command");
    app.footer(exitCodeHelp());
    // CLI11 raises CallForVersion for this flag, and the handler below prints the text it carries.
    app.set_version_flag("--version", versionText(), "print the version and build, and exit");

    SessionOptions sessionOptions;
    InstallationOptions installation;
    // repo and script are shared by run and shell; only the parsed command reads them.
    std::string repo, script;

    auto* run =
        app.add_subcommand("run", "perform a gesture script on a repository and print the transcript");
    addSessionOptions(*run, sessionOptions, installation);
    run->add_option("FILE", repo, "the repository file")->required();
    run->add_option("SCRIPT", script, "the gesture script")->required();
    bool helpGestures = false; // answered before parsing; declared so that --help lists it
    run->add_flag("--help-gestures", helpGestures, "describe every gesture with an example, and exit");
    run->add_flag("--fail-on-error", sessionOptions.failOnError,
                  "exit 4 when a model is in error at the end of the script");

    auto* shell = app.add_subcommand("shell", "type gestures at a prompt; dialogs are drawn in the terminal");
    addSessionOptions(*shell, sessionOptions, installation);
    shell->add_option("FILE", repo, "the repository file")->required();

    // Each of serve, compile, diagram and host-relay fills its own request struct, which is passed
    // whole to its run function.
    ServeRequest serve;
    auto* srv = app.add_subcommand("serve", "play the host on a local web page: tree, menus, panel, dialogs");
    addSessionOptions(*srv, sessionOptions, installation);
    srv->add_option("FILE", serve.repo, "the repository file")->required();
    srv->add_option("--port", serve.port, "the port to listen on (default: a free one)");
    srv->add_option("--listen", serve.listen,
                    "the address to listen on (default 127.0.0.1: only this computer)");
    srv->add_flag("--open", serve.open, "open the page in the desktop's browser");

    CompileRequest compile;
    auto* comp = app.add_subcommand("compile", "compile a package as a model and print its diagnostics");
    addSessionOptions(*comp, sessionOptions, installation);
    comp->add_option("FILE", compile.repo, "the repository file")->required();
    comp->add_option("PACKAGE", compile.package, "the package to compile (path or #id)")->required();
    comp->add_option("--name", compile.name, "the model's name (default: the package's name)");
    comp->add_option("--option", compile.options, "a compiler option KEY=VALUE (repeatable)");
    comp->add_option(
            "--format", compile.format,
            "text (default): compiler-style lines; json: the transcript of run --json and a summary; "
            "diagnostics: one JSON object per diagnostic and a summary")
        ->check(CLI::IsMember({"text", "json", "diagnostics"}));
    comp->add_option("--color", compile.colour,
                     "colour error and warning: auto (default: on a terminal, unless NO_COLOR is set), "
                     "always or never")
        ->check(CLI::IsMember({"auto", "always", "never"}));
    comp->add_flag("--dry-run", compile.dryRun,
                   "compile and stamp on a copy: say what would be written, leave the file as it is");
    comp->footer(
        "compile writes the model's version stamp into the diagrams of the package and says how many "
        "it stamped;\n--dry-run leaves the file byte for byte as it was.");

    DiagramRequest diagram;
    // diagram takes no session options, so --locale, --server and the like are refused for it.
    auto* diag = app.add_subcommand("diagram", "draw a diagram of a repository as SVG");
    diag->add_option("FILE", diagram.repo, "the repository file (only read)")->required();
    diag->add_option("DIAGRAMPATH", diagram.diagram, "the diagram: Package/.../Name or #ID")->required();
    diag->add_option("-o,--output", diagram.output, "the SVG file to write (standard output when absent)");

    // Diagnostic, left out of the help: serves a repository to the Windows add-in under Wine.
    HostRelayRequest relay;
    auto* hostRelay = app.add_subcommand("host-relay", "serve a repository to one client in another process");
    hostRelay->group("");
    hostRelay->add_option("FILE", relay.repo, "the repository file")->required();
    hostRelay->add_option("--ready-file", relay.readyFile, "where to write the port and the token")
        ->required();
    hostRelay->add_option("--wait", relay.waitSeconds, "how long to wait for the client, in seconds");
    hostRelay->add_option("--library-version", relay.libraryVersion, "the host's LibraryVersion");

    // Diagnostic, left out of the help: the add-in in a process of its own, for `run --addin-process`.
    std::filesystem::path addinReadyFile;
    // addin-host takes no session options; its settings come from the session over the relay.
    auto* addinHost = app.add_subcommand("addin-host", "serve the add-in to a session in another process");
    addinHost->group("");
    addinHost->add_option("--ready-file", addinReadyFile, "the session's endpoint file")->required();

    bool markdown = false;
    auto* codes = app.add_subcommand("codes", "list every diagnostic and execution code with its text");
    codes->add_flag("--markdown", markdown, "as a Markdown table (the README's reference)");

    auto* repoCmd = app.add_subcommand("repo", "create, import, export and check repository files");
    repoCmd->require_subcommand(1);
    // file and fixture are shared by every repo subcommand. Their positions differ: import takes
    // FIXTURE then FILE, while export takes FILE then FIXTURE.
    std::string file, fixture;
    auto* rnew = repoCmd->add_subcommand("new", "create an empty repository file");
    rnew->add_option("FILE", file, "the repository file to create")->required();
    auto* rimport = repoCmd->add_subcommand("import", "make a repository file from a fixture");
    rimport->add_option("FIXTURE", fixture, "the fixture file")->required();
    rimport->add_option("FILE", file, "the repository file to create")->required();
    bool force = false;
    rimport->add_flag("--force", force, "replace FILE when it exists (only once the fixture was read whole)");
    auto* rexport = repoCmd->add_subcommand("export", "write a repository as a fixture");
    rexport->add_option("FILE", file, "the repository file")->required();
    rexport->add_option("FIXTURE", fixture, "the fixture file to write (standard output when absent)");
    auto* rcheck =
        repoCmd->add_subcommand("check", "check a repository file for damage (exit 1 when damaged)");
    rcheck->add_option("FILE", file, "the repository file")->required();
    auto* rtree =
        repoCmd->add_subcommand("tree", "list the packages with their ids, element counts and diagrams");
    rtree->add_option("FILE", file, "the repository file (only read)")->required();
    std::string packagePath;
    auto* rls = repoCmd->add_subcommand("ls", "list what one package holds, with the ids");
    rls->add_option("FILE", file, "the repository file (only read)")->required();
    rls->add_option("PACKAGE", packagePath, "the package: Package/.../Name (or \\), or #ID")->required();

    // This is answered before parsing so that run's required FILE and SCRIPT need not be given;
    // the flag may stand anywhere after run.
    if (!args.empty() && args[0] == "run" &&
        std::find(args.begin(), args.end(), "--help-gestures") != args.end()) {
        out << allGesturesHelp();
        return kExitOk;
    }
    // Checked before parsing so that the message can name the nearest command and the help to
    // read.
    if (const std::string unknown = unknownCommand(app, args); !unknown.empty()) {
        err << "orvex: " << unknown << "\n";
        return kExitRefused;
    }
    // CLI11's vector overload of parse expects the arguments in reverse order, last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return kExitOk;
    } catch (const CLI::CallForVersion& e) {
        out << e.what() << "\n";
        return kExitOk;
    } catch (const CLI::CallForAllHelp&) {
        out << app.help("", CLI::AppFormatMode::All);
        return kExitOk;
    } catch (const CLI::ParseError& e) {
        // Help of a subcommand arrives as CallForHelp too; everything else is a usage mistake.
        err << "orvex: " << e.what() << " (see " << commandChain(app) << " --help)\n";
        return kExitRefused;
    }

    try {
        // Only the length and the dashes at positions 4 and 7 are checked. A value written
        // "YYYY-M-D" has 8 characters and is refused; the digits themselves are not looked at
        // here.
        if (!sessionOptions.today.empty()) {
            const auto& t = sessionOptions.today;
            if (t.size() != 10 || t[4] != '-' || t[7] != '-')
                throw UserError("--today takes a date written YYYY-MM-DD, not \"" + t + "\"");
        }
        // serverPathFor turns the written --server into the server path, where a folder stands for
        // the DLL in it.
        if (installation.server) sessionOptions.server = serverPathFor(*installation.server);
        if (installation.registry) {
            // The registry file is checked before it is stored, so a bad one is refused with a
            // UserError before any command starts.
            checkRegistryFile(*installation.registry);
            sessionOptions.registry = *installation.registry;
        }
        // A CLI11 subcommand converts to true only when it was parsed, so one branch runs.
        if (*run) return runScript(repo, script, sessionOptions, out, err);
        if (*shell) return runShell(repo, sessionOptions, out, err, in);
        if (*srv) return runServe(serve, sessionOptions, out, err);
        if (*comp) return runCompile(compile, sessionOptions, out, err);
        if (*diag) return runDiagram(diagram, out);
        if (*codes) return printCodes(markdown, out);
        if (*hostRelay) return runHostRelay(relay, err);
        if (*addinHost) return runAddinHost(addinReadyFile, err);
        // new and export report failure only by throwing, so they return kExitOk whenever they
        // come back.
        if (*rnew) {
            repoNew(file);
            return kExitOk;
        }
        if (*rimport) {
            return repoImport(fixture, file, force, err);
        }
        if (*rexport) {
            repoExport(file, fixture, out);
            return kExitOk;
        }
        if (*rcheck) return repoCheck(file, out);
        if (*rtree) return repoTree(file, out);
        if (*rls) return repoList(file, packagePath, out);
    } catch (const UserError& e) {
        // Flushing out first keeps what was already printed ahead of the error line when both go
        // to one terminal.
        out.flush();
        err << "orvex: " << e.what() << "\n";
        return e.exitCode();
    } catch (const std::exception& e) {
        out.flush();
        err << "orvex: " << e.what() << "\n";
        return kExitAddinFailed;
    }
    return kExitOk;
}

} // namespace orvex::app
