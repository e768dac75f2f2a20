#include "cli.hpp"

#include "diagram_command.hpp"
#include "installation.hpp"

#include <CLI/CLI.hpp>
#include <iostream>

namespace orvex::app {

namespace {

// --server and --registry as written, checked and turned into paths once the command line is parsed.
struct InstallationOptions {
    std::optional<std::string> server;
    std::optional<std::string> registry;
};

void addSessionOptions(CLI::App& cmd, SessionOptions& o, InstallationOptions& install, bool withJson = true) {
    if (withJson) cmd.add_flag("--json", o.json, "print the transcript as JSON Lines");
    cmd.add_option("--locale", o.locale, "decimal separator and short date format: es (default) or en")
        ->check(CLI::IsMember({"es", "en"}));
    cmd.add_option("--today", o.today, "the date used for new date values (YYYY-MM-DD)");
    cmd.add_option("--library-version", o.libraryVersion, "the host's LibraryVersion");
    cmd.add_option("--server", install.server,
                   "register the add-in's server under PATH (a folder stands for Orvex_Addin.dll in it); "
                   "help pages and language modules are looked for beside it");
    cmd.add_option("--registry", install.registry, "the registry file to use instead of the per-user one");
}

} // namespace

int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   std::istream& in) {
    CLI::App app{"orvex: plays the modelling host on a repository file and drives the Orvex add-in", "orvex"};
    app.require_subcommand(1);
    app.set_help_all_flag("--help-all", "show the help of every command");

    SessionOptions sessionOptions;
    InstallationOptions installation;
    std::string repo, script;

    auto* run =
        app.add_subcommand("run", "perform a gesture script on a repository and print the transcript");
    addSessionOptions(*run, sessionOptions, installation);
    run->add_option("REPO", repo, "the repository file")->required();
    run->add_option("SCRIPT", script, "the gesture script")->required();

    auto* shell = app.add_subcommand("shell", "type gestures at a prompt; dialogs are drawn in the terminal");
    addSessionOptions(*shell, sessionOptions, installation);
    shell->add_option("REPO", repo, "the repository file")->required();

    CompileRequest compile;
    auto* comp = app.add_subcommand("compile", "compile a package as a model and print its diagnostics");
    addSessionOptions(*comp, sessionOptions, installation);
    comp->add_option("REPO", compile.repo, "the repository file")->required();
    comp->add_option("PACKAGE", compile.package, "the package to compile (path or #id)")->required();
    comp->add_option("--name", compile.name, "the model's name (default: the package's name)");
    comp->add_option("--option", compile.options, "a compiler option KEY=VALUE (repeatable)");

    DiagramRequest diagram;
    auto* diag = app.add_subcommand("diagram", "draw a diagram of a repository as SVG");
    diag->add_option("FILE", diagram.repo, "the repository file (only read)")->required();
    diag->add_option("DIAGRAMPATH", diagram.diagram, "the diagram: Package/.../Name or #ID")->required();
    diag->add_option("-o,--output", diagram.output, "the SVG file to write (standard output when absent)");

    auto* repoCmd = app.add_subcommand("repo", "create, import, export and check repository files");
    repoCmd->require_subcommand(1);
    std::string file, fixture;
    auto* rnew = repoCmd->add_subcommand("new", "create an empty repository file");
    rnew->add_option("FILE", file, "the repository file to create")->required();
    auto* rimport = repoCmd->add_subcommand("import", "make a repository file from a fixture");
    rimport->add_option("FIXTURE", fixture, "the fixture file")->required();
    rimport->add_option("FILE", file, "the repository file to create")->required();
    auto* rexport = repoCmd->add_subcommand("export", "write a repository as a fixture");
    rexport->add_option("FILE", file, "the repository file")->required();
    rexport->add_option("FIXTURE", fixture, "the fixture file to write (standard output when absent)");
    auto* rcheck =
        repoCmd->add_subcommand("check", "check a repository file for damage (exit 1 when damaged)");
    rcheck->add_option("FILE", file, "the repository file")->required();

    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return kExitOk;
    } catch (const CLI::CallForAllHelp&) {
        out << app.help("", CLI::AppFormatMode::All);
        return kExitOk;
    } catch (const CLI::ParseError& e) {
        // Help of a subcommand arrives as CallForHelp too; everything else is a usage mistake.
        err << "orvex: " << e.what() << " (see orvex --help)\n";
        return kExitRefused;
    }

    try {
        if (!sessionOptions.today.empty()) {
            const auto& t = sessionOptions.today;
            if (t.size() != 10 || t[4] != '-' || t[7] != '-')
                throw UserError("--today takes a date written YYYY-MM-DD, not \"" + t + "\"");
        }
        if (installation.server) sessionOptions.server = serverPathFor(*installation.server);
        if (installation.registry) {
            checkRegistryFile(*installation.registry);
            sessionOptions.registry = *installation.registry;
        }
        if (*run) return runScript(repo, script, sessionOptions, out, err);
        if (*shell) return runShell(repo, sessionOptions, out, err, in);
        if (*comp) return runCompile(compile, sessionOptions, out, err);
        if (*diag) return runDiagram(diagram, out);
        if (*rnew) {
            repoNew(file);
            return kExitOk;
        }
        if (*rimport) {
            repoImport(fixture, file);
            return kExitOk;
        }
        if (*rexport) {
            repoExport(file, fixture, out);
            return kExitOk;
        }
        if (*rcheck) return repoCheck(file, out);
    } catch (const UserError& e) {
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
