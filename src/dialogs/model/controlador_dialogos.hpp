#pragma once
// What the compile and model dialogs ask of the controller that opened them. The controller (TOrvex)
// implements it; tests give a recording stand-in.
#include "interfaces/host.hpp"

#include <cstdint>
#include <string>

namespace orvex::dialogs {

class IControladorDialogos {
public:
    virtual ~IControladorDialogos() = default;

    // The compile dialog's Compilar: the kept package name, the typed model name, the kept package id.
    virtual void IniciarCompilacion(const std::string& strNombrepaquete, const std::string& strNombreModelo,
                                    std::int32_t intIdPaquete) = 0;
    // The compile dialog's Cancelar (also while a compilation runs inside the dialog).
    virtual void abortarcompilacion() = 0;
    // Every "Ayuda" button, with the dialog's help topic.
    virtual void MostrarAyuda(const std::string& pagina) = 0;
    // The open repository, for host paths of packages; null when none is open.
    virtual ea::IDualRepository* MiRepositorio() = 0;
};

} // namespace orvex::dialogs
