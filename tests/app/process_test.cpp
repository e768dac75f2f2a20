// The built `orvex` program run as a process: the exit codes a script sees, what `compile` says it wrote,
// a dry run that leaves the file byte for byte, and suggestions for mistyped names.
#include "process_support.hpp"
#include "script.hpp"

namespace orvex::app::testing {
namespace {

// Runs the built orvex program as a separate process and checks what a caller would see: exit
// codes, the exact error text for near-miss names and missing arguments, help that matches the
// README, and files left unchanged or replaced only when the command allows it. Every test goes
// through runProcess, usually with env() so each run points ORVEX_REGISTRY into the test's own
// folder. broken() lazily imports a one-class model the tests expect to compile in error, and the
// same file is reused within a test. README checks read the source tree's README and fixture
// README, so the docs and the program must change together.
constexpr const char* kBrokenModel = "package M\n  class A\n    attr x: entero\n";

class ProcessTest : public AppTest {
protected:
    // Imports kBrokenModel into the test folder the first time it is called and returns the same
    // path afterwards; the test below calls it twice while building its case table, and only the
    // first call imports. A failed import is recorded with EXPECT, not ASSERT, so the path is
    // still returned and later checks fail on their own.
    std::filesystem::path broken() {
        const auto file = dir / "broken.qeax";
        if (!std::filesystem::exists(file)) {
            auto r = cli(
                {"repo", "import", writeFile(dir / "broken.orvex", kBrokenModel).string(), file.string()});
            EXPECT_EQ(r.code, 0) << r.err;
        }
        return file;
    }
    // Passed as overrides to runProcess, so only ORVEX_REGISTRY is replaced and the rest of the
    // parent's environment is kept.
    std::map<std::string, std::string> env() const {
        return {{"ORVEX_REGISTRY", (dir / "registry").string()}};
    }
};

TEST_F(ProcessTest, EachExitCodeSaysWhatHappened) {
    const auto failedExpect = writeFile(
        dir / "expect.orvexs", std::string(kCompileTienda) + "menu TreeView Orvexia Compilación Opciones...\n"
                                                             "expect asoc_sin_nombre unchecked\n"
                                                             "click Cancelar\n");
    const auto compileBroken =
        writeFile(dir / "broken.orvexs", "select package M\n"
                                         "menu TreeView Orvexia Compilación \"Nueva Compilacion...\"\n"
                                         "type nombreModelo M\n"
                                         "click Compilar\n");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int code;
        // Searched in stdout and stderr joined together, so a case passes whichever stream carries
        // the text.
        const char* says; // on stdout or stderr
    };
    // The expected codes run 0, 4, 0, 4, 3, 2, 2, 1. Running a script that leaves M in error still
    // exits 0 and only prints CM0004; the same run with --fail-on-error exits 4, like compiling M
    // directly.
    const std::vector<Case> cases = {
        {"a sound model", {"compile", repo.string(), "Tienda"}, 0, "COMPILADO (0 errors, 2 warnings)"},
        {"a model in error", {"compile", broken().string(), "M"}, 4, "ERRONEO (1 error, 0 warnings)"},
        {"a script that leaves a model in error",
         {"run", broken().string(), compileBroken.string()},
         0,
         "CM0004"},
        {"the same, asked to fail on it",
         {"run", "--fail-on-error", broken().string(), compileBroken.string()},
         4,
         "the model M is in error"},
        {"a failed expect",
         {"run", repo.string(), failedExpect.string()},
         3,
         "expectations: 1 of 1 failed (line 6)"},
        {"a bad argument", {"compile", repo.string(), "Tienda", "--option", "multi_pre=7"}, 2, "multi_pre"},
        {"an unusable file", {"compile", (dir / "none.qeax").string(), "Tienda"}, 2, "no repository file"},
        {"an output that cannot be written",
         {"repo", "export", repo.string(), (dir / "no-such-folder" / "x.orvex").string()},
         1,
         "cannot write"},
    };
    for (const auto& c : cases) {
        const auto r = runProcess(c.args, env());
        EXPECT_EQ(r.code, c.code) << c.what << "\n" << r.out << r.err;
        EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << c.what << "\n" << r.out << r.err;
    }
}

TEST_F(ProcessTest, HelpListsEveryExitCode) {
    const auto r = runProcess({"--help"});
    EXPECT_EQ(r.code, 0);
    // Each row of exitCodeTable() must appear as two spaces, the code, two spaces and the meaning,
    // e.g. "  0  " followed by row 0's meaning.
    for (const auto& row : exitCodeTable())
        EXPECT_NE(r.out.find("  " + std::to_string(row.code) + "  " + row.meaning), std::string::npos)
            << r.out;
    // The README lists the same codes.
    const std::string readme = readAll(orvex::test::sourceDir() / "README.md");
    // The README must have a markdown table row "| code | meaning |" for every row, so adding a
    // code to the table without documenting it fails here.
    for (const auto& row : exitCodeTable())
        EXPECT_NE(readme.find("| " + std::to_string(row.code) + " | " + row.meaning + " |"),
                  std::string::npos)
            << row.meaning;
}

TEST_F(ProcessTest, CompileSaysWhatItStampedAndADryRunLeavesTheFileByteForByte) {
    // Captured before anything runs so both the byte-for-byte comparison after the dry run and the
    // changed-file check after the real compile compare against the untouched repository.
    const std::string before = readAll(repo);
    // The working copy goes to the temporary folder, and is gone afterwards.
    const auto tmp = dir / "tmp";
    std::filesystem::create_directory(tmp);
    // TMPDIR points at a fresh empty folder, so is_empty afterwards shows the dry run removed
    // whatever it put there.
    auto dryEnv = env();
    dryEnv["TMPDIR"] = tmp.string();
    auto dry = runProcess({"compile", "--dry-run", repo.string(), "Tienda"}, dryEnv);
    EXPECT_EQ(dry.code, 0) << dry.err;
    // The summary and the dry-run line must be consecutive, and the path printed must be exactly
    // repo.string().
    EXPECT_NE(dry.out.find("model Tienda: COMPILADO (0 errors, 2 warnings)\n"
                           "dry run: would have stamped 3 diagrams in " +
                           repo.string() + "; the file is unchanged\n"),
              std::string::npos)
        << dry.out;
    EXPECT_EQ(readAll(repo), before);
    EXPECT_TRUE(std::filesystem::is_empty(tmp));

    auto real = runProcess({"compile", repo.string(), "Tienda"}, env());
    EXPECT_EQ(real.code, 0) << real.err;
    EXPECT_NE(real.out.find("stamped 3 diagrams in " + repo.string() + "\n"), std::string::npos) << real.out;
    // The real compile must change the file, which shows the dry run's unchanged file is not just
    // a compile that never writes.
    EXPECT_NE(readAll(repo), before);
    // The dry run printed the same diagnostics as the real compilation.
    EXPECT_EQ(dry.out.substr(0, dry.out.find("dry run:")), real.out.substr(0, real.out.find("stamped ")));
}

TEST_F(ProcessTest, ADryRunOfAModelInErrorStillSaysSoAndWritesNothing) {
    const auto file = broken();
    const std::string before = readAll(file);
    auto r = runProcess({"compile", "--dry-run", file.string(), "M"}, env());
    EXPECT_EQ(r.code, 4) << r.out << r.err;
    EXPECT_EQ(readAll(file), before);
}

TEST_F(ProcessTest, NearMissesGetSuggestions) {
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // Each near miss exits 2 with stderr matched exactly. A suggestion can fix case ("tienda"), a
    // missing letter, or a trailing slash ("Tienda/Catalgo/" suggests "Tienda/Catalogo");
    // "Nada/Ventas" gets no suggestion. Mistyped commands and subcommands name their parent
    // command and its help.
    const std::vector<Case> cases = {
        {{"compile", repo.string(), "Tienda/Venta"},
         "orvex: no package \"Tienda/Venta\" in \"" + repo.string() +
             "\" (did you mean \"Tienda/Ventas\"?)\n"},
        {{"compile", repo.string(), "tienda"},
         "orvex: no package \"tienda\" in \"" + repo.string() + "\" (did you mean \"Tienda\"?)\n"},
        {{"repo", "ls", repo.string(), "Tienda/Catalgo/"},
         "orvex: no package \"Tienda/Catalgo/\" in \"" + repo.string() +
             "\" (did you mean \"Tienda/Catalogo\"?)\n"},
        {{"compile", repo.string(), "Nada/Ventas"},
         "orvex: no package \"Nada/Ventas\" in \"" + repo.string() + "\"\n"},
        {{"compyle", repo.string(), "Tienda"},
         "orvex: unknown command \"compyle\" for orvex (did you mean \"compile\"?) (see orvex --help)\n"},
        {{"repo", "lst", repo.string()},
         "orvex: unknown command \"lst\" for orvex repo (did you mean \"ls\"?) (see orvex repo --help)\n"},
    };
    // None of the failing commands may touch the repository.
    const std::string before = readAll(repo);
    for (const auto& c : cases) {
        const auto r = runProcess(c.args, env());
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_EQ(r.err, c.err);
    }
    EXPECT_EQ(readAll(repo), before);
}

TEST_F(ProcessTest, RepoTreeAndLsFindPackagesWrittenEitherWay) {
    const auto tree = runProcess({"repo", "tree", repo.string()});
    ASSERT_EQ(tree.code, 0) << tree.err;
    EXPECT_NE(tree.out.find("Tienda/ [#"), std::string::npos) << tree.out;
    EXPECT_NE(tree.out.find("  Ventas/ [#"), std::string::npos) << tree.out;
    EXPECT_NE(tree.out.find("    diagram \"Ventas\" [#2]"), std::string::npos) << tree.out;

    const auto slash = runProcess({"repo", "ls", repo.string(), "Tienda/Ventas"});
    ASSERT_EQ(slash.code, 0) << slash.err;
    EXPECT_NE(slash.out.find("  Class \"Pedido\" [#"), std::string::npos) << slash.out;
    // Backslashes and a trailing separator of either kind must list exactly what the plain slash
    // form lists.
    for (const std::string written : {"Tienda\\Ventas", "Tienda\\Ventas\\", "Tienda/Ventas/"}) {
        const auto r = runProcess({"repo", "ls", repo.string(), written});
        EXPECT_EQ(r.code, 0) << written << r.err;
        EXPECT_EQ(r.out, slash.out) << written;
    }
}

TEST_F(ProcessTest, VersionAndMissingArgumentsPointToTheirHelp) {
    const auto version = runProcess({"--version"});
    EXPECT_EQ(version.code, 0);
    // rfind with position 0 only matches at the start, so this is a prefix check on the version
    // line.
    EXPECT_EQ(version.out.rfind("orvex 1.0.0 (commit ", 0), 0u) << version.out;
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // Each command given the repository but not its required argument exits 2 and names the
    // missing argument and the command's own help.
    const std::vector<Case> cases = {
        {{"run", repo.string()}, "orvex: SCRIPT is required (see orvex run --help)\n"},
        {{"repo", "ls", repo.string()}, "orvex: PACKAGE is required (see orvex repo ls --help)\n"},
        {{"compile", repo.string()}, "orvex: PACKAGE is required (see orvex compile --help)\n"},
    };
    for (const auto& c : cases) {
        const auto r = runProcess(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, c.err);
    }
    // Every command names the repository the same way.
    for (const char* command : {"run", "shell", "compile", "diagram"}) {
        const auto help = runProcess({command, "--help"});
        EXPECT_NE(help.out.find("FILE"), std::string::npos) << command;
        EXPECT_EQ(help.out.find("REPO"), std::string::npos) << command;
    }
}

TEST_F(ProcessTest, TheReadmeListsEveryCodeAsOrvexCodesPrintsIt) {
    const auto r = runProcess({"codes", "--markdown"});
    ASSERT_EQ(r.code, 0) << r.err;
    // The markdown output must appear verbatim as one substring of the README, so any difference
    // in spacing or order fails.
    EXPECT_NE(readAll(orvex::test::sourceDir() / "README.md").find(r.out), std::string::npos)
        << "the README's table of codes is not what orvex codes --markdown prints:\n"
        << r.out;
    for (const char* code : {"CM0001", "CM0015", "CM0021", "CM0024", "EM0001", "EM00007", "EM0009"})
        EXPECT_NE(r.out.find("| " + std::string(code) + " |"), std::string::npos) << code;
    // The plain listing prints one line per code; CM0015's line must name the option that turns it
    // off.
    const auto plain = runProcess({"codes"});
    EXPECT_NE(plain.out.find("CM0015  warning (off with asoc_sin_nombre=false)\n"), std::string::npos)
        << plain.out;
}

TEST_F(ProcessTest, GestureHelpHasAnExampleForEveryGestureThatParses) {
    const auto r = runProcess({"run", "--help-gestures"});
    ASSERT_EQ(r.code, 0) << r.err;
    for (const auto& usage : gestureSummary()) {
        const std::string word = usage.substr(0, usage.find(' '));
        // A "\n" is prepended to the output so the first gesture's heading, at the very start,
        // also matches "\nword: ".
        EXPECT_NE(("\n" + r.out).find("\n" + word + ": "), std::string::npos) << word;
    }
    int examples = 0;
    for (const auto& line : lines(r.out)) {
        const std::string mark = "  example: ";
        if (line.rfind(mark, 0) != 0) continue;
        ++examples;
        EXPECT_NO_THROW(parseGesture(line.substr(mark.size()), 1)) << line;
    }
    EXPECT_GE(examples, 30);
    // The shell answers help GESTURE, and a mistyped one with the nearest.
    const auto shell = runProcess({"shell", repo.string()}, env(), "help click\nhelp slect\nquit\n");
    EXPECT_NE(shell.out.find("click: Presses a button"), std::string::npos) << shell.out;
    EXPECT_EQ(shell.err, "no gesture \"slect\" (did you mean \"select\"?) (help lists them)\n");
    EXPECT_EQ(shell.code, 2);
}

TEST_F(ProcessTest, ImportForceReplacesOnlyWithACompleteRepository) {
    const auto fixture = writeFile(dir / "small.orvex", "package Solo\n  class A\n");
    const std::string before = readAll(repo);
    // Without --force the file is kept; a malformed fixture with --force keeps it too.
    EXPECT_EQ(runProcess({"repo", "import", fixture.string(), repo.string()}).code, 2);
    const auto bad = writeFile(dir / "bad.orvex", "package Solo\n  clas A\n");
    const auto refused = runProcess({"repo", "import", "--force", bad.string(), repo.string()});
    EXPECT_EQ(refused.code, 2);
    // The error gives file:line:column, here 2:3 for "clas" after the two-space indent, and
    // suggests the keyword.
    EXPECT_EQ(refused.err, bad.string() + ":2:3: error: unknown keyword 'clas' (did you mean \"class\"?)\n");
    EXPECT_EQ(readAll(repo), before);
    const auto replaced = runProcess({"repo", "import", "--force", fixture.string(), repo.string()});
    EXPECT_EQ(replaced.code, 0) << replaced.err;
    // The export must hold the new package and nothing from the Tienda model it replaced.
    const std::string exported = runProcess({"repo", "export", repo.string()}).out;
    EXPECT_NE(exported.find("package Solo\n  class A\n"), std::string::npos) << exported;
    EXPECT_EQ(exported.find("Tienda"), std::string::npos) << exported;
    // No entry left in the folder may have a name containing "t.qeax.".
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find("t.qeax."), std::string::npos)
            << entry.path() << " is left beside the file";
}

