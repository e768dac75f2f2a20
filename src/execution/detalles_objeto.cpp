// Editing an object's attributes from the panel (by number) or from the host's diagram (by element id):
// the attribute editor records the changes as one activity, which is committed with the mirror or opened
// in the activity log.
#include "addin/controller/orvex.hpp"
#include "dialogs/execution/datos_clase.hpp"
#include "execution/alcance.hpp"
#include "model/modelo.hpp"
#include "space/actividad.hpp"
#include "space/espacio_objetos.hpp"

namespace orvex::addin {

namespace {

void editarObjeto(TOrvex& orvex, model::ModeloDeClases& modelo, space::TObjeto* objeto) {
    if (!objeto || objeto->Estado != space::ObjetoCreado || objeto->Eseliminado) return;
    std::unique_ptr<dialogs::TDatosClase> editor = dialogs::TDatosClase::Crear(orvex, &modelo, objeto);
    if (editor->ShowModal() != toolkit::ModalResult::Ok || !editor->Actividad) return;
    space::Tactividad& actividad = *editor->Actividad;
    space::EspacioObjetos* espacio = actividad.EjecutadaEn;
    if (!espacio || !espacio->Diagramaactivo) return;
    if (actividad.Verificar()) {
        // The edited object (renamed outside any action) and what the actions changed.
        execution::Alcance alcance = execution::Alcance::deActividad(actividad, *espacio);
        alcance.agregar(objeto, *espacio);
        actividad.Actualizar();
        // The host element takes the new name; the diagram is not opened again.
        const std::int32_t D = espacio->Diagramaactivo->IdNodo;
        orvex.CrearObjetosEnEA(&modelo, espacio, D, true, true, false, &alcance);
        orvex.Mostraroles(&modelo, espacio, &alcance);
        orvex.CrearRelacionesenEA(&modelo, espacio, false, D, true, true, &alcance);
        alcance.recordar(*espacio);
    } else {
        // The new name stays whatever the log decides, and no action records it.
        execution::Alcance::olvidar(*espacio);
        orvex.MostrarDialogoAcciones(&actividad);
    }
}

} // namespace

void TOrvex::MostrarDetallesObjeto() {
    model::ModeloDeClases* modelo = context_.objModeloEnEjecucion;
    if (!modelo || !modelo->EspacioActivo) return;
    editarObjeto(*this, *modelo, modelo->EspacioActivo->BuscarObjeto(context_.intIdObjetoMenu));
}

void TOrvex::MostrarDetallesObjetoporEA() {
    model::ModeloDeClases* modelo = context_.objModeloEnEjecucion;
    if (!modelo || !modelo->EspacioActivo || context_.intIdObjetoMenu == 0) return;
    editarObjeto(*this, *modelo, modelo->EspacioActivo->BuscarObjetoporIdEA(context_.intIdObjetoMenu));
}

} // namespace orvex::addin
