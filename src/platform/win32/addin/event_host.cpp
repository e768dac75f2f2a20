#include "platform/win32/addin/event_host.hpp"

#include "interfaces/panel.hpp"
#include "platform/com/class_factory.hpp"
#include "platform/host_dispatch/crossing.hpp"

namespace orvex::win32 {

namespace {

using host_dispatch::Cpp;

// Every call goes to the adapted host.
class ForwardingRepository : public ea::IDualRepository {
public:
    explicit ForwardingRepository(ea::RepositoryPtr host) : host_(std::move(host)) {}

// clang-format off
#define ORVEX_FORWARD0(K, R, M, N)                                                                         \
    Cpp<R> M() override { return host_->M(); }
#define ORVEX_FORWARD1(K, R, M, N, A1)                                                                     \
    Cpp<R> M(A1 a1) override { return host_->M(a1); }
#define ORVEX_FORWARD2(K, R, M, N, A1, A2)                                                                 \
    Cpp<R> M(A1 a1, A2 a2) override { return host_->M(a1, a2); }
    // clang-format on
    ORVEX_HOST_REPOSITORY(ORVEX_FORWARD0, ORVEX_FORWARD1, ORVEX_FORWARD2)
#undef ORVEX_FORWARD0
#undef ORVEX_FORWARD1
#undef ORVEX_FORWARD2

protected:
    ea::RepositoryPtr host_;
};

// The tab's control is the host's when it is the add-in's panel, else the panel this module serves (a
// ProgID no one serves here fails clearly). The host's own control is not kept.
class EventRepository final : public ForwardingRepository {
public:
    using ForwardingRepository::ForwardingRepository;
    std::shared_ptr<com::IUnknown> AddTab(const std::string& name, const std::string& progId) override {
        std::shared_ptr<com::IUnknown> control = host_->AddTab(name, progId);
        if (com::queryInterface<panel::IOrvexPanel>(control)) return control;
        return com::classFactory().create(progId);
    }
};

} // namespace

EventHost::EventHost(std::shared_ptr<host_dispatch::DispIdCache> cache)
    : cache_(cache ? std::move(cache) : std::make_shared<host_dispatch::DispIdCache>()) {}

ea::DispatchPtr EventHost::repository(const ea::DispatchPtr& host) const {
    ea::RepositoryPtr adapted = host_dispatch::adaptRepository(host, cache_);
    if (!adapted) return nullptr;
    return std::make_shared<EventRepository>(std::move(adapted));
}

ea::DispatchPtr EventHost::openedRepository(const ea::DispatchPtr& host) const {
    com::DispId id = 0;
    if (!host || com::Failed(host->GetIDsOfNames("GetPackageByID", id))) return nullptr;
    return repository(host);
}

void EventHost::releaseHost(addin::TOrvex& controller) {
    controller.connections().IobjRepositorio.reset();
}

} // namespace orvex::win32
