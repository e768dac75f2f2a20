#pragma once
// The compiler options dialog: shows the current compiler options and stores all of them at once on Guardar.
#include "dialogs/model/controlador_dialogos.hpp"
#include "dialogs/model/textos_dialogo.hpp"
#include "model/options.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/std_controls.hpp"

#include <string>
#include <vector>

namespace orvex::dialogs {

inline constexpr const char* kAyudaOpcionesCompilador = "opcionesdecompilación.htm";

// The stereotypes an enumeration may carry, in the order the list offers them.
inline const std::vector<std::string> kEstereotiposEnum = {"enum", "enumerator", "enumeration"};

class Topciones_Compilador : public toolkit::Form, public IConTextos {
public:
    // Reads the options now; Guardar writes them back into the same record. A null record (no repository
    // open) shows the defaults and cannot be saved.
    Topciones_Compilador(IControladorDialogos& controlador, model::Opciones_compilador* opciones,
                         const std::vector<std::string>& multiplicidadespermitidas);
    // The current unit's options and multiplicities.
    explicit Topciones_Compilador(IControladorDialogos& controlador);

    void leerTextos() override;

    toolkit::GroupBox& OpcionesGenerales;
    toolkit::CheckBox& elementos_Desconocidos;
    toolkit::CheckBox& estereotipos_Desconocidos;
    toolkit::GroupBox& OpcionesClase;
    toolkit::CheckBox& elementos_internos_Clase;
    toolkit::Label& lblEstereotipo_Enum;
    toolkit::ComboBox& Estereotipo_Enum;
    toolkit::GroupBox& OpcionesRelaciones;
    toolkit::CheckBox& relaciones_Desconocidas;
    toolkit::CheckBox& multi_faltante;
    toolkit::CheckBox& asoc_sin_nombre;
    toolkit::CheckBox& Navegabilidad_Faltante;
    toolkit::Label& lblmulti_pre;
    toolkit::ComboBox& multi_pre;
    toolkit::Button& Guardar;
    toolkit::Button& Cancelar;
    toolkit::Button& Ayuda;

private:
    void mostrar(const model::Opciones_compilador& actuales, const std::vector<std::string>& multiplicidades);
    void guardar();

    IControladorDialogos& controlador_;
    model::Opciones_compilador* opciones_;
};

} // namespace orvex::dialogs
