// `orvex addin-host --ready-file PATH`: the add-in in a process of its own, serving a session over the relay
// (addin_process.hpp; platform/session_services/members.hpp has the sequence).
#include "addin/controller/orvex.hpp"
#include "addin/controller/registro.hpp"
#include "addin_process.hpp"
#include "installation.hpp"
#include "platform/com/class_factory.hpp"
#include "platform/host_dispatch/adapter.hpp"
#include "platform/host_relay/client.hpp"
#include "platform/panelctl/orvex_panel.hpp"
#include "platform/session_services/attach.hpp"
#include "platform/toolkit_relay/forwarding.hpp"
#include "platform/toolkit_relay/wire.hpp"

#include <optional>
#include <ostream>

namespace orvex::app {

namespace {

// The add-in as the session calls it: each host object an event passes (the Repository, a proxy of the
// session's) becomes the host interfaces over it, the same adapter while the session passes the same object.
class HostedAddin final : public com::IDispatch {
public:
    explicit HostedAddin(std::shared_ptr<addin::TOrvex> addin) : addin_(std::move(addin)) {}
    com::HRESULT GetIDsOfNames(const std::string& name, com::DispId& id) override {
        return addin_->GetIDsOfNames(name, id);
    }
    com::HRESULT Invoke(com::DispId id, const com::DispParams& params, com::Variant* result,
                        com::ExcepInfo* excep) override {
        com::DispParams adapted = params;
        for (auto& a : adapted.args)
            if (!a.isByRef() && a.asDispatch()) a = com::Variant::fromDispatch(repository(a.asDispatch()));
        return addin_->Invoke(id, adapted, result, excep);
    }

private:
    std::shared_ptr<com::IDispatch> repository(const std::shared_ptr<com::IDispatch>& host) {
        if (host != lastHost_.lock() || !lastAdapted_) {
            lastAdapted_ = host_dispatch::adaptRepository(host, cache_);
            lastHost_ = host;
        }
        return lastAdapted_;
    }
    std::shared_ptr<addin::TOrvex> addin_;
    std::shared_ptr<host_dispatch::DispIdCache> cache_ = std::make_shared<host_dispatch::DispIdCache>();
    std::weak_ptr<com::IDispatch> lastHost_;
    ea::RepositoryPtr lastAdapted_;
};

// The add-in installed as the session installed it: the same registry file and server path.
void installAsTheSession(com::IDispatch& services, std::optional<AddinInstallation>& installation) {
    SessionOptions options;
    if (auto registry = session_services::sessionSetting(services, session_services::kRegistry);
        !registry.empty())
        options.registry = registry;
    if (auto server = session_services::sessionSetting(services, session_services::kServer); !server.empty())
        options.server = server;
    installation.emplace(options);
}

} // namespace

int runAddinHost(const std::filesystem::path& readyFile, std::ostream& err) {
    com::ClassFactory& factory = com::classFactory();
    panelctl::PanelComponent panel;
    std::string failure;
    try {
        const host_relay::Endpoint endpoint = host_relay::readEndpointFile(readyFile);
        addin::registrarFabrica(factory);
        auto addin = com::queryInterface<addin::TOrvex>(factory.create(addin::kOrvexProgId));
        if (!addin)
            throw host_relay::RelayError(std::string("the add-in \"") + addin::kOrvexProgId +
                                         "\" could not be created");
        auto client = host_relay::Client::connect(endpoint, std::make_shared<HostedAddin>(addin));
        addin.reset();
        std::shared_ptr<com::IDispatch> services = client->root();

        // The panel's control lives here (the session's host asks for it by ProgID); its communicator is the
        // session's (attachSessionServices).
        panel.registerIn(factory);
        client->setFactory([&factory](const std::string& progId) { return factory.create(progId); });
        std::optional<AddinInstallation> installation;
        installAsTheSession(*services, installation);
        std::shared_ptr<void> attached = session_services::attachSessionServices(services, factory);
        // The add-in's dialogs, message boxes, popups and pickers are played by the session.
        if (auto dialogs =
                session_services::callSession(*services, session_services::kObject,
                                              {com::Variant::fromString(toolkit_relay::kDialogsObjectName)})
                    .asDispatch())
            toolkit_relay::installForwarding(std::move(dialogs));
        session_services::sayReady(*services);
        try {
            client->serve();
        } catch (const host_relay::RelayError& e) {
            failure = e.what();
        }
        toolkit_relay::removeForwarding();
        client->close();
        attached.reset();
        installation.reset();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    toolkit_relay::removeForwarding();
    panel.unregisterFrom(factory);
    addin::desregistrarFabrica(factory);
    if (!failure.empty()) {
        err << "orvex: addin-host: " << failure << "\n";
        return kExitToolFailed;
    }
    return kExitOk;
}

} // namespace orvex::app
