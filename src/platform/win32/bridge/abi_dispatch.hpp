#pragma once
// Late-bound objects across the boundary, in both directions: a Windows ::IDispatch seen by the system as a
// com::IDispatch, and a com::IDispatch handed to Windows callers as an ::IDispatch. A reference that goes
// out and comes back is the original object again, not a wrapper of a wrapper.
#include "platform/win32/bridge/abi.hpp"

#include <memory>

namespace orvex::win32 {

// The system's view of a Windows object (null for null). Invoke runs a method or a property get
// (DISPATCH_METHOD | DISPATCH_PROPERTYGET), or a property put when the named arguments include
// DISPID_PROPERTYPUT. A Windows failure with exception information fills the ExcepInfo and the thread's
// error info (description and source), and the call answers the exception's own failure code.
std::shared_ptr<com::IDispatch> wrapDispatch(::IDispatch* p);
// A Windows reference to a system object (null for null), counted for the caller, who releases it. Its
// Invoke takes a DISPATCH_PROPERTYPUT (or PUTREF) call with its DISPID_PROPERTYPUT value as the system's
// put; a put flag without that value, or the value without the flag, is refused with DISP_E_PARAMNOTFOUND.
::IDispatch* exposeDispatch(const std::shared_ptr<com::IDispatch>& d);

// System objects currently held by Windows callers through exposeDispatch (a DLL is not unloaded while any
// is alive).
long exposedObjects();

// Puts a project error (description and source) into the Windows thread's error info for iid; also used by
// the objects the DLL exports.
void setWindowsErrorInfo(const std::string& description, const std::string& source, REFIID iid);
// Fills a Windows EXCEPINFO (its BSTRs owned by the caller) from a project one.
void fillExcepInfo(EXCEPINFO* out, const com::ExcepInfo& in, HRESULT code);

} // namespace orvex::win32
