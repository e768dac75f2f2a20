/*
 * Exposes the registration in registro.cpp as HRESULT entry points. Each one turns any
 * std::exception into SELFREG_E_CLASS, with error info carrying the exception's text and the
 * ProgID. Registration always uses the module path made absolute.
 */
#include "addin/controller/servidor_com.hpp"

#include "addin/controller/orvex.hpp"
#include "addin/controller/registro.hpp"
#include "platform/com/error_info.hpp"
#include "platform/help/language_module.hpp"

#include <filesystem>
#include <system_error>

namespace orvex::addin {

namespace {

std::string rutaAbsoluta(const std::filesystem::path& ruta) {
    // An empty or already absolute path is returned unchanged. A relative one is resolved against
    // the current directory and normalized, so "bin/../x.dll" becomes the current directory plus
    // "x.dll". If that resolution fails, the original text is kept.
    if (ruta.empty() || ruta.is_absolute()) return ruta.string();
    std::error_code ec;
    const auto absoluta = std::filesystem::absolute(ruta, ec);
    return ec ? ruta.string() : absoluta.lexically_normal().string();
}

com::HRESULT fallo(const std::exception& e) {
    com::setErrorInfo({e.what(), kOrvexProgId});
    return SELFREG_E_CLASS;
}

} // namespace

com::HRESULT DllRegisterServer() {
    try {
        registrarServidor(rutaAbsoluta(help::modulePath()));
        return com::S_OK;
    } catch (const std::exception& e) {
        // A registration written halfway would send help to a server that is not fully there.
        try {
            // The inner catch discards a failure of the cleanup, so that the error reported is the
            // one from the registration.
            desregistrarServidor();
        } catch (const std::exception&) {
        }
        return fallo(e);
    }
}

com::HRESULT DllUnregisterServer() {
    try {
        desregistrarServidor();
        return com::S_OK;
    } catch (const std::exception& e) {
        return fallo(e);
    }
}

com::HRESULT registrarServidorEn(const std::string& path) {
    // The module path is set first because DllRegisterServer reads it from help::modulePath().
    help::setModulePath(rutaAbsoluta(path));
    return DllRegisterServer();
}

} // namespace orvex::addin
