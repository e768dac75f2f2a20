// The session of e2e_scenario.hpp through Orvex_Addin.dll, as the host plays it: the in-memory host
// published as a real ::IDispatch (its automation names through the bridge), the add-in created by its ProgID
// and called through IOrvex, the compile dialog played through the DLL's runner entry points. Its record is
// written to a file that run-wine-tests.sh compares with the one the Linux test writes
// (expected/compile_session.txt).
#include "e2e_scenario.hpp"
#include "platform/host_dispatch/exposer.hpp"
#include "platform/host_memory/window_host.hpp"
#include "platform/win32/bridge/abi_dispatch.hpp"
#include "platform/win32/bridge/abi_variant.hpp"
// clang-format off
#include "Orvex_Addin_h.h"
#include "wine_check.hpp"
// clang-format on

#include <cstdio>

using namespace orvex;

namespace {

using DialogsFn = HRESULT(STDAPICALLTYPE*)(LPCWSTR);
using PanelFn = HRESULT(STDAPICALLTYPE*)(BSTR*);
using PendingFn = HRESULT(STDAPICALLTYPE*)(LONG*);

// GetProcAddress gives a FARPROC; going through void* lets it become any function-pointer type F.
// A name the module does not export comes back null, which checkSession checks before any call.
template <class F> F entryPoint(HMODULE module, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

std::wstring wide(const std::string& utf8) {
    const com::WideString w = com::toWide(utf8);
    return std::wstring(w.begin(), w.end());
}

std::string narrowB(BSTR b) {
    return win32::utf8Of(b);
}

// The description of the thread's error info ("" when there is none).
std::string errorText() {
    IErrorInfo* info = nullptr;
    // GetErrorInfo hands over the thread's error object and clears it, so a second call finds
    // nothing; S_FALSE, meaning there is no error object, gives "".
    if (GetErrorInfo(0, &info) != S_OK || !info) return {};
    BSTR d = nullptr;
    info->GetDescription(&d);
    std::string text = narrowB(d);
    SysFreeString(d);
    info->Release();
    return text;
}

std::vector<std::string> menuItems(const VARIANT& v) {
    // A single BSTR answer is one item; anything else goes through stringArray, which turns a
    // value that is not an array into one placeholder item.
    if (V_VT(&v) == VT_BSTR) return {narrowB(V_BSTR(&v))};
    std::vector<std::string> out;
    for (const std::wstring& item : stringArray(v))
        out.push_back(wine_check::narrow(item));
    return out;
}

// One event through the vtable; its answer as the record writes it.
HRESULT play(IOrvex* orvex, ::IDispatch* repo, const e2e::Event& e, std::string& answer) {
    const std::string name = e.name;
    // All three strings are made for every event, whether its call uses them or not, and freed at
    // the end. An event name that none of the branches matches leaves hr at E_NOTIMPL and the
    // answer empty.
    BSTR location = SysAllocString(wide(e.location).c_str()), menu = SysAllocString(wide(e.menu).c_str()),
         item = SysAllocString(wide(e.item).c_str());
    HRESULT hr = E_NOTIMPL;
    if (name == "EA_Connect") {
        BSTR value = nullptr;
        hr = orvex->EA_Connect(repo, &value);
        answer = "\"" + narrowB(value) + "\"";
        SysFreeString(value);
    } else if (name == "EA_FileOpen") {
        hr = orvex->EA_FileOpen(repo);
    } else if (name == "EA_GetMenuItems") {
        VARIANT items;
        VariantInit(&items);
        hr = orvex->EA_GetMenuItems(repo, location, menu, &items);
        answer = e2e::join(menuItems(items));
        VariantClear(&items);
    } else if (name == "EA_GetMenuState") {
        // Both flags are in/out, so a flag the add-in leaves unwritten is recorded with its
        // starting value: both untouched gives "enabled unchecked".
        VARIANT_BOOL enabled = VARIANT_TRUE, checked = VARIANT_FALSE;
        hr = orvex->EA_GetMenuState(repo, location, menu, item, &enabled, &checked);
        answer = std::string(enabled ? "enabled" : "disabled") + (checked ? " checked" : " unchecked");
    } else if (name == "EA_MenuClick") {
        hr = orvex->EA_MenuClick(repo, location, menu, item);
    } else if (name == "EA_FileClose") {
        hr = orvex->EA_FileClose(repo);
    } else if (name == "EA_Disconnect") {
        hr = orvex->EA_Disconnect();
    }
    // A failed call's answer becomes the error description, replacing any partial value written
    // above.
    if (FAILED(hr)) answer = errorText();
    SysFreeString(location);
    SysFreeString(menu);
    SysFreeString(item);
    return hr;
}

} // namespace

void checkSession(const std::wstring& dll, const std::wstring& recordPath) {
    // The package is selected on the host before the host is exposed and before any event is
    // played. The exposed pointer is this function's own reference, released only after the counts
    // are checked below.
    const host::memoria::Tablas tablas = e2e::tables();
    auto host = std::make_shared<host::memoria::RepositorioConVentanas>(tablas);
    host->seleccionarPaquete(e2e::kSelectedPackage);
    ::IDispatch* repo = win32::exposeDispatch(host_dispatch::expose(host));

    IOrvex* orvex = nullptr;
    CLSID clsid{};
    CHECK_HR(CLSIDFromProgID(L"Orvex_Addin.Orvex", &clsid), L"session: CLSIDFromProgID");
    CHECK_HR(
        CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOrvex, reinterpret_cast<void**>(&orvex)),
        L"session: CoCreateInstance");
    HMODULE module = GetModuleHandleW(dll.c_str());
    auto dialogs = entryPoint<DialogsFn>(module, "OrvexRunnerDialogs");
    auto panel = entryPoint<PanelFn>(module, "OrvexRunnerPanel");
    auto pending = entryPoint<PendingFn>(module, "OrvexRunnerPending");
    CHECK(dialogs && panel && pending, L"session: the runner entry points are exported");
    // CHECK has already counted the failure; only what was obtained is released before returning.
    if (!orvex || !dialogs || !panel || !pending) {
        if (orvex) orvex->Release();
        repo->Release();
        return;
    }
    // A wrong script is refused whole, with its reason.
    CHECK(dialogs(L"click Compilar\nbrinca A\n") == E_INVALIDARG, L"session: a wrong gesture is refused");
    // Read right after the refused call, because errorText consumes the thread's error info.
    CHECK_EQ(wide(errorText()), std::wstring(L"line 2: unknown gesture \"brinca\""), L"session: the reason");
    LONG steps = -1;
    // Checked before the real gestures are queued, so zero pending shows that the valid first line
    // of the refused script was not kept either.
    CHECK(pending(&steps) == S_OK && steps == 0, L"session: nothing of a refused script is queued");
    CHECK_HR(dialogs(wide(e2e::gestures()).c_str()), L"session: the dialog gestures");

