#pragma once
// The about box.
#include "dialogs/model/textos_dialogo.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/std_controls.hpp"

namespace orvex::addin {

class TAcercade : public toolkit::Form, public dialogs::IConTextos {
public:
    TAcercade();
    // Sets every caption from the string table (again, after a language module was loaded).
    void leerTextos() override;

    toolkit::Label* Producto = nullptr;
    toolkit::Label* Subtitulo = nullptr;
    toolkit::Label* lblFecha = nullptr;
    toolkit::Label* Fecha = nullptr;
    toolkit::Label* lblCompilacion = nullptr;
    toolkit::Label* Compilacion = nullptr;
    toolkit::Button* Cerrar = nullptr;
};

} // namespace orvex::addin
