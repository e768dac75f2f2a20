// Checks of the bridge between the Windows automation ABI and the project's COM types, under Wine: a system
// object called by Windows callers, a Windows object called by the system, and the conversions of values.
#include "platform/com/error_info.hpp"
#include "platform/win32/bridge/abi_dispatch.hpp"
#include "platform/win32/bridge/abi_variant.hpp"
#include "wine_check.hpp"

#include <olectl.h>

using namespace orvex;

namespace {

// A system object with a few members: Echo(s) -> s, Flip(byref bool), Twice(byref int), Rename(byref
// string), Items() -> string array, Self() -> itself, Fail() -> an error with exception information,
// Value (a property: a put names DISPID_PROPERTYPUT), Swap(byref object) -> puts itself in the slot and
// answers whether the slot held an object.
class Sample : public com::IDispatch {
public:
    com::HRESULT GetIDsOfNames(const std::string& name, com::DispId& id) override {
        const std::pair<const char*, com::DispId> names[] = {{"Echo", 1},   {"Flip", 2},  {"Twice", 3},
                                                             {"Rename", 4}, {"Items", 5}, {"Self", 6},
                                                             {"Fail", 7},   {"Value", 8}, {"Swap", 9}};
        for (const auto& [n, d] : names)
            if (com::equalsNoCase(name, n)) {
                id = d;
                return 0;
            }
        return static_cast<com::HRESULT>(DISP_E_UNKNOWNNAME);
    }
    com::HRESULT Invoke(com::DispId id, const com::DispParams& params, com::Variant* result,
                        com::ExcepInfo* excep) override {
        const std::vector<com::Variant> p = params.inDeclarationOrder();
        lastArgs = p;
        switch (id) {
        case 1:
            if (result && !p.empty()) *result = p[0];
            return 0;
        case 2:
            if (!p.empty()) p[0].setBoolRef(!p[0].asBool());
            return 0;
        case 3:
            if (!p.empty()) p[0].setIntRef(p[0].asInt() * 2);
            return 0;
        case 4:
            if (!p.empty()) p[0].setStringRef(p[0].asString() + " renombrado");
            return 0;
        case 5:
            if (result) *result = com::Variant::fromStringArray({"uno", "dós", "tres"});
            return 0;
        case 6:
            if (result)
                *result =
                    com::Variant::fromDispatch(std::static_pointer_cast<com::IDispatch>(shared_from_this()));
            return 0;
        case 8:
            for (std::size_t k = 0; k < params.namedArgs.size(); ++k)
                if (params.namedArgs[k] == DISPID_PROPERTYPUT) {
                    value = params.args[k].asInt();
                    ++puts;
                    return 0;
                }
            if (result) *result = com::Variant::fromInt(value);
            return 0;
        case 9: {
            if (p.empty()) return static_cast<com::HRESULT>(DISP_E_BADPARAMCOUNT);
            const bool held = p[0].asDispatch() != nullptr;
            p[0].setDispatchRef(std::static_pointer_cast<com::IDispatch>(shared_from_this()));
            if (result) *result = com::Variant::fromBool(held);
            return 0;
        }
        case 7:
            if (excep)
                *excep = {"Muestra.Fuente", "falló a propósito", static_cast<com::HRESULT>(E_ACCESSDENIED)};
            return static_cast<com::HRESULT>(E_ACCESSDENIED);
        default:
            return static_cast<com::HRESULT>(DISP_E_MEMBERNOTFOUND);
        }
    }
    std::vector<com::Variant> lastArgs;
    std::int32_t value = 0;
    int puts = 0;
};

// A Windows object written against the ABI alone: Pick(byref object) puts itself in the slot and answers 5;
// Count is a property whose put must come as DISPATCH_PROPERTYPUT with the DISPID_PROPERTYPUT value;
// Answer(byref bool, byref int) fills both slots in and declines the call with DISP_E_MEMBERNOTFOUND, as an
// event sink answers a panel's question.
class WinPicker final : public ::IDispatch {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
            *out = static_cast<::IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; } // lives on the stack of the check
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return DISP_E_BADINDEX; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override {
        if (lstrcmpiW(names[0], L"Pick") == 0)
            *ids = 1;
        else if (lstrcmpiW(names[0], L"Count") == 0)
            *ids = 2;
        else if (lstrcmpiW(names[0], L"Answer") == 0)
            *ids = 3;
        else
            return DISP_E_UNKNOWNNAME;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* dp, VARIANT* result,
                                     EXCEPINFO*, UINT*) override {
        lastFlags = flags;
        if (id == 1) {
            if (dp->cArgs != 1 || V_VT(&dp->rgvarg[0]) != (VT_BYREF | VT_DISPATCH))
                return DISP_E_TYPEMISMATCH;
            ::IDispatch** slot = V_DISPATCHREF(&dp->rgvarg[0]);
            if (*slot) (*slot)->Release();
            AddRef();
            *slot = this;
            if (result) {
                V_VT(result) = VT_I4;
                V_I4(result) = 5;
            }
            return S_OK;
        }
        if (id == 2 && flags == DISPATCH_PROPERTYPUT) {
            if (dp->cNamedArgs != 1 || dp->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT || dp->cArgs != 1)
                return DISP_E_PARAMNOTFOUND;
            VARIANT n;
            VariantInit(&n);
            if (FAILED(VariantChangeType(&n, &dp->rgvarg[0], 0, VT_I4))) return DISP_E_TYPEMISMATCH;
            count = V_I4(&n);
            return S_OK;
        }
        if (id == 3) {
            // rgvarg holds the arguments last first.
            if (dp->cArgs != 2 || V_VT(&dp->rgvarg[1]) != (VT_BYREF | VT_BOOL) ||
                V_VT(&dp->rgvarg[0]) != (VT_BYREF | VT_I4))
                return DISP_E_TYPEMISMATCH;
            *V_BOOLREF(&dp->rgvarg[1]) = VARIANT_TRUE;
            *V_I4REF(&dp->rgvarg[0]) = 7;
            return DISP_E_MEMBERNOTFOUND;
        }
        if (id == 2 && (flags & DISPATCH_PROPERTYGET)) {
            if (result) {
                V_VT(result) = VT_I4;
                V_I4(result) = count;
            }
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }
    ULONG refs = 1;
    WORD lastFlags = 0;
    LONG count = 0;
};

DISPID idOf(::IDispatch* d, const wchar_t* name) {
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR n = const_cast<LPOLESTR>(name);
    d->GetIDsOfNames(IID_NULL, &n, 1, 0, &id);
    return id;
}

HRESULT call(::IDispatch* d, const wchar_t* name, std::vector<VARIANT> argsReversed, VARIANT* result,
             EXCEPINFO* ei = nullptr) {
    DISPPARAMS dp{argsReversed.data(), nullptr, static_cast<UINT>(argsReversed.size()), 0};
    UINT argErr = 0;
    return d->Invoke(idOf(d, name), IID_NULL, 0, DISPATCH_METHOD, &dp, result, ei, &argErr);
}

// Windows callers reach a system object.
void systemObjectFromWindows() {
    auto sample = std::make_shared<Sample>();
    ::IDispatch* d = win32::exposeDispatch(sample);
    CHECK(d != nullptr, L"exposed");
    if (!d) return;
    CHECK(idOf(d, L"echo") == 1, L"names through GetIDsOfNames");

    VARIANT r, a;
    VariantInit(&r);
    VariantInit(&a);
    // Values of every portable kind come back as they went.
    V_VT(&a) = VT_BSTR;
    V_BSTR(&a) = SysAllocString(L"año");
    CHECK_HR(call(d, L"Echo", {a}, &r), L"Echo string");
    CHECK(V_VT(&r) == VT_BSTR && bstr(V_BSTR(&r)) == L"año", L"string round trip");
    VariantClear(&r);
    VariantClear(&a);
    V_VT(&a) = VT_I2; // narrower integers arrive as 32-bit ones
    V_I2(&a) = -7;
    CHECK_HR(call(d, L"Echo", {a}, &r), L"Echo short");
    CHECK(V_VT(&r) == VT_I4 && V_I4(&r) == -7, L"short becomes I4");
    VariantClear(&r);
    V_VT(&a) = VT_BOOL;
    V_BOOL(&a) = VARIANT_TRUE;
    CHECK_HR(call(d, L"Echo", {a}, &r), L"Echo bool");
    CHECK(V_VT(&r) == VT_BOOL && V_BOOL(&r) == VARIANT_TRUE, L"boolean round trip");
    VariantClear(&r);

    // By reference: the callee's writes reach the caller's storage.
    VARIANT_BOOL flag = VARIANT_FALSE;
    V_VT(&a) = VT_BYREF | VT_BOOL;
    V_BOOLREF(&a) = &flag;
    CHECK_HR(call(d, L"Flip", {a}, nullptr), L"Flip");
    CHECK(flag == VARIANT_TRUE, L"boolean by reference");
    LONG n = 21;
    V_VT(&a) = VT_BYREF | VT_I4;
    V_I4REF(&a) = &n;
    CHECK_HR(call(d, L"Twice", {a}, nullptr), L"Twice");
    CHECK(n == 42, L"integer by reference");
    BSTR s = SysAllocString(L"Pedido");
    V_VT(&a) = VT_BYREF | VT_BSTR;
    V_BSTRREF(&a) = &s;
    CHECK_HR(call(d, L"Rename", {a}, nullptr), L"Rename");
    CHECK(bstr(s) == L"Pedido renombrado", L"string by reference");
    SysFreeString(s);
    // A by-reference VARIANT holding a boolean (as script callers pass it).
    VARIANT inner;
    VariantInit(&inner);
    V_VT(&inner) = VT_BOOL;
    V_BOOL(&inner) = VARIANT_TRUE;
    V_VT(&a) = VT_BYREF | VT_VARIANT;
    V_VARIANTREF(&a) = &inner;
    CHECK_HR(call(d, L"Flip", {a}, nullptr), L"Flip through a VARIANT reference");
    CHECK(V_VT(&inner) == VT_BOOL && V_BOOL(&inner) == VARIANT_FALSE, L"boolean inside a VARIANT reference");

    // Arrays become SAFEARRAYs of BSTR with lower bound 0.
    CHECK_HR(call(d, L"Items", {}, &r), L"Items");
    CHECK_EQ(stringArray(r), (std::vector<std::wstring>{L"uno", L"dós", L"tres"}), L"string array");
    VariantClear(&r);

    // An object that goes out and comes back is the same object.
    CHECK_HR(call(d, L"Self", {}, &r), L"Self");
    CHECK(V_VT(&r) == VT_DISPATCH && win32::wrapDispatch(V_DISPATCH(&r)) == sample, L"identity kept");
    VariantClear(&r);

    // A failure with exception information.
    EXCEPINFO ei{};
    const HRESULT hr = call(d, L"Fail", {}, nullptr, &ei);
    CHECK(hr == DISP_E_EXCEPTION, L"failure as DISP_E_EXCEPTION: " + hex(hr));
    CHECK(bstr(ei.bstrSource) == L"Muestra.Fuente" && bstr(ei.bstrDescription) == L"falló a propósito",
          L"exception source and description");
    CHECK(ei.scode == E_ACCESSDENIED, L"exception code");
    SysFreeString(ei.bstrSource);
    SysFreeString(ei.bstrDescription);

    // A property put arrives as the system's put (its value named DISPID_PROPERTYPUT) and gives no result.
    {
        DISPID putId = DISPID_PROPERTYPUT;
        V_VT(&a) = VT_I4;
        V_I4(&a) = 17;
        DISPPARAMS dp{&a, &putId, 1, 1};
        V_VT(&r) = VT_I4;
        V_I4(&r) = -1;
        CHECK_HR(d->Invoke(idOf(d, L"Value"), IID_NULL, 0, DISPATCH_PROPERTYPUT, &dp, &r, nullptr, nullptr),
                 L"property put");
        CHECK(sample->value == 17 && sample->puts == 1, L"the put reached the system object");
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        VariantInit(&r);
        CHECK_HR(d->Invoke(idOf(d, L"Value"), IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &r, nullptr, nullptr),
                 L"property get");
        CHECK(V_VT(&r) == VT_I4 && V_I4(&r) == 17, L"the value put is read back");
        // A put flag without the value, and the value without a put flag, are refused and change nothing.
        DISPPARAMS positional{&a, nullptr, 1, 0};
        CHECK(d->Invoke(idOf(d, L"Value"), IID_NULL, 0, DISPATCH_PROPERTYPUT, &positional, nullptr, nullptr,
                        nullptr) == DISP_E_PARAMNOTFOUND,
              L"a put without DISPID_PROPERTYPUT is refused");
        CHECK(d->Invoke(idOf(d, L"Value"), IID_NULL, 0, DISPATCH_METHOD, &dp, nullptr, nullptr, nullptr) ==
                  DISP_E_PARAMNOTFOUND,
              L"DISPID_PROPERTYPUT without a put flag is refused");
        CHECK(sample->puts == 1, L"refused puts change nothing");
    }

    // An object by reference: the callee's object reaches the caller's slot, counted for the caller, and the
    // object the caller passed in is released.
    {
        WinPicker held;
        ::IDispatch* slot = &held;
        held.AddRef(); // the slot's own reference
        V_VT(&a) = VT_BYREF | VT_DISPATCH;
        V_DISPATCHREF(&a) = &slot;
        CHECK_HR(call(d, L"Swap", {a}, &r), L"Swap");
        CHECK(V_VT(&r) == VT_BOOL && V_BOOL(&r) == VARIANT_TRUE, L"the slot's object reached the callee");
        CHECK(slot != nullptr && win32::wrapDispatch(slot) == sample, L"the callee's object is in the slot");
        CHECK(held.refs == 1, L"the object passed in was released, refs " + std::to_wstring(held.refs));
        if (slot) slot->Release();
        // The same through a by-reference VARIANT holding an empty object (as script callers pass it).
        VARIANT inner;
        VariantInit(&inner);
        V_VT(&inner) = VT_DISPATCH;
        V_DISPATCH(&inner) = nullptr;
        V_VT(&a) = VT_BYREF | VT_VARIANT;
        V_VARIANTREF(&a) = &inner;
        CHECK_HR(call(d, L"Swap", {a}, &r), L"Swap through a VARIANT reference");
        CHECK(V_VT(&r) == VT_BOOL && V_BOOL(&r) == VARIANT_FALSE, L"an empty slot arrives empty");
        CHECK(V_VT(&inner) == VT_DISPATCH && win32::wrapDispatch(V_DISPATCH(&inner)) == sample,
              L"object inside a VARIANT reference");
        VariantClear(&inner);
    }

    // Values without a portable form are refused, not guessed.
    SAFEARRAYBOUND b{2, 0};
    V_VT(&a) = VT_ARRAY | VT_I4;
    V_ARRAY(&a) = SafeArrayCreate(VT_I4, 1, &b);
    CHECK(call(d, L"Echo", {a}, &r) == DISP_E_TYPEMISMATCH, L"integer array refused");
    VariantClear(&a);
    d->Release();
}

// The system reaches a Windows object late-bound: a standard font object (properties get and put).
void windowsObjectFromSystem() {
    FONTDESC fd{};
    fd.cbSizeofstruct = sizeof(FONTDESC);
    fd.lpstrName = const_cast<LPOLESTR>(L"Arial");
    fd.cySize.int64 = 120000; // 12 points
    fd.sWeight = FW_NORMAL;
    fd.sCharset = ANSI_CHARSET;
    ::IDispatch* font = nullptr;
    CHECK_HR(OleCreateFontIndirect(&fd, IID_IDispatch, reinterpret_cast<void**>(&font)), L"standard font");
    if (!font) return;
    std::shared_ptr<com::IDispatch> w = win32::wrapDispatch(font);
    com::DispId name = 0, bold = 0;
    CHECK(w->GetIDsOfNames("Name", name) == 0 && w->GetIDsOfNames("bold", bold) == 0, L"font names");
    // The name as the font's own interface reports it (Wine substitutes a font it has for Arial).
    std::wstring expected = L"<no IFont>";
    IFont* ifont = nullptr;
    if (SUCCEEDED(font->QueryInterface(IID_IFont, reinterpret_cast<void**>(&ifont)))) {
        BSTR n = nullptr;
        ifont->get_Name(&n);
        expected = bstr(n);
        SysFreeString(n);
        ifont->Release();
    }
    com::Variant r;
    const com::HRESULT got = w->Invoke(name, com::DispParams(), &r, nullptr);
    CHECK(got == 0 && r.isString(), L"property get: " + hex(got));
    const com::WideString text = r.asWide();
    CHECK_EQ(std::wstring(text.begin(), text.end()), expected, L"font name");
    com::DispParams put =
        com::DispParams::withNamed({}, {{DISPID_PROPERTYPUT, com::Variant::fromBool(true)}});
    CHECK(w->Invoke(bold, put, nullptr, nullptr) == 0, L"property put");
    CHECK(w->Invoke(bold, com::DispParams(), &r, nullptr) == 0 && r.asBool(), L"put value read back");
    CHECK(w->Invoke(4242, com::DispParams(), &r, nullptr) < 0, L"unknown member fails");
    // Handed back to Windows, the wrapper is the original object.
    ::IDispatch* back = win32::exposeDispatch(w);
    CHECK(back == font, L"the Windows object itself goes back");
    if (back) back->Release();
    w.reset();
    font->Release();
}

// The system calls a Windows object with an object slot and a property put, as the host adapter does.
void windowsSlotsFromSystem() {
    WinPicker picker;
    {
        std::shared_ptr<com::IDispatch> w = win32::wrapDispatch(&picker);
        com::DispId pick = 0, count = 0;
        CHECK(w->GetIDsOfNames("Pick", pick) == 0 && w->GetIDsOfNames("Count", count) == 0, L"picker names");
        std::shared_ptr<com::IDispatch> slot;
        com::Variant r;
        CHECK(w->Invoke(pick, com::DispParams::positional({com::Variant::byRefDispatch(&slot)}), &r,
                        nullptr) == 0,
              L"a call with an object slot");
        CHECK(r.asInt() == 5, L"the call's own result");
        CHECK(slot != nullptr && win32::exposeDispatch(slot) == &picker, L"the object written into the slot");
        picker.Release(); // the reference exposeDispatch just counted
        slot.reset();
        const com::DispParams put =
            com::DispParams::withNamed({}, {{DISPID_PROPERTYPUT, com::Variant::fromInt(12)}});
        CHECK(w->Invoke(count, put, nullptr, nullptr) == 0, L"property put to a Windows object");
        CHECK(picker.lastFlags == DISPATCH_PROPERTYPUT && picker.count == 12,
              L"sent as DISPATCH_PROPERTYPUT");
        CHECK(w->Invoke(count, com::DispParams(), &r, nullptr) == 0 && r.asInt() == 12,
              L"the put value read back");
        // The slots come back even when the call itself is declined.
        com::DispId answer = 0;
        CHECK(w->GetIDsOfNames("Answer", answer) == 0, L"answer's name");
        com::VariantBool allowed = VARIANT_FALSE;
        std::int32_t code = 0;
        const HRESULT declined = static_cast<HRESULT>(w->Invoke(
            answer,
            com::DispParams::positional({com::Variant::byRefBool(&allowed), com::Variant::byRefInt(&code)}),
            nullptr, nullptr));
        CHECK(declined == DISP_E_MEMBERNOTFOUND, L"the callee's own answer: " + hex(declined));
        CHECK(allowed == VARIANT_TRUE, L"a by-reference boolean filled in by a declined call");
        CHECK(code == 7, L"a by-reference integer filled in by a declined call");
    }
    CHECK(picker.refs == 1,
          L"every reference the bridge took was released, refs " + std::to_wstring(picker.refs));
}

} // namespace

