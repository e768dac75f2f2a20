#pragma once
// The server's self-registration entry points, as a setup program (or the front end's --server option) calls
// them: they write or remove the add-in's in-process server entries in the registry.
#include "platform/com/hresult.hpp"

#include <string>

namespace orvex::addin {

// The registration could not be written (the registry refused a key).
inline constexpr com::HRESULT SELFREG_E_CLASS = static_cast<com::HRESULT>(0x80040201u);

// Registers the add-in's server at its own module path (help::modulePath(), made absolute): the ProgID key
// with its CLSID, the CLSID key with InprocServer32 (the path, threading model Apartment), ProgID and
// TypeLib, and the type library. S_OK, or SELFREG_E_CLASS when the registry refused a write, in which case
// nothing of the registration is left behind.
com::HRESULT DllRegisterServer();
// Removes every entry DllRegisterServer writes. S_OK also when nothing was registered; SELFREG_E_CLASS when
// the registry refused the removal.
com::HRESULT DllUnregisterServer();

// For a front end that installs the server under a path of its choosing (--server PATH): the module path
// becomes path, so that help and language modules are looked for beside it, and the server is registered
// there.
com::HRESULT registrarServidorEn(const std::string& path);

} // namespace orvex::addin
