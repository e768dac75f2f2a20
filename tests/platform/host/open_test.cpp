// Opening repository files: a bad file gives a clear HostError and stays byte for byte as it was.
#include "host_test_util.hpp"
#include "support/paths.hpp"

#include <gtest/gtest.h>

namespace orvex::host {
namespace {

namespace fs = std::filesystem;
using testutil::readBytes;
using testutil::writeBytes;

// A valid repository of several pages to damage.
fs::path makeRepository(const fs::path& dir) {
    // Forty classes, each with 300 characters of notes, make the file span several pages. The
    // damage applied below assumes 4096-byte pages, so truncating at three pages or overwriting
    // pages two and three hits real data.
    fs::path file = dir / "good.qea";
    RepositoryBuilder b(file);
    {
        // All the inserts go in through one gesture.
        GestureScope gesture(*b.repository());
        auto p = b.addPackage("Modelo");
        for (int i = 0; i < 40; ++i) {
            auto c = b.addClass(p, "Clase" + std::to_string(i), {.notes = std::string(300, 'n')});
            b.addAttribute(c, "a", "int");
        }
    }
    // Closed so the finished file is on disk before a test copies or damages it.
    b.repository()->close();
    return file;
}

// A file that opens when it should not yields the readable text "(opened)", so the mismatch shows
// in the failure message.
std::string openError(const fs::path& file) {
    try {
        Repository::open(file);
    } catch (const ea::HostError& e) {
        return e.what();
    }
    return "(opened)";
}

// Each case has a name used for the test, a function that builds the bad file (from the good file
// when needed), and the expected message tail.
struct BadFile {
    const char* name;
    std::function<void(const fs::path& good, const fs::path& bad)> make;
    const char* expected; // the message after "repository file '<path>' " (its start for damaged files)
};

class OpenTest : public ::testing::TestWithParam<BadFile> {};

// Every bad file must be refused with the expected message. The bad file's bytes must not change,
// and the directory must gain no file, such as a journal.
TEST_P(OpenTest, IsRefusedWithAClearMessageAndLeftUnchanged) {
    const fs::path dir = orvex::test::freshTempDir();
    const fs::path good = makeRepository(dir);
    const fs::path bad = dir / "bad.qea";
    GetParam().make(good, bad);
    const std::string before = readBytes(bad);
    // Sorted file names of the directory, taken before and after the open.
    const auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto filesBefore = listing();
    const std::string expected = "repository file '" + bad.string() + "' " + GetParam().expected;
    const std::string message = openError(bad);
    // A trailing space marks an expected text that is only the start of the message, because the
    // rest of a damage report comes from SQLite. For example, only "repository file '<bad>' is
    // damaged: " is compared.
    if (expected.back() == ' ')
        EXPECT_EQ(message.substr(0, expected.size()), expected) << message;
    else
        EXPECT_EQ(message, expected);
    EXPECT_EQ(readBytes(bad), before) << "the file must stay byte for byte as it was";
    EXPECT_EQ(listing(), filesBefore) << "no journal or other file left behind";
}

INSTANTIATE_TEST_SUITE_P(
    BadFiles, OpenTest,
    ::testing::Values(BadFile{"TextFile",
                              [](const fs::path&, const fs::path& bad) {
                                  // Plain text, with no SQLite header.
                                  writeBytes(bad, "package Modelo\n  class A\n");
                              },
                              "is not a repository (not a SQLite database)"},
                      BadFile{"EmptyFile", [](const fs::path&, const fs::path& bad) { writeBytes(bad, ""); },
                              "is not a repository (not a SQLite database)"},
                      BadFile{"Truncated",
                              [](const fs::path& good, const fs::path& bad) {
                                  // Only the first three 4096-byte pages of the good file are
                                  // kept.
                                  writeBytes(bad, readBytes(good).substr(0, 3 * 4096));
                              },
                              "is damaged: "},
                      BadFile{"Corrupt",
                              [](const fs::path& good, const fs::path& bad) {
                                  std::string bytes = readBytes(good);
                                  // Bytes from offset 100 of the second page to the end of the
                                  // third are overwritten with one fixed value. The first page is
                                  // left intact.
                                  for (std::size_t i = 4096 + 100; i < 4096 * 3; ++i)
                                      bytes[i] = static_cast<char>(0xA5);
                                  writeBytes(bad, bytes);
                              },
                              "is damaged: "},
                      BadFile{"MissingTable",
                              [](const fs::path& good, const fs::path& bad) {
                                  // A valid SQLite file, changed only by removing a table the
                                  // repository needs.
                                  fs::copy_file(good, bad);
                                  sqlite3* db = nullptr;
                                  sqlite3_open(bad.string().c_str(), &db);
                                  sqlite3_exec(db, "DROP TABLE t_diagramlinks", nullptr, nullptr, nullptr);
                                  sqlite3_close(db);
                              },
                              "is not a repository: it has no table t_diagramlinks"},
                      BadFile{"MissingColumn",
                              [](const fs::path& good, const fs::path& bad) {
                                  // A valid SQLite file, changed only by removing one column from
                                  // t_connector.
                                  fs::copy_file(good, bad);
                                  sqlite3* db = nullptr;
                                  sqlite3_open(bad.string().c_str(), &db);
                                  sqlite3_exec(db, "ALTER TABLE t_connector DROP COLUMN DestRole", nullptr,
                                               nullptr, nullptr);
                                  sqlite3_close(db);
                              },
                              "is not a repository: table t_connector has no column DestRole"}),
    [](const ::testing::TestParamInfo<BadFile>& p) { return std::string(p.param.name); });

// Opening a missing file reports "not found" and must not leave an empty file behind.
TEST(OpenMissingTest, AMissingFileIsReportedAndNotCreated) {
    const fs::path file = orvex::test::freshTempDir() / "nada.qea";
    EXPECT_EQ(openError(file), "repository file '" + file.string() + "' not found");
    EXPECT_FALSE(fs::exists(file));
}

TEST(OpenGoodTest, AGoodFileOpensAndReadsBack) {
    const fs::path dir = orvex::test::freshTempDir();
    const fs::path file = makeRepository(dir);
    auto repo = Repository::open(file);
    // makeRepository creates one model, which holds the 40 classes.
    ASSERT_EQ(repo->Models()->Count(), 1);
    EXPECT_EQ(testutil::at<ea::IDualPackage>(repo->Models(), 0)->Elements()->Count(), 40);
}

// A process killed in mid-gesture is simulated by copying the database and its rollback journal
// while a transaction is still open. The copy must open at its last commit.
TEST(OpenGoodTest, AFileLeftMidGestureByAKilledProcessOpensAtItsLastCommit) {
    const fs::path dir = orvex::test::freshTempDir();
    const fs::path file = makeRepository(dir);
    const fs::path killed = dir / "killed.qea";
    {
        // A gesture large enough to reach the file, copied with its journal before it ends.
        sqlite3* db = nullptr;
        sqlite3_open(file.string().c_str(), &db);
        // With cache_size = 1, SQLite must spill changed pages into the database file before
        // commit. The file then holds uncommitted changes, and the journal holds the original
        // pages.
        sqlite3_exec(db, "PRAGMA cache_size = 1; BEGIN; DELETE FROM t_attribute;", nullptr, nullptr, nullptr);
        for (int i = 0; i < 300; ++i)
            sqlite3_exec(db, "INSERT INTO t_object (Name, Note) VALUES ('x', hex(randomblob(400)))", nullptr,
                         nullptr, nullptr);
        // Both files are copied while the transaction is still open. The journal is copied with
        // it, so the copy looks as if its writer was killed.
        fs::copy_file(file, killed);
        fs::copy_file(file.string() + "-journal", killed.string() + "-journal");
        // Rolled back so the good file itself ends unchanged.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // A non-empty journal confirms the copy really needs recovery, so the test does exercise it.
    ASSERT_GT(fs::file_size(killed.string() + "-journal"), 0u);
    auto repo = Repository::open(killed);
    auto pkg = testutil::at<ea::IDualPackage>(repo->Models(), 0);
    // The 300 inserted rows are gone, and the deleted attribute is back on the first class.
    EXPECT_EQ(pkg->Elements()->Count(), 40);
    EXPECT_EQ(testutil::at<ea::IDualElement>(pkg->Elements(), 0)->Attributes()->Count(), 1);
}

// Create on a path that already exists throws, and the file keeps its content.
TEST(CreateTest, AnExistingFileIsNeverReplaced) {
    const fs::path dir = orvex::test::freshTempDir();
    const fs::path file = dir / "x.qea";
    writeBytes(file, "keep me");
    EXPECT_THROW(Repository::create(file), ea::HostError);
    EXPECT_EQ(readBytes(file), "keep me");
}

} // namespace
} // namespace orvex::host
