// Checks of Orvex_Addin.dll through real COM, run under Wine by run-wine-tests.sh between regsvr32 calls:
//   orvex_wine_tests registered DLLPATH       after regsvr32 DLL
//   orvex_wine_tests unregistered             after regsvr32 /u DLL
//   orvex_wine_tests user-registered DLLPATH  after regsvr32 /n /i:user DLL
//   orvex_wine_tests user-unregistered        after regsvr32 /u /n /i:user DLL
//   orvex_wine_tests bridge                   the ABI bridge alone (bridge_test.cpp)
//   orvex_wine_tests session DLLPATH RECORD   after regsvr32 DLL: a session against the in-memory host,
//                                             its record written to RECORD (session_test.cpp)
// Prints each failed check and a summary; the exit code is the number of failures (capped at 100).
#include "Orvex_Addin_h.h"
#include "wine_check.hpp"

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

void checkBridge();
void checkBridgeToAddin(::IDispatch* addin);
void checkSession(const std::wstring& dll, const std::wstring& recordPath);

namespace {

// Identifiers as the registration writes them; checkKeys compares them with the registry without
// regard to case.
const wchar_t* const kClsid = L"{ABD3AD8D-E76D-4C21-96B1-67709F69F0BF}";
const wchar_t* const kLibid = L"{CD8B8C09-CF9F-4C38-BB9D-ED2F4A7B69C6}";
const wchar_t* const kIid = L"{B5264ADF-80C1-44AC-82D1-184B12F82164}";
const wchar_t* const kProgId = L"Orvex_Addin.Orvex";
#ifdef _WIN64
// The add-in key's default value must be the ProgID; a 64-bit build reads the 64-bit key.
const wchar_t* const kAddinKey = L"Software\\Sparx Systems\\EAAddins64\\Orvex_Addin";
#else
const wchar_t* const kAddinKey = L"Software\\Sparx Systems\\EAAddins\\Orvex_Addin";
#endif

// One registry value to check: the key below the root or prefix, the value name ("" is the key's
// default value) and the string expected there.
struct KeyValue {
    std::wstring key;
    const wchar_t* name;
    std::wstring expected; // compared without regard to case (paths)
};

// The keys a registration writes, below the classes root of the install.
std::vector<KeyValue> classKeys(const std::wstring& dll) {
    // Called with "" for the unregistered modes, where only the absence of each key is checked and
    // the expected values are never read. A 64-bit build also expects the type library's win64
    // path.
    const std::wstring clsid = std::wstring(L"CLSID\\") + kClsid;
    return {
        {std::wstring(kProgId) + L"\\CLSID", L"", kClsid},
        {clsid + L"\\InprocServer32", L"", dll},
        {clsid + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
        {clsid + L"\\ProgID", L"", kProgId},
        {clsid + L"\\TypeLib", L"", kLibid},
        {std::wstring(L"TypeLib\\") + kLibid + L"\\1.0", L"", L"Orvex_Addin Library"},
        {std::wstring(L"TypeLib\\") + kLibid + L"\\1.0\\0\\win32", L"", dll},
#ifdef _WIN64
        {std::wstring(L"TypeLib\\") + kLibid + L"\\1.0\\0\\win64", L"", dll},
#endif
        {std::wstring(L"Interface\\") + kIid, L"", L"IOrvex"},
        {std::wstring(L"Interface\\") + kIid + L"\\TypeLib", L"", kLibid},
    };
}

// With present set, each value must equal its expected string, and a missing one shows as
// "<missing>" in the failure. Otherwise both the value and its whole key must be gone. A non-empty
// prefix places the keys below it, as for HKEY_CURRENT_USER\Software\Classes.
void checkKeys(HKEY root, const std::wstring& prefix, const std::vector<KeyValue>& keys, bool present) {
    for (const KeyValue& kv : keys) {
        const std::wstring key = prefix.empty() ? kv.key : prefix + L"\\" + kv.key;
        const auto value = readRegistry(root, key, kv.name);
        if (present)
            CHECK_EQ_NOCASE(value.value_or(L"<missing>"), kv.expected, key + L" [" + kv.name + L"]");
        else
            CHECK(!value && !keyExists(root, key), L"removed: " + key);
    }
}

// ---- Type library -------------------------------------------------------------------------------------

void checkTypeLibrary(IDispatch* disp, const std::wstring& dll) {
    // The type library is resource 1 of type TYPELIB.
    HMODULE data = LoadLibraryExW(dll.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    // Loaded as a data file, the DLL is mapped for its resources without running its code.
    CHECK(data != nullptr, L"DLL loads as data");
    if (data) {
        CHECK(FindResourceW(data, MAKEINTRESOURCEW(1), L"TYPELIB") != nullptr, L"TYPELIB resource 1");
        FreeLibrary(data);
    }

    ITypeInfo* info = nullptr;
    // Index 0 is the only type information, as checkCreation checks before calling; locale 0.
    CHECK_HR(disp->GetTypeInfo(0, 0, &info), L"GetTypeInfo");
    if (!info) return;
    ITypeLib* lib = nullptr;
    UINT index = 0;
    CHECK_HR(info->GetContainingTypeLib(&lib, &index), L"GetContainingTypeLib");
    if (lib) {
        TLIBATTR* la = nullptr;
        CHECK_HR(lib->GetLibAttr(&la), L"GetLibAttr");
        if (la) {
            // These must match LoadRegTypeLib's arguments in checkCreation: version 1.0, locale
            // 1033.
            CHECK(IsEqualGUID(la->guid, LIBID_Orvex_Addin), L"LIBID");
            CHECK(la->wMajorVerNum == 1 && la->wMinorVerNum == 0, L"library version 1.0");
            CHECK(la->lcid == 1033, L"library locale 1033, got " + std::to_wstring(la->lcid));
            lib->ReleaseTLibAttr(la);
        }
        BSTR name = nullptr, doc = nullptr;
        // Index -1 asks for the library's own name and help string rather than those of one of its
        // types.
        CHECK_HR(lib->GetDocumentation(-1, &name, &doc, nullptr, nullptr), L"library documentation");
        CHECK_EQ(bstr(name), std::wstring(L"Orvex_Addin"), L"library name");
        CHECK_EQ(bstr(doc), std::wstring(L"Orvex_Addin Library"), L"library help string");
        SysFreeString(name);
        SysFreeString(doc);

        // The coclass: Orvex, default interface IOrvex.
        ITypeInfo* cls = nullptr;
        CHECK_HR(lib->GetTypeInfoOfGuid(CLSID_Orvex, &cls), L"coclass type info");
        if (cls) {
            TYPEATTR* ta = nullptr;
            cls->GetTypeAttr(&ta);
            // One implemented interface; the next lines require that it is flagged default and
            // that it is IOrvex.
            CHECK(ta && ta->typekind == TKIND_COCLASS && ta->cImplTypes == 1, L"coclass with one interface");
            if (ta) cls->ReleaseTypeAttr(ta);
            BSTR clsName = nullptr;
            cls->GetDocumentation(MEMBERID_NIL, &clsName, nullptr, nullptr, nullptr);
            CHECK_EQ(bstr(clsName), std::wstring(L"Orvex"), L"coclass name");
            SysFreeString(clsName);
            INT flags = 0;
            HREFTYPE ref = 0;
            ITypeInfo* def = nullptr;
            cls->GetImplTypeFlags(0, &flags);
            CHECK((flags & IMPLTYPEFLAG_FDEFAULT) != 0, L"IOrvex is the default interface");
            if (SUCCEEDED(cls->GetRefTypeOfImplType(0, &ref)) && SUCCEEDED(cls->GetRefTypeInfo(ref, &def))) {
                TYPEATTR* da = nullptr;
                def->GetTypeAttr(&da);
                CHECK(da && IsEqualGUID(da->guid, IID_IOrvex), L"default interface is IOrvex");
                if (da) def->ReleaseTypeAttr(da);
                def->Release();
            }
            cls->Release();
        }
        lib->Release();
    }

    // IOrvex is dual: its dispatch view, and the vtable view behind it with the methods in order.
    TYPEATTR* ta = nullptr;
    info->GetTypeAttr(&ta);
    // TYPEFLAG_FDUAL marks that this dispatch view has a vtable half, which the next steps reach.
    CHECK(ta && IsEqualGUID(ta->guid, IID_IOrvex) && (ta->wTypeFlags & TYPEFLAG_FDUAL), L"IOrvex is dual");
    if (ta) info->ReleaseTypeAttr(ta);
    HREFTYPE ref = 0;
    ITypeInfo* vt = nullptr;
    // On a dual interface's dispatch type information, implemented type -1 refers to its vtable
    // half, the TKIND_INTERFACE form whose functions are checked below; without it nothing of the
    // vtable can be checked.
    if (FAILED(info->GetRefTypeOfImplType(-1, &ref)) || FAILED(info->GetRefTypeInfo(ref, &vt))) {
        CHECK(false, L"vtable view of IOrvex");
        info->Release();
        return;
    }
    struct Method {
        const wchar_t* name;
        MEMBERID id;
        short params;
    };
    // Vtable order, DISPID and parameter count. The counts include the out value returned through
    // a pointer, so EA_Connect has 2 (the repository and the returned string) and
    // EA_OnPreNewElement has 3.
    const Method expected[] = {
        {L"EA_GetMenuState", 3, 6}, {L"EA_Connect", 5, 2},     {L"EA_Disconnect", 2, 0},
        {L"EA_GetMenuItems", 7, 4}, {L"EA_MenuClick", 9, 4},   {L"EA_ShowHelp", 6, 4},
        {L"EA_FileOpen", 8, 1},     {L"EA_FileClose", 201, 1}, {L"EA_OnPreNewElement", 202, 3},
    };
    TYPEATTR* va = nullptr;
    vt->GetTypeAttr(&va);
    // cFuncs counts only the interface's own functions, not the seven inherited from IDispatch and
    // IUnknown.
    CHECK(va && va->typekind == TKIND_INTERFACE && va->cFuncs == 9, L"IOrvex has 9 methods of its own");
    if (va) vt->ReleaseTypeAttr(va);
    // oVft is the byte offset of the vtable slot. Requiring each offset to exceed the previous one
    // shows that the functions come in the listed order, and starting at 0 works because the
    // inherited slots come first.
    short lastSlot = 0;
    for (UINT k = 0; k < 9; ++k) {
        FUNCDESC* fd = nullptr;
        if (FAILED(vt->GetFuncDesc(k, &fd))) {
            CHECK(false, L"method " + std::to_wstring(k));
            continue;
        }
        BSTR name = nullptr;
        vt->GetDocumentation(fd->memid, &name, nullptr, nullptr, nullptr);
        const std::wstring what = std::wstring(L"method ") + std::to_wstring(k) + L" " + expected[k].name;
        CHECK_EQ(bstr(name), std::wstring(expected[k].name), what + L" name");
        CHECK(fd->memid == expected[k].id, what + L" DISPID " + std::to_wstring(fd->memid));
        CHECK(fd->cParams == expected[k].params, what + L" parameter count");
        CHECK(fd->oVft > lastSlot, what + L" comes after the previous one in the vtable");
        CHECK(fd->elemdescFunc.tdesc.vt == VT_HRESULT, what + L" returns HRESULT");
        lastSlot = fd->oVft;
        // Function 0 is EA_GetMenuState, and lprgelemdescParam is zero-based, so 4 and 5 are the
        // two parameters after the repository and the three strings.
        if (k == 0) {
            // IsEnabled and IsChecked: 16-bit booleans, in and out.
            for (int p : {4, 5}) {
                const ELEMDESC& e = fd->lprgelemdescParam[p];
                CHECK(e.tdesc.vt == VT_PTR && e.tdesc.lptdesc->vt == VT_BOOL,
                      what + L" boolean by reference");
                CHECK((e.paramdesc.wParamFlags & (PARAMFLAG_FIN | PARAMFLAG_FOUT)) ==
                          (PARAMFLAG_FIN | PARAMFLAG_FOUT),
                      what + L" in/out");
            }
        }
        SysFreeString(name);
        vt->ReleaseFuncDesc(fd);
    }
    vt->Release();
    info->Release();
}

// ---- Late-bound calls ---------------------------------------------------------------------------------

void checkNames(IDispatch* disp) {
    // Expected DISPIDs, the same as those of the vtable view in checkTypeLibrary.
    const std::pair<const wchar_t*, DISPID> table[] = {
        {L"EA_GetMenuState", 3},      {L"EA_Connect", 5},      {L"EA_Disconnect", 2}, {L"EA_GetMenuItems", 7},
        {L"EA_MenuClick", 9},         {L"EA_ShowHelp", 6},     {L"EA_FileOpen", 8},   {L"EA_FileClose", 201},
        {L"EA_OnPreNewElement", 202}, {L"ea_getmenuitems", 7}, // names are matched without regard to case
    };
    for (const auto& [name, id] : table) {
        DISPID got = 0;
        LPOLESTR n = const_cast<LPOLESTR>(name);
        CHECK_HR(disp->GetIDsOfNames(IID_NULL, &n, 1, 0, &got), std::wstring(L"GetIDsOfNames ") + name);
        CHECK(got == id, std::wstring(L"DISPID of ") + name + L" is " + std::to_wstring(got));
    }
    DISPID got = 0;
    LPOLESTR unknown = const_cast<LPOLESTR>(L"EA_NoSuchEvent");
    CHECK(disp->GetIDsOfNames(IID_NULL, &unknown, 1, 0, &got) == DISP_E_UNKNOWNNAME, L"unknown name refused");
    // Parameter names give their positions.
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"EA_GetMenuState"), const_cast<LPOLESTR>(L"IsChecked"),
                        const_cast<LPOLESTR>(L"Location")};
    DISPID ids[3] = {};
    // With several names, the first is the member and the rest are its parameters, each given its
    // zero-based position: Location is 1 and IsChecked is 5.
    CHECK_HR(disp->GetIDsOfNames(IID_NULL, names, 3, 0, ids), L"GetIDsOfNames with parameter names");
    CHECK(ids[0] == 3 && ids[1] == 5 && ids[2] == 1, L"parameter positions of IsChecked and Location");
}

// The arguments of one Invoke: positional ones in declaration order, named ones with their DISPIDs.
struct Call {
    // namedIds[k] is the DISPID of named[k], so the two vectors must have the same length and
    // order.
    std::vector<VARIANT> named;
    std::vector<DISPID> namedIds;
    std::vector<VARIANT> positional;

