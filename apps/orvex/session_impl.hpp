#pragma once
// The parts of a session that its source files share: the host, the add-in and the panel component, and the
// exception that unwinds a stopped session.
#include "addin/controller/orvex.hpp"
#include "addin_process.hpp"
#include "help_event.hpp"
#include "installation.hpp"
#include "platform/help/help_viewer.hpp"
#include "platform/host/repository.hpp"
#include "platform/host_relay/loopback.hpp"
#include "platform/panelctl/orvex_panel.hpp"
#include "platform/toolkit/driver.hpp"
#include "platform/toolkit_relay/dialog_host.hpp"
#include "platform/toolkit_relay/forwarding.hpp"
#include "platform/toolkit_relay/session_driver.hpp"
#include "session.hpp"
#include "space/locale_settings.hpp"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace orvex::app {

struct Session::Impl {
    std::shared_ptr<host::Repository> repo;
    // The repository as the add-in receives it: repo itself, or with --late-bound repo published under the
    // host's automation names and reached through them.
    std::shared_ptr<com::IDispatch> hostForAddin;
    // What every call of the add-in goes to: the add-in itself, or with --addin-process the proxy of the
    // add-in served by that process.
    std::shared_ptr<com::IDispatch> addin;
    // The add-in when it runs in this process (null with --addin-process).
    std::shared_ptr<addin::TOrvex> localAddin;
    panelctl::PanelComponent panel;
    std::shared_ptr<panelctl::objetoEventos> communicator;
    int listener = 0;
    space::LocaleSettings locale;
    std::optional<space::ScopedLocaleSettings> localeScope;
    // The add-in's forms in this process: the session drives them through the toolkit's driver and observer.
    std::optional<toolkit_relay::LocalDriver> localDriver;
    std::optional<toolkit::ScopedDriver> driverScope;
    std::optional<toolkit::ScopedObserver> observerScope;
    // The add-in's forms in its own process: the session's driver object, which its forwarding driver calls.
    std::shared_ptr<toolkit_relay::SessionDriver> dialogDriver;
    // With --forwarded-dialogs, the add-in's side of that forwarding, installed in this process.
    std::optional<toolkit_relay::ScopedForwarding> forwarding;
    // Where the session finds the dialog on top.
    std::shared_ptr<toolkit_relay::Forms> forms;
    std::shared_ptr<help::RecordingHelpViewer> help;
    std::optional<AddinInstallation> installation;
    std::optional<HelpShown> lastHelp; // the last help the add-in opened, for `show help`
    // With --relayed, the relay between repo (its server side) and hostForAddin (its client side).
    std::unique_ptr<host_relay::LoopbackRelay> relay;
    // With --addin-process: what the session offers that process (settings, help, the panel's communicator,
    // objects by name: offer them before the process starts), and the process itself.
    std::shared_ptr<session_services::SessionServices> services;
    std::unique_ptr<AddinProcess> addinProcess;
    bool addinLost = false; // the add-in's process went away during the run
    bool connected = false;
    bool fileOpen = false;
    std::size_t effects = 0; // transcript events and panel calls, to tell whether a click did anything
};

// Unwinds the add-in's code after a refusal inside a dialog or a message box; never reported as an error. The
// same exception unwinds an add-in that shows its dialogs in another process.
using SessionStopped = toolkit_relay::SessionStopped;

// An HRESULT as the transcript prints it: "0x80004005".
std::string hresultHex(com::HRESULT hr);

} // namespace orvex::app
