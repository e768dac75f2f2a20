#pragma once
// The add-in object as Windows sees it: IOrvex (its vtable and, through the embedded type information,
// IDispatch) over the controller. Each method converts its arguments, calls the controller's method of the
// same name and turns a failure into a failing HRESULT with the thread's error info.
// The project's headers come before any Windows header (see abi.hpp); the type library's generated header
// (IOrvex, CLSID_Orvex) includes windows.h, so it comes last.
// clang-format off
#include "addin/controller/orvex.hpp"
#include "platform/win32/addin/event_host.hpp"
#include "platform/win32/bridge/abi.hpp"
#include "Orvex_Addin_h.h"
// clang-format on

#include <atomic>
#include <memory>

namespace orvex::win32 {

class OrvexObject final : public IOrvex, public ISupportErrorInfo {
public:
    // A new object answering riid in *out, or a failure (E_NOINTERFACE, E_OUTOFMEMORY, or the type library's
    // own failure to load).
    static HRESULT create(REFIID riid, void** out);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IDispatch, through the type information of IOrvex
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* excep, UINT* argErr) override;
    // IOrvex
    HRESULT STDMETHODCALLTYPE EA_GetMenuState(::IDispatch* Repository, BSTR Location, BSTR MenuName,
                                              BSTR ItemName, VARIANT_BOOL* IsEnabled,
                                              VARIANT_BOOL* IsChecked) override;
    HRESULT STDMETHODCALLTYPE EA_Connect(::IDispatch* Repository, BSTR* Value) override;
    HRESULT STDMETHODCALLTYPE EA_Disconnect() override;
    HRESULT STDMETHODCALLTYPE EA_GetMenuItems(::IDispatch* Repository, BSTR Location, BSTR MenuName,
                                              VARIANT* Value) override;
    HRESULT STDMETHODCALLTYPE EA_MenuClick(::IDispatch* Repository, BSTR Location, BSTR MenuName,
                                           BSTR ItemName) override;
    HRESULT STDMETHODCALLTYPE EA_ShowHelp(::IDispatch* Repository, BSTR Location, BSTR MenuName,
                                          BSTR ItemName) override;
    HRESULT STDMETHODCALLTYPE EA_FileOpen(::IDispatch* Repository) override;
    HRESULT STDMETHODCALLTYPE EA_FileClose(::IDispatch* Repository) override;
    HRESULT STDMETHODCALLTYPE EA_OnPreNewElement(::IDispatch* Repository, ::IDispatch* Info,
                                                 VARIANT_BOOL* Value) override;
    // ISupportErrorInfo
    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) override;

    // Live objects of this module (DllCanUnloadNow).
    static LONG liveObjects();

private:
    OrvexObject(ITypeInfo* typeInfo, std::shared_ptr<addin::TOrvex> controller);
    ~OrvexObject();
    template <class F> HRESULT call(F&& body);

    std::atomic<ULONG> refs_{1};
    ITypeInfo* typeInfo_;
    std::shared_ptr<addin::TOrvex> controller_;
};

// The type information of IOrvex from the type library embedded in this module (counted for the caller).
HRESULT orvexTypeInfo(ITypeInfo** info);

} // namespace orvex::win32