    HRESULT invoke(IDispatch* disp, DISPID id, VARIANT* result, EXCEPINFO* ei) {
        // Invoke wants the named arguments first, then the positional ones last-to-first:
        // positional {a, b, c} with named {n} becomes {n, c, b, a}. For the named EA_GetMenuItems
        // call below, args is {"-&Orvexia", "MainMenu", null dispatch}: 3 arguments, 2 of them
        // named. Only the VARIANT structs are copied, so the strings stay owned by checkInvoke's
        // keep list.
        std::vector<VARIANT> args(named);
        args.insert(args.end(), positional.rbegin(), positional.rend());
        DISPPARAMS dp{args.data(), namedIds.data(), static_cast<UINT>(args.size()),
                      static_cast<UINT>(namedIds.size())};
        UINT argErr = 0;
        return disp->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &dp, result, ei, &argErr);
    }
};

// No AddRef: the VARIANT borrows the pointer and is never cleared, so no reference is taken or
// released.
VARIANT vDispatch(IDispatch* d) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_DISPATCH;
    V_DISPATCH(&v) = d;
    return v;
}
// The string goes into keep because the Call's VARIANTs are never cleared; checkInvoke frees all
// of them at its end.
VARIANT vString(const wchar_t* s, std::vector<BSTR>& keep) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = SysAllocString(s);
    keep.push_back(V_BSTR(&v));
    return v;
}
// The callee writes through slot, so the answer lands in the caller's VARIANT_BOOL.
VARIANT vBoolRef(VARIANT_BOOL* slot) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BYREF | VT_BOOL;
    V_BOOLREF(&v) = slot;
    return v;
}

