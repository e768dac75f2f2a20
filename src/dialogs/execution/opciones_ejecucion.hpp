#pragma once
// The execution options dialog: whether a space is emptied when it runs again, and the colour of the border
// and links of association-class instances. Guardar stores both at once; Cancelar stores nothing.
#include "dialogs/model/controlador_dialogos.hpp"
#include "dialogs/model/textos_dialogo.hpp"
#include "model/options.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/pickers.hpp"
#include "platform/toolkit/std_controls.hpp"

#include <cstdint>
#include <string>

namespace orvex::dialogs {

inline constexpr const char* kAyudaOpcionesEjecucion = "opcionesdeejecución.htm";

class TopcionesEjecucion : public toolkit::Form, public IConTextos {
public:
    // Shows the options as they are now; Guardar writes into the same record. A null record (no unit options
    // yet) shows the defaults and cannot be saved.
    TopcionesEjecucion(IControladorDialogos& controlador, model::Opciones_Ejecucion* opciones);
    // The current unit's execution options.
    explicit TopcionesEjecucion(IControladorDialogos& controlador);

    void leerTextos() override;

    toolkit::GroupBox& grpEspacio;
    toolkit::CheckBox& VaciarEspacio;
    toolkit::GroupBox& grpClaseAsociativa;
    toolkit::Label& lblColor;
    toolkit::ColorBox& ColorClaseAsociativa;
    toolkit::Button& Guardar;
    toolkit::Button& Cancelar;
    toolkit::Button& Ayuda;

    // A preset space configuration that no control sets; stored as they are.
    std::int32_t id_pre_diag = 0;
    std::int32_t id_Pre_Paquete = 0;
    std::string Nombre_Pre_Espacio;

private:
    void guardar();

    IControladorDialogos& controlador_;
    model::Opciones_Ejecucion* opciones_;
};

} // namespace orvex::dialogs
