#pragma once
// Registration of the add-in's COM class in the registry (what DllRegisterServer and DllUnregisterServer
// do), and where the registry says the server lives.
#include <optional>
#include <string>

namespace orvex::com {
class ClassFactory;
}

namespace orvex::addin {

// What loading the add-in does: makes "Orvex_Addin.Orvex" (CLSID_Orvex) creatable through the class
// factory; every creation is a new TOrvex.
void registrarFabrica(com::ClassFactory& fabrica);
void desregistrarFabrica(com::ClassFactory& fabrica);

// Writes the ProgID key with its CLSID, the CLSID key with InprocServer32 (the server's path, threading
// model Apartment), ProgID and TypeLib, the type library and the IOrvex interface keys.
void registrarServidor(const std::string& rutaServidor);
// Removes every key registrarServidor writes.
void desregistrarServidor();

// The registered server's file path: "Orvex_Addin.Orvex\CLSID" -> "CLSID\{..}\InprocServer32" (else
// LocalServer32). Nothing when the ProgID key is missing; rutaEncontrada false when the ProgID is there but
// neither server key is.
struct UbicacionServidor {
    bool progIdRegistrado = false;
    std::optional<std::string> ruta;
};
UbicacionServidor ubicarServidor();

// The directory part of a path (up to and including its last '/' or '\'); empty when it has none.
std::string directorioDe(const std::string& ruta);

} // namespace orvex::addin
