#include "platform/win32/bridge/abi_dispatch.hpp"

#include "platform/com/error_info.hpp"
#include "platform/win32/bridge/abi_variant.hpp"

#include <atomic>
#include <string>

namespace orvex::win32 {

namespace {

// Answered only by ComDispatch: lets a reference coming back from Windows be recognised as a system object.
// {6F1D2B7A-3C55-4E8B-9A41-2D0C7E5B8F13}
const IID IID_ComDispatch = {0x6f1d2b7a, 0x3c55, 0x4e8b, {0x9a, 0x41, 0x2d, 0x0c, 0x7e, 0x5b, 0x8f, 0x13}};
// Two modules built from this code (the add-in DLL and a program that loads it) each have their own copy of
// the system's types and heap: an object is unwrapped only by the module that made it, recognised by the
// address of this module's tag; another module's object is a Windows object like any other.
const char kModuleTag = 0;

std::atomic<long> expuestos{0};

std::string excepText(const BSTR b) {
    return b ? utf8Of(b) : std::string();
}

// A Windows object seen by the system.
class AbiDispatch final : public com::IDispatch {
public:
    explicit AbiDispatch(::IDispatch* p) : p_(p) { p_->AddRef(); }
    ~AbiDispatch() override { p_->Release(); }
    AbiDispatch(const AbiDispatch&) = delete;
    AbiDispatch& operator=(const AbiDispatch&) = delete;
    ::IDispatch* raw() const { return p_; }

    com::HRESULT GetTypeInfoCount(unsigned& count) override {
        UINT n = 0;
        const HRESULT hr = p_->GetTypeInfoCount(&n);
        count = n;
        return hr;
    }

    com::HRESULT GetIDsOfNames(const std::string& name, com::DispId& id) override {
        BSTR nombre = toBstr(name);
        LPOLESTR nombres[] = {nombre};
        DISPID d = DISPID_UNKNOWN;
        const HRESULT hr = p_->GetIDsOfNames(IID_NULL, nombres, 1, LOCALE_USER_DEFAULT, &d);
        SysFreeString(nombre);
        id = d;
        return hr;
    }

    com::HRESULT Invoke(com::DispId id, const com::DispParams& params, com::Variant* result,
                        com::ExcepInfo* excep) override {
        OutgoingArgs args;
        HRESULT hr = args.load(params);
        if (FAILED(hr)) return hr;
        WORD flags = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
        for (com::DispId named : params.namedArgs)
            if (named == DISPID_PROPERTYPUT) flags = DISPATCH_PROPERTYPUT;
        VARIANT res;
        VariantInit(&res);
        EXCEPINFO ei{};
        UINT argErr = 0;
        hr = p_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, args.get(),
                        flags == DISPATCH_PROPERTYPUT ? nullptr : &res, &ei, &argErr);
        // What the callee left in a by-reference slot is the caller's whatever the call answers: an event
        // sink fills in its answer and declines the event (DISP_E_MEMBERNOTFOUND), as an in-process callee
        // writing straight into the caller's storage would.
        args.writeBack();
        if (SUCCEEDED(hr)) {
            if (result) hr = fromVariant(res, *result);
        } else if (hr == DISP_E_EXCEPTION) {
            if (ei.pfnDeferredFillIn) ei.pfnDeferredFillIn(&ei);
            com::ErrorInfo info{excepText(ei.bstrDescription), excepText(ei.bstrSource)};
            const HRESULT code = FAILED(ei.scode) ? ei.scode : E_FAIL;
            if (excep) *excep = com::ExcepInfo{info.source, info.description, code};
            com::setErrorInfo(info);
            hr = code;
        }
        SysFreeString(ei.bstrSource);
        SysFreeString(ei.bstrDescription);
        SysFreeString(ei.bstrHelpFile);
        VariantClear(&res);
        return hr;
    }

private:
    ::IDispatch* p_;
};

// A system object seen by Windows. Counted by Windows callers; it keeps the system object alive.
class ComDispatch final : public ::IDispatch {
public:
    explicit ComDispatch(std::shared_ptr<com::IDispatch> d) : d_(std::move(d)) { ++expuestos; }
    // Read through a pointer that may be another module's ComDispatch (the same layout).
    const void* module() const { return module_; }
    ~ComDispatch() { --expuestos; }
    ComDispatch(const ComDispatch&) = delete;
    ComDispatch& operator=(const ComDispatch&) = delete;
    const std::shared_ptr<com::IDispatch>& inner() const { return d_; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
            IsEqualIID(riid, IID_ComDispatch)) {
            *out = static_cast<::IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG n = --refs_;
        if (n == 0) delete this;
        return n;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0; // no type information crosses: callers bind by name
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info) *info = nullptr;
        return DISP_E_BADINDEX;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        if (!names || !ids) return E_POINTER;
        if (count == 0) return S_OK;
        com::DispId id = DISPID_UNKNOWN;
        // The names are plain wide strings here, not BSTRs.
        const std::wstring name(names[0]);
        HRESULT hr = d_->GetIDsOfNames(com::fromWide(std::u16string(name.begin(), name.end())), id);
        ids[0] = SUCCEEDED(hr) ? id : DISPID_UNKNOWN;
        // Parameter names are not known here: a call that names its arguments is refused by name.
        for (UINT k = 1; k < count; ++k) {
            ids[k] = DISPID_UNKNOWN;
            hr = DISP_E_UNKNOWNNAME;
        }
        return hr;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* excep, UINT* argErr) override {
        if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
        // A property put is a call whose named arguments include DISPID_PROPERTYPUT (the new value), as the
        // system's objects read it; a put flag without that value, or that value without a put flag, is a
        // malformed call. A put gives no result.
        const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
        if (put != namesPutValue(params)) return DISP_E_PARAMNOTFOUND;
        if (put) result = nullptr;
        IncomingArgs args;
        HRESULT hr = args.load(params, argErr);
        if (FAILED(hr)) return hr;
        com::Variant res;
        com::ExcepInfo ei;
        com::clearErrorInfo();
        try {
            hr = d_->Invoke(id, args.params(), &res, &ei);
        } catch (const std::exception& e) {
            ei = {"", e.what(), E_UNEXPECTED};
            hr = E_UNEXPECTED;
        }
        args.writeBack();
        if (FAILED(hr)) {
            if (ei.description.empty())
                if (auto info = com::takeErrorInfo()) ei = {info->source, info->description, hr};
            if (ei.description.empty() || !excep) return hr;
            fillExcepInfo(excep, ei, hr);
            return DISP_E_EXCEPTION;
        }
        if (result) {
            VariantInit(result);
            hr = toVariant(res, *result);
        }
        return hr;
    }

private:
    static bool namesPutValue(const DISPPARAMS* params) {
        if (!params || !params->rgdispidNamedArgs) return false;
        for (UINT k = 0; k < params->cNamedArgs; ++k)
            if (params->rgdispidNamedArgs[k] == DISPID_PROPERTYPUT) return true;
        return false;
    }

