/*
 * Hub dialog for one object: it diagnoses the object, lists its problems, and offers the solution
 * options of the selected problem in a combo box. Solucionar opens the resolution dialog that
 * matches the option's action, or undoes the last action. It then calls cambioenacciones and
 * rebuilds the whole list from a fresh diagnosis. problemas_ and the list rows are rebuilt
 * together, and each row stores its index into problemas_. The combo's first entry is always a
 * placeholder, so only an index above 0 is an option that can be applied.
 */
#include "dialogs/analysis/resolver_problema.hpp"

#include "dialogs/analysis/crear_enlace.hpp"
#include "dialogs/analysis/dialogo_resolucion.hpp"
#include "dialogs/analysis/eliminar_objeto.hpp"
#include "dialogs/analysis/enlaces_sobrantes.hpp"
#include "dialogs/analysis/modificar_atributo.hpp"
#include "messages/resource_strings.hpp"
#include "messages/tmensaje.hpp"

#include <any>

namespace orvex::dialogs {

using messages::Recurso;
using messages::resourceString;

// Everything is wired before MostrarDetalles, so the first fill already goes through
// elegirProblema and elegirSolucion.
TresolverProblema::TresolverProblema(space::TObjeto* objeto, IControladorResolucion* interfazOrvex,
                                     space::Tactividad* actividadAbierta)
    : Form({}, "TresolverProblema"), lblObjeto(Add<toolkit::Label>("")),
      txtObjeto(Add<toolkit::Edit>("txtObjeto")),
      grpInconsistencias(Add<toolkit::GroupBox>("grpInconsistencias", "")),
      Problemas(grpInconsistencias.Add<toolkit::ListView>("Problemas")),
      lblDescripcionInconsistencia(grpInconsistencias.Add<toolkit::Label>("")),
      DescripcionInconsistencia(grpInconsistencias.Add<toolkit::Memo>("DescripcionInconsistencia")),
      grpSolucion(Add<toolkit::GroupBox>("grpSolucion", "")),
      lblSeleccionar(grpSolucion.Add<toolkit::Label>("")),
      Soluciones(grpSolucion.Add<toolkit::ComboBox>("Soluciones")),
      Solucionar(grpSolucion.Add<toolkit::Button>("Solucionar", "")),
      lblDescripcionSolucion(grpSolucion.Add<toolkit::Label>("")),
      DescripcionSolucion(grpSolucion.Add<toolkit::Memo>("DescripcionSolucion")),
      Cerrar(Add<toolkit::Button>("Cerrar", "")), Ayuda(Add<toolkit::Button>("Ayuda", "")),
      InterfazOrvex(interfazOrvex), Objeto(objeto), actividad(actividadAbierta) {
    lblObjeto.SetName("lblObjeto");
    lblDescripcionInconsistencia.SetName("lblDescripcionInconsistencia");
    lblSeleccionar.SetName("lblSeleccionar");
    lblDescripcionSolucion.SetName("lblDescripcionSolucion");
    for (toolkit::Edit* e : {&txtObjeto, static_cast<toolkit::Edit*>(&DescripcionInconsistencia),
                             static_cast<toolkit::Edit*>(&DescripcionSolucion)})
        soloLectura(*e);
    // The icon column shows each problem's image index; the second column shows its text.
    Problemas.SetRowSelect(true);
    Problemas.SetReadOnly(true);
    Problemas.AddColumn("", toolkit::ColumnKind::Icon);
    Problemas.AddColumn(resourceString(Recurso::TresolverProblema_colTipo));
    // Solucionar stays disabled until elegirSolucion finds a real option selected.
    Solucionar.SetDefault(true);
    Solucionar.SetEnabled(false);
    Cerrar.SetCancel(true);
    Cerrar.SetModalResult(toolkit::ModalResult::Cancel);
    // Only a selection runs the refresh; the deselection that comes with a change is ignored.
    Problemas.OnSelectItem = [this](toolkit::ListView&, toolkit::ListItem*, bool seleccionada) {
        if (seleccionada) elegirProblema();
    };
    Soluciones.OnChange = [this](toolkit::ComboBox&) { elegirSolucion(); };
    Solucionar.OnClick = [this](toolkit::Button&) { aplicar(); };
    Ayuda.OnClick = [this](toolkit::Button&) {
        if (InterfazOrvex != nullptr) InterfazOrvex->MostrarAyuda(kAyudaResolverProblema);
    };
    OnShow = [this](toolkit::Form&) { enfocarPrimera(); };
    leerTextos();
    MostrarDetalles();
}

// Reuses the open dialog for another object or activity and rebuilds everything from them.
void TresolverProblema::nocrear(space::TObjeto* objeto, space::Tactividad* actividadAbierta) {
    Objeto = objeto;
    actividad = actividadAbierta;
    MostrarDetalles();
}

// The list and problemas_ are cleared together, so a row index never points past the vector.
// elegirProblema then runs with no selection and leaves only the placeholder.
void TresolverProblema::MostrarDetalles() {
    Problemas.Clear();
    problemas_.clear();
    DescripcionInconsistencia.SetTextQuietly("");
    elegirProblema();
    // A null object, for example after an undo removed it, shows the deleted-object text and an
    // empty list.
    if (Objeto == nullptr) {
        txtObjeto.SetTextQuietly(resourceString(Recurso::TresolverProblema_Eliminado));
        return;
    }
    txtObjeto.SetTextQuietly(analysis::ObjetoEnDiagnostico(*Objeto));
    problemas_ = analysis::Diagnosticar(*Objeto);
    // Row data is the index i as size_t, which elegirProblema casts back and checks with at().
    for (std::size_t i = 0; i < problemas_.size(); ++i) {
        toolkit::ListItem& fila = Problemas.AddItem("", {problemas_[i].texto}, i);
        fila.SetImageIndex(problemas_[i].icono);
    }
}

// Calls elegirProblema itself, so the solutions and description shown belong to row 0 after the
// selection is set.
void TresolverProblema::enfocarPrimera() {
    if (Problemas.Count() == 0) return;
    Problemas.SetFocus();
    Problemas.SetSelected(&Problemas.Item(0));
    elegirProblema();
}

// The combo is rebuilt each time, starting with the placeholder at index 0 and disabled. It is
// enabled and filled only when a row is selected and the object exists.
void TresolverProblema::elegirProblema() {
    Soluciones.Clear();
    Soluciones.AddItem(messages::TMensaje::Comboseleccionar());
    Soluciones.SetItemIndex(0);
    Soluciones.SetEnabled(false);
    toolkit::ListItem* fila = Problemas.Selected();
    if (fila != nullptr && Objeto != nullptr) {
        const analysis::Problema& problema = problemas_.at(std::any_cast<std::size_t>(fila->Data));
        Soluciones.SetEnabled(true);
        DescripcionInconsistencia.SetTextQuietly(analysis::DescripcionProblema(problema, *Objeto));
        // Each entry keeps its TOpcion as data, which elegirSolucion and aplicar read back by the
        // combo index.
        for (const analysis::TOpcion& opcion : analysis::Soluciones(problema, *Objeto, actividad))
            Soluciones.AddItem(opcion.texto, opcion);
    }
    elegirSolucion();
}

void TresolverProblema::elegirSolucion() {
    DescripcionSolucion.SetTextQuietly("");
    // Index 0 is the placeholder and a negative index means no choice, so neither can be applied.
    if (Soluciones.ItemIndex() <= 0 || Objeto == nullptr) {
        Solucionar.SetEnabled(false);
        return;
    }
    const auto& opcion = std::any_cast<const analysis::TOpcion&>(Soluciones.ItemData(Soluciones.ItemIndex()));
    DescripcionSolucion.SetTextQuietly(analysis::DescripcionSolucion(opcion, *Objeto));
    Solucionar.SetEnabled(true);
}

void TresolverProblema::aplicar() {
    if (Soluciones.ItemIndex() <= 0 || Objeto == nullptr) return;
    // Takes a copy of the option, so its fields stay valid for the whole switch.
    const auto opcion = std::any_cast<analysis::TOpcion>(Soluciones.ItemData(Soluciones.ItemIndex()));
    // The modal result is not checked: whether the dialog resolved or was cancelled, the callback
    // and the rebuild below still run.
    switch (opcion.accion) {
    case analysis::eliminarenlace: {
        Ttresenlacesobr dialogo(Objeto, opcion.Relacion, actividad, opcion.MaximosCambios, InterfazOrvex,
                                opcion.rol);
        dialogo.ShowModal();
        break;
    }
    case analysis::eliminarObjeto: {
        TEliminarObjetoDia dialogo(Objeto, actividad, opcion.Inconsistencia, InterfazOrvex);
        dialogo.ShowModal();
        break;
    }
    case analysis::crearEnlace: {
        TCrearEnlaceDia dialogo(Objeto, opcion.Relacion, actividad, opcion.MaximosCambios, InterfazOrvex,
                                opcion.rol);
        dialogo.ShowModal();
        break;
    }
    case analysis::ModificarAtributo: {
        TModificarAtributo dialogo(Objeto, actividad, InterfazOrvex);
        dialogo.ShowModal();
        break;
    }
    case analysis::deshacer: {
        // The id is saved before the undo, because the object is looked up again afterwards. It
        // becomes null when the executed space is missing or no longer holds that id. With no
        // activity, nothing is undone.
        const std::int32_t id = Objeto->IdNodo;
        if (actividad != nullptr) {
            actividad->DeshacerUltimaAccion();
            Objeto = actividad->EjecutadaEn != nullptr ? actividad->EjecutadaEn->BuscarObjeto(id) : nullptr;
        }
        break;
    }
    }
    // Listeners are told before the rebuild. Actions that were cancelled reach this point too.
    if (cambioenacciones) cambioenacciones(*this);
    MostrarDetalles();
    // The refreshed list shows its first problem, as when the dialog opened.
    enfocarPrimera();
}

void TresolverProblema::leerTextos() {
    SetCaption(resourceString(Recurso::TresolverProblema_Caption));
    lblObjeto.SetCaption(resourceString(Recurso::TresolverProblema_lblObjeto));
    grpInconsistencias.SetCaption(resourceString(Recurso::TresolverProblema_grpInconsistencias));
    lblDescripcionInconsistencia.SetCaption(
        resourceString(Recurso::TresolverProblema_lblDescripcionInconsistencia));
    grpSolucion.SetCaption(resourceString(Recurso::TresolverProblema_grpSolucion));
    lblSeleccionar.SetCaption(resourceString(Recurso::TresolverProblema_lblSeleccionar));
    Solucionar.SetCaption(resourceString(Recurso::TresolverProblema_Solucionar));
    lblDescripcionSolucion.SetCaption(resourceString(Recurso::TresolverProblema_lblDescripcionSolucion));
    Cerrar.SetCaption(resourceString(Recurso::TresolverProblema_Cerrar));
    Ayuda.SetCaption(resourceString(Recurso::TresolverProblema_Ayuda));
}

} // namespace orvex::dialogs
