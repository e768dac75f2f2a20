// Any host implementation can be published, not only the SQLite one: a host that fails on purpose, reached
// late-bound, fails the same calls with the same texts, and a failed write leaves the file as it was.
#include "platform/host/repository_builder.hpp"
#include "platform/host_dispatch/adapter.hpp"
#include "platform/host_dispatch/exposer.hpp"
#include "platform/host_faults/faulty_repository.hpp"

#include <gtest/gtest.h>

namespace orvex::host_dispatch {
namespace {

using host::HostCall;

std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const ea::HostError& e) {
        return e.what();
    }
    return "no error";
}

TEST(LateBoundFaults, PlannedFaultsCrossWithTheirTextAndWriteNothing) {
    host::RepositoryBuilder b;
    const std::int32_t pkg = b.addPackage("Modelo");
    const std::int32_t cliente = b.addClass(pkg, "Cliente");
    auto plan = std::make_shared<host::FaultPlan>();
    auto faulty = std::make_shared<host::FaultyRepository>(b.repository(), plan);
    auto repo = adaptRepository(expose(faulty));

    struct Case {
        HostCall call;
        std::function<void()> gesture;
        std::function<bool()> wrote;
    };
    const Case cases[] = {
        {HostCall::Update,
         [&] {
             auto e = repo->GetElementByID(cliente);
             e->SetName("Comprador");
             e->Update();
         },
         [&] { return b.repository()->findElementById(cliente)->Name() == "Comprador"; }},
        {HostCall::AddNew,
         [&] {
             auto e = repo->GetPackageByID(pkg)->Elements()->AddNew("Pedido", "Class");
             com::queryInterface<ea::IDualElement>(e)->Update();
         },
         [&] { return b.repository()->findElement("Modelo/Pedido") != nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(host::FaultPlan::name(c.call));
        plan->failNth(c.call, 1);
        const std::string text = errorOf(c.gesture);
        EXPECT_EQ(text.rfind("Injected fault: ", 0), 0u) << text;
        EXPECT_EQ(plan->faults(), static_cast<int>(&c - cases) + 1);
        // Nothing was written, and the next call goes through.
        EXPECT_FALSE(c.wrote());
        EXPECT_EQ(errorOf(c.gesture), "no error");
        EXPECT_TRUE(c.wrote());
    }
}

} // namespace
} // namespace orvex::host_dispatch