// Expected items of the main menu's second level, asked for with the menu name "-&Orvexia".
const std::vector<std::wstring> kSegundoNivel = {L"-&Compilación", L"-&Ejecución", L"-&Documentación",
                                                 L"-&Ayuda"};

void checkInvoke(IDispatch* disp) {
    std::vector<BSTR> keep;
    {
        // Positional: EA_OnPreNewElement(Repository, Info) allows every element.
        Call c;
        // Through Invoke, the vtable's out value comes back in the result VARIANT.
        c.positional = {vDispatch(nullptr), vDispatch(nullptr)};
        VARIANT r;
        VariantInit(&r);
        CHECK_HR(c.invoke(disp, 202, &r, nullptr), L"Invoke EA_OnPreNewElement");
        CHECK(V_VT(&r) == VT_BOOL && V_BOOL(&r) == VARIANT_TRUE, L"EA_OnPreNewElement answers True");
        VariantClear(&r);
    }
    {
        // Positional: the main menu's first level is one string.
        Call c;
        // An empty menu name asks for the first level.
        c.positional = {vDispatch(nullptr), vString(L"MainMenu", keep), vString(L"", keep)};
        VARIANT r;
        VariantInit(&r);
        CHECK_HR(c.invoke(disp, 7, &r, nullptr), L"Invoke EA_GetMenuItems positional");
        CHECK(V_VT(&r) == VT_BSTR && bstr(V_BSTR(&r)) == L"-&Orvexia", L"main menu's first level");
        VariantClear(&r);
    }
    {
        // Named, in another order than declared: the second level is an array of strings.
        Call c;
        c.positional = {vDispatch(nullptr)};
        c.named = {vString(L"-&Orvexia", keep), vString(L"MainMenu", keep)};
        c.namedIds = {2, 1}; // MenuName, Location
        VARIANT r;
        VariantInit(&r);
        CHECK_HR(c.invoke(disp, 7, &r, nullptr), L"Invoke EA_GetMenuItems named");
        CHECK_EQ(stringArray(r), kSegundoNivel, L"main menu's second level through named arguments");
        VariantClear(&r);
    }
    {
        // By reference, positional: the controller's answer reaches the caller's IsEnabled (no repository is
        // open, so nothing is enabled), and IsChecked comes back as it went in.
        VARIANT_BOOL enabled = VARIANT_TRUE, checked = VARIANT_TRUE;
        Call c;
        c.positional = {vDispatch(nullptr),
                        vString(L"MainMenu", keep),
                        vString(L"-&Compilación", keep),
                        vString(L"-&Nueva Compilacion...", keep),
                        vBoolRef(&enabled),
                        vBoolRef(&checked)};
        // No result VARIANT: the flags come back only through the by-reference slots.
        CHECK_HR(c.invoke(disp, 3, nullptr, nullptr), L"Invoke EA_GetMenuState positional");
        CHECK(enabled == VARIANT_FALSE, L"IsEnabled written back (positional)");
        CHECK(checked == VARIANT_TRUE, L"IsChecked kept (positional)");
    }
    {
        // By reference, named in reverse order: each slot reaches its own parameter.
        VARIANT_BOOL enabled = VARIANT_TRUE, checked = VARIANT_FALSE;
        Call c;
        c.positional = {vDispatch(nullptr), vString(L"MainMenu", keep), vString(L"-&Compilación", keep),
                        vString(L"-&Nueva Compilacion...", keep)};
        // Named in reverse: checked goes with DISPID 5 and enabled with 4. If the DISPIDs were
        // mixed up, the enabled slot would be taken as IsChecked and would stay VARIANT_TRUE.
        c.named = {vBoolRef(&checked), vBoolRef(&enabled)};
        c.namedIds = {5, 4};
        CHECK_HR(c.invoke(disp, 3, nullptr, nullptr), L"Invoke EA_GetMenuState named");
        CHECK(enabled == VARIANT_FALSE, L"IsEnabled written back (named)");
        CHECK(checked == VARIANT_FALSE, L"IsChecked kept (named)");
    }
    {
        // A failure through Invoke carries the add-in's error: the argument is an object but no repository.
        Call c;
        c.positional = {vDispatch(disp)};
        EXCEPINFO ei{};
        const HRESULT hr = c.invoke(disp, 8, nullptr, &ei);
        CHECK(FAILED(hr), L"Invoke EA_FileOpen with a non-repository fails");
        // Either outcome passes: an exception carrying the add-in's source, description and code,
        // or the bare E_INVALIDARG. pfnDeferredFillIn, when set, fills the fields only on request.
        if (hr == DISP_E_EXCEPTION) {
            if (ei.pfnDeferredFillIn) ei.pfnDeferredFillIn(&ei);
            CHECK_EQ(bstr(ei.bstrSource), std::wstring(kProgId), L"exception source");
            CHECK_EQ(bstr(ei.bstrDescription), std::wstring(L"El argumento no es un repositorio"),
                     L"exception description");
            CHECK(ei.scode == E_INVALIDARG, L"exception code");
        } else {
            CHECK(hr == E_INVALIDARG, L"failure code of EA_FileOpen");
        }
        // EXCEPINFO was zero-filled, so any field left unfilled is null, and SysFreeString does
        // nothing for null.
        SysFreeString(ei.bstrSource);
        SysFreeString(ei.bstrDescription);
        SysFreeString(ei.bstrHelpFile);
    }
    // Every string made by vString for any call above is freed once here.
    for (BSTR b : keep)
        SysFreeString(b);
}

