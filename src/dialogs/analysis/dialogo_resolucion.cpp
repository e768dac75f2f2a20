#include "dialogs/analysis/dialogo_resolucion.hpp"

#include "addin/messages/resource_strings.hpp"
#include "dialogs/model/teclado.hpp"

namespace orvex::dialogs {

using addin::Recurso;
using addin::resourceString;

void soloLectura(toolkit::Edit& campo) {
    campo.SetReadOnly(true);
    campo.SetTabStop(false);
}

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
    for (toolkit::Edit* e :
         {&txtObjeto, &txtTipoInconsistencia, &txtTipoSolucion, static_cast<toolkit::Edit*>(&txtDescripcion)})
        soloLectura(*e);
    OnClose = [this](toolkit::Form&, toolkit::CloseAction&) {
        if (GetModalResult() == toolkit::ModalResult::Ok) return;
        marca_.Restaurar();
        alCancelar();
    };
}

void TDialogoResolucion::agregarBotones() {
    Resolver = &Add<toolkit::Button>("Resolver", "");
    Cancelar = &Add<toolkit::Button>("Cancelar", "");
    Ayuda = &Add<toolkit::Button>("Ayuda", "");
    Resolver->SetDefault(true);
    Cancelar->SetCancel(true);
    Cancelar->SetModalResult(toolkit::ModalResult::Cancel);
    Resolver->OnClick = [this](toolkit::Button&) {
        resolver();
        SetModalResult(toolkit::ModalResult::Ok);
    };
    Ayuda->OnClick = [this](toolkit::Button&) {
        if (controlador_ != nullptr) controlador_->MostrarAyuda(ayuda_);
    };
    instalarTeclado(*this, *Resolver, *Cancelar);
}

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

} // namespace orvex::dialogs
