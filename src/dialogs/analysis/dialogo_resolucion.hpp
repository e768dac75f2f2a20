#pragma once
// The layout the four resolution dialogs share: the problem ("Objeto:", "Tipo:"), the solution ("Tipo:",
// "Descripción de la Solución:") and "Resolver", "Cancelar", "Ayuda". Enter presses "Resolver" when it is
// enabled, Tab moves on, Escape cancels. A dialog closed without "Resolver" takes back every action it added
// to the activity, so the activity is as it was when the dialog opened.
#include "analysis/resolucion.hpp"
#include "dialogs/analysis/controlador_resolucion.hpp"
#include "dialogs/model/textos_dialogo.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/list_view.hpp"
#include "platform/toolkit/std_controls.hpp"
#include "space/actividad.hpp"

#include <string>

namespace orvex::dialogs {

class TDialogoResolucion : public toolkit::Form, public IConTextos {
public:
    void leerTextos() override;

    toolkit::GroupBox& grpInconsistencia;
    toolkit::Label& lblObjeto;
    toolkit::Edit& txtObjeto;
    toolkit::Label& lblTipoInconsistencia;
    toolkit::Edit& txtTipoInconsistencia;
    toolkit::GroupBox& grpResolucion;
    toolkit::Label& lblTipoSolucion;
    toolkit::Edit& txtTipoSolucion;
    toolkit::Label& lblDescripcion;
    toolkit::Memo& txtDescripcion;

    // Created by each dialog after its own controls, so that they come last in tab order.
    toolkit::Button* Resolver = nullptr;
    toolkit::Button* Cancelar = nullptr;
    toolkit::Button* Ayuda = nullptr;

protected:
    TDialogoResolucion(const std::string& clase, space::Tactividad* actividad,
                       IControladorResolucion* controlador, std::string ayuda);
    // Adds the buttons (call once the dialog's own controls are in place).
    void agregarBotones();
    // What the dialog adds on "Resolver" (it then closes with an OK result).
    virtual void resolver() = 0;
    // Runs when the dialog closes without "Resolver", after its actions were taken back.
    virtual void alCancelar() {}
    // The caption text key of the dialog.
    virtual void leerTextosPropios() = 0;

    space::Tactividad* actividad_;
    IControladorResolucion* controlador_;

private:
    std::string ayuda_;
    analysis::MarcaActividad marca_;
};

// The link dialogs add the association ("Asociación:") and a check-box list of objects ("Objeto:Clase") for a
// link problem of objeto with asociacion in the role rol (the far role).
class TDialogoEnlaces : public TDialogoResolucion {
public:
    toolkit::Label& lblAsociacion;
    toolkit::Edit& Asociacion;
    toolkit::Label& lblEnlaces;
    toolkit::ListView& Enlaces;

    space::TObjeto* Objeto;
    model::Asociacion* LaAsociacion;
    std::string rolErroneo;

protected:
    TDialogoEnlaces(const std::string& clase, space::TObjeto* objeto, model::Asociacion* asociacion,
                    space::Tactividad* actividad, IControladorResolucion* controlador, const std::string& rol,
                    std::string ayuda, const std::string& columnaObjetos);
    // The far class (the class of the end whose role is rolErroneo); none without an association.
    const model::Clase* claseLejana() const;
    // Fills "Objeto:" and "Asociación:": the object, its near role, the arrows of the navigable ends, the far
    // role and the far class.
    void mostrarObjetoYAsociacion();
};

// Read-only fields have a light grey background and are not Tab stops.
void soloLectura(toolkit::Edit& campo);

} // namespace orvex::dialogs