// ---- Early-bound calls --------------------------------------------------------------------------------

void checkVtable(IOrvex* orvex) {
    // A null repository is enough to get the menu's second level, as it is through Invoke.
    BSTR location = SysAllocString(L"MainMenu"), menu = SysAllocString(L"-&Orvexia");
    VARIANT r;
    VariantInit(&r);
    CHECK_HR(orvex->EA_GetMenuItems(nullptr, location, menu, &r), L"EA_GetMenuItems");
    CHECK_EQ(stringArray(r), kSegundoNivel, L"EA_GetMenuItems through the vtable");
    VariantClear(&r);
    SysFreeString(location);
    SysFreeString(menu);

    VARIANT_BOOL allowed = VARIANT_FALSE;
    CHECK_HR(orvex->EA_OnPreNewElement(nullptr, nullptr, &allowed), L"EA_OnPreNewElement");
    CHECK(allowed == VARIANT_TRUE, L"EA_OnPreNewElement through the vtable");

    // Disconnecting a controller that never connected succeeds.
    CHECK_HR(orvex->EA_Disconnect(), L"EA_Disconnect without EA_Connect");

    // Errors: a failing HRESULT and the thread's error info, with the add-in's ProgID as source.
    ISupportErrorInfo* sei = nullptr;
    CHECK_HR(orvex->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&sei)),
             L"ISupportErrorInfo");
    if (sei) {
        CHECK(sei->InterfaceSupportsErrorInfo(IID_IOrvex) == S_OK, L"IOrvex reports error info");
        sei->Release();
    }
    // IOrvex is passed where a repository is expected; as a dual interface it is an IDispatch, but
    // it is not a repository.
    const HRESULT hr = orvex->EA_FileOpen(orvex);
    CHECK(hr == E_INVALIDARG, L"EA_FileOpen with a non-repository: " + hex(hr));
    // Read right after the failing call, before any other call can replace the thread's error
    // info.
    IErrorInfo* info = nullptr;
    CHECK(GetErrorInfo(0, &info) == S_OK && info, L"error info after a failure");
    if (info) {
        BSTR source = nullptr, description = nullptr;
        info->GetSource(&source);
        info->GetDescription(&description);
        CHECK_EQ(bstr(source), std::wstring(kProgId), L"error source");
        CHECK_EQ(bstr(description), std::wstring(L"El argumento no es un repositorio"), L"error description");
        SysFreeString(source);
        SysFreeString(description);
        info->Release();
    }
}

