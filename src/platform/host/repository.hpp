#pragma once
// The host stand-in: a repository file (SQLite, in the host's own tables) behind the IDualRepository
// interface, with the window state the host keeps beside it (selection, context item, tabs, diagrams shown)
// and the look-ups the front end uses to name items by path.
#include "interfaces/host.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvex::host {

class Store;

// An item named by its kind and host id (what the window state records).
struct ItemRef {
    ea::ObjectType type = ea::otNone;
    std::int32_t id = 0;
    friend bool operator==(const ItemRef&, const ItemRef&) = default;
};

// A call of the add-in on the host's window that a person sees: the project tree showing an item, a tab
// added or removed, a diagram opened or reloaded. `item` names the item or diagram; `caption` the tab.
struct WindowCall {
    std::string call;
    ItemRef item;
    std::string caption;
};

// Makes the control of a tab from its ProgID (AddTab); null when it cannot.
using ControlFactory = std::function<std::shared_ptr<com::IUnknown>(const std::string& progId)>;

class Repository final : public ea::IDualRepository {
    struct Private {};

public:
    // Opens an existing repository file. A file that is missing, not a SQLite database, damaged, or lacks
    // one of the seven tables gives ea::HostError and is left exactly as it was.
    static std::shared_ptr<Repository> open(const std::filesystem::path& file);
    // Creates a new repository file with the seven tables and t_xref; an existing file is never replaced.
    static std::shared_ptr<Repository> create(const std::filesystem::path& file);
    // A new empty repository held in memory (tests).
    static std::shared_ptr<Repository> createInMemory();

    Repository(Private, std::shared_ptr<Store> store, std::filesystem::path file);
    ~Repository() override;

    const std::filesystem::path& file() const { return file_; }
    bool isOpen() const;
    // Commits an unfinished gesture and closes the file; items still held then fail with HostError.
    void close();

    // --- gestures: the writes of one gesture are one transaction, committed when it ends (also when it
    // ends by an error). Writes outside a gesture are committed at once.
    void beginGesture();
    void endGesture();
    bool inGesture() const;
    // True once a call met a damaged page or index of the file: the gesture under way was rolled back, and
    // nothing more is written (every later write or gesture fails).
    bool damaged() const;
    // The text of the last gesture commit that failed where it could not be thrown (a GestureScope ending
    // during unwinding), cleared by reading it; "" when none failed.
    std::string takeGestureError();
    // A check run before each gesture commit: when it throws, the gesture's writes are rolled back and the
    // commit fails with its error (FaultPlan::commitCheck injects commit failures this way).
    void setBeforeCommit(std::function<void()> check);

    // --- IDualRepository
    ea::PackagePtr GetPackageByID(std::int32_t id) override;
    ea::ElementPtr GetElementByID(std::int32_t id) override;
    ea::DiagramPtr GetDiagramByID(std::int32_t id) override;
    ea::ConnectorPtr GetConnectorByID(std::int32_t id) override;
    ea::ObjectType GetTreeSelectedItemType() override;
    ea::ObjectType GetTreeSelectedItem(ea::DispatchPtr& item) override;
    ea::ObjectType GetContextItemType() override;
    ea::ObjectType GetContextItem(ea::DispatchPtr& item) override;
    std::shared_ptr<com::IUnknown> AddTab(const std::string& tabName, const std::string& progId) override;
    std::int32_t IsTabOpen(const std::string& tabName) override;
    bool ActivateTab(const std::string& tabName) override;
    bool RemoveTab(const std::string& tabName) override;
    void OpenDiagram(std::int32_t diagramId) override;
    void SaveDiagram(std::int32_t diagramId) override;
    void ReloadDiagram(std::int32_t diagramId) override;
    void RefreshModelView(std::int32_t packageId) override;
    void ShowInProjectView(const ea::DispatchPtr& item) override;
    std::int32_t LibraryVersion() override { return libraryVersion_; }
    void CloseAddins() override { closeAddinsCalled_ = true; }
    ea::CollectionPtr Models() override;
    bool EnableUIUpdates() override { return enableUIUpdates_; }
    void SetEnableUIUpdates(bool v) override { enableUIUpdates_ = v; }
    bool BatchAppend() override { return batchAppend_; }
    void SetBatchAppend(bool v) override { batchAppend_ = v; }

