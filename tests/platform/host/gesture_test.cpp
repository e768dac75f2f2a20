// One transaction per host gesture: nothing of a gesture is visible to others before it ends, everything
// written is committed when it ends (also by an error), and a failing write leaves nothing half-written.
#include "host_test_util.hpp"
#include "support/paths.hpp"

#include <gtest/gtest.h>

namespace orvex::host {
namespace {

using testutil::Peek;

class GestureTest : public ::testing::Test {
protected:
    void SetUp() override {
        file = orvex::test::freshTempDir() / "g.qea";
        b = std::make_unique<RepositoryBuilder>(file);
        repo = b->repository();
        pkg = b->addPackage("Modelo");
    }
    std::filesystem::path file;
    std::unique_ptr<RepositoryBuilder> b;
    std::shared_ptr<Repository> repo;
    std::int32_t pkg = 0;
};

TEST_F(GestureTest, WritesOutsideAGestureAreCommittedAtOnce) {
    Peek peek(file);
    b->addClass(pkg, "A");
    EXPECT_EQ(peek.count("t_object", "Name = 'A'"), 1);
    EXPECT_FALSE(repo->inGesture());
}

TEST_F(GestureTest, AGesturesWritesAreOneTransactionCommittedAtItsEnd) {
    Peek peek(file);
    {
        GestureScope gesture(*repo);
        EXPECT_TRUE(repo->inGesture());
        auto a = b->addClass(pkg, "A");
        b->addAttribute(a, "x", "int");
        {
            GestureScope inner(*repo); // nested gestures join the outer one
            b->addClass(pkg, "B");
        }
        EXPECT_EQ(peek.count("t_object"), 0) << "not visible to others before the gesture ends";
        EXPECT_EQ(repo->GetPackageByID(pkg)->Elements()->Count(), 2) << "visible to the gesture itself";
    }
    EXPECT_FALSE(repo->inGesture());
    EXPECT_EQ(peek.count("t_object"), 2);
    EXPECT_EQ(peek.count("t_attribute"), 1);
}

TEST_F(GestureTest, AGestureEndingByAnErrorCommitsWhatWasWrittenAndNothingOfTheFailedWrite) {
    Peek peek(file);
    try {
        GestureScope gesture(*repo);
        b->addClass(pkg, "Antes");
        auto c = com::queryInterface<ea::IDualConnector>(
            repo->GetElementByID(repo->findElement("Modelo/Antes")->ElementID())
                ->Connectors()
                ->AddNew("x", "Association"));
        c->SetSupplierID(777); // unknown: the Update fails
        c->Update();
        ADD_FAILURE() << "the Update should have failed";
    } catch (const ea::HostError& e) {
        EXPECT_STREQ(e.what(), "Element 777 not found");
    }
    EXPECT_FALSE(repo->inGesture());
    EXPECT_EQ(peek.count("t_object", "Name = 'Antes'"), 1);
    EXPECT_EQ(peek.count("t_connector"), 0);
}

TEST_F(GestureTest, AFailedCascadeInsideAGestureIsUndoneWhole) {
    auto a = b->addClass(pkg, "A");
    b->addAttribute(a, "x", "int");
    Peek peek(file);
    repo->beginGesture();
    // A write that fails midway (a table the cascade needs is gone) must leave the element intact.
    repo->store()->db().exec("ALTER TABLE t_diagramobjects RENAME TO t_gone");
    auto elements = repo->GetPackageByID(pkg)->Elements();
    EXPECT_THROW(elements->Delete(0), ea::HostError);
    repo->store()->db().exec("ALTER TABLE t_gone RENAME TO t_diagramobjects");
    repo->endGesture();
    EXPECT_EQ(peek.count("t_object", "Name = 'A'"), 1);
    EXPECT_EQ(peek.count("t_attribute"), 1);
}

TEST_F(GestureTest, AFailedCommitIsReportedNotLost) {
    // Another connection holding a read lock makes the commit fail (the file is busy).
    sqlite3* reader = nullptr;
    sqlite3_open_v2(file.string().c_str(), &reader, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_busy_timeout(reader, 0);
    sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM t_object;", nullptr, nullptr, nullptr);
    {
        GestureScope gesture(*repo);
        b->addClass(pkg, "A");
        EXPECT_THROW(gesture.end(), ea::HostError);
    }
    EXPECT_FALSE(repo->inGesture());
    EXPECT_EQ(repo->takeGestureError(), "");
    {
        GestureScope gesture(*repo);
        b->addClass(pkg, "B");
    } // the commit fails in the destructor
    EXPECT_NE(repo->takeGestureError().find("locked"), std::string::npos);
    EXPECT_EQ(repo->takeGestureError(), "") << "cleared by reading";
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    Peek peek(file);
    EXPECT_EQ(peek.count("t_object"), 0) << "a failed commit writes nothing";
    b->addClass(pkg, "C");
    EXPECT_EQ(peek.count("t_object"), 1) << "the repository works on afterwards";
}

TEST_F(GestureTest, ClosingCommitsAnUnfinishedGesture) {
    repo->beginGesture();
    b->addClass(pkg, "A");
    repo->close();
    Peek peek(file);
    EXPECT_EQ(peek.count("t_object", "Name = 'A'"), 1);
}

} // namespace
} // namespace orvex::host
