/*
 * Lists the objects of the activity's space that can fill the far role of an association for an
 * inconsistent object, one row each with a PackAsociacion. Refrescar fills the fields and appends
 * new candidates. filaCambiada recounts the ticks and enables Resolver only at exactly Maximo.
 * crearObjeto adds an object creation to the activity and then refreshes. resolver turns each
 * ticked row into a link or an association-class object creation.
 */
#include "dialogs/analysis/crear_enlace.hpp"

#include "analysis/diagnostico.hpp"
#include "analysis/resolucion.hpp"
#include "dialogs/analysis/crear_clase.hpp"
#include "dialogs/analysis/escoger_objetos.hpp"
#include "messages/resource_strings.hpp"
#include "messages/tmensaje.hpp"
#include "platform/toolkit/application.hpp"

#include <any>
#include <memory>

namespace orvex::dialogs {

using messages::Recurso;
using messages::resourceString;
using messages::TMensaje;

namespace {

// Returns a reference into the row's data, so changes to the pack stay with the row.
// std::bad_any_cast is thrown for a row whose data is not a PackAsociacion.
PackAsociacion& packDe(toolkit::ListItem& fila) {
    return std::any_cast<PackAsociacion&>(fila.Data);
}

} // namespace

TCrearEnlaceDia::TCrearEnlaceDia(space::TObjeto* objeto, model::Asociacion* asociacion,
                                 space::Tactividad* actividad, std::int32_t maximo,
                                 IControladorResolucion* controlador, const std::string& rol)
    : TDialogoEnlaces("TCrearEnlaceDia", objeto, asociacion, actividad, controlador, rol, kAyudaCrearEnlace,
                      resourceString(Recurso::TCrearEnlaceDia_colObjetoClase)),
      CrearObjeto(Add<toolkit::Button>("CrearObjeto", "")), Maximo(maximo), roldestino(rol) {
    agregarBotones();
    leerTextos();
    Resolver->SetEnabled(false);
    Enlaces.OnItemChecked = [this](toolkit::ListView&, toolkit::ListItem& fila) { filaCambiada(fila); };
    // Each repaint asks the controller again whether the class may be instantiated, so the button
    // follows changes made elsewhere.
    Enlaces.OnPaint = [this](toolkit::ListView&) { actualizarCrearObjeto(); };
    CrearObjeto.OnClick = [this](toolkit::Button&) { crearObjeto(); };
    Refrescar();
}

void TCrearEnlaceDia::Refrescar() {
    txtTipoInconsistencia.SetTextQuietly(TMensaje::InconsistenciaEnlacefaltante());
    txtTipoSolucion.SetTextQuietly(TMensaje::CrearEnlace());
    // Without an object, an association or the association's ends there is nothing to list, so
    // only the button state is updated.
    if (Objeto == nullptr || LaAsociacion == nullptr || !LaAsociacion->tieneTerminos()) {
        actualizarCrearObjeto();
        return;
    }
    mostrarObjetoYAsociacion();
    const model::Clase* lejana = claseLejana();
    txtDescripcion.SetTextQuietly(TMensaje::SolucionCrearEnlaceFaltante(
        Maximo, LaAsociacion->Nombre, Objeto->Nombre, lejana != nullptr ? lejana->Nombre : ""));
    // resolver gives the inconsistent object the near end's role and each candidate the far end's
    // role.
    const analysis::Extremos extremos = analysis::ExtremosDe(*LaAsociacion, rolErroneo);
    rolorigen = extremos.cercano->Rol;
    roldestino = extremos.lejano->Rol;
    composicionorigen = extremos.cercano->EsComposicion;
    composiciondestino = extremos.lejano->EsComposicion;
    space::EspacioObjetos* espacio = actividad_ != nullptr ? actividad_->EjecutadaEn : nullptr;
    if (espacio != nullptr) {
        for (space::TObjeto* candidato :
             analysis::CandidatosEnlace(*espacio, *Objeto, *LaAsociacion, roldestino)) {
            bool listado = false;
            for (toolkit::ListItem* fila : Enlaces.Items())
                listado = listado || packDe(*fila).Objeto == candidato;
            // Candidates already listed are skipped, so a refresh after Crear Objeto only appends
            // and keeps existing ticks and chosen classes.
            if (!listado)
                Enlaces.AddItem("", {analysis::ObjetoEnResolucion(*candidato)},
                                PackAsociacion{candidato, nullptr});
        }
    }
    actualizarCrearObjeto();
}

void TCrearEnlaceDia::filaCambiada(toolkit::ListItem& cambiada) {
    Resolver->SetEnabled(false);
    const auto& clasesAsociativas = LaAsociacion->miclaseAsociativa;
    int marcadas = 0;
    for (toolkit::ListItem* fila : Enlaces.Items()) {
        PackAsociacion& pack = packDe(*fila);
        if (!fila->Checked()) {
            // An unticked row forgets its association class, so ticking it again asks anew.
            pack.LaClaseAsociativa = nullptr;
            continue;
        }
        // With two or more association classes each ticked row needs one. Cancelling the picker or
        // choosing none unticks the row and leaves it uncounted.
        if (clasesAsociativas.size() > 1 && pack.LaClaseAsociativa == nullptr) {
            TCrearClaseDia selector({clasesAsociativas.begin(), clasesAsociativas.end()});
            if (selector.ShowModal() != toolkit::ModalResult::Ok || selector.LAclase == nullptr) {
                fila->SetChecked(false);
                continue;
            }
            pack.LaClaseAsociativa = dynamic_cast<model::ClaseAsociativa*>(selector.LAclase);
        }
        ++marcadas;
    }
    // Example: with Maximo 2, a third tick shows the message, the new tick is taken back and
    // marcadas returns to 2, so Resolver ends up enabled.
    if (marcadas > Maximo) {
        toolkit::ShowMessage(TMensaje::NomasConexcionesEjecucion());
        if (cambiada.Checked()) {
            cambiada.SetChecked(false);
            packDe(cambiada).LaClaseAsociativa = nullptr;
            --marcadas;
        }
    }
    // The rule holds for the ticks as they are now, also right after an over-tick was taken back.
    Resolver->SetEnabled(marcadas == Maximo);
    actualizarCrearObjeto();
}

void TCrearEnlaceDia::actualizarCrearObjeto() {
    const bool puede = controlador_ != nullptr && Objeto != nullptr && Objeto->MiClase != nullptr &&
                       controlador_->PuedeInstanciar(*Objeto->MiClase);
    // The button is off once the list holds Maximo rows or more. With Maximo 1 and one candidate
    // listed, no further object can be made.
    CrearObjeto.SetEnabled(puede && Enlaces.Count() < Maximo);
}

void TCrearEnlaceDia::crearObjeto() {
    space::EspacioObjetos* espacio = actividad_ != nullptr ? actividad_->EjecutadaEn : nullptr;
    // espacio is only non-null when actividad_ is, so actividad_ can be used past this check.
    if (espacio == nullptr || LaAsociacion == nullptr) return;
    const std::vector<model::Clase*> clases = analysis::ClasesParaRol(*espacio, *LaAsociacion, rolErroneo);
    ClaseAcrear = nullptr;
    // Several classes open the picker, whose EnviaCLase sets ClaseAcrear and hands it null on a
    // close without OK. A single abstract class only gets a message, and no classes leave
    // ClaseAcrear null.
    if (clases.size() > 1) {
        TCrearClaseDia selector(clases);
        selector.EnviaCLase = [this](model::Clase* clase) { ClaseAcrear = clase; };
        selector.ShowModal();
    } else if (clases.size() == 1) {
        if (clases.front()->EsAbstracta)
            toolkit::ShowMessage(TMensaje::UnicaClaseAcrearEsAbstracta());
        else
            ClaseAcrear = clases.front();
    }
    if (ClaseAcrear != nullptr) {
        auto* asociativa = dynamic_cast<model::ClaseAsociativa*>(ClaseAcrear);
        // An association class whose own association has ends needs both of its linked objects
        // chosen. The creation is added only when that choice ends with OK.
        if (asociativa != nullptr && asociativa->HerenciaAsociacion != nullptr &&
            asociativa->HerenciaAsociacion->tieneTerminos()) {
            model::Asociacion* propia = asociativa->HerenciaAsociacion;
            TEscogerObjetos extremos(espacio, propia, propia->Origen->Rol, propia->Destino->Rol, controlador_,
                                     asociativa->Nombre);
            if (extremos.ShowModal() == toolkit::ModalResult::Ok)
                actividad_->AgregarCreacionObjetoAsociativo(asociativa, extremos.Origen, propia->Origen->Rol,
                                                            extremos.Destino, propia->Destino->Rol);
        } else {
            actividad_->AgregarCreacionObjeto(ClaseAcrear);
        }
    }
    // Any new candidate the creation yields is appended without disturbing the rows already there.
    Refrescar();
}

void TCrearEnlaceDia::resolver() {
    if (actividad_ == nullptr || LaAsociacion == nullptr) return;
    const auto& clasesAsociativas = LaAsociacion->miclaseAsociativa;
    for (toolkit::ListItem* fila : Enlaces.Items()) {
        if (!fila->Checked()) continue;
        const PackAsociacion& pack = packDe(*fila);
        // The candidate is the link's Origen, in the far role; the inconsistent object its Destino.
        if (clasesAsociativas.empty()) {
            actividad_->AgregarCreacionEnlace(pack.Objeto, roldestino, Objeto, rolorigen, LaAsociacion);
            continue;
        }
        // With one association class every ticked row uses it. With several, each row uses its
        // chosen class, and a row without one is skipped.
        model::ClaseAsociativa* clase =
            clasesAsociativas.size() == 1 ? clasesAsociativas.front() : pack.LaClaseAsociativa;
        if (clase != nullptr)
            actividad_->AgregarCreacionObjetoAsociativo(clase, pack.Objeto, roldestino, Objeto, rolorigen);
    }
}

void TCrearEnlaceDia::leerTextosPropios() {
    SetCaption(resourceString(Recurso::TCrearEnlaceDia_Caption));
    lblAsociacion.SetCaption(resourceString(Recurso::TCrearEnlaceDia_lblAsociacion));
    lblEnlaces.SetCaption(resourceString(Recurso::TCrearEnlaceDia_lblEnlaces));
    CrearObjeto.SetCaption(resourceString(Recurso::TCrearEnlaceDia_CrearObjeto));
}

} // namespace orvex::dialogs