    std::string record;
    // seen survives across events, so each entry of host->diario() is written once, under the
    // event after which it appeared.
    std::size_t seen = 0;
    for (const e2e::Event& e : e2e::events()) {
        std::string answer;
        const HRESULT hr = play(orvex, repo, e, answer);
        record += e2e::eventLine(e, hr, answer) + "\n";
        for (; seen < host->diario().size(); ++seen)
            record += "host " + host->diario()[seen] + "\n";
        BSTR calls = nullptr;
        CHECK_HR(panel(&calls), L"session: the panel's calls");
        std::string text = narrowB(calls);
        SysFreeString(calls);
        // Splits the panel text at newlines, one record line per call: "a\nb\n" gives "panel a"
        // and "panel b", and the final newline adds no empty line because at then equals the size.
        // An empty text adds nothing.
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find('\n', at);
            record += "panel " + text.substr(at, end - at) + "\n";
            at = end == std::string::npos ? text.size() : end + 1;
        }
    }
    // Zero pending after the last event means the add-in used every queued gesture during the
    // session.
    CHECK(pending(&steps) == S_OK && steps == 0, L"session: the compile dialog took every gesture");
    orvex->Release();

    // The add-in keeps nothing of the host: only this program's own reference to the repository is left.
    repo->AddRef();
    // Release returns the new count, and with the AddRef just before it the count is back where it
    // was; 1 is this function's own reference.
    const ULONG refs = repo->Release();
    CHECK(refs == 1, L"session: references to the repository left " + std::to_wstring(refs));
    CHECK(win32::exposedObjects() == 1,
          L"session: host objects still held " + std::to_wstring(win32::exposedObjects()));
    repo->Release();

    // Binary mode keeps each "\n" as one byte instead of the C runtime's text-mode "\r\n", so the
    // record compares byte for byte with the Linux one.
    FILE* out = _wfopen(recordPath.c_str(), L"wb");
    CHECK(out != nullptr, L"session: record file " + recordPath);
    if (out) {
        std::fwrite(record.data(), 1, record.size(), out);
        std::fclose(out);
    }
}