    // --- window state, set by the front end and tests
    void setTreeSelection(ea::ObjectType type, std::int32_t id) { treeSelection_ = {type, id}; }
    void setContextItem(ea::ObjectType type, std::int32_t id) { contextItem_ = {type, id}; }
    ItemRef treeSelection() const { return treeSelection_; }
    ItemRef contextItem() const { return contextItem_; }
    void setControlFactory(ControlFactory factory) { controlFactory_ = std::move(factory); }
    // Told of every window call after it succeeded (front ends show them).
    std::function<void(const WindowCall&)> onWindowCall;
    // Open tabs in the order they were added; the active one; the control a tab hosts (null if none).
    std::vector<std::string> tabs() const;
    std::string activeTab() const { return activeTab_; }
    std::shared_ptr<com::IUnknown> tabControl(const std::string& tabName) const;
    const std::vector<std::int32_t>& openedDiagrams() const { return openedDiagrams_; }
    const std::vector<std::int32_t>& savedDiagrams() const { return savedDiagrams_; }
    const std::vector<std::int32_t>& reloadedDiagrams() const { return reloadedDiagrams_; }
    const std::vector<std::int32_t>& refreshedModelViews() const { return refreshedModelViews_; }
    ItemRef lastShownInProjectView() const { return lastShown_; }
    void setLibraryVersion(std::int32_t v) { libraryVersion_ = v; }
    bool closeAddinsCalled() const { return closeAddinsCalled_; }

    // --- look-ups for the front end. A path runs from the top of the project tree, parts separated by '/'
    // ("Modelo/Ventas/Cliente"); when several items answer a part, the first in host order wins. The find*
    // functions return null when nothing answers.
    ea::PackagePtr findPackage(std::string_view path);
    // The last part is an element of the package named by the parts before it (or nested in an element).
    ea::ElementPtr findElement(std::string_view path);
    // The last part is a diagram of the package (or element) named by the parts before it.
    ea::DiagramPtr findDiagram(std::string_view path);
    ea::PackagePtr findPackageById(std::int32_t id);
    ea::ElementPtr findElementById(std::int32_t id);
    ea::DiagramPtr findDiagramById(std::int32_t id);
    ea::ConnectorPtr findConnectorById(std::int32_t id);
    ea::AttributePtr findAttributeById(std::int32_t id);
    // The first connector (by id) from element `from` to element `to`, optionally of one type.
    ea::ConnectorPtr findConnector(std::int32_t from, std::int32_t to, const std::string& type = "");
    // The ends of a connector (client, supplier), when it exists.
    std::optional<std::pair<std::int32_t, std::int32_t>> connectorEnds(std::int32_t id);
    // The path of a package, element or diagram from the top of the tree ("" when unknown).
    std::string pathOfPackage(std::int32_t id);
    std::string pathOfElement(std::int32_t id);
    // Its owner's path (the owning element's, else the package's), then its name.
    std::string pathOfDiagram(std::int32_t id);
    // The live item for a reference (null when it does not exist).
    ea::DispatchPtr itemFor(const ItemRef& ref);

    // The shared store (for the fixture reader and tests in this library).
    const std::shared_ptr<Store>& store() const { return store_; }

private:
    ItemRef refOf(const ea::DispatchPtr& item) const;
    std::int32_t requireDiagram(std::int32_t id);

    std::shared_ptr<Store> store_;
    std::filesystem::path file_;
    ea::CollectionPtr models_;

    ItemRef treeSelection_;
    ItemRef contextItem_;
    ControlFactory controlFactory_;
    struct Tab {
        std::string name;
        std::string progId;
        std::shared_ptr<com::IUnknown> control;
    };
    std::vector<Tab> tabs_;
    std::string activeTab_;
    std::vector<std::int32_t> openedDiagrams_;
    std::vector<std::int32_t> savedDiagrams_;
    std::vector<std::int32_t> reloadedDiagrams_;
    std::vector<std::int32_t> refreshedModelViews_;
    ItemRef lastShown_;
    std::int32_t libraryVersion_ = 1308;
    bool closeAddinsCalled_ = false;
    bool enableUIUpdates_ = true;
    bool batchAppend_ = false;
    std::string gestureError_;

    friend class GestureScope;
};

// Begins a gesture on construction and ends it (committing) on destruction, also during unwinding.
// A commit that fails in the destructor cannot be thrown; it is kept for Repository::takeGestureError. Call
// end() at the normal end of a gesture to have such a failure thrown instead.
class GestureScope {
public:
    explicit GestureScope(Repository& repo);
    ~GestureScope();
    GestureScope(const GestureScope&) = delete;
    GestureScope& operator=(const GestureScope&) = delete;
    // Ends the gesture now (committing when it is the outermost); throws ea::HostError when that fails.
    void end();

private:
    Repository& repo_;
    bool ended_ = false;
};

} // namespace orvex::host
