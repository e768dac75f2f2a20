// The fault-injecting host: the call a plan names fails with a clear host error and writes nothing, every
// other call reaches the host unchanged, and a failed commit rolls the gesture back.
#include "platform/host/repository.hpp"
#include "platform/host/repository_builder.hpp"
#include "platform/host_faults/faulty_repository.hpp"
#include "support/paths.hpp"

#include <gtest/gtest.h>

namespace orvex::host {
namespace {

// Fixture that builds a file-backed repository in a fresh temp dir, holding a package, a class and
// a diagram. It wraps the repository in FaultyRepository with a shared FaultPlan. Tests act
// through `faulty` and judge the result by reopening the file, so only what reached the file
// counts.
class FaultyRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh directory per test keeps one test's file from affecting another.
        file = orvex::test::freshTempDir() / "f.qea";
        b = std::make_unique<RepositoryBuilder>(file);
        repo = b->repository();
        pkg = b->addPackage("Modelo");
        clase = b->addClass(pkg, "Cliente");
        diagrama = b->addDiagram(pkg, "Clases");
        // `plan` is created at its declaration, before SetUp, so the wrapper and the tests share
        // one plan that tests arm later.
        faulty = std::make_shared<FaultyRepository>(repo, plan);
    }
    // What another program reads in the file.
    std::string versionInFile() {
        // A separate open reads what is on disk, not the state held by `repo`.
        auto again = Repository::open(file);
        return again->GetDiagramByID(diagrama)->Version();
    }
    std::int32_t elementsInFile() {
        auto again = Repository::open(file);
        return again->GetPackageByID(pkg)->Elements()->Count();
    }

    std::filesystem::path file;
    std::unique_ptr<RepositoryBuilder> b;
    std::shared_ptr<Repository> repo;
    std::shared_ptr<FaultPlan> plan = std::make_shared<FaultPlan>();
    std::shared_ptr<FaultyRepository> faulty;
    std::int32_t pkg = 0, clase = 0, diagrama = 0;
};

TEST_F(FaultyRepositoryTest, WithoutAPlanEveryCallReachesTheHost) {
    auto diagram = faulty->GetDiagramByID(diagrama);
    diagram->SetVersion("v1");
    EXPECT_TRUE(diagram->Update());
    auto nuevo = com::queryInterface<ea::IDualElement>(
        faulty->GetPackageByID(pkg)->Elements()->AddNew("Pedido", "Class"));
    ASSERT_NE(nuevo, nullptr);
    EXPECT_TRUE(nuevo->Update());
    EXPECT_EQ(versionInFile(), "v1");
    // The count is two: Cliente plus the new Pedido.
    EXPECT_EQ(elementsInFile(), 2);
    // The plan counts calls even when none is armed to fail: the diagram's Update and the new
    // element's Update.
    EXPECT_EQ(plan->calls(HostCall::Update), 2);
    EXPECT_EQ(plan->calls(HostCall::AddNew), 1);
    EXPECT_EQ(plan->faults(), 0);
    // Items handed back to the host are its own again.
    faulty->ShowInProjectView(faulty->GetElementByID(clase));
    EXPECT_EQ(repo->lastShownInProjectView(), (ItemRef{ea::otElement, clase}));
}

TEST_F(FaultyRepositoryTest, TheNthUpdateFailsOnceAndWritesNothing) {
    // Arming for call 2 lets the first Update through and fails the second.
    plan->failNth(HostCall::Update, 2);
    auto diagram = faulty->GetDiagramByID(diagrama);
    diagram->SetVersion("uno");
    EXPECT_TRUE(diagram->Update());
    diagram->SetVersion("dos");
    try {
        diagram->Update();
        FAIL() << "the second Update should fail";
    } catch (const ea::HostError& e) {
        EXPECT_STREQ(e.what(), "Injected fault: Update #2 failed");
    }
    // The failed Update left the file at "uno".
    EXPECT_EQ(versionInFile(), "uno");
    diagram->SetVersion("tres");
    EXPECT_TRUE(diagram->Update()) << "a planned fault fires once";
    EXPECT_EQ(versionInFile(), "tres");
    EXPECT_EQ(plan->faults(), 1);
}

TEST_F(FaultyRepositoryTest, EveryKindOfItemCountsItsUpdates) {
    // Items reached through collections and ends are wrapped too.
    plan->failNth(HostCall::Update, 1);
    auto element = com::queryInterface<ea::IDualElement>(faulty->GetPackageByID(pkg)->Elements()->GetAt(0));
    ASSERT_NE(element, nullptr);
    EXPECT_THROW(element->Update(), ea::HostError);
    plan->failNth(HostCall::Update, 1);
    EXPECT_THROW(faulty->GetPackageByID(pkg)->Update(), ea::HostError);
    plan->failNth(HostCall::Update, 1);
    auto diagrams = faulty->GetPackageByID(pkg)->Diagrams();
    EXPECT_THROW(com::queryInterface<ea::IDualDiagram>(diagrams->GetAt(0))->Update(), ea::HostError);
    EXPECT_EQ(plan->faults(), 3);
}

TEST_F(FaultyRepositoryTest, TheNthAddNewFailsAndAddsNothing) {
    plan->failNth(HostCall::AddNew, 1);
    auto elements = faulty->GetPackageByID(pkg)->Elements();
    EXPECT_THROW(elements->AddNew("Pedido", "Class"), ea::HostError);
    // The failed AddNew added nothing, either in memory or in the file.
    EXPECT_EQ(elements->Count(), 1);
    EXPECT_EQ(elementsInFile(), 1);
    auto nuevo = com::queryInterface<ea::IDualElement>(elements->AddNew("Pedido", "Class"));
    ASSERT_NE(nuevo, nullptr);
    nuevo->Update();
    EXPECT_EQ(elementsInFile(), 2);
}

TEST_F(FaultyRepositoryTest, AFailedCommitRollsTheGestureBack) {
    // Commits are checked through the repository's before-commit hook, which the plan supplies, so
    // arming Commit fails the first commit.
    repo->setBeforeCommit(plan->commitCheck());
    plan->failNth(HostCall::Commit, 1);
    const std::string before = versionInFile();
    {
        // The gesture groups the Update; end() commits it. When the commit throws, the scope's
        // changes do not reach the file.
        GestureScope gesture(*repo);
        auto diagram = faulty->GetDiagramByID(diagrama);
        diagram->SetVersion("perdido");
        diagram->Update();
        EXPECT_THROW(gesture.end(), ea::HostError);
    }
    EXPECT_EQ(versionInFile(), before);
    {
        GestureScope gesture(*repo);
        auto diagram = faulty->GetDiagramByID(diagrama);
        diagram->SetVersion("guardado");
        diagram->Update();
        gesture.end();
    }
    EXPECT_EQ(versionInFile(), "guardado");
    // Both commits are counted, the failed one and the successful one.
    EXPECT_EQ(plan->calls(HostCall::Commit), 2);
}

TEST(FaultPlan, RejectsANegativeCallNumber) {
    FaultPlan plan;
    // A negative call number is refused, while counting a call that was never made does not throw.
    EXPECT_THROW(plan.failNth(HostCall::Update, -1), std::invalid_argument);
    EXPECT_NO_THROW(plan.count(HostCall::Update));
}

} // namespace
} // namespace orvex::host
