// `orvex run` and the `orvex repo` commands.
#include "cli.hpp"
#include "outcome.hpp"
#include "package_lookup.hpp"
#include "platform/host/fixture.hpp"
#include "platform/host/repository.hpp"
#include "session.hpp"

#include <charconv>
#include <fstream>
#include <iostream>
#include <sstream>

namespace orvex::app {

namespace {

// Checks in order that the file exists, is not a directory, is a regular file and is at most 256
// MiB, then reads all of it in binary mode. Each failed check throws a `UserError` that names
// `what`.
std::string readFile(const std::filesystem::path& file, const char* what) {
    std::error_code ec;
    // The `error_code` overloads report a filesystem failure through `ec` instead of throwing.
    // Here a failure reads as "does not exist".
    if (!std::filesystem::exists(file, ec))
        throw UserError(std::string("no ") + what + " \"" + file.string() + "\"");
    if (std::filesystem::is_directory(file, ec))
        throw UserError("\"" + file.string() + "\" is a directory, not a " + what);
    // A device or a pipe could be read for ever (/dev/zero): only a regular file of sane size is read.
    if (!std::filesystem::is_regular_file(file, ec))
        throw UserError("\"" + file.string() + "\" is not a regular file (a device, pipe or socket), not a " +
                        what);
    // 256 << 20 is 268,435,456 bytes, which is 256 MiB.
    constexpr std::uintmax_t kLargest = 256u << 20;
    if (std::filesystem::file_size(file, ec) > kLargest)
        throw UserError("\"" + file.string() + "\" is larger than 256 MiB, too large for a " +
                        std::string(what));
    std::ifstream in(file, std::ios::binary);
    if (!in) throw UserError(std::string("cannot read the ") + what + " \"" + file.string() + "\"");
    std::ostringstream ss;
    // Copies the whole stream buffer into the string, so the text keeps its bytes and line endings
    // unchanged.
    ss << in.rdbuf();
    return ss.str();
}

// Line n (1-based) of a text, empty when the text is shorter.
std::string_view nthLine(std::string_view text, int n) {
    // Steps past n-1 newlines. For "a\nbc\n" with n=2, the first newline is at 1, so `start`
    // becomes 2, and the result is `substr(2, 4-2)`, which is "bc". Any n of 1 or less gives the
    // first line.
    std::size_t start = 0;
    for (int l = 1; l < n && start != std::string_view::npos; ++l) {
        start = text.find('\n', start);
        if (start != std::string_view::npos) ++start;
    }
    // More lines were asked for than the text has. For "a\nbc\n" with n=4, the third search fails
    // and the result is empty.
    if (start == std::string_view::npos) return {};
    const auto end = text.find('\n', start);
    // A last line with no trailing newline runs to the end of the text.
    return text.substr(start, end == std::string_view::npos ? end : end - start);
}

// A fixture's problems as a compiler writes them, one line each: "FILE:LINE:COLUMN: error: TEXT", the column
// where the line's item starts.
void printFixtureProblems(const std::string& source, const std::string& text, const host::FixtureError& e,
                          std::ostream& err) {
    // One line per problem, in the order the `FixtureError` lists them.
    for (const auto& p : e.problems())
        err << source << ":" << p.line << ":" << firstColumn(nthLine(text, p.line))
            << ": error: " << p.message << "\n";
    // Added only when the importer stopped at `kMostFixtureProblems`, so the count shown is the
    // cap and not the real total.
    if (e.moreProblems())
        err << source << ": error: more than " << host::kMostFixtureProblems << " errors; stopped there\n";
}

// "FILE:LINE:COLUMN: error: TEXT" for a problem the session met at "line N: TEXT" (or "FILE: error: TEXT"
// when it names no line), as compilers write them.
std::string scriptProblemLine(const std::filesystem::path& script, const std::string& scriptText,
                              const std::string& problem) {
    std::string where = script.string();
    std::string text = problem;
    if (problem.rfind("line ", 0) == 0) {
        const auto colon = problem.find(": ");
        int line = 0;
        // Takes the text between "line " and the first ": ". When there is no ": ", the number is
        // empty, `from_chars` fails and the problem is kept whole.
        const auto number = problem.substr(5, colon == std::string::npos ? 0 : colon - 5);
        auto [p, ec] = std::from_chars(number.data(), number.data() + number.size(), line);
        if (ec == std::errc() && p == number.data() + number.size() && line > 0) {
            where +=
                ":" + std::to_string(line) + ":" + std::to_string(firstColumn(nthLine(scriptText, line)));
            text = problem.substr(colon + 2);
        }
    }
    return where + ": error: " + text;
}

} // namespace

// Parses the whole script before anything else. Then it opens, runs and closes a `Session` on the
// repository, and maps the session's outcome to an exit code.
int runScript(const std::filesystem::path& repo, const std::filesystem::path& script,
              const SessionOptions& options, std::ostream& out, std::ostream& err) {
    // The whole script is read first, and every malformed line reported: a script with one stops before
    // the repository is touched.
    const std::string text = readFile(script, "script");
    // At most 20 malformed lines are collected. `moreProblems` says there were more.
    constexpr std::size_t kMostProblems = 20;
    ParsedScript parsed = parseScriptCollecting(text, kMostProblems);
    if (!parsed.problems.empty()) {
        for (const auto& p : parsed.problems)
            err << script.string() << ":" << p.line << ":" << p.column << ": error: " << p.reason << "\n";
        if (parsed.moreProblems)
            err << script.string() << ": error: more than " << kMostProblems
                << " malformed lines; stopped there\n";
        // Returns before the `Session` is built, so the repository file is never opened.
        return kExitRefused;
    }
    Transcript transcript(out, options.json ? TranscriptFormat::Json : TranscriptFormat::Text);
    ScriptSource source(std::move(parsed.gestures));
    Session session(options, transcript, source);
    session.open(repo);
    session.run();
    // The models in error are read before `session.close()`, while the session is still open.
    // Without `failOnError` the list stays empty.
    const std::vector<std::string> inError =
        options.failOnError ? modelsInError(session) : std::vector<std::string>{};
    session.close();
    transcript.expectationSummary();
    int code = session.exitCode();
    // `kExitOk` and `kExitExpectFailed` get no problem line; every other code does, as long as the
    // session recorded a problem.
    if (code != kExitOk && code != kExitExpectFailed && !session.firstProblem().empty()) {
        // Flushing `out` first keeps the transcript ahead of the error line when both streams go
        // to one terminal.
        out.flush();
        err << scriptProblemLine(script, text, session.firstProblem()) << "\n";
    }
    // Models in error only change a run that otherwise succeeded into `kExitInError`. A failed run
    // keeps its own code.
    if (code == kExitOk && !inError.empty()) {
        out.flush();
        for (const auto& name : inError)
            err << "orvex: " << script.string() << ": the model " << name << " is in error\n";
        code = kExitInError;
    }
    return code;
}

namespace {

// Refuses a path that already exists, and a parent directory that is missing. A bare file name has
// an empty parent and is accepted.
void requireNewFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec))
        throw UserError("\"" + file.string() + "\" already exists; a repository is only made as a new file");
    const auto dir = file.parent_path();
    if (!dir.empty() && !std::filesystem::is_directory(dir, ec))
        throw UserError("no directory \"" + dir.string() + "\" to make \"" + file.filename().string() +
                        "\" in");
}

} // namespace

