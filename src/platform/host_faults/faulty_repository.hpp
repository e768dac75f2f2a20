#pragma once
// A host that fails on purpose: FaultyRepository wraps any host and hands out wrapped packages, elements,
// diagrams, collections and the rest, so that every Update() and AddNew() made through it is counted by a
// FaultPlan, which makes the call it names throw ea::HostError instead of reaching the host. A host whose
// gestures are transactions fails its commits through the plan's commit check (host::Repository's
// setBeforeCommit). Tests use it to prove that a failing host call leaves the model, the panel and the file
// consistent.
#include "interfaces/host.hpp"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace orvex::host {

enum class HostCall { Update, AddNew, Commit };

class FaultPlan {
public:
    // The nth call of that kind from now on (1 = the next one) throws ea::HostError; 0 plans no fault.
    // Each kind is counted apart, from 0 again.
    void failNth(HostCall call, int n);
    // Counts one call of that kind and throws when it is the planned one (a planned fault fires once).
    void count(HostCall call);
    // Calls of that kind counted since its last failNth (the failing one included).
    int calls(HostCall call) const;
    // Faults injected so far, of every kind.
    int faults() const { return faults_; }
    // The check to run before each commit of a transactional host: counts a Commit.
    std::function<void()> commitCheck();

    static const char* name(HostCall call);

private:
    struct Counter {
        int calls = 0;
        int failAt = 0;
    };
    std::array<Counter, 3> counters_{};
    int faults_ = 0;
};

class FaultyRepository final : public ea::IDualRepository {
public:
    FaultyRepository(ea::RepositoryPtr inner, std::shared_ptr<FaultPlan> plan);

    const ea::RepositoryPtr& inner() const { return inner_; }
    FaultPlan& plan() { return *plan_; }

    ea::PackagePtr GetPackageByID(std::int32_t id) override;
    ea::ElementPtr GetElementByID(std::int32_t id) override;
    ea::DiagramPtr GetDiagramByID(std::int32_t id) override;
    ea::ConnectorPtr GetConnectorByID(std::int32_t id) override;
    ea::ObjectType GetTreeSelectedItemType() override { return inner_->GetTreeSelectedItemType(); }
    ea::ObjectType GetTreeSelectedItem(ea::DispatchPtr& item) override;
    ea::ObjectType GetContextItemType() override { return inner_->GetContextItemType(); }
    ea::ObjectType GetContextItem(ea::DispatchPtr& item) override;
    std::shared_ptr<com::IUnknown> AddTab(const std::string& tabName, const std::string& progId) override {
        return inner_->AddTab(tabName, progId);
    }
    std::int32_t IsTabOpen(const std::string& tabName) override { return inner_->IsTabOpen(tabName); }
    bool ActivateTab(const std::string& tabName) override { return inner_->ActivateTab(tabName); }
    bool RemoveTab(const std::string& tabName) override { return inner_->RemoveTab(tabName); }
    void OpenDiagram(std::int32_t diagramId) override { inner_->OpenDiagram(diagramId); }
    void SaveDiagram(std::int32_t diagramId) override { inner_->SaveDiagram(diagramId); }
    void ReloadDiagram(std::int32_t diagramId) override { inner_->ReloadDiagram(diagramId); }
    void RefreshModelView(std::int32_t packageId) override { inner_->RefreshModelView(packageId); }
    void ShowInProjectView(const ea::DispatchPtr& item) override;
    std::int32_t LibraryVersion() override { return inner_->LibraryVersion(); }
    void CloseAddins() override { inner_->CloseAddins(); }
    ea::CollectionPtr Models() override;
    bool EnableUIUpdates() override { return inner_->EnableUIUpdates(); }
    void SetEnableUIUpdates(bool v) override { inner_->SetEnableUIUpdates(v); }
    bool BatchAppend() override { return inner_->BatchAppend(); }
    void SetBatchAppend(bool v) override { inner_->SetBatchAppend(v); }

private:
    ea::RepositoryPtr inner_;
    std::shared_ptr<FaultPlan> plan_;
};

} // namespace orvex::host
