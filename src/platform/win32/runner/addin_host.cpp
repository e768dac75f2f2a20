// clang-format off: the project's headers before the Windows ones (see bridge/abi.hpp).
#include "platform/win32/runner/addin_host.hpp"

#include "platform/com/hresult.hpp"
#include "platform/host_relay/client.hpp"
#include "platform/win32/bridge/abi_dispatch.hpp"
#include "platform/win32/bridge/abi_variant.hpp"
#include "platform/win32/bridge/wine_path.hpp"
// clang-format on

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace orvex::win32::runner {

namespace {

// Prints the code as eight uppercase hex digits, for example 0x80004005. The 16-byte buffer holds
// those 10 characters plus the NUL.
std::string hexOf(HRESULT hr) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08lX", static_cast<unsigned long>(hr));
    return buf;
}

// The text of the thread's error info after a failed call into the DLL, or the code.
std::string failureText(HRESULT hr) {
    // The hex code is the fallback when no error info is set or when it has no description.
    std::string text = hexOf(hr);
    IErrorInfo* info = nullptr;
    // GetErrorInfo returns S_FALSE when nothing is set, and it clears the thread's error info, so
    // the info can be read only once.
    if (GetErrorInfo(0, &info) == S_OK && info) {
        BSTR description = nullptr;
        if (SUCCEEDED(info->GetDescription(&description)) && description) text = utf8Of(description);
        // SysFreeString accepts null, so it runs whether or not a description came back.
        SysFreeString(description);
        info->Release();
    }
    return text;
}

// The DLL's entry points for a runner, from the DLL the class's registration names (loaded by now).
struct DllLink {
    using Attach = HRESULT(STDAPICALLTYPE*)(::IDispatch*);
    using Create = HRESULT(STDAPICALLTYPE*)(LPCWSTR, ::IDispatch**);
    using Detach = HRESULT(STDAPICALLTYPE*)();
    // These stay null only until dllLink fills them; entry throws rather than returning null, so a
    // returned DllLink has all three set.
    Attach attach = nullptr;
    Create create = nullptr;
    Detach detach = nullptr;
};

// Looks up the export by name and casts it through a plain function pointer. A missing export
// throws, with its name in the message.
template <typename F> F entry(HMODULE dll, const char* name) {
    FARPROC p = GetProcAddress(dll, name);
    if (!p)
        throw std::runtime_error(std::string("the registered Orvex_Addin.dll has no ") + name +
                                 ": it is older than this program");
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(p));
}

DllLink dllLink(const CLSID& clsid) {
    LPOLESTR text = nullptr;
    if (FAILED(StringFromCLSID(clsid, &text))) throw std::runtime_error("out of memory");
    // The default value of CLSID\{...}\InprocServer32 holds the path of the DLL that serves the
    // class.
    const std::wstring key = std::wstring(L"CLSID\\") + text + L"\\InprocServer32";
    CoTaskMemFree(text);
    wchar_t path[MAX_PATH * 2] = {};
    // RegGetValueW takes the size in bytes, so this is the byte size of the MAX_PATH*2
    // wide-character buffer.
    DWORD size = sizeof path;
    const LONG rc =
        RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, path, &size);
    // GetModuleHandleW only finds a module that is already loaded; it never loads one. So this
    // works only after the add-in has been created in this process.
    HMODULE dll = rc == ERROR_SUCCESS ? GetModuleHandleW(path) : nullptr;
    if (!dll) throw std::runtime_error("the module of the add-in \"Orvex_Addin.Orvex\" is not loaded");
    DllLink link;
    link.attach = entry<DllLink::Attach>(dll, "OrvexRunnerAttach");
    link.create = entry<DllLink::Create>(dll, "OrvexRunnerCreate");
    link.detach = entry<DllLink::Detach>(dll, "OrvexRunnerDetach");
    return link;
}

