// The window state the host keeps beside the repository.
#include "host_test_util.hpp"

#include <gtest/gtest.h>

namespace orvex::host {
namespace {

// Carries the ProgID it was made for, so a test can check which ProgID the factory received.
class FakeControl : public com::IUnknown {
public:
    explicit FakeControl(std::string id) : progId(std::move(id)) {}
    std::string progId;
};

// Each test gets a fresh repository holding one package with two classes, an association between
// them and a diagram.
class WindowStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The repository is taken before anything is added, so the test reads the builder's later
        // additions through it.
        repo = b.repository();
        pkg = b.addPackage("Modelo");
        cls = b.addClass(pkg, "Cliente");
        other = b.addClass(pkg, "Pedido");
        con = b.addAssociation(cls, other);
        dia = b.addDiagram(pkg, "Clases");
    }
    RepositoryBuilder b;
    std::shared_ptr<Repository> repo;
    std::int32_t pkg = 0, cls = 0, other = 0, con = 0, dia = 0;
};

// With nothing selected, both the type query and the item query answer otNone and leave the out
// pointer null.
TEST_F(WindowStateTest, SelectionAndContextItemGiveLiveItemsOfTheirType) {
    ea::DispatchPtr item;
    EXPECT_EQ(repo->GetTreeSelectedItemType(), ea::otNone);
    EXPECT_EQ(repo->GetTreeSelectedItem(item), ea::otNone);
    EXPECT_EQ(item, nullptr);

    struct Case {
        ea::ObjectType type;
        std::int32_t id;
    };
    // For each kind of item, the context item must come back with its type, and handing it to
    // ShowInProjectView must record the same type and id.
    for (const Case& c : {Case{ea::otPackage, pkg}, Case{ea::otElement, cls}, Case{ea::otConnector, con},
                          Case{ea::otDiagram, dia}}) {
        repo->setContextItem(c.type, c.id);
        EXPECT_EQ(repo->GetContextItemType(), c.type);
        ASSERT_EQ(repo->GetContextItem(item), c.type);
        ItemRef shown;
        repo->ShowInProjectView(item);
        EXPECT_EQ(repo->lastShownInProjectView(), (ItemRef{c.type, c.id}));
    }
    // The tree selection is set apart from the context item, so this reads the class Cliente and
    // not the diagram left as context by the last case.
    repo->setTreeSelection(ea::otElement, cls);
    ASSERT_EQ(repo->GetTreeSelectedItem(item), ea::otElement);
    EXPECT_EQ(com::queryInterface<ea::IDualElement>(item)->Name(), "Cliente");
    // An item deleted since it was selected reads as nothing selected.
    repo->GetPackageByID(pkg)->Elements()->Delete(0);
    // The selection still holds Cliente's id, but a lookup that finds no live item reports otNone
    // and clears the pointer.
    EXPECT_EQ(repo->GetTreeSelectedItem(item), ea::otNone);
    EXPECT_EQ(item, nullptr);
    EXPECT_THROW(repo->ShowInProjectView(nullptr), ea::HostError);
}