// The fenced example of a README section: its ```-block or its indented lines after `heading`.
std::string fencedBlock(const std::string& text, const std::string& heading) {
    // Returns what lies between the first "```\n" after the heading and the next one, skipping the
    // four characters of the opening fence. For "# H\n```\nabc\n```\n" the fence opens at 4 and
    // closes at 12, giving substr(8, 4) = "abc\n". An absent heading yields an empty string.
    const auto at = text.find(heading);
    if (at == std::string::npos) return {};
    const auto open = text.find("```\n", at);
    const auto close = text.find("```\n", open + 4);
    return text.substr(open + 4, close - open - 4);
}

TEST_F(ProcessTest, TheFixtureReadmeExampleCompilesAsItReads) {
    const std::string example =
        fencedBlock(readAll(orvex::test::fixturesDir() / "README.md"), "# Repository fixtures");
    // The example must declare an enumeration, since the panel check below looks for it.
    ASSERT_NE(example.find("class Categoria stereotype=enumeration"), std::string::npos) << example;
    const auto file = dir / "example.qeax";
    ASSERT_EQ(
        runProcess({"repo", "import", writeFile(dir / "example.orvex", example).string(), file.string()})
            .code,
        0);
    const auto r = runProcess({"compile", file.string(), "Modelo"}, env());
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    // Warnings are allowed; only a line containing ": error " fails the test.
    EXPECT_EQ(r.out.find(": error "), std::string::npos) << r.out;
    // The enumeration is one, in the panel too.
    const auto panel = runProcess(
        {"run", file.string(),
         writeFile(dir / "panel.orvexs", "select package Modelo\n"
                                         "menu TreeView Orvexia Compilación \"Nueva Compilacion...\"\n"
                                         "type nombreModelo Modelo\nclick Compilar\nshow panel\n")
             .string()},
        env());
    // The panel's show output must list Categoria as one class marked <enum>.
    EXPECT_NE(panel.out.find("class <enum> Categoria"), std::string::npos) << panel.out;
}

