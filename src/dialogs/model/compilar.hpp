#pragma once
// The compile dialog: shows the package to compile, asks for the model's name, and runs the compilation
// through the controller while it stays open (its Cancelar aborts a compilation in progress).
#include "dialogs/model/controlador_dialogos.hpp"
#include "dialogs/model/textos_dialogo.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/std_controls.hpp"

#include <cstdint>
#include <string>

namespace orvex::dialogs {

inline constexpr const char* kAyudaCompilar = "compilación.htm";

class TCompilar : public toolkit::Form, public IConTextos {
public:
    explicit TCompilar(IControladorDialogos& controlador);

    // Shows the package's host path and keeps its name and id for Compilar.
    void Asignardetalles(const std::string& PaqueteRaiz, const std::string& nombrepaquete,
                         std::int32_t intIdpaquete);
    // Fills the model name (a recompilation); Compilar stays as it is until the name is edited.
    void AsignarNombreModelo(const std::string& Nombre);
    // Moves the focus to the first control, when the dialog is on screen.
    void seleccionarnombre();
    // Sets every caption from the string table (again, after a language module was loaded).
    void leerTextos() override;

    const std::string& nombrepaquete() const { return nombrepaquete_; }
    std::int32_t intIdpaquete() const { return intIdpaquete_; }

    toolkit::Label& lblPaqueteRaiz;
    toolkit::Edit& PaqueteRaiz;
    toolkit::Label& lblNombreModelo;
    toolkit::Edit& nombreModelo;
    toolkit::Button& Compilar;
    toolkit::Button& Cancelar;
    toolkit::Button& Ayuda;

private:
    IControladorDialogos& controlador_;
    std::string nombrepaquete_;
    std::int32_t intIdpaquete_ = 0;
};

} // namespace orvex::dialogs