// Tells the session this end is set up (its services' Ready, called by name): the session then calls the
// add-in.
void sayReady(com::IDispatch& services) {
    // Looks up Ready by name and invokes it with no arguments. A failure reports the exception
    // description when the session filled it in, and the HRESULT text otherwise.
    com::DispId id = 0;
    com::Variant none;
    com::ExcepInfo excep;
    com::HRESULT hr = services.GetIDsOfNames("Ready", id);
    if (com::Succeeded(hr)) hr = services.Invoke(id, com::DispParams::positional({}), &none, &excep);
    if (com::Failed(hr))
        throw std::runtime_error("the session did not take Ready: " +
                                 (excep.description.empty() ? com::hresultToString(hr) : excep.description));
}

CLSID addinClass() {
    CLSID clsid;
    // Resolves the ProgID to its CLSID through the registry; failure means the class is not
    // registered.
    const HRESULT hr = CLSIDFromProgID(kAddinProgId, &clsid);
    if (FAILED(hr))
        throw std::runtime_error("the add-in \"Orvex_Addin.Orvex\" is not registered (" + hexOf(hr) +
                                 "): register Orvex_Addin.dll with regsvr32");
    return clsid;
}

} // namespace

::IDispatch* createAddin() {
    const CLSID clsid = addinClass();
    ::IDispatch* addin = nullptr;
    // In-process only: the DLL is loaded into this process, which is what later lets dllLink find
    // its module.
    const HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                        reinterpret_cast<void**>(&addin));
    if (FAILED(hr) || !addin)
        throw std::runtime_error("the add-in \"Orvex_Addin.Orvex\" could not be created (" + hexOf(hr) +
                                 "): is the registered Orvex_Addin.dll present and built for this bitness?");
    return addin;
}

void serveAddin(const std::wstring& readyFile) {
    const host_relay::Endpoint endpoint =
        host_relay::readEndpointFile(std::filesystem::path(windowsPath(readyFile)));
    ::IDispatch* raw = createAddin();
    std::shared_ptr<com::IDispatch> addin = wrapDispatch(raw);
    raw->Release();
    // This must come after createAddin, because dllLink only finds the DLL once COM has loaded it.
    const DllLink dll = dllLink(addinClass());

    // The wrapped add-in becomes this end's root object on the relay connection.
    auto client = host_relay::Client::connect(endpoint, addin);
    std::shared_ptr<com::IDispatch> services = client->root();
    ::IDispatch* exposed = exposeDispatch(services);
    // The DLL receives the session's services through the exposed IDispatch. The local reference
    // is released right after the call, whatever its result.
    const HRESULT hr = dll.attach(exposed);
    exposed->Release();
    if (FAILED(hr))
        throw std::runtime_error("the add-in could not take the session's services: " + failureText(hr));
    // The session's host asks this side for a tab's control by ProgID: the DLL's own class factory has it.
    client->setFactory([create = dll.create](const std::string& progId) -> std::shared_ptr<com::IUnknown> {
        const com::WideString wide = com::toWide(progId);
        const std::wstring id(wide.begin(), wide.end());
        ::IDispatch* made = nullptr;
        // A failed creation or a null object is reported to the host as nullptr.
        if (FAILED(create(id.c_str(), &made)) || !made) return nullptr;
        auto object = wrapDispatch(made);
        made->Release();
        return object;
    });

    // The failure is kept rather than propagated at once, so the teardown below runs on both paths
    // before it is rethrown.
    std::string failure;
    try {
        sayReady(*services);
        client->serve();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // Teardown order: the DLL is detached first, then the services reference is dropped, the
    // connection closed, the client destroyed and the add-in released.
    dll.detach();
    services.reset();
    client->close();
    client.reset();
    addin.reset();
    // The rethrow carries only the message text; the original exception type is not kept.
    if (!failure.empty()) throw std::runtime_error(failure);
}

} // namespace orvex::win32::runner
