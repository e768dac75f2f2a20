/*
 * Builds the shared frame of the resolution dialogs and the link-dialog layer on top of it. The
 * base constructor creates the problem and solution groups, makes their fields read-only and takes
 * a MarcaActividad of the activity as it stands at that moment. Each subclass constructor then
 * adds its own controls, calls agregarBotones and then leerTextos, which ends in the subclass's
 * leerTextosPropios. A close with the Ok result that the Resolver click sets keeps what resolver()
 * added; any other close restores the mark and calls alCancelar. TDialogoEnlaces adds the
 * association field and the checked object list, and fills them from the object, the association
 * and the wrong role.
 */
#include "dialogs/analysis/dialogo_resolucion.hpp"

#include "analysis/diagnostico.hpp"
#include "dialogs/model/teclado.hpp"
#include "messages/resource_strings.hpp"
#include "messages/tmensaje.hpp"

namespace orvex::dialogs {

using messages::Recurso;
using messages::resourceString;

// Used for every display-only field in these dialogs, so Tab skips straight to the controls the
// user can act on.
void soloLectura(toolkit::Edit& campo) {
    campo.SetReadOnly(true);
    campo.SetTabStop(false);
}

// The mark is taken here from the activity pointer, so the restore on cancel goes back to the
// state before any subclass control or button existed; the buttons stay null until a subclass
// calls agregarBotones.
TDialogoResolucion::TDialogoResolucion(const std::string& clase, space::Tactividad* actividad,
                                       IControladorResolucion* controlador, std::string ayuda)
    : Form({}, clase), grpInconsistencia(Add<toolkit::GroupBox>("grpInconsistencia", "")),
      lblObjeto(grpInconsistencia.Add<toolkit::Label>("")),
      txtObjeto(grpInconsistencia.Add<toolkit::Edit>("txtObjeto")),
      lblTipoInconsistencia(grpInconsistencia.Add<toolkit::Label>("")),
      txtTipoInconsistencia(grpInconsistencia.Add<toolkit::Edit>("txtTipoInconsistencia")),
      grpResolucion(Add<toolkit::GroupBox>("grpResolucion", "")),
      lblTipoSolucion(grpResolucion.Add<toolkit::Label>("")),
      txtTipoSolucion(grpResolucion.Add<toolkit::Edit>("txtTipoSolucion")),
      lblDescripcion(grpResolucion.Add<toolkit::Label>("")),
      txtDescripcion(grpResolucion.Add<toolkit::Memo>("txtDescripcion")), actividad_(actividad),
      controlador_(controlador), ayuda_(std::move(ayuda)), marca_(actividad) {
    lblObjeto.SetName("lblObjeto");
    lblTipoInconsistencia.SetName("lblTipoInconsistencia");
    lblTipoSolucion.SetName("lblTipoSolucion");
    lblDescripcion.SetName("lblDescripcion");
    // The Memo is handled through its Edit base, so one loop covers all four fields.
    for (toolkit::Edit* e :
         {&txtObjeto, &txtTipoInconsistencia, &txtTipoSolucion, static_cast<toolkit::Edit*>(&txtDescripcion)})
        soloLectura(*e);
    // Only Ok keeps the recorded actions; Cancelar, Escape or closing the window any other way
    // leaves a non-Ok result and lands in the restore. The restore runs first, so alCancelar sees
    // the activity already rolled back.
    OnClose = [this](toolkit::Form&, toolkit::CloseAction&) {
        if (GetModalResult() == toolkit::ModalResult::Ok) return;
        marca_.Restaurar();
        alCancelar();
    };
}

// Creation order sets tab order, so this must run after the subclass's own controls. Calling it
// twice would add a second set of buttons and overwrite the pointers.
void TDialogoResolucion::agregarBotones() {
    Resolver = &Add<toolkit::Button>("Resolver", "");
    Cancelar = &Add<toolkit::Button>("Cancelar", "");
    Ayuda = &Add<toolkit::Button>("Ayuda", "");
    Resolver->SetDefault(true);
    Cancelar->SetCancel(true);
    Cancelar->SetModalResult(toolkit::ModalResult::Cancel);
    // resolver() runs before the Ok result is set, so the actions it adds are in place when
    // OnClose checks the result and skips the restore.
    Resolver->OnClick = [this](toolkit::Button&) {
        resolver();
        SetModalResult(toolkit::ModalResult::Ok);
    };
    Ayuda->OnClick = [this](toolkit::Button&) {
        if (controlador_ != nullptr) controlador_->MostrarAyuda(ayuda_);
    };
    instalarTeclado(*this, *Resolver, *Cancelar);
}

// The null checks let this run before agregarBotones. Only subclass constructors call it, not the
// base constructor, so the virtual leerTextosPropios reaches the subclass override.
void TDialogoResolucion::leerTextos() {
    grpInconsistencia.SetCaption(resourceString(Recurso::Resolucion_grpInconsistencia));
    lblObjeto.SetCaption(resourceString(Recurso::Resolucion_lblObjeto));
    lblTipoInconsistencia.SetCaption(resourceString(Recurso::Resolucion_lblTipoInconsistencia));
    grpResolucion.SetCaption(resourceString(Recurso::Resolucion_grpResolucion));
    lblTipoSolucion.SetCaption(resourceString(Recurso::Resolucion_lblTipoSolucion));
    lblDescripcion.SetCaption(resourceString(Recurso::Resolucion_lblDescripcion));
    if (Resolver != nullptr) Resolver->SetCaption(resourceString(Recurso::Resolucion_Resolver));
    if (Cancelar != nullptr) Cancelar->SetCaption(resourceString(Recurso::Resolucion_Cancelar));
    if (Ayuda != nullptr) Ayuda->SetCaption(resourceString(Recurso::Resolucion_Ayuda));
    leerTextosPropios();
}

// The list has a check-box column with no header and one text column titled columnaObjetos. These
// controls go on the form itself, not inside the groups.
TDialogoEnlaces::TDialogoEnlaces(const std::string& clase, space::TObjeto* objeto,
                                 model::Asociacion* asociacion, space::Tactividad* actividad,
                                 IControladorResolucion* controlador, const std::string& rol,
                                 std::string ayuda, const std::string& columnaObjetos)
    : TDialogoResolucion(clase, actividad, controlador, std::move(ayuda)),
      lblAsociacion(Add<toolkit::Label>("")), Asociacion(Add<toolkit::Edit>("Asociacion")),
      lblEnlaces(Add<toolkit::Label>("")), Enlaces(Add<toolkit::ListView>("Enlaces")), Objeto(objeto),
      LaAsociacion(asociacion), rolErroneo(rol) {
    lblAsociacion.SetName("lblAsociacion");
    lblEnlaces.SetName("lblEnlaces");
    soloLectura(Asociacion);
    Enlaces.SetCheckBoxes(true);
    Enlaces.SetRowSelect(true);
    Enlaces.AddColumn("", toolkit::ColumnKind::Check);
    Enlaces.AddColumn(columnaObjetos);
}

// ExtremosDe splits the association's ends by rolErroneo; this returns the far end's class, or
// null when there is no association or no far end.
const model::Clase* TDialogoEnlaces::claseLejana() const {
    if (LaAsociacion == nullptr) return nullptr;
    const analysis::Extremos e = analysis::ExtremosDe(*LaAsociacion, rolErroneo);
    return e.lejano != nullptr ? e.lejano->clase : nullptr;
}

// With no object or association both fields stay empty. With no near end, "Objeto:" is filled but
// "Asociación:" is not.
void TDialogoEnlaces::mostrarObjetoYAsociacion() {
    if (Objeto == nullptr || LaAsociacion == nullptr) return;
    txtObjeto.SetTextQuietly(analysis::ObjetoEnResolucion(*Objeto));
    const analysis::Extremos e = analysis::ExtremosDe(*LaAsociacion, rolErroneo);
    if (e.cercano == nullptr) return;
    const model::Clase* lejana = claseLejana();
    Asociacion.SetTextQuietly(messages::TMensaje::MostrarAsociacion(
        Objeto->Nombre, Objeto->MiClase != nullptr ? Objeto->MiClase->Nombre : "", e.cercano->EsNavegable,
        e.lejano->EsNavegable, e.cercano->Rol, e.lejano->Rol, lejana != nullptr ? lejana->Nombre : ""));
}

} // namespace orvex::dialogs
