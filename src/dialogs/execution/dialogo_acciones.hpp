#pragma once
// The activity log: the open activity as a tree of actions with their consequences, the objects they
// affect, the details and parameters of the selected action; undo the last action, commit the activity
// ("Actualizar") or abandon it ("Cancelar").
#include "dialogs/analysis/resolver_problema.hpp"
#include "dialogs/execution/controlador_ejecucion.hpp"
#include "dialogs/model/textos_dialogo.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/list_view.hpp"
#include "platform/toolkit/std_controls.hpp"
#include "platform/toolkit/tree_view.hpp"

#include <memory>

namespace orvex::space {
class TAccion;
class TObjeto;
} // namespace orvex::space

namespace orvex::dialogs {

inline constexpr const char* kAyudaAcciones = "resolucióndeinconsistencias.htm";

class TDialogoAcciones : public toolkit::Form, public IConTextos {
public:
    TDialogoAcciones(IControladorEjecucion& InterfazOrvex, space::Tactividad& Actividad);

    // Rebuilds the action tree from the activity and re-verifies it.
    void MostrarAcciones();
    // The problem dialog's change notification.
    void ReciveCambio(toolkit::Form& Sender);
    // Drops the tree and the problem dialog, if one was made.
    void destruir();
    // The caption of an action (tree nodes and "Tipo:").
    static std::string tituloAccion(const space::TAccion& accion);
    void leerTextos() override;

    toolkit::Label& lblAcciones;
    toolkit::TreeView& Acciones;
    toolkit::Label& lblObjetosAfectados;
    toolkit::ListView& ObjetosAfectados;
    toolkit::Button& DeshacerUltima;
    toolkit::Button& Diagnosticar;
    toolkit::GroupBox& grpDetalles;
    toolkit::Label& lblTipo;
    toolkit::Edit& Tipo;
    toolkit::Label& lblEstado;
    toolkit::Edit& Estado;
    toolkit::Label& lblParametros;
    toolkit::ListView& Parametros;
    toolkit::Button& Actualizar;
    toolkit::Button& Cancelar;
    toolkit::Button& Ayuda;

    space::Tactividad* Actividad;
    toolkit::TreeNode* NodoActividad = nullptr;
    IControladorEjecucion* InterfazOrvex;
    // Made on the first "Diagnosticar..." and reused for every later diagnosis.
    std::unique_ptr<TresolverProblema> DialogoResolucion;

private:
    void nodoElegido(toolkit::TreeNode* nodo);
    void detalle(space::TAccion& accion);
    void parametros(space::TAccion& accion);
    void limpiarDetalles();
    // The selected affected object, when it can be diagnosed (it is not consistent).
    space::TObjeto* objetoADiagnosticar() const;
    void diagnosticar();
};

} // namespace orvex::dialogs
