#pragma once
// The pieces of orvex_addin_host.exe: where the ready file is, the add-in created by its ProgID, the
// session's services handed to the DLL, and the add-in served to the session over the relay.
#include "platform/win32/bridge/abi.hpp"

#include <string>

namespace orvex::win32::runner {

// The add-in's ProgID, as the host knows it.
inline constexpr const wchar_t* kAddinProgId = L"Orvex_Addin.Orvex";

// A new reference to the IDispatch of the add-in created through COM from its ProgID; std::runtime_error with
// the failure code and what it usually means when it is not registered or does not load.
::IDispatch* createAddin();

// Connects to the session whose endpoint (port and token) is in `readyFile` (a Linux path under Wine),
// creates the add-in and serves it as this end's root object until the session closes the connection.
void serveAddin(const std::wstring& readyFile);

} // namespace orvex::win32::runner
