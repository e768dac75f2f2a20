#pragma once
// The `orvex` command line: run, shell, compile and repo, with the exit codes people and scripts rely on.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::app {

// Exit codes of `orvex run` (the other commands use the same meaning where it applies).
enum ExitCode : int {
    kExitOk = 0,
    kExitAddinFailed = 1, // an add-in method failed, or (compile) the model ended in error
    kExitRefused = 2,     // a gesture refused or malformed, a bad argument, a file that cannot be used
    kExitExpectFailed = 3,
};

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
};
int runCompile(const CompileRequest& request, const SessionOptions& options, std::ostream& out,
               std::ostream& err);
void repoNew(const std::filesystem::path& file);
void repoImport(const std::filesystem::path& fixture, const std::filesystem::path& file);
// Writes the fixture to the given file, or to out when fixture is empty.
void repoExport(const std::filesystem::path& file, const std::filesystem::path& fixture, std::ostream& out);
// Prints what a full check finds in the file; kExitOk when sound, kExitAddinFailed when damaged.
int repoCheck(const std::filesystem::path& file, std::ostream& out);

} // namespace orvex::app