// ---- Modes --------------------------------------------------------------------------------------------

void checkCreation(const std::wstring& dll) {
    ITypeLib* registered = nullptr;
    // Version 1.0 and locale 1033, the same library attributes that checkTypeLibrary checks.
    CHECK_HR(LoadRegTypeLib(LIBID_Orvex_Addin, 1, 0, 1033, &registered),
             L"the registered type library loads");
    if (registered) registered->Release();
    CLSID clsid{};
    CHECK_HR(CLSIDFromProgID(kProgId, &clsid), L"CLSIDFromProgID");
    CHECK(IsEqualCLSID(clsid, CLSID_Orvex), L"CLSID of the ProgID");

    IOrvex* orvex = nullptr;
    CHECK_HR(CoCreateInstance(CLSID_Orvex, nullptr, CLSCTX_INPROC_SERVER, IID_IOrvex,
                              reinterpret_cast<void**>(&orvex)),
             L"CoCreateInstance IOrvex");
    // Without the object no later check can run; the failed CHECK_HR has already been counted.
    if (!orvex) return;
    IDispatch* disp = nullptr;
    CHECK_HR(orvex->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&disp)),
             L"QueryInterface IDispatch");
    if (disp) {
        UINT count = 0;
        // checkTypeLibrary relies on exactly one type information, at index 0.
        CHECK(disp->GetTypeInfoCount(&count) == S_OK && count == 1, L"one type information");
        checkTypeLibrary(disp, dll);
        checkNames(disp);
        checkInvoke(disp);
        checkBridgeToAddin(disp);
    }
    checkVtable(orvex);

    // The module stays loaded while an object lives.
    HMODULE module = GetModuleHandleW(dll.c_str());
    CHECK(module != nullptr, L"the DLL is loaded");
    auto canUnload = module ? reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
                                  reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow")))
                            : nullptr;
    CHECK(canUnload != nullptr, L"DllCanUnloadNow exported");
    // S_FALSE while orvex and disp are still held, and S_OK once both are released below.
    // canUnload is taken from the loaded module before either release.
    if (canUnload) CHECK(canUnload() == S_FALSE, L"DllCanUnloadNow with a live object");
    if (disp) disp->Release();
    orvex->Release();
    if (canUnload) CHECK(canUnload() == S_OK, L"DllCanUnloadNow once every object is released");
}

