#pragma once
// Conversions between the automation types of the Windows ABI (BSTR, VARIANT, SAFEARRAY, DISPPARAMS) and the
// project's portable COM types.
#include "platform/win32/bridge/abi.hpp"

#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::win32 {

// A new BSTR (freed by the caller with SysFreeString); null only when memory runs out.
BSTR toBstr(std::string_view utf8);
BSTR toBstr(const com::WideString& wide);
// The text of a BSTR; a null BSTR is the empty string, as automation treats it.
com::WideString wideOf(const BSTR b);
std::string utf8Of(const BSTR b);

// A value passed in by value: integers of every width become I4, VT_BOOL a boolean, VT_BSTR a wide string,
// a dispatch (or an unknown that answers IDispatch) a com::IDispatch, a one-dimensional array of BSTR (or of
// VARIANTs holding strings) a string array
// (from lower bound 0, the only bound the portable array has); VT_EMPTY, VT_NULL and VT_ERROR (a missing
// optional argument) become empty. By-reference values are read through. DISP_E_TYPEMISMATCH for anything
// else.
HRESULT fromVariant(const VARIANT& v, com::Variant& out);
// A portable value as a VARIANT that the caller owns (VariantClear frees it). A by-reference variant has no
// VARIANT of its own here (E_INVALIDARG); callers pass those through OutgoingArgs.
HRESULT toVariant(const com::Variant& v, VARIANT& out);

// The arguments of a call that arrives from Windows (an ::IDispatch::Invoke), as the project's DispParams.
// By-reference booleans point at the caller's VARIANT_BOOL; by-reference integers, strings and objects go
// through a copy that writeBack() returns to the caller's storage after the call (an object slot then holds
// a counted reference the caller releases, the one it passed in released when the callee replaced it).
class IncomingArgs {
public:
    IncomingArgs() = default;
    IncomingArgs(const IncomingArgs&) = delete;
    IncomingArgs& operator=(const IncomingArgs&) = delete;
    // On failure, *argErr (when given) is the position in rgvarg of the argument that could not be read.
    HRESULT load(const DISPPARAMS* params, UINT* argErr);
    const com::DispParams& params() const { return params_; }
    void writeBack();

private:
    com::DispParams params_;
    std::list<std::pair<LONG*, std::int32_t>> ints_;
    std::list<std::pair<BSTR*, com::WideString>> strings_;
    std::list<std::pair<::IDispatch**, std::shared_ptr<com::IDispatch>>> objects_;
};

// The arguments of a call made to a Windows object, as a DISPPARAMS. By-reference slots (booleans, integers,
// strings, objects) travel as VARIANTs pointing at temporaries whose values writeBack() puts into the
// project's slots after the call.
class OutgoingArgs {
public:
    OutgoingArgs() = default;
    OutgoingArgs(const OutgoingArgs&) = delete;
    OutgoingArgs& operator=(const OutgoingArgs&) = delete;
    ~OutgoingArgs();
    HRESULT load(const com::DispParams& params);
    DISPPARAMS* get() { return &dp_; }
    void writeBack();

private:
    struct RefSlot {
        const com::Variant* target;
        VARIANT_BOOL b = 0;
        LONG i = 0;
        BSTR s = nullptr;
        ::IDispatch* d = nullptr;
    };
    std::vector<VARIANT> args_;
    std::vector<DISPID> named_;
    std::list<RefSlot> refs_;
    DISPPARAMS dp_{};
};

} // namespace orvex::win32