    const void* const module_ = &kModuleTag;
    std::shared_ptr<com::IDispatch> d_;
    std::atomic<ULONG> refs_{1};
};

} // namespace

std::shared_ptr<com::IDispatch> wrapDispatch(::IDispatch* p) {
    if (!p) return nullptr;
    ::IDispatch* own = nullptr;
    if (SUCCEEDED(p->QueryInterface(IID_ComDispatch, reinterpret_cast<void**>(&own))) && own) {
        auto* ours = static_cast<ComDispatch*>(own);
        std::shared_ptr<com::IDispatch> inner;
        if (ours->module() == &kModuleTag) inner = ours->inner();
        own->Release();
        if (inner) return inner;
    }
    return std::make_shared<AbiDispatch>(p);
}

::IDispatch* exposeDispatch(const std::shared_ptr<com::IDispatch>& d) {
    if (!d) return nullptr;
    if (auto abi = std::dynamic_pointer_cast<AbiDispatch>(d)) {
        abi->raw()->AddRef();
        return abi->raw();
    }
    return new ComDispatch(d);
}

long exposedObjects() {
    return expuestos;
}

void setWindowsErrorInfo(const std::string& description, const std::string& source, REFIID iid) {
    ICreateErrorInfo* create = nullptr;
    if (FAILED(CreateErrorInfo(&create))) return;
    const com::WideString desc = com::toWide(description), src = com::toWide(source);
    create->SetGUID(iid);
    create->SetDescription(const_cast<LPOLESTR>(reinterpret_cast<const wchar_t*>(desc.c_str())));
    create->SetSource(const_cast<LPOLESTR>(reinterpret_cast<const wchar_t*>(src.c_str())));
    IErrorInfo* info = nullptr;
    if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
        SetErrorInfo(0, info);
        info->Release();
    }
    create->Release();
}

void fillExcepInfo(EXCEPINFO* out, const com::ExcepInfo& in, HRESULT code) {
    if (!out) return;
    *out = EXCEPINFO{};
    out->bstrSource = toBstr(in.source);
    out->bstrDescription = toBstr(in.description);
    out->scode = FAILED(in.scode) ? in.scode : code;
}

} // namespace orvex::win32
