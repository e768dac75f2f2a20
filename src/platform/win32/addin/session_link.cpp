// Entry points for orvex_addin_host.exe, which serves this module's add-in to a session in another process
// over the relay (see README.md beside this folder). The session's process-wide services are installed in
// this module's own copies of the class factory, the help viewer and the locale settings: the add-in reads
// and calls only those.
// The project's headers come before the Windows ones (see bridge/abi.hpp).
// clang-format off
#include "addin/controller/registro.hpp"
#include "platform/com/class_factory.hpp"
#include "platform/com/error_info.hpp"
#include "platform/com/registry.hpp"
#include "platform/help/language_module.hpp"
#include "platform/panelctl/orvex_panel.hpp"
#include "platform/session_services/attach.hpp"
#include "platform/toolkit_relay/forwarding.hpp"
#include "platform/toolkit_relay/wire.hpp"
#include "platform/win32/addin/module.hpp"
#include "platform/win32/bridge/abi_dispatch.hpp"
#include "platform/win32/bridge/abi_variant.hpp"
#include "platform/win32/bridge/win32_registry.hpp"
#include "platform/win32/bridge/wine_path.hpp"
// clang-format on

#include <filesystem>
#include <memory>
#include <string>

namespace orvex::win32 {

namespace {

// What the session handed over, installed while this module serves it.
std::shared_ptr<void>& attached() {
    static std::shared_ptr<void> current;
    return current;
}

// The add-in is installed where the session installed it: the server path the session registered is the
// one its help and language modules are found beside (the help's target names it as the session wrote it,
// so the session finds the file; this module opens the language modules through Wine's name for it). The
// registry holding that registration lives in memory: the session's own registry file is not written here.
void installAsSession(com::IDispatch& services) {
    const std::string server = session_services::sessionSetting(services, session_services::kServer);
    if (server.empty()) return;
    com::setRegistry(std::make_shared<com::MemoryRegistry>());
    addin::registrarServidor(server);
    help::setModulePath(std::filesystem::path(windowsPath(server)));
}

// The dialogs the add-in opens are played by the session when it offers its driver: this module's toolkit
// forwards them there.
void forwardDialogs(com::IDispatch& services) {
    auto driver = session_services::callSession(services, session_services::kObject,
                                                {com::Variant::fromString(toolkit_relay::kDialogsObjectName)})
                      .asDispatch();
    if (driver) toolkit_relay::installForwarding(std::move(driver));
}

void detach() {
    toolkit_relay::removeForwarding();
    if (!attached()) return;
    attached().reset();
    // The communicator's class, the registry and the module path are this module's own again.
    panelComponent().registerIn(com::classFactory());
    com::setRegistry(std::make_shared<Win32Registry>(HKEY_CLASSES_ROOT));
    help::setModulePath(std::filesystem::path(modulePathW()));
}

} // namespace

} // namespace orvex::win32

using namespace orvex;

// Installs the services of the session this module's add-in serves (`services`, the session's object): its
// locale settings, its help viewer, its panel's communicator, the server path it registered and its
// dialogs' driver. Until
// OrvexRunnerDetach the add-in uses them; the caller then tells the session it is ready.
extern "C" HRESULT STDAPICALLTYPE OrvexRunnerAttach(::IDispatch* services) {
    if (!services) return E_POINTER;
    try {
        win32::initialiseModule();
        win32::detach();
        auto session = win32::wrapDispatch(services);
        win32::attached() = session_services::attachSessionServices(session);
        win32::installAsSession(*session);
        win32::forwardDialogs(*session);
        return S_OK;
    } catch (const std::exception& e) {
        win32::detach();
        return win32::runnerFailure(E_FAIL, e.what());
    }
}

// An object of this module's class factory by ProgID (the panel's control a session's host places in a
// tab), as a new reference the caller releases; REGDB_E_CLASSNOTREG when no class has that ProgID.
extern "C" HRESULT STDAPICALLTYPE OrvexRunnerCreate(LPCWSTR progId, ::IDispatch** object) {
    if (!progId || !object) return E_POINTER;
    *object = nullptr;
    try {
        win32::initialiseModule();
        const std::wstring id(progId);
        auto made = com::queryInterface<com::IDispatch>(
            com::classFactory().create(com::fromWide(com::WideString(id.begin(), id.end()))));
        if (!made) return REGDB_E_CLASSNOTREG;
        *object = win32::exposeDispatch(made);
        return S_OK;
    } catch (const std::exception& e) {
        return win32::runnerFailure(E_FAIL, e.what());
    }
}

// Lets go of the session's services (before the connection to it closes).
extern "C" HRESULT STDAPICALLTYPE OrvexRunnerDetach() {
    try {
        win32::detach();
        return S_OK;
    } catch (const std::exception& e) {
        return win32::runnerFailure(E_FAIL, e.what());
    }
}
