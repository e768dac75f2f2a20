// Under Wine: reaches the SQLite host served by a Linux `orvex host-relay` and calls it as a Windows client
// would, through a real ::IDispatch (the relay's proxy handed out by the bridge): reads, a property put
// saved with Update, and the host's error text. Usage:
//   orvex_relay_check.exe ENDPOINT_FILE
// Prints one line per failed check and a summary; the exit code is the number of failures.
// clang-format off: the project's headers before the Windows ones (wine_check.hpp includes windows.h).
#include "platform/host_relay/client.hpp"
#include "platform/win32/bridge/abi_dispatch.hpp"
#include "wine_check.hpp"
// clang-format on

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A late-bound call through ::IDispatch: the member by name, arguments in declaration order.
struct Call {
    HRESULT hr = E_FAIL;
    VARIANT result{};
    std::wstring error;
    Call() { VariantInit(&result); }
    ~Call() { VariantClear(&result); }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
};

DISPID idOf(::IDispatch* d, const wchar_t* name) {
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    const HRESULT hr = d->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    CHECK(SUCCEEDED(hr), std::wstring(L"GetIDsOfNames ") + name + L" " + hex(hr));
    return id;
}

void invoke(Call& c, ::IDispatch* d, const wchar_t* name, WORD flags, std::vector<VARIANT> args = {}) {
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    DISPID put = DISPID_PROPERTYPUT;
    if (flags == DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &put;
        params.cNamedArgs = 1;
    }
    EXCEPINFO excep{};
    UINT argErr = 0;
    c.hr = d->Invoke(idOf(d, name), IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                     flags == DISPATCH_PROPERTYPUT ? nullptr : &c.result, &excep, &argErr);
    if (c.hr == DISP_E_EXCEPTION) c.error = bstr(excep.bstrDescription);
    SysFreeString(excep.bstrSource);
    SysFreeString(excep.bstrDescription);
    SysFreeString(excep.bstrHelpFile);
    for (auto& a : args)
        VariantClear(&a);
}

VARIANT intArg(LONG v) {
    VARIANT a;
    VariantInit(&a);
    a.vt = VT_I4;
    a.lVal = v;
    return a;
}

VARIANT textArg(const wchar_t* v) {
    VARIANT a;
    VariantInit(&a);
    a.vt = VT_BSTR;
    a.bstrVal = SysAllocString(v);
    return a;
}

// A property or method that answers an object; null (and a failed check) otherwise.
::IDispatch* objectOf(::IDispatch* d, const wchar_t* name, std::vector<VARIANT> args = {}) {
    Call c;
    invoke(c, d, name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, std::move(args));
    CHECK(SUCCEEDED(c.hr) && c.result.vt == VT_DISPATCH && c.result.pdispVal,
          std::wstring(name) + L" gives an object: " + hex(c.hr) + L" " + c.error);
    if (c.result.vt != VT_DISPATCH || !c.result.pdispVal) return nullptr;
    c.result.pdispVal->AddRef();
    return c.result.pdispVal;
}

std::wstring textOf(::IDispatch* d, const wchar_t* name) {
    Call c;
    invoke(c, d, name, DISPATCH_PROPERTYGET);
    CHECK(SUCCEEDED(c.hr) && c.result.vt == VT_BSTR, std::wstring(name) + L" gives a text: " + hex(c.hr));
    return c.result.vt == VT_BSTR ? bstr(c.result.bstrVal) : L"";
}

LONG intOf(::IDispatch* d, const wchar_t* name) {
    Call c;
    invoke(c, d, name, DISPATCH_PROPERTYGET);
    CHECK(SUCCEEDED(c.hr) && c.result.vt == VT_I4, std::wstring(name) + L" gives a number: " + hex(c.hr));
    return c.result.vt == VT_I4 ? c.result.lVal : 0;
}

void checkHost(::IDispatch* repo) {
    ::IDispatch* models = objectOf(repo, L"Models");
    if (!models) return;
    CHECK(intOf(models, L"Count") > 0, L"the repository has models");
    ::IDispatch* model = objectOf(models, L"GetAt", {intArg(0)});
    models->Release();
    if (!model) return;
    const std::wstring name = textOf(model, L"Name");
    const LONG id = intOf(model, L"PackageID");
    CHECK(!name.empty() && id > 0, L"the first model has a name and an id");
    CHECK(intOf(model, L"ObjectType") == 5, L"a package says it is a package");

    ::IDispatch* byId = objectOf(repo, L"GetPackageByID", {intArg(id)});
    if (byId) {
        CHECK(textOf(byId, L"Name") == name,
              L"GetPackageByID finds the same package: " + textOf(byId, L"Name"));
        byId->Release();
    }

    // A property put, saved by Update, and read back through another object of the same package.
    const std::wstring notes = L"notas desde Windows: año ñandú";
    Call put;
    invoke(put, model, L"Notes", DISPATCH_PROPERTYPUT, {textArg(notes.c_str())});
    CHECK(SUCCEEDED(put.hr), L"Notes can be set: " + hex(put.hr));
    Call update;
    invoke(update, model, L"Update", DISPATCH_METHOD);
    CHECK(SUCCEEDED(update.hr) && update.result.vt == VT_BOOL && update.result.boolVal == VARIANT_TRUE,
          L"Update saves: " + hex(update.hr));
    model->Release();
    if (::IDispatch* again = objectOf(repo, L"GetPackageByID", {intArg(id)})) {
        CHECK(textOf(again, L"Notes") == notes, L"the notes were saved: " + textOf(again, L"Notes"));
        again->Release();
    }

    // The host's own text for an unknown id.
    Call missing;
    invoke(missing, repo, L"GetElementByID", DISPATCH_METHOD, {intArg(424242)});
    CHECK(missing.hr == DISP_E_EXCEPTION && missing.error.find(L"424242") != std::wstring::npos,
          L"an unknown id is the host's error: " + hex(missing.hr) + L" " + missing.error);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::printf("usage: orvex_relay_check.exe ENDPOINT_FILE\n");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    int failures = 0;
    try {
        auto client = orvex::host_relay::Client::connect(orvex::host_relay::readEndpointFile(argv[1]));
        ::IDispatch* repo = orvex::win32::exposeDispatch(client->root());
        checkHost(repo);
        repo->Release();
        client->close();
    } catch (const std::exception& e) {
        std::printf("FAIL: %s\n", e.what());
        ++failures;
    }
    failures += wine_check::failures();
    std::printf("relay: %d checks, %d failed\n", wine_check::checks(), failures);
    CoUninitialize();
    return failures;
}