void checkBridge() {
    systemObjectFromWindows();
    windowsObjectFromSystem();
    windowsSlotsFromSystem();
}

// The system calls the registered add-in object late-bound, as a host adapter will: by-reference booleans
// and named arguments built with the project's DispParams reach it and come back.
void checkBridgeToAddin(::IDispatch* addin) {
    std::shared_ptr<com::IDispatch> w = win32::wrapDispatch(addin);
    com::DispId id = 0;
    CHECK(w->GetIDsOfNames("EA_GetMenuState", id) == 0 && id == 3, L"bridge: EA_GetMenuState");
    com::VariantBool enabled = -1, checked = -1;
    const com::DispParams p = com::DispParams::withNamed(
        {com::Variant::fromDispatch(nullptr), com::Variant::fromString("MainMenu"),
         com::Variant::fromString("-&Compilación"), com::Variant::fromString("-&Nueva Compilacion...")},
        {{5, com::Variant::byRefBool(&checked)}, {4, com::Variant::byRefBool(&enabled)}});
    CHECK(w->Invoke(id, p, nullptr, nullptr) == 0, L"bridge: Invoke EA_GetMenuState");
    CHECK(enabled == 0 && checked == -1, L"bridge: by-reference booleans");
    com::Variant items;
    CHECK(w->GetIDsOfNames("EA_GetMenuItems", id) == 0 && id == 7, L"bridge: EA_GetMenuItems");
    CHECK(w->Invoke(id,
                    com::DispParams::positional({com::Variant::fromDispatch(nullptr),
                                                 com::Variant::fromString("MainMenu"),
                                                 com::Variant::fromString("-&Orvexia")}),
                    &items, nullptr) == 0,
          L"bridge: Invoke EA_GetMenuItems");
    CHECK(items.asStringList() ==
              (std::vector<std::string>{"-&Compilación", "-&Ejecución", "-&Documentación", "-&Ayuda"}),
          L"bridge: menu items");
    com::ExcepInfo ei;
    CHECK(w->GetIDsOfNames("EA_FileOpen", id) == 0, L"bridge: EA_FileOpen");
    const com::HRESULT hr =
        w->Invoke(id, com::DispParams::positional({com::Variant::fromDispatch(w)}), nullptr, &ei);
    CHECK(hr == static_cast<com::HRESULT>(E_INVALIDARG), L"bridge: failure code " + hex(hr));
    CHECK(ei.source == "Orvex_Addin.Orvex" && ei.description == "El argumento no es un repositorio",
          L"bridge: exception information");
}