// Any `std::exception` from `Repository::open` is rethrown as a `UserError` that names the file.
std::shared_ptr<host::Repository> openRepository(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) throw UserError("no repository file \"" + file.string() + "\"");
    try {
        return host::Repository::open(file);
    } catch (const std::exception& e) {
        throw UserError("\"" + file.string() + "\" is not a usable repository: " + e.what());
    }
}

// The repository is created and closed at once, so the command leaves behind only the new file.
void repoNew(const std::filesystem::path& file) {
    requireNewFile(file);
    try {
        host::Repository::create(file)->close();
    } catch (const std::exception& e) {
        throw UserError("cannot create \"" + file.string() + "\": " + e.what());
    }
}

int repoImport(const std::filesystem::path& fixture, const std::filesystem::path& file, bool force,
               std::ostream& err) {
    const std::string text = readFile(fixture, "fixture");
    std::error_code ec;
    // Replacing happens only with `--force` on an existing path. Without `--force`,
    // `requireNewFile` refuses an existing file.
    const bool replace = force && std::filesystem::exists(file, ec);
    if (replace && !std::filesystem::is_regular_file(file, ec))
        throw UserError("\"" + file.string() + "\" is not a regular file; --force only replaces a file");
    // A replaced file is made beside it and renamed over it only once it is complete.
    const std::filesystem::path target =
        replace ? std::filesystem::path(file.string() + ".orvex-import") : file;
    // Clears a temporary file left by an earlier import, so that `requireNewFile` accepts the
    // name.
    if (replace) std::filesystem::remove(target, ec);
    requireNewFile(target);
    try {
        host::importFixture(text, target, fixture.string())->close();
    } catch (const host::FixtureError& e) {
        printFixtureProblems(fixture.string(), text, e, err);
        return kExitRefused;
    } catch (const std::exception& e) {
        // On any other failure the partly made target is removed before the `UserError` is thrown.
        std::filesystem::remove(target, ec);
        throw UserError("cannot make \"" + file.string() + "\" from \"" + fixture.string() +
                        "\": " + e.what());
    }
    if (!replace) return kExitOk;
    // The rename puts the completed file in place of the old one. If it fails, the temporary file
    // is removed and the exit code is `kExitToolFailed`.
    std::filesystem::rename(target, file, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(target, ignored);
        throw UserError("cannot replace \"" + file.string() + "\": " + ec.message(), kExitToolFailed);
    }
    return kExitOk;
}

// Reads the whole repository into fixture text and closes it before writing anything. An empty
// fixture path sends the text to `out`.
void repoExport(const std::filesystem::path& file, const std::filesystem::path& fixture, std::ostream& out) {
    auto repo = openRepository(file);
    std::string text;
    try {
        text = host::exportFixture(*repo);
    } catch (const std::exception& e) {
        throw UserError("cannot read \"" + file.string() + "\": " + e.what());
    }
    repo->close();
    if (fixture.empty()) {
        out << text;
        return;
    }
    // `trunc` replaces any existing fixture file completely.
    std::ofstream f(fixture, std::ios::binary | std::ios::trunc);
    if (!f) throw UserError("cannot write \"" + fixture.string() + "\"", kExitToolFailed);
    f << text;
    // Checking the flush makes a write error show up here, instead of being lost when the stream
    // is destroyed.
    if (!f.flush()) throw UserError("cannot write \"" + fixture.string() + "\"", kExitToolFailed);
}

} // namespace orvex::app
