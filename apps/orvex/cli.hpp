#pragma once
// The `orvex` command line: run, shell, compile and repo, with the exit codes people and scripts rely on.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::app {

// The exit codes of every command, so that a script can tell a broken tool from a broken model. The table
// printed by `orvex --help` and kept in the README is exitCodeTable().
enum ExitCode : int {
    kExitOk = 0,
    kExitToolFailed =
        1, // an add-in method or the host failed, a file could not be written, an internal error
    kExitAddinFailed = kExitToolFailed,
    kExitRefused = 2,      // a bad argument, a file that cannot be used, a gesture refused or malformed
    kExitExpectFailed = 3, // the script ran to the end but an `expect` failed
    kExitInError = 4,      // what was checked is in error: the model (compile, run --fail-on-error), the file
                           // (repo check)
};

struct ExitCodeRow {
    int code;
    const char* meaning;
};
const std::vector<ExitCodeRow>& exitCodeTable();

// A mistake a person made (missing file, bad option, unknown path, ...): one clear message, then exit.
class UserError : public std::runtime_error {
public:
    explicit UserError(const std::string& message, int exitCode = kExitRefused)
        : std::runtime_error(message), exitCode_(exitCode) {}
    int exitCode() const { return exitCode_; }

private:
    int exitCode_;
};

// The options every session command takes.
struct SessionOptions {
    bool json = false;
    std::string locale = "es";
    std::string today;                 // YYYY-MM-DD, empty for the real date
    std::optional<int> libraryVersion; // the host's LibraryVersion; the host's default when unset
    // The add-in's server path to register (its help pages and language modules are beside it); the
    // program's folder when unset.
    std::optional<std::filesystem::path> server;
    // The registry file to use instead of the per-user one.
    std::optional<std::filesystem::path> registry;
    bool failOnError = false; // run: exit kExitInError when a model ends in error
    // The add-in reaches the host only late-bound: the repository published under the host's automation
    // names and called back through them (a check that nothing depends on the C++ host objects).
    bool lateBound = false;
    // The add-in reaches the host through the relay, served on a thread of this process (a check that the
    // relay changes nothing).
    bool relayed = false;
    // The add-in's dialogs reach the session only through the forwarding driver and the session's driver
    // object, late-bound, as they do from an add-in in another process (a check that forwarding changes
    // nothing).
    bool forwardedDialogs = false;
    // The add-in runs in another process: this command, started with `--ready-file PATH` appended, serves
    // it over the relay (`orvex addin-host`, or a Windows host of the DLL); empty for the add-in in process.
    std::string addinProcess;
    int addinWaitSeconds = 60; // how long that process may take to connect and set itself up
};

// Runs the command line; out and err receive what the command prints. in is read by `shell`.
int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   std::istream& in);

// The commands, callable in-process (tests). Each throws UserError for a person's mistake.
int runScript(const std::filesystem::path& repo, const std::filesystem::path& script,
              const SessionOptions& options, std::ostream& out, std::ostream& err);
int runShell(const std::filesystem::path& repo, const SessionOptions& options, std::ostream& out,
             std::ostream& err, std::istream& in);
struct CompileRequest {
    std::filesystem::path repo;
    std::string package;
    std::optional<std::string> name;
    std::vector<std::string> options; // KEY=VALUE
    bool dryRun = false;              // everything happens on a copy; the file is left as it was
    std::string format = "text";      // text, json (the transcript, as --json) or diagnostics
    std::string colour = "auto";      // auto, always or never
};
int runCompile(const CompileRequest& request, const SessionOptions& options, std::ostream& out,
               std::ostream& err);
void repoNew(const std::filesystem::path& file);
// Makes a new repository file from a fixture. A malformed fixture's problems go to err, one line each, and
// the result is kExitRefused with no file made. With force an existing file is replaced, but only by a
// complete new repository: the fixture is imported beside it first, and a malformed fixture leaves the file
// as it was.
int repoImport(const std::filesystem::path& fixture, const std::filesystem::path& file, bool force,
               std::ostream& err);
// Writes the fixture to the given file, or to out when fixture is empty.
void repoExport(const std::filesystem::path& file, const std::filesystem::path& fixture, std::ostream& out);
// Lists the packages of the file with their ids, element counts and diagrams.
int repoTree(const std::filesystem::path& file, std::ostream& out);
// Lists what the package at PATH (or #ID) holds: packages, elements and diagrams with their ids.
int repoList(const std::filesystem::path& file, const std::string& path, std::ostream& out);
// Prints what a full check finds in the file; kExitOk when sound, kExitInError when damaged.
int repoCheck(const std::filesystem::path& file, std::ostream& out);

// The diagnostic and execution codes, from the catalogue tables: code, severity ("step" for an execution
// step), the compiler option that turns it off (empty when none), and its text with placeholders.
struct CodeRow {
    std::string code, severity, option, text;
};
std::vector<CodeRow> codeTable();
// Prints them as a list, or with markdown as the README's table.
int printCodes(bool markdown, std::ostream& out);

} // namespace orvex::app