// For the unregistered modes: the ProgID no longer resolves and the CLSID is unknown to COM, so
// CoCreateInstance must answer REGDB_E_CLASSNOTREG.
void checkNotCreatable() {
    CLSID clsid{};
    CHECK(FAILED(CLSIDFromProgID(kProgId, &clsid)), L"CLSIDFromProgID fails");
    IUnknown* unk = nullptr;
    const HRESULT hr = CoCreateInstance(CLSID_Orvex, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                        reinterpret_cast<void**>(&unk));
    CHECK(hr == REGDB_E_CLASSNOTREG, L"CoCreateInstance: class not registered, got " + hex(hr));
    if (unk) unk->Release();
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    // The DLL argument is made a full path, because registration stores a full path and the keys
    // are compared with it.
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    const std::wstring dll = argc > 2 ? fullPath(argv[2]) : L"";
    // The thread is apartment-threaded, as the registered ThreadingModel is Apartment. Exit code
    // 100, here and for bad usage, is also the cap that summary applies.
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        std::fputs("CoInitializeEx failed\n", stdout);
        return 100;
    }
    // The single add-in value: the default value of its key names the ProgID.
    const std::vector<KeyValue> addin = {{kAddinKey, L"", kProgId}};
    if (mode == L"registered" && !dll.empty()) {
        checkKeys(HKEY_CLASSES_ROOT, L"", classKeys(dll), true);
        checkKeys(HKEY_LOCAL_MACHINE, L"", addin, true);
        checkCreation(dll);
    } else if (mode == L"bridge") {
        checkBridge();
    } else if (mode == L"session" && !dll.empty() && argc > 3) {
        checkSession(dll, argv[3]);
    } else if (mode == L"unregistered") {
        // classKeys(L"") is enough here, since only absence is checked and this mode gets no DLL
        // path.
        checkKeys(HKEY_CLASSES_ROOT, L"", classKeys(L""), false);
        checkKeys(HKEY_LOCAL_MACHINE, L"", addin, false);
        checkNotCreatable();
    } else if (mode == L"user-registered" && !dll.empty()) {
        checkKeys(HKEY_CURRENT_USER, L"Software\\Classes", classKeys(dll), true);
        checkKeys(HKEY_CURRENT_USER, L"", addin, true);
        // A per-user registration must not also write the machine's classes.
        checkKeys(HKEY_LOCAL_MACHINE, L"Software\\Classes", classKeys(L""), false);
        // Wine's HKEY_CLASSES_ROOT shows only the machine's classes (Windows merges the user's into it), so a
        // per-user registration is checked here by its keys only.
    } else if (mode == L"user-unregistered") {
        checkKeys(HKEY_CURRENT_USER, L"Software\\Classes", classKeys(L""), false);
        checkKeys(HKEY_CURRENT_USER, L"", addin, false);
        checkNotCreatable();
    } else {
        std::fputs("usage: orvex_wine_tests registered|unregistered|user-registered|user-unregistered|bridge "
                   "[DLL] | session DLL RECORD\n",
                   stdout);
        CoUninitialize();
        return 100;
    }
    CoUninitialize();
    return summary(mode);
}
