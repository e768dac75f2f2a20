#pragma once
// This DLL as a module: its handle and full path, and the set-up every entry point runs first (the server's
// path for help and language modules, and the Windows registry as the one the system reads and writes).
#include "platform/win32/bridge/abi.hpp"

#include <string>

namespace orvex::win32 {

HMODULE moduleHandle();
std::wstring modulePathW();
// Runs once per process; later calls do nothing.
void initialiseModule();

} // namespace orvex::win32
