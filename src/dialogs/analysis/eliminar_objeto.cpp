/*
 * Sets up the delete-object resolution: the constructor fills the fixed texts and the object's
 * description, and resolver() records one deletion in the activity, choosing the association-class
 * variant from the object's flag.
 */
#include "dialogs/analysis/eliminar_objeto.hpp"

#include "analysis/diagnostico.hpp"
#include "messages/resource_strings.hpp"
#include "messages/tmensaje.hpp"

namespace orvex::dialogs {

using messages::TMensaje;

TEliminarObjetoDia::TEliminarObjetoDia(space::TObjeto* objeto, space::Tactividad* actividad,
                                       const std::string& inconsistencia, IControladorResolucion* controlador)
    : TDialogoResolucion("TEliminarObjetoDia", actividad, controlador, kAyudaEliminarObjeto), Objeto(objeto) {
    // Buttons and captions come before the texts below, since leerTextos only sets captions and
    // never touches these fields.
    agregarBotones();
    leerTextos();
    txtTipoInconsistencia.SetTextQuietly(inconsistencia);
    txtTipoSolucion.SetTextQuietly(TMensaje::eliminarObjeto());
    // With no object, the object and description fields stay empty and resolver() records nothing,
    // though Resolver still closes with Ok.
    if (Objeto == nullptr) return;
    txtObjeto.SetTextQuietly(analysis::ObjetoEnResolucion(*Objeto));
    txtDescripcion.SetTextQuietly(TMensaje::solucionEliminarObjeto(Objeto->Nombre));
}

void TEliminarObjetoDia::resolver() {
    if (actividad_ == nullptr || Objeto == nullptr) return;
    if (Objeto->EsInstanciaAsociativa)
        actividad_->AgregarEliminacionObjetoAsociativo(Objeto);
    else
        actividad_->AgregarEliminacionObjeto(Objeto);
}

void TEliminarObjetoDia::leerTextosPropios() {
    SetCaption(messages::resourceString(messages::Recurso::TEliminarObjetoDia_Caption));
}

} // namespace orvex::dialogs
