/*
 * Wraps the controller as a Windows object answering IUnknown, IDispatch, IOrvex and
 * ISupportErrorInfo. create loads IOrvex's type information from the type library inside this
 * module, builds an object around a new controller and hands out the asked interface. Each IOrvex
 * method checks its out pointers, then runs inside call, which adapts the Repository through
 * eventHost(), converts BSTRs to UTF-8 and turns exceptions and the project's error slot into the
 * thread's Windows error info. objetosVivos counts objects from constructor to destructor so the
 * module can tell whether it may unload.
 */
#include "platform/win32/addin/orvex_object.hpp"

#include "platform/com/error_info.hpp"
#include "platform/win32/addin/module.hpp"
#include "platform/win32/bridge/abi_dispatch.hpp"
#include "platform/win32/bridge/abi_variant.hpp"

#include <new>

namespace orvex::win32 {

namespace {

// Raised in the constructor and lowered as the destructor's last step; liveObjects reads it.
std::atomic<LONG> objetosVivos{0};

// The event's Repository as the host interfaces (EventHost).
ea::DispatchPtr repositorio(::IDispatch* Repository) {
    // Adapted anew on every event; a null Repository gives null.
    return eventHost().repository(wrapDispatch(Repository));
}

} // namespace

HRESULT orvexTypeInfo(ITypeInfo** info) {
    *info = nullptr;
    ITypeLib* lib = nullptr;
    const std::wstring path = modulePathW();
    // REGKIND_NONE loads the library straight from the module file without registering it.
    HRESULT hr = LoadTypeLibEx(path.c_str(), REGKIND_NONE, &lib);
    if (FAILED(hr)) return hr;
    hr = lib->GetTypeInfoOfGuid(IID_IOrvex, info);
    // The ITypeInfo keeps its library loaded, so this reference can be dropped while *info stays
    // usable.
    lib->Release();
    return hr;
}

HRESULT OrvexObject::create(REFIID riid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    ITypeInfo* info = nullptr;
    HRESULT hr = orvexTypeInfo(&info);
    if (FAILED(hr)) return hr;
    OrvexObject* obj = nullptr;
    try {
        // Any std::exception from the allocation, make_shared or the controller's constructor is
        // reported as E_OUTOFMEMORY; no object took the type info, so it is released here.
        obj = new OrvexObject(info, std::make_shared<addin::TOrvex>());
    } catch (const std::exception& e) {
        info->Release();
        setWindowsErrorInfo(e.what(), addin::kOrvexProgId, IID_IOrvex);
        return E_OUTOFMEMORY;
    }
    // refs_ starts at 1: a successful query raises it to 2 and the Release below brings it back to
    // 1, owned by *out; on E_NOINTERFACE it goes from 1 to 0 and the object is deleted.
    hr = obj->QueryInterface(riid, out);
    obj->Release();
    return hr;
}

OrvexObject::OrvexObject(ITypeInfo* typeInfo, std::shared_ptr<addin::TOrvex> controller)
    : typeInfo_(typeInfo), controller_(std::move(controller)) {
    ++objetosVivos;
}

OrvexObject::~OrvexObject() {
    // The controller is destroyed before the live count drops, so the module never looks unused
    // while the controller still exists.
    controller_.reset();
    typeInfo_->Release();
    --objetosVivos;
}

LONG OrvexObject::liveObjects() {
    return objetosVivos;
}

// Runs one IOrvex method: the controller answers with a project HRESULT and leaves its error in the
// project's error slot, which becomes the Windows error info; nothing thrown crosses into the caller.
template <class F> HRESULT OrvexObject::call(F&& body) {
    // Cleared first so a failure never reports an error left by an earlier call.
    com::clearErrorInfo();
    HRESULT hr = S_OK;
    try {
        hr = body();
    } catch (const std::bad_alloc&) {
        com::setErrorInfo({"Memoria insuficiente", addin::kOrvexProgId});
        hr = E_OUTOFMEMORY;
    } catch (const std::exception& e) {
        com::setErrorInfo({e.what(), addin::kOrvexProgId});
        hr = E_UNEXPECTED;
    }
    if (FAILED(hr)) {
        const auto info = com::takeErrorInfo();
        // A failure that left nothing in the slot still gets a description.
        setWindowsErrorInfo(info ? info->description : "Error inesperado", addin::kOrvexProgId, IID_IOrvex);
    } else {
        // A success clears the thread's error object so a caller does not read a stale one.
        SetErrorInfo(0, nullptr);
    }
    return hr;
}

HRESULT STDMETHODCALLTYPE OrvexObject::QueryInterface(REFIID riid, void** out) {
    if (!out) return E_POINTER;
    // IUnknown and IDispatch both come from the IOrvex base, which keeps one identity pointer and
    // avoids the ambiguity of two IUnknown bases.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IOrvex)) {
        *out = static_cast<IOrvex*>(this);
    } else if (IsEqualIID(riid, IID_ISupportErrorInfo)) {
        *out = static_cast<ISupportErrorInfo*>(this);
    } else {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE OrvexObject::AddRef() {
    return ++refs_;
}

ULONG STDMETHODCALLTYPE OrvexObject::Release() {
    const ULONG n = --refs_;
    // Returns the local n, not the member, because the object may already be deleted.
    if (n == 0) delete this;
    return n;
}

HRESULT STDMETHODCALLTYPE OrvexObject::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE OrvexObject::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
    if (!info) return E_POINTER;
    *info = nullptr;
    // There is exactly one type info, at index 0.
    if (index != 0) return DISP_E_BADINDEX;
    typeInfo_->AddRef();
    *info = typeInfo_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE OrvexObject::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID,
                                                     DISPID* ids) {
    // IDispatch calls must pass IID_NULL.
    if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    return DispGetIDsOfNames(typeInfo_, names, count, ids);
}

HRESULT STDMETHODCALLTYPE OrvexObject::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params,
                                              VARIANT* result, EXCEPINFO* excep, UINT* argErr) {
    if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    // DispInvoke looks up id in the type info and calls the matching IOrvex vtable method, so
    // late-bound calls reach the same code as early-bound ones.
    return DispInvoke(static_cast<IOrvex*>(this), typeInfo_, id, flags, params, result, excep, argErr);
}

