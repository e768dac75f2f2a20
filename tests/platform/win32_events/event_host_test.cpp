// EventHost: each event's Repository through the host's automation names, one names cache for every event,
// the tab's control when the host gives none, and nothing of the host kept after the add-in disconnects.
#include "e2e_scenario.hpp"
#include "interfaces/panel.hpp"
#include "platform/com/class_factory.hpp"
#include "platform/com/error_info.hpp"
#include "platform/host_dispatch/exposer.hpp"
#include "platform/host_memory/window_host.hpp"
#include "platform/panelctl/orvex_panel.hpp"
#include "platform/win32/addin/event_host.hpp"

#include <gtest/gtest.h>

namespace orvex {
namespace {

// Counts the names the host is asked for.
class CountingHost : public com::IDispatch {
public:
    explicit CountingHost(ea::DispatchPtr inner) : inner_(std::move(inner)) {}
    com::HRESULT GetIDsOfNames(const std::string& name, com::DispId& id) override {
        ++lookups;
        return inner_->GetIDsOfNames(name, id);
    }
    com::HRESULT Invoke(com::DispId id, const com::DispParams& p, com::Variant* r,
                        com::ExcepInfo* e) override {
        return inner_->Invoke(id, p, r, e);
    }
    int lookups = 0;

private:
    ea::DispatchPtr inner_;
};

class EventHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        host->seleccionarPaquete(1);
        panel.registerIn(factory.factory());
    }
    host::memoria::Tablas tablas = e2e::tables();
    std::shared_ptr<host::memoria::RepositorioConVentanas> host =
        std::make_shared<host::memoria::RepositorioConVentanas>(tablas);
    com::ScopedClassFactory factory;
    panelctl::PanelComponent panel;
};

TEST_F(EventHostTest, EveryEventAdaptsAnewWithTheNamesResolvedOnce) {
    auto counting = std::make_shared<CountingHost>(host_dispatch::expose(host));
    const win32::EventHost events;
    for (int event = 0; event < 3; ++event) {
        auto repo = com::queryInterface<ea::IDualRepository>(events.repository(counting));
        ASSERT_TRUE(repo);
        EXPECT_EQ(repo->GetTreeSelectedItemType(), ea::otPackage);
        ea::DispatchPtr item;
        EXPECT_EQ(repo->GetTreeSelectedItem(item), ea::otPackage);
        auto paquete = com::queryInterface<ea::IDualPackage>(item);
        ASSERT_TRUE(paquete);
        EXPECT_EQ(paquete->Name(), "Ventas");
    }
    // GetTreeSelectedItemType, GetTreeSelectedItem (repository) and Name (package), each asked once; the
    // package is another object of the host, so its name was asked of it, not of the counted repository.
    EXPECT_EQ(counting->lookups, 2);
    EXPECT_EQ(events.cache().size(), 3u);
    EXPECT_EQ(events.repository(nullptr), nullptr);
}

TEST_F(EventHostTest, OnlyARepositoryIsOpened) {
    const win32::EventHost events;
    EXPECT_TRUE(events.openedRepository(host_dispatch::expose(host)));
    // Another of the host's objects does not know the repository's names.
    EXPECT_EQ(events.openedRepository(host_dispatch::expose(host->GetPackageByID(1))), nullptr);
    EXPECT_EQ(events.openedRepository(nullptr), nullptr);
}

TEST_F(EventHostTest, TheTabShowsThePanelWhetherTheHostGivesOneOrNot) {
    const win32::EventHost events;
    struct Case {
        const char* what;
        host::memoria::RepositorioConVentanas::FabricaControles fabrica;
    };
    auto foreign = std::make_shared<com::IDispatch>(); // a control that is not the add-in's panel
    const Case cases[] = {
        {"no control", nullptr},
        {"a control that is not the panel", [&](const std::string&) { return foreign; }},
        {"the panel itself", [&](const std::string& progId) { return factory.factory().create(progId); }},
    };
    for (const Case& c : cases) {
        host->setFabricaControles(c.fabrica);
        auto repo = com::queryInterface<ea::IDualRepository>(events.repository(host_dispatch::expose(host)));
        auto control = repo->AddTab("Panel", panel::kPanelProgId);
        EXPECT_TRUE(com::queryInterface<panel::IOrvexPanel>(control)) << c.what;
        EXPECT_EQ(control, std::static_pointer_cast<com::IUnknown>(panel.panel())) << c.what;
        EXPECT_EQ(foreign.use_count(), 1) << c.what << ": the host's own control is not kept";
    }
    EXPECT_EQ(host->diario().back(), "AddTab(\"Panel\", \"Orvex_Panel.OrvexPanel\") -> control");
}

TEST_F(EventHostTest, AProgIdNoOneServesFailsClearly) {
    const win32::EventHost events;
    auto repo = com::queryInterface<ea::IDualRepository>(events.repository(host_dispatch::expose(host)));
    EXPECT_THROW(repo->AddTab("Panel", "Otro.Control"), com::ComError);
}

} // namespace
} // namespace orvex
