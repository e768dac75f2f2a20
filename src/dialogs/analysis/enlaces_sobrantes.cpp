/*
 * Lists the object's links in the wrong role with check boxes and keeps Resolver enabled only
 * while the number of checked rows is from 1 to MAximo. On Resolver, each checked row's link is
 * recorded as a deletion in the activity.
 */
#include "dialogs/analysis/enlaces_sobrantes.hpp"

#include "analysis/diagnostico.hpp"
#include "messages/resource_strings.hpp"
#include "messages/tmensaje.hpp"

#include <any>

namespace orvex::dialogs {

using messages::Recurso;
using messages::resourceString;
using messages::TMensaje;

Ttresenlacesobr::Ttresenlacesobr(space::TObjeto* objeto, model::Asociacion* asociacion,
                                 space::Tactividad* actividad, std::int32_t maximo,
                                 IControladorResolucion* controlador, const std::string& rol)
    : TDialogoEnlaces("Ttresenlacesobr", objeto, asociacion, actividad, controlador, rol,
                      kAyudaEnlacesSobrantes, resourceString(Recurso::Ttresenlacesobr_colObjetoClase)),
      MAximo(maximo) {
    agregarBotones();
    leerTextos();
    // Starts disabled because no row is checked yet; recontar is the only place that turns it on.
    Resolver->SetEnabled(false);
    txtTipoInconsistencia.SetTextQuietly(TMensaje::InconsistenciaEnlaceSobrante());
    txtTipoSolucion.SetTextQuietly(TMensaje::EliminarEnlace());
    if (Objeto == nullptr || LaAsociacion == nullptr) return;
    mostrarObjetoYAsociacion();
    const model::Clase* lejana = claseLejana();
    txtDescripcion.SetTextQuietly(TMensaje::solucionEliminarEnlaceSobrante(
        MAximo, LaAsociacion->Nombre, Objeto->Nombre, lejana != nullptr ? lejana->Nombre : ""));
    // Each row keeps the link pointer as its data. resolver() casts it back to
    // TinstanciaRelacion*, so the stored value must be exactly that type.
    for (const analysis::EnlaceSobrante& fila : analysis::EnlacesConRol(*Objeto, *LaAsociacion, rol))
        Enlaces.AddItem("", {analysis::ObjetoEnResolucion(*fila.otro)}, fila.enlace);
    // Every change of a check mark is counted at once, from the mouse or the keyboard.
    Enlaces.OnItemChecked = [this](toolkit::ListView&, toolkit::ListItem&) { recontar(); };
    // A click also recounts, so a mouse change that does not raise OnItemChecked is still counted.
    Enlaces.OnClick = [this](toolkit::ListView&) { recontar(); };
}

// Example with MAximo 2: one or two checked rows enable Resolver; zero or three disable it.
void Ttresenlacesobr::recontar() {
    const int marcadas = Enlaces.CheckedCount();
    Resolver->SetEnabled(marcadas >= 1 && marcadas <= MAximo);
}

// Every checked row gives one deletion, in list order; unchecked rows are left alone.
void Ttresenlacesobr::resolver() {
    if (actividad_ == nullptr) return;
    for (toolkit::ListItem* fila : Enlaces.Items())
        if (fila->Checked())
            actividad_->AgregarEliminacionEnlace(std::any_cast<space::TinstanciaRelacion*>(fila->Data));
}

void Ttresenlacesobr::leerTextosPropios() {
    SetCaption(resourceString(Recurso::Ttresenlacesobr_Caption));
    lblAsociacion.SetCaption(resourceString(Recurso::Ttresenlacesobr_lblAsociacion));
    lblEnlaces.SetCaption(resourceString(Recurso::Ttresenlacesobr_lblEnlaces));
}

} // namespace orvex::dialogs
