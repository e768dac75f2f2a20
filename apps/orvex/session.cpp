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
#include "platform/toolkit_relay/wire.hpp"
#include "session_impl.hpp"
#include "space/locale_settings.hpp"

#include <cstdio>

namespace orvex::app {

// Prints the HRESULT as unsigned, so a failure code appears as eight upper-case hex digits such as
// 0x80004005; the 16-byte buffer holds those ten characters and the terminator.
std::string hresultHex(com::HRESULT hr) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(hr));
    return buf;
}

Session::Session(const SessionOptions& options, Transcript& transcript, GestureSource& source)
    : options_(options), transcript_(transcript), source_(source), impl_(std::make_unique<Impl>()) {
    // Only "en" changes the decimal separator and date format here; any other locale keeps the
    // defaults set in Impl.
    if (options_.locale == "en") {
        impl_->locale.decimalSeparator = '.';
        impl_->locale.shortDateFormat = "m/d/yyyy";
    }
    if (!options_.today.empty()) {
        auto d = toolkit::parseIsoDate(options_.today);
        // A --today value that does not parse stops the session before anything is opened.
        if (!d)
            throw UserError("--today takes a real date written YYYY-MM-DD, not \"" + options_.today + "\"");
        impl_->locale.today = space::Date{d->year, d->month, d->day};
    }
    // The scope is made last, after the locale has all of its settings.
    impl_->localeScope.emplace(impl_->locale);
    // The previous observer is captured by value and still called, so installing this one keeps
    // the chain. Every transcript event also counts as one effect.
    transcript_.observer = [this, previous = transcript_.observer](const Json& ev) {
        ++impl_->effects;
        if (previous) previous(ev);
    };
}

// close may call into the add-in, and exceptions must not leave the destructor, so any failure is
// swallowed.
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
    // localAddin is null when the add-in runs in another process.
    if (!impl_->localAddin)
        throw UserError("this command needs the add-in in this process, not in another one");
    return *impl_->localAddin;
}

// The add-in is installed the way its setup would (installation.hpp).
void Session::installAddin() {
    impl_->installation.emplace(options_);
}

void Session::reportWindowCall(const host::WindowCall& c) {
    host::Repository& repo = *impl_->repo;
    // Tab calls are reported by caption only; every other window call is reported by the item's id
    // and path.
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
    // Item types other than package, element and diagram leave the path empty.
    default:
        break;
    }
    Json args = Json::object();
    if (c.call == "ShowInProjectView") args["type"] = static_cast<int>(c.item.type);
    args["id"] = c.item.id;
    args["path"] = path;
    transcript_.host(c.call, std::move(args));
}

// The steps run in this order: the repository opens, the host object for the add-in is chosen, the
// panel, add-in installation, help and dialogs are set up, the add-in is created, then EA_Connect
// and EA_FileOpen are called. If any step throws, open_ stays false.
void Session::open(const std::filesystem::path& repo) {
    impl_->repo = openRepositoryFile(repo);
    if (options_.libraryVersion) impl_->repo->setLibraryVersion(*options_.libraryVersion);
    // This choice may be replaced below: late binding first, then the relay, and an add-in in
    // another process replaces both.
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

    if (!options_.addinProcess.empty()) {
        // The add-in in another process reaches the host late-bound, and the tab's control is made there.
        impl_->hostForAddin = host_dispatch::expose(impl_->repo);
        impl_->repo->setControlFactory([this](const std::string& progId) -> std::shared_ptr<com::IUnknown> {
            // Returns null while there is no add-in process, including any request made before the
            // assignment below.
            return impl_->addinProcess ? impl_->addinProcess->connection().createOnPeer(progId) : nullptr;
        });
        impl_->services =
            std::make_shared<session_services::SessionServices>(addinSettings(options_, impl_->locale));
        impl_->services->offer(toolkit_relay::kDialogsObjectName, impl_->dialogDriver);
        impl_->addinProcess = std::make_unique<AddinProcess>(options_.addinProcess, impl_->services,
                                                             std::chrono::seconds(options_.addinWaitSeconds));
        impl_->addin = impl_->addinProcess->addin();
    } else {
        // The host creates the add-in from its ProgID, as loading the add-in made it creatable.
        addin::registrarFabrica(com::classFactory());
        impl_->localAddin =
            com::queryInterface<addin::TOrvex>(com::classFactory().create(addin::kOrvexProgId));
        if (!impl_->localAddin)
            throw UserError(std::string("the add-in \"") + addin::kOrvexProgId + "\" could not be created");
        impl_->addin = impl_->localAddin;
    }
    // Receives EA_Connect's result, which is not used.
    com::Variant none;
    callAddin("EA_Connect", addin::kDispEA_Connect, {com::Variant::fromDispatch(impl_->hostForAddin)}, &none);
    // connected is set whatever callAddin returned, so close will call EA_Disconnect after a
    // failed EA_Connect too.
    impl_->connected = true;
    impl_->communicator = impl_->panel.communicator();
    if (impl_->communicator) {
        // The session hears each call as it is made and never reads them back.
        impl_->communicator->journal().keepCalls(false);
        // Each panel call counts as an effect, and only calls that carry a message reach the
        // transcript.
        impl_->listener = impl_->communicator->addListener([this](const panelctl::PanelCall& call) {
            ++impl_->effects;
            if (call.message) {
                const auto& m = *call.message;
                transcript_.message(m.kind, m.text, m.location, m.id, m.model, m.origin, m.code);
            }
        });
    }
    {
        // EA_FileOpen runs inside a gesture scope on the repository, as EA_FileClose does in close
        // when the repository is not damaged.
        host::GestureScope scope(*impl_->repo);
        callAddin("EA_FileOpen", addin::kDispEA_FileOpen, {com::Variant::fromDispatch(impl_->hostForAddin)});
    }
    impl_->fileOpen = true;
    open_ = true;
}

