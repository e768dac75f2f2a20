/*
 * Registers the add-in's COM class with a class factory, writes and removes the registry keys of
 * its in-process server, and reads those keys back to find the server's path. Every key path is
 * built from the string form of CLSID_Orvex, LIBID_Orvex_Addin or IID_IOrvex. registrarServidor
 * writes under four roots: the ProgID, CLSID, TypeLib and Interface keys. desregistrarServidor
 * deletes exactly those four roots, so a new root added to one must be added to the other.
 * ubicarServidor walks the same keys in the opposite direction, from the ProgID to the CLSID's
 * server key.
 */
#include "addin/controller/registro.hpp"

#include "addin/controller/orvex.hpp"
#include "platform/com/class_factory.hpp"
#include "platform/com/registry.hpp"

namespace orvex::addin {

namespace {

// Used as the default value of both the ProgID key and the CLSID key.
const char* kNombreClase = "Orvex";
const char* kProxyStubDispatch = "{00020424-0000-0000-C000-000000000046}";

// Each call rebuilds the relative path from the GUID's string, for example "CLSID\" followed by
// the braced CLSID.
std::string claveClsid() {
    return "CLSID\\" + CLSID_Orvex.toString();
}
std::string claveTypeLib() {
    return "TypeLib\\" + LIBID_Orvex_Addin.toString();
}
std::string claveInterfaz() {
    return "Interface\\" + IID_IOrvex.toString();
}

} // namespace

void registrarFabrica(com::ClassFactory& fabrica) {
    // The factory is keyed by ProgID, and the lambda builds a new TOrvex for every creation
    // request. desregistrarFabrica only needs the ProgID to undo this.
    fabrica.registerClass(kOrvexProgId, CLSID_Orvex, [] { return std::make_shared<TOrvex>(); });
}

void desregistrarFabrica(com::ClassFactory& fabrica) {
    fabrica.unregisterClass(kOrvexProgId);
}

// Searches for both separators, so mixed paths work. The +1 keeps the separator, so "C:\a\b.dll"
// gives "C:\a\", and "b.dll" gives "".
std::string directorioDe(const std::string& ruta) {
    const std::size_t barra = ruta.find_last_of("/\\");
    return barra == std::string::npos ? std::string() : ruta.substr(0, barra + 1);
}

void registrarServidor(const std::string& rutaServidor) {
    com::IRegistry& reg = com::registry();
    const std::string clsid = CLSID_Orvex.toString();
    const std::string libid = LIBID_Orvex_Addin.toString();
    // An empty value name writes the key's unnamed default value. The ProgID key gets the class
    // name, and its CLSID subkey points to the CLSID key.
    reg.writeValue(kOrvexProgId, "", kNombreClase);
    reg.writeValue(std::string(kOrvexProgId) + "\\CLSID", "", clsid);
    reg.writeValue(claveClsid(), "", kNombreClase);
    reg.writeValue(claveClsid() + "\\InprocServer32", "", rutaServidor);
    reg.writeValue(claveClsid() + "\\InprocServer32", "ThreadingModel", "Apartment");
    reg.writeValue(claveClsid() + "\\ProgID", "", kOrvexProgId);
    reg.writeValue(claveClsid() + "\\TypeLib", "", libid);
    reg.writeValue(claveClsid() + "\\Version", "", "1.0");
    reg.writeValue(claveTypeLib() + "\\1.0", "", "Orvex_Addin Library");
    // The type library is read from the server module itself, registered under locale 0 for win32.
    reg.writeValue(claveTypeLib() + "\\1.0\\0\\win32", "", rutaServidor);
    reg.writeValue(claveTypeLib() + "\\1.0\\FLAGS", "", "0");
    // HELPDIR is the server's directory, so "C:\a\b.dll" registers "C:\a\".
    reg.writeValue(claveTypeLib() + "\\1.0\\HELPDIR", "", directorioDe(rutaServidor));
    reg.writeValue(claveInterfaz(), "", "IOrvex");
    reg.writeValue(claveInterfaz() + "\\ProxyStubClsid32", "", kProxyStubDispatch);
    reg.writeValue(claveInterfaz() + "\\TypeLib", "", libid);
    reg.writeValue(claveInterfaz() + "\\TypeLib", "Version", "1.0");
}

void desregistrarServidor() {
    com::IRegistry& reg = com::registry();
    // Only the four roots are named here. Every subkey written beneath them in registrarServidor
    // hangs under one of these roots.
    reg.deleteKey(kOrvexProgId);
    reg.deleteKey(claveClsid());
    reg.deleteKey(claveTypeLib());
    reg.deleteKey(claveInterfaz());
}

UbicacionServidor ubicarServidor() {
    com::IRegistry& reg = com::registry();
    UbicacionServidor u;
    const std::string claveProgId = std::string(kOrvexProgId) + "\\CLSID";
    // A missing ProgID\CLSID key leaves both fields at their defaults: false and no path.
    if (!reg.keyExists(claveProgId)) return u;
    u.progIdRegistrado = true;
    // A missing default value reads as "". The !clsid.empty() test below then skips both server
    // keys, so ruta stays unset while progIdRegistrado is true.
    const std::string clsid = reg.readValue(claveProgId).value_or("");
    // InprocServer32 is tried first. LocalServer32 is used only when the in-process key is absent,
    // and the first key found supplies ruta from its default value.
    for (const char* servidor : {"\\InprocServer32", "\\LocalServer32"}) {
        const std::string clave = "CLSID\\" + clsid + servidor;
        if (!clsid.empty() && reg.keyExists(clave)) {
            u.ruta = reg.readValue(clave).value_or("");
            return u;
        }
    }
    return u;
}

} // namespace orvex::addin
