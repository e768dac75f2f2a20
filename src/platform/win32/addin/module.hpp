#pragma once
// This DLL as a module: its handle and full path, the set-up every entry point runs first (the server's path
// for help and language modules, and the Windows registry as the one the system reads and writes), and what
// its add-in objects share.
#include "platform/win32/bridge/abi.hpp"

#include <string>

namespace orvex::panelctl {
class PanelComponent;
}

namespace orvex::win32 {

class EventHost;

HMODULE moduleHandle();
std::wstring modulePathW();
// Runs once per process; later calls do nothing. It also makes this module's panel component (the panel
// control and its communicator) creatable through the module's class factory.
void initialiseModule();

// What every add-in object of this module shares: the host's names resolved once (EventHost), and the
// panel component.
const EventHost& eventHost();
panelctl::PanelComponent& panelComponent();

// The failure of a runner's entry point: `why` in the thread's error info (source "Orvex_Addin.Runner"), and
// `hr` returned.
HRESULT runnerFailure(HRESULT hr, const std::string& why);

} // namespace orvex::win32
