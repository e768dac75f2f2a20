// The DLL's exported entry points: the class factory of the Orvex class, self-registration (machine-wide
// with DllRegisterServer, per user with DllInstall and the command line "user") and unloading.
#include "addin/controller/orvex.hpp"
#include "addin/controller/servidor_com.hpp"
#include "platform/com/error_info.hpp"
#include "platform/com/registry.hpp"
#include "platform/help/language_module.hpp"
#include "platform/panelctl/orvex_panel.hpp"
#include "platform/win32/addin/event_host.hpp"
#include "platform/win32/addin/module.hpp"
#include "platform/win32/addin/orvex_object.hpp"
#include "platform/win32/bridge/abi_dispatch.hpp"
#include "platform/win32/bridge/win32_registry.hpp"

#include <atomic>
#include <filesystem>
#include <mutex>

namespace orvex::win32 {

namespace {

HMODULE modulo = nullptr;
std::atomic<LONG> bloqueos{0};

// The host looks for add-ins under this key of HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE; the 64-bit host
// reads its own key. The subkey's default value is the add-in's ProgID.
#ifdef _WIN64
constexpr const char* kClaveAddins = "Software\\Sparx Systems\\EAAddins64";
#else
constexpr const char* kClaveAddins = "Software\\Sparx Systems\\EAAddins";
#endif
constexpr const char* kNombreAddin = "Orvex_Addin";

class ClassFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *out = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // One static factory per module, kept alive by LockServer rather than by its count.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        return OrvexObject::create(riid, out);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock)
            ++bloqueos;
        else
            --bloqueos;
        return S_OK;
    }
};

ClassFactory fabrica;

// The registration in the hive of an install: the classes (HKEY_CLASSES_ROOT, or the user's
// Software\Classes) and the host's add-in key.
struct Instalacion {
    std::shared_ptr<com::IRegistry> clases;
    Win32Registry addins;
};

Instalacion instalacion(bool porUsuario) {
    if (porUsuario)
        return {std::make_shared<Win32Registry>(HKEY_CURRENT_USER, "Software\\Classes"),
                Win32Registry(HKEY_CURRENT_USER, kClaveAddins)};
    return {std::make_shared<Win32Registry>(HKEY_CLASSES_ROOT),
            Win32Registry(HKEY_LOCAL_MACHINE, kClaveAddins)};
}

// Registration writes through the project's registry interface; afterwards the merged view
// (HKEY_CLASSES_ROOT) is the one help reads again.
struct RegistroEnUso {
    explicit RegistroEnUso(std::shared_ptr<com::IRegistry> r) { com::setRegistry(std::move(r)); }
    ~RegistroEnUso() { com::setRegistry(std::make_shared<Win32Registry>(HKEY_CLASSES_ROOT)); }
};

void informar(HRESULT hr) {
    if (SUCCEEDED(hr)) return;
    if (auto info = com::takeErrorInfo()) setWindowsErrorInfo(info->description, info->source, GUID_NULL);
}

HRESULT registrar(bool porUsuario) {
    initialiseModule();
    Instalacion inst = instalacion(porUsuario);
    RegistroEnUso uso(inst.clases);
    HRESULT hr = addin::DllRegisterServer();
    if (SUCCEEDED(hr)) {
        try {
#ifdef _WIN64
            // A 64-bit process looks for the type library under win64.
            const std::string libid = addin::LIBID_Orvex_Addin.toString();
            const auto ruta = com::registry().readValue("TypeLib\\" + libid + "\\1.0\\0\\win32");
            if (ruta) com::registry().writeValue("TypeLib\\" + libid + "\\1.0\\0\\win64", "", *ruta);
#endif
            inst.addins.writeValue(kNombreAddin, "", addin::kOrvexProgId);
        } catch (const std::exception& e) {
            addin::DllUnregisterServer();
            com::setErrorInfo({e.what(), addin::kOrvexProgId});
            hr = addin::SELFREG_E_CLASS;
        }
    }
    informar(hr);
    return hr;
}

HRESULT desregistrar(bool porUsuario) {
    initialiseModule();
    Instalacion inst = instalacion(porUsuario);
    RegistroEnUso uso(inst.clases);
    HRESULT hr = addin::DllUnregisterServer();
    try {
        inst.addins.deleteKey(kNombreAddin);
    } catch (const std::exception& e) {
        com::setErrorInfo({e.what(), addin::kOrvexProgId});
        hr = addin::SELFREG_E_CLASS;
    }
    informar(hr);
    return hr;
}

} // namespace

HMODULE moduleHandle() {
    return modulo;
}

std::wstring modulePathW() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(modulo, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

void initialiseModule() {
    static std::once_flag once;
    std::call_once(once, [] {
        help::setModulePath(std::filesystem::path(modulePathW()));
        com::setRegistry(std::make_shared<Win32Registry>(HKEY_CLASSES_ROOT));
        panelComponent().registerIn(com::classFactory());
    });
}

const EventHost& eventHost() {
    static const EventHost host;
    return host;
}

panelctl::PanelComponent& panelComponent() {
    static panelctl::PanelComponent component;
    return component;
}

} // namespace orvex::win32

using namespace orvex;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        win32::modulo = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID riid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualCLSID(clsid, CLSID_Orvex)) return CLASS_E_CLASSNOTAVAILABLE;
    win32::initialiseModule();
    return win32::fabrica.QueryInterface(riid, out);
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() {
    const bool enUso =
        win32::OrvexObject::liveObjects() > 0 || win32::exposedObjects() > 0 || win32::bloqueos > 0;
    return enUso ? S_FALSE : S_OK;
}

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() {
    return win32::registrar(false);
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() {
    return win32::desregistrar(false);
}

// regsvr32 /n /i:user registers for the current user only (no administrator rights needed); regsvr32 /u /n
// /i:user removes that registration. Any other command line is the machine-wide registration.
extern "C" HRESULT STDAPICALLTYPE DllInstall(BOOL install, LPCWSTR commandLine) {
    const bool porUsuario = commandLine && lstrcmpiW(commandLine, L"user") == 0;
    return install ? win32::registrar(porUsuario) : win32::desregistrar(porUsuario);
}