// Control creation goes through a factory the test installs; without one, AddTab throws.
TEST_F(WindowStateTest, TabsCreateTheirControlThroughTheFactory) {
    EXPECT_THROW(repo->AddTab("Orvex", "Orvex_Panel.OrvexPanel"), ea::HostError) << "no factory yet";
    std::vector<std::string> asked;
    // Records every ProgID it is asked for and returns no control for "Nada.Nada", which drives
    // the failure case below.
    repo->setControlFactory([&](const std::string& progId) -> std::shared_ptr<com::IUnknown> {
        asked.push_back(progId);
        if (progId == "Nada.Nada") return nullptr;
        return std::make_shared<FakeControl>(progId);
    });
    auto control = repo->AddTab("Orvex", "Orvex_Panel.OrvexPanel");
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<FakeControl>(control)->progId, "Orvex_Panel.OrvexPanel");
    EXPECT_EQ(repo->IsTabOpen("Orvex"), 1);
    // Reopening an existing tab name returns the stored control without asking the factory again,
    // so asked holds one entry.
    EXPECT_EQ(repo->AddTab("Orvex", "Orvex_Panel.OrvexPanel"), control) << "an open tab keeps its control";
    EXPECT_EQ(asked.size(), 1u);
    // A factory that returns null makes AddTab throw, and no tab is left open under that name.
    EXPECT_THROW(repo->AddTab("Otra", "Nada.Nada"), ea::HostError);
    EXPECT_EQ(repo->IsTabOpen("Otra"), 0);
    // The newly added tab comes to the front, which moves Orvex from 1 (in front) to 2 (open
    // behind).
    repo->AddTab("Segunda", "X.Y");
    EXPECT_EQ(repo->IsTabOpen("Orvex"), 2) << "open but not in front";
    EXPECT_TRUE(repo->ActivateTab("Orvex"));
    EXPECT_EQ(repo->IsTabOpen("Orvex"), 1);
    EXPECT_FALSE(repo->ActivateTab("Ninguna"));
    // Tabs are listed in the order they were opened; the failed "Otra" is absent.
    EXPECT_EQ(repo->tabs(), (std::vector<std::string>{"Orvex", "Segunda"}));
    EXPECT_TRUE(repo->RemoveTab("Orvex"));
    // Removing a tab twice gives false the second time.
    EXPECT_FALSE(repo->RemoveTab("Orvex"));
    EXPECT_EQ(repo->IsTabOpen("Orvex"), 0);
    // Orvex was in front after ActivateTab; once it is removed, Segunda is the active tab.
    EXPECT_EQ(repo->activeTab(), "Segunda");
    EXPECT_EQ(repo->tabControl("Orvex"), nullptr);
}

// Each call is logged in call order and repeats are kept, so two reloads give two entries;
// RefreshModelView takes 0 as well as a package id.
TEST_F(WindowStateTest, DiagramsOpenedSavedAndReloadedAreRecorded) {
    repo->OpenDiagram(dia);
    repo->ReloadDiagram(dia);
    repo->ReloadDiagram(dia);
    repo->SaveDiagram(dia);
    repo->RefreshModelView(pkg);
    repo->RefreshModelView(0);
    EXPECT_EQ(repo->openedDiagrams(), std::vector<std::int32_t>{dia});
    EXPECT_EQ(repo->reloadedDiagrams(), (std::vector<std::int32_t>{dia, dia}));
    EXPECT_EQ(repo->savedDiagrams(), std::vector<std::int32_t>{dia});
    EXPECT_EQ(repo->refreshedModelViews(), (std::vector<std::int32_t>{pkg, 0}));
    // Unknown ids throw before anything is logged, so the opened list still has one entry.
    EXPECT_THROW(repo->OpenDiagram(999), ea::HostError);
    EXPECT_THROW(repo->RefreshModelView(999), ea::HostError);
    EXPECT_EQ(repo->openedDiagrams().size(), 1u);
}

// The library version starts at 1308 and can be overridden; UI updates start enabled and batch
// append starts disabled.
TEST_F(WindowStateTest, VersionAddinsAndUiFlags) {
    EXPECT_EQ(repo->LibraryVersion(), 1308);
    EXPECT_GT(repo->LibraryVersion(), 789);
    repo->setLibraryVersion(700);
    EXPECT_EQ(repo->LibraryVersion(), 700);
    EXPECT_FALSE(repo->closeAddinsCalled());
    repo->CloseAddins();
    EXPECT_TRUE(repo->closeAddinsCalled());
    EXPECT_TRUE(repo->EnableUIUpdates());
    repo->SetEnableUIUpdates(false);
    EXPECT_FALSE(repo->EnableUIUpdates());
    EXPECT_FALSE(repo->BatchAppend());
    repo->SetBatchAppend(true);
    EXPECT_TRUE(repo->BatchAppend());
}

} // namespace
} // namespace orvex::host
