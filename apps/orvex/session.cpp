// A session's life: the host and the add-in set up and loaded (EA_Connect, EA_FileOpen), unloaded and closed
// (EA_FileClose, EA_Disconnect); the add-in's entry points called with their failures reported; refusals and
// the first problem met.
#include "session.hpp"

#include "addin/controller/orvex.hpp"
#include "addin/controller/registro.hpp"
#include "host_relay_command.hpp"
#include "platform/com/error_info.hpp"
#include "platform/com/registry.hpp"
#include "platform/help/language_module.hpp"
#include "platform/host/repository.hpp"
#include "platform/host_dispatch/adapter.hpp"
#include "platform/host_dispatch/exposer.hpp"
#include "platform/panelctl/orvex_panel.hpp"
#include "platform/toolkit/gestures.hpp"
#include "session_impl.hpp"
#include "space/locale_settings.hpp"

#include <cstdio>

namespace orvex::app {

std::string hresultHex(com::HRESULT hr) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(hr));
    return buf;
}

Session::Session(const SessionOptions& options, Transcript& transcript, GestureSource& source)
    : options_(options), transcript_(transcript), source_(source), impl_(std::make_unique<Impl>()) {
    if (options_.locale == "en") {
        impl_->locale.decimalSeparator = '.';
        impl_->locale.shortDateFormat = "m/d/yyyy";
    }
    if (!options_.today.empty()) {
        auto d = toolkit::parseIsoDate(options_.today);
        if (!d)
            throw UserError("--today takes a real date written YYYY-MM-DD, not \"" + options_.today + "\"");
        impl_->locale.today = space::Date{d->year, d->month, d->day};
    }
    impl_->localeScope.emplace(impl_->locale);
    transcript_.observer = [this, previous = transcript_.observer](const Json& ev) {
        ++impl_->effects;
        if (previous) previous(ev);
    };
}

Session::~Session() {
    try {
        close();
    } catch (...) {
    }
}

host::Repository& Session::repository() {
    return *impl_->repo;
}
addin::TOrvex& Session::addin() {
    return *impl_->addin;
}

// The add-in is installed the way its setup would (installation.hpp).
void Session::installAddin() {
    impl_->installation.emplace(options_);
}

void Session::reportWindowCall(const host::WindowCall& c) {
    host::Repository& repo = *impl_->repo;
    if (c.call == "AddTab" || c.call == "RemoveTab") {
        transcript_.host(c.call, Json{{"caption", c.caption}});
        return;
    }
    std::string path;
    switch (c.item.type) {
    case ea::otPackage:
        path = repo.pathOfPackage(c.item.id);
        break;
    case ea::otElement:
        path = repo.pathOfElement(c.item.id);
        break;
    case ea::otDiagram:
        path = repo.pathOfDiagram(c.item.id);
        break;
    default:
        break;
    }
    Json args = Json::object();
    if (c.call == "ShowInProjectView") args["type"] = static_cast<int>(c.item.type);
    args["id"] = c.item.id;
    args["path"] = path;
    transcript_.host(c.call, std::move(args));
}