HRESULT STDMETHODCALLTYPE OrvexObject::EA_GetMenuState(::IDispatch* Repository, BSTR Location, BSTR MenuName,
                                                       BSTR ItemName, VARIANT_BOOL* IsEnabled,
                                                       VARIANT_BOOL* IsChecked) {
    if (!IsEnabled || !IsChecked) return E_POINTER;
    return call([&] {
        // The incoming values are the controller's starting state, and whatever it leaves is
        // written back even when it fails.
        com::VariantBool habilitado = *IsEnabled, marcado = *IsChecked;
        const HRESULT hr =
            controller_->EA_GetMenuState(repositorio(Repository), utf8Of(Location), utf8Of(MenuName),
                                         utf8Of(ItemName), habilitado, marcado);
        *IsEnabled = habilitado;
        *IsChecked = marcado;
        return hr;
    });
}

HRESULT STDMETHODCALLTYPE OrvexObject::EA_Connect(::IDispatch* Repository, BSTR* Value) {
    if (!Value) return E_POINTER;
    *Value = nullptr;
    // *Value is nulled before the call, so after a failure the caller has no BSTR to free.
    return call([&] {
        std::string valor;
        const HRESULT hr = controller_->EA_Connect(repositorio(Repository), valor);
        if (SUCCEEDED(hr)) *Value = toBstr(valor);
        return hr;
    });
}

HRESULT STDMETHODCALLTYPE OrvexObject::EA_Disconnect() {
    return call([&] {
        const HRESULT hr = controller_->EA_Disconnect();
        // Runs even when the controller's disconnect fails, so the kept repository is dropped in
        // every case.
        EventHost::releaseHost(*controller_);
        return hr;
    });
}

HRESULT STDMETHODCALLTYPE OrvexObject::EA_GetMenuItems(::IDispatch* Repository, BSTR Location, BSTR MenuName,
                                                       VARIANT* Value) {
    if (!Value) return E_POINTER;
    // A failure leaves the result VT_EMPTY.
    VariantInit(Value);
    return call([&] {
        com::Variant items;
        HRESULT hr =
            controller_->EA_GetMenuItems(repositorio(Repository), utf8Of(Location), utf8Of(MenuName), items);
        // A failed conversion becomes the method's result.
        if (SUCCEEDED(hr)) hr = toVariant(items, *Value);
        return hr;
    });
}

HRESULT STDMETHODCALLTYPE OrvexObject::EA_MenuClick(::IDispatch* Repository, BSTR Location, BSTR MenuName,
                                                    BSTR ItemName) {
    return call([&] {
        return static_cast<HRESULT>(controller_->EA_MenuClick(repositorio(Repository), utf8Of(Location),
                                                              utf8Of(MenuName), utf8Of(ItemName)));
    });
}

HRESULT STDMETHODCALLTYPE OrvexObject::EA_ShowHelp(::IDispatch* Repository, BSTR Location, BSTR MenuName,
                                                   BSTR ItemName) {
    return call([&] {
        return static_cast<HRESULT>(controller_->EA_ShowHelp(repositorio(Repository), utf8Of(Location),
                                                             utf8Of(MenuName), utf8Of(ItemName)));
    });
}

HRESULT STDMETHODCALLTYPE OrvexObject::EA_FileOpen(::IDispatch* Repository) {
    return call([&] {
        // Unlike the other events, this one uses openedRepository, which gives null for an object
        // that cannot resolve GetPackageByID, because the controller keeps this repository.
        return static_cast<HRESULT>(
            controller_->EA_FileOpen(eventHost().openedRepository(wrapDispatch(Repository))));
    });
}

HRESULT STDMETHODCALLTYPE OrvexObject::EA_FileClose(::IDispatch* Repository) {
    return call([&] { return static_cast<HRESULT>(controller_->EA_FileClose(repositorio(Repository))); });
}

HRESULT STDMETHODCALLTYPE OrvexObject::EA_OnPreNewElement(::IDispatch* Repository, ::IDispatch* Info,
                                                          VARIANT_BOOL* Value) {
    if (!Value) return E_POINTER;
    *Value = VARIANT_FALSE;
    return call([&] {
        // Starts as FALSE, so the answer is FALSE unless the controller changes it.
        com::VariantBool permitido = VARIANT_FALSE;
        const HRESULT hr =
            controller_->EA_OnPreNewElement(repositorio(Repository), wrapDispatch(Info), permitido);
        *Value = permitido;
        return hr;
    });
}

HRESULT STDMETHODCALLTYPE OrvexObject::InterfaceSupportsErrorInfo(REFIID riid) {
    // Only IOrvex's failures carry error info.
    return IsEqualIID(riid, IID_IOrvex) ? S_OK : S_FALSE;
}

} // namespace orvex::win32
