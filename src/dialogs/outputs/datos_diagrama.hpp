#pragma once
// The small dialogs that ask for the name and description of a diagram the add-in is about to make: the
// snapshot of a running space (Tdatosfoto) and the sequence diagram of a session (TGenerarDiagramaSecuencia);
// and the question asked when execution stops (TconfirmarSecuencia).
#include "dialogs/model/controlador_dialogos.hpp"
#include "dialogs/model/textos_dialogo.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/std_controls.hpp"

#include <string>

namespace orvex::dialogs {

inline constexpr const char* kAyudaFotos = "FotosdeEjecución.htm";
inline constexpr const char* kAyudaSecuencia = "DiagramadeSecuenciadeEjecu.htm";

// A name and a description in a group; "Aceptar" (default, OK result) is enabled exactly while both hold
// text (blanks count), "Cancelar" is the cancel key, "Ayuda" opens the dialog's topic.
class TDatosDiagrama : public toolkit::Form, public IConTextos {
public:
    const std::string& Nombre() const { return nombre.Text(); }
    const std::string& descripcion() const { return Descripcion.Text(); }

    toolkit::GroupBox& grpDatos;
    toolkit::Label& lblNombre;
    toolkit::Edit& nombre;
    toolkit::Label& lblDescripcion;
    toolkit::Memo& Descripcion;
    toolkit::Button& Aceptar;
    toolkit::Button& Cancelar;
    toolkit::Button& Ayuda;

protected:
    TDatosDiagrama(IControladorDialogos& controlador, const char* clase, const char* ayuda);

private:
    void comprobar();
};

class Tdatosfoto : public TDatosDiagrama {
public:
    explicit Tdatosfoto(IControladorDialogos& interfazOrvex);
    void leerTextos() override;

    toolkit::Label& Linea1;
    toolkit::Label& Linea2;
    toolkit::Label& Linea3;
};

class TGenerarDiagramaSecuencia : public TDatosDiagrama {
public:
    explicit TGenerarDiagramaSecuencia(IControladorDialogos& controlador);
    void leerTextos() override;
};

// "Si" (default) answers Ok, "No" answers No, "Cancelar" (cancel key) answers Cancel.
class TconfirmarSecuencia : public toolkit::Form, public IConTextos {
public:
    explicit TconfirmarSecuencia(IControladorDialogos& controlador);
    void leerTextos() override;

    toolkit::Label& Pregunta;
    toolkit::Button& Si;
    toolkit::Button& No;
    toolkit::Button& Cancelar;
    toolkit::Button& Ayuda;
};

} // namespace orvex::dialogs