void Session::open(const std::filesystem::path& repo) {
    impl_->repo = openRepositoryFile(repo);
    if (options_.libraryVersion) impl_->repo->setLibraryVersion(*options_.libraryVersion);
    impl_->hostForAddin = impl_->repo;
    if (options_.lateBound)
        impl_->hostForAddin = host_dispatch::adaptRepository(host_dispatch::expose(impl_->repo));
    impl_->panel.registerIn();
    installAddin();
    impl_->help = std::make_shared<help::RecordingHelpViewer>();
    impl_->help->addListener([this](const help::HelpRequest& r) {
        impl_->lastHelp = describeHelpRequest(r, help::modulePath().parent_path());
        const auto& page = impl_->lastHelp->page;
        transcript_.help(impl_->lastHelp->file, impl_->lastHelp->topic,
                         page ? std::optional<std::string>(page->relative) : std::nullopt);
    });
    help::setHelpViewer(impl_->help);
    impl_->repo->setControlFactory(
        [](const std::string& progId) { return com::classFactory().create(progId); });
    if (options_.relayed) {
        impl_->relay = relayInProcess(impl_->repo);
        impl_->hostForAddin = host_dispatch::adaptRepository(impl_->relay->root());
    }
    impl_->repo->onWindowCall = [this](const host::WindowCall& c) { reportWindowCall(c); };
    installDialogs();

    // The host creates the add-in from its ProgID, as loading the add-in made it creatable.
    addin::registrarFabrica(com::classFactory());
    impl_->addin = com::queryInterface<addin::TOrvex>(com::classFactory().create(addin::kOrvexProgId));
    if (!impl_->addin)
        throw UserError(std::string("the add-in \"") + addin::kOrvexProgId + "\" could not be created");
    com::Variant none;
    callAddin("EA_Connect", addin::kDispEA_Connect, {com::Variant::fromDispatch(impl_->hostForAddin)}, &none);
    impl_->connected = true;
    impl_->communicator = impl_->panel.communicator();
    if (impl_->communicator) {
        // The session hears each call as it is made and never reads them back.
        impl_->communicator->journal().keepCalls(false);
        impl_->listener = impl_->communicator->addListener([this](const panelctl::PanelCall& call) {
            ++impl_->effects;
            if (call.message) {
                const auto& m = *call.message;
                transcript_.message(m.kind, m.text, m.location, m.id, m.model, m.origin, m.code);
            }
        });
    }
    {
        host::GestureScope scope(*impl_->repo);
        callAddin("EA_FileOpen", addin::kDispEA_FileOpen, {com::Variant::fromDispatch(impl_->hostForAddin)});
    }
    impl_->fileOpen = true;
    open_ = true;
}

void Session::close() {
    if (!open_) return;
    open_ = false;
    if (impl_->fileOpen) {
        std::optional<host::GestureScope> scope;
        if (!impl_->repo->damaged()) scope.emplace(*impl_->repo);
        callAddin("EA_FileClose", addin::kDispEA_FileClose,
                  {com::Variant::fromDispatch(impl_->hostForAddin)});
        impl_->fileOpen = false;
    }
    if (impl_->connected) {
        callAddin("EA_Disconnect", addin::kDispEA_Disconnect, {});
        impl_->connected = false;
    }
    if (impl_->communicator && impl_->listener) impl_->communicator->removeListener(impl_->listener);
    impl_->communicator.reset();
    impl_->addin.reset();
    impl_->observerScope.reset();
    impl_->driverScope.reset();
    impl_->localDriver.reset();
    impl_->forwarding.reset();
    if (impl_->dialogDriver) impl_->dialogDriver->detach();
    impl_->forms.reset();
    impl_->panel.unregisterFrom();
    addin::desregistrarFabrica(com::classFactory());
    help::setHelpViewer(nullptr);
    if (impl_->relay) {
        impl_->hostForAddin.reset();
        impl_->relay->finish();
        impl_->relay.reset();
    }
    if (impl_->repo) impl_->repo->close();
    impl_->installation.reset();
}

int Session::exitCode() const {
    if (transcript_.refusedCount > 0 || stopped_) return kExitRefused;
    if (transcript_.errorCount > 0) return kExitAddinFailed;
    if (transcript_.failedExpectCount > 0) return kExitExpectFailed;
    return kExitOk;
}

void Session::noteProblem(const std::string& text) {
    if (firstProblem_.empty())
        firstProblem_ =
            (currentLine_ > 0 ? "line " + std::to_string(currentLine_) + ": " : std::string()) + text;
}

void Session::refuse(const std::string& why) {
    transcript_.refused(why);
    noteProblem(why);
    if (!source_.interactive()) stopped_ = true;
}

bool Session::callAddin(const std::string& method, int dispId, std::vector<com::Variant> args,
                        com::Variant* result) {
    com::ExcepInfo excep;
    com::clearErrorInfo();
    const com::HRESULT hr =
        impl_->addin->Invoke(dispId, com::DispParams::positional(std::move(args)), result, &excep);
    if (com::Succeeded(hr)) return true;
    if (stopped_) return false; // the failure is the unwinding of a refused gesture, already reported
    std::string text = method + " failed (" + hresultHex(hr) + ")";
    if (!excep.description.empty()) text += ": " + excep.description;
    transcript_.error(text);
    noteProblem(text);
    return false;
}

} // namespace orvex::app
