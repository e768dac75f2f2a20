// Inputs that are not regular files, nesting deeper than any model, and several orvex processes at once.
#include "app_test_support.hpp"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvex::app::testing {
namespace {

// The files of a folder other than the ones named.
std::vector<std::string> othersIn(const std::filesystem::path& dir, const std::vector<std::string>& known) {
    // Only the folder's direct entries are listed, not those of subfolders.
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (std::find(known.begin(), known.end(), name) == known.end()) out.push_back(name);
    }
    return out;
}

TEST_F(AppTest, ScriptsAndFixturesThatAreNotRegularFilesAreRefusedUnread) {
    const auto fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string before = readAll(repo);
    // Reading `/dev/zero` never ends, and opening a FIFO with no writer blocks. Both must
    // therefore be refused before being read, or the test would hang.
    for (const std::string& source : {std::string("/dev/zero"), fifo.string()}) {
        auto r = cli({"run", repo.string(), source});
        EXPECT_EQ(r.code, 2) << source;
        EXPECT_EQ(r.err, "orvex: \"" + source +
                             "\" is not a regular file (a device, pipe or socket), not a script\n");
        auto i = cli({"repo", "import", source, (dir / "new.qeax").string()});
        EXPECT_EQ(i.code, 2) << source;
        EXPECT_EQ(i.err, "orvex: \"" + source +
                             "\" is not a regular file (a device, pipe or socket), not a fixture\n");
        // The refused import must not create its target file.
        EXPECT_FALSE(std::filesystem::exists(dir / "new.qeax"));
    }
    EXPECT_EQ(readAll(repo), before);
}

// Elements nested `levels` deep in one package, one space of indentation per level.
std::string nestedFixture(int levels) {
    // For example, 3 levels gives "package Hondo", then " class C1", "  class C2" and "   class
    // C3", each on its own line.
    std::string text = "package Hondo\n";
    for (int i = 1; i <= levels; ++i)
        text += std::string(static_cast<std::size_t>(i), ' ') + "class C" + std::to_string(i) + "\n";
    return text;
}

TEST_F(AppTest, AFixtureNestedDeeperThanAnyModelIsRefusedAndLeavesNoFile) {
    for (const int levels : {1000, 20000}) {
        const auto fixture = writeFile(dir / "deep.orvex", nestedFixture(levels));
        const auto target = dir / "deep.qeax";
        auto r = cli({"repo", "import", fixture.string(), target.string()});
        EXPECT_EQ(r.code, 2) << levels;
        EXPECT_EQ(r.err,
                  fixture.string() + ":201:201: error: the items are nested more than 200 levels deep\n");
        // Only the test's own repository, the registry and the fixture may be present; no
        // `deep.qeax` and no leftover file.
        EXPECT_EQ(othersIn(dir, {"t.qeax", "registry", "deep.orvex"}), std::vector<std::string>{});
    }
}

// At 199 levels, one under the limit, the whole chain of import, export and compile must succeed.
TEST_F(AppTest, AFixtureNestedToTheLimitImportsCompilesAndExports) {
    const auto fixture = writeFile(dir / "deep.orvex", nestedFixture(199));
    const auto target = dir / "deep.qeax";
    auto r = cli({"repo", "import", fixture.string(), target.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    // Nothing is left beside the new file: no temporary copy, no journal.
    EXPECT_EQ(othersIn(dir, {"t.qeax", "registry", "deep.orvex", "deep.qeax"}), std::vector<std::string>{});
    auto e = cli({"repo", "export", target.string()});
    ASSERT_EQ(e.code, 0) << e.err;
    EXPECT_NE(e.out.find("class C199"), std::string::npos);
    auto c = cli({"compile", target.string(), "Hondo"});
    EXPECT_EQ(c.code, 0) << c.out << c.err;
}

TEST_F(AppTest, AFailedImportLeavesNeitherTheRepositoryNorATemporaryFile) {
    // The association names an element that the fixture never defines.
    const auto fixture = writeFile(dir / "bad.orvex", "package P\n  class A\n  association A -> Nadie\n");
    auto r = cli({"repo", "import", fixture.string(), (dir / "bad.qeax").string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("no element 'Nadie'"), std::string::npos) << r.err;
    EXPECT_EQ(othersIn(dir, {"t.qeax", "registry", "bad.orvex"}), std::vector<std::string>{});
    // An existing file is never replaced.
    const std::string before = readAll(repo);
    // The target already exists, so this import of a valid fixture must still be refused without
    // touching the file.
    auto again = cli({"repo", "import", (orvex::test::sourceDir() / "examples/tienda/tienda.orvex").string(),
                      repo.string()});
    EXPECT_EQ(again.code, 2);
    EXPECT_EQ(readAll(repo), before);
}

// Runs the command line in a child process; returns its exit code.
pid_t spawnCli(const std::vector<std::string>& args) {
    // The child runs the command in-process with string streams, then leaves through `std::_Exit`,
    // which skips `atexit` handlers and stdio flushing inherited from the test process.
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::ostringstream out, err;
        std::istringstream in;
        const int code = runCommandLine(args, out, err, in);
        std::_Exit(code);
    }
    return pid;
}

int waitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal is reported as 128 plus the signal number, so it can never look
    // like exit code 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(AppTest, TwoProcessesSharingOneRegistryFileBothSucceedEveryTime) {
    const auto script = writeFile(dir / "s.orvexs", "show panel\n");
    const auto registry = dir / "shared-registry";
    ::setenv("ORVEX_REGISTRY", registry.c_str(), 1);
    const auto copy = dir / "u.qeax";
    // Two distinct repository files share the single registry.
    std::filesystem::copy_file(repo, copy);
    for (int round = 0; round < 25; ++round) {
        // Each round starts from no registry file, so that both processes write it.
        std::filesystem::remove(registry);
        const pid_t a = spawnCli({"run", repo.string(), script.string()});
        const pid_t b = spawnCli({"run", copy.string(), script.string()});
        ASSERT_EQ(waitFor(a), 0) << "round " << round;
        ASSERT_EQ(waitFor(b), 0) << "round " << round;
        EXPECT_TRUE(std::filesystem::exists(registry));
    }
    EXPECT_EQ(othersIn(dir, {"t.qeax", "u.qeax", "registry", "shared-registry", "s.orvexs"}),
              std::vector<std::string>{});
}

TEST_F(AppTest, ARunLeavesAnUnchangedRegistryFileAloneAndSurvivesOneThatCannotBeSaved) {
    const auto script = writeFile(dir / "s.orvexs", "show panel\n");
    ASSERT_EQ(cli({"run", repo.string(), script.string()}).code, 0);
    struct stat first {};
    ASSERT_EQ(::stat((dir / "registry").c_str(), &first), 0);
    ASSERT_EQ(cli({"run", repo.string(), script.string()}).code, 0);
    struct stat second {};
    ASSERT_EQ(::stat((dir / "registry").c_str(), &second), 0);
    // Equal inode numbers show that the registry file was not replaced by a new file.
    EXPECT_EQ(first.st_ino, second.st_ino) << "the registry file was written again";

    // A registry whose folder is a file: it can be neither read nor saved; the run goes on.
    const auto blocker = writeFile(dir / "blocker", "x");
    ::setenv("ORVEX_REGISTRY", (blocker / "registry").c_str(), 1);
    auto r = cli({"run", repo.string(), script.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    // The failed registry save must not touch the file that stands in the way.
    EXPECT_EQ(readAll(blocker), "x");
}

} // namespace
} // namespace orvex::app::testing