TEST_F(ProcessTest, TheReadmeWalkthroughWorksAsWritten) {
    // After the example session, as the README's set-up leaves the repository.
    ASSERT_EQ(runProcess({"run", repo.string(),
                          (orvex::test::sourceDir() / "examples/tienda/sesion.orvexs").string()},
                         env())
                  .code,
              0);
    const std::string readme = readAll(orvex::test::sourceDir() / "README.md");
    const auto from = readme.find("## Five minutes in the shell");
    const auto to = readme.find("### How menus and controls are named");
    ASSERT_NE(from, std::string::npos);
    std::string gestures;
    std::vector<std::string> prompts;
    // Only lines indented by four spaces that contain "> " are gestures, and the "orvex shell"
    // command line is skipped. In "    orvex> help" the prompt is "orvex" and the gesture "help".
    for (const auto& line : lines(readme.substr(from, to - from))) {
        const auto prompt = line.find("> ");
        if (line.rfind("    ", 0) != 0 || prompt == std::string::npos ||
            line.find("orvex shell") != std::string::npos)
            continue;
        prompts.push_back(line.substr(4, prompt - 4));
        gestures += line.substr(prompt + 2) + "\n";
    }
    // At least eight prompts must be found, so a renamed heading or reformatted block cannot make
    // the test pass with nothing to run.
    ASSERT_GE(prompts.size(), 8u) << gestures;
    const auto r = runProcess({"shell", repo.string()}, env(), gestures);
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("    model Tienda [COMPILADO]\n"), std::string::npos) << r.out;
    // Each prompt shown is the caption of the dialog on top at that point.
    for (const auto& p : prompts) {
        // The plain "orvex" prompt is the shell's own; every other prompt must appear in the
        // output as "[ caption ]".
        if (p == "orvex") continue;
        EXPECT_NE(r.out.find("[ " + p + " ]"), std::string::npos) << p;
    }
}

} // namespace
} // namespace orvex::app::testing