void Session::close() {
    // Clearing open_ first makes a second call return at once, including one from the destructor.
    if (!open_) return;
    open_ = false;
    if (impl_->addinLost) impl_->fileOpen = impl_->connected = false; // nothing left to call
    if (impl_->fileOpen) {
        std::optional<host::GestureScope> scope;
        // With a damaged repository, EA_FileClose is still called, but without a gesture scope.
        if (!impl_->repo->damaged()) scope.emplace(*impl_->repo);
        callAddin("EA_FileClose", addin::kDispEA_FileClose,
                  {com::Variant::fromDispatch(impl_->hostForAddin)});
        impl_->fileOpen = false;
    }
    if (impl_->connected) {
        callAddin("EA_Disconnect", addin::kDispEA_Disconnect, {});
        impl_->connected = false;
    }
    // The listener is removed before the communicator is released, so no call reaches the
    // transcript after this point.
    if (impl_->communicator && impl_->listener) impl_->communicator->removeListener(impl_->listener);
    impl_->communicator.reset();
    impl_->addin.reset();
    impl_->localAddin.reset();
    if (impl_->addinProcess) {
        impl_->addinProcess->finish();
        impl_->repo->setControlFactory(nullptr);
    }
    impl_->observerScope.reset();
    impl_->driverScope.reset();
    impl_->localDriver.reset();
    impl_->forwarding.reset();
    if (impl_->dialogDriver) impl_->dialogDriver->detach();
    impl_->forms.reset();
    impl_->panel.unregisterFrom();
    // The factory registration is removed here even when an add-in process was used and nothing
    // was registered locally.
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

// The first matching case wins: a lost add-in process, then refusals or a stop, then add-in
// errors, then failed expectations. For example, one refusal and two errors give kExitRefused.
int Session::exitCode() const {
    if (impl_->addinLost) return kExitToolFailed;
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

// The loss is reported and noted once, but every call sets stopped_.
void Session::addinProcessLost() {
    if (!impl_->addinLost) {
        impl_->addinLost = true;
        const std::string text = "the add-in's process is gone: " + impl_->addinProcess->lostReason();
        transcript_.error(text);
        noteProblem(text);
    }
    stopped_ = true;
}

void Session::refuse(const std::string& why) {
    transcript_.refused(why);
    noteProblem(why);
    // Only a source that is not interactive stops at a refusal; the web page or a prompt keeps
    // going.
    if (!source_.interactive()) stopped_ = true;
}

// Clears the error info before the call, so the description read on failure belongs to this call.
// On failure: a lost process stops the session, a stopped session stays silent, and otherwise an
// error such as "EA_FileOpen failed (0x80004005): text" is reported and noted. Only success
// returns true.
bool Session::callAddin(const std::string& method, int dispId, std::vector<com::Variant> args,
                        com::Variant* result) {
    com::ExcepInfo excep;
    com::clearErrorInfo();
    const com::HRESULT hr =
        impl_->addin->Invoke(dispId, com::DispParams::positional(std::move(args)), result, &excep);
    if (com::Succeeded(hr)) return true;
    if (impl_->addinProcess && impl_->addinProcess->lost()) {
        addinProcessLost();
        return false;
    }
    if (stopped_) return false; // the failure is the unwinding of a refused gesture, already reported
    std::string text = method + " failed (" + hresultHex(hr) + ")";
    if (!excep.description.empty()) text += ": " + excep.description;
    transcript_.error(text);
    noteProblem(text);
    return false;
}

} // namespace orvex::app
