/*
 * Fills and runs the object space properties form. The controller calls Asignardetalles for the
 * space's fields, and AgregarDiagrama or AsignarDiagrama for each diagram entry. The combo box
 * keeps a Nodo pointer per entry, and diagramas_ owns the entries this form creates. Nuevo asks a
 * TForm6 for a name, hands it to CrearDiagrama, and adds and selects the result. Abrir opens the
 * selected entry's diagram through the controller's repository. After Guardar closes with Ok, the
 * caller reads what it needs, such as DiagramaSeleccionado.
 */
#include "dialogs/execution/propiedades_espacio.hpp"

#include "dialogs/execution/nuevo_diagrama.hpp"
#include "dialogs/model/teclado.hpp"
#include "messages/resource_strings.hpp"
#include "platform/toolkit/application.hpp"

#include <exception>

namespace orvex::dialogs {

using messages::Recurso;
using messages::resourceString;

// The diagram label, the combo box and the Nuevo and Abrir buttons are children of grpDiagrama;
// the other controls sit on the form itself.
TpropiedadesEspacio::TpropiedadesEspacio(IControladorDialogos& controlador)
    : Form({}, "TpropiedadesEspacio"), lblNombre(Add<toolkit::Label>("")),
      Nombre(Add<toolkit::Edit>("Nombre")), lblEstado(Add<toolkit::Label>("")),
      Estado(Add<toolkit::Edit>("Estado")), lblValidado(Add<toolkit::Label>("")),
      validado(Add<toolkit::Edit>("validado")), lblPaqueteRaiz(Add<toolkit::Label>("")),
      PaqueteRaiz(Add<toolkit::Edit>("PaqueteRaiz")), grpDiagrama(Add<toolkit::GroupBox>("grpDiagrama", "")),
      lblDiagrama(grpDiagrama.Add<toolkit::Label>("")),
      DiagramaBox(grpDiagrama.Add<toolkit::ComboBox>("DiagramaBox")),
      Nuevo(grpDiagrama.Add<toolkit::Button>("Nuevo", "")),
      Abrir(grpDiagrama.Add<toolkit::Button>("Abrir", "")), Guardar(Add<toolkit::Button>("Guardar", "")),
      Cancelar(Add<toolkit::Button>("Cancelar", "")), Ayuda(Add<toolkit::Button>("Ayuda", "")),
      controlador_(controlador) {
    leerTextos();
    lblNombre.SetName("lblNombre");
    lblEstado.SetName("lblEstado");
    lblValidado.SetName("lblValidado");
    lblPaqueteRaiz.SetName("lblPaqueteRaiz");
    lblDiagrama.SetName("lblDiagrama");
    // Each label hands the focus to the control it names.
    lblNombre.SetFocusControl(&Nombre);
    lblEstado.SetFocusControl(&Estado);
    lblValidado.SetFocusControl(&validado);
    lblPaqueteRaiz.SetFocusControl(&PaqueteRaiz);
    lblDiagrama.SetFocusControl(&DiagramaBox);
    // Only Nombre stays editable; the state, the validation flag and the root package are for
    // reading only.
    for (toolkit::Edit* e : {&Estado, &validado, &PaqueteRaiz})
        e->SetReadOnly(true);
    // Enter and Escape close the form with Ok and Cancel, which is how the caller tells a save
    // from a cancel.
    Guardar.SetDefault(true);
    Guardar.SetModalResult(toolkit::ModalResult::Ok);
    Cancelar.SetCancel(true);
    Cancelar.SetModalResult(toolkit::ModalResult::Cancel);

    Nuevo.OnClick = [this](toolkit::Button&) { nuevoDiagrama(); };
    Abrir.OnClick = [this](toolkit::Button&) { abrirDiagrama(); };
    Ayuda.OnClick = [this](toolkit::Button&) { controlador_.MostrarAyuda(kAyudaPropiedadesEspacio); };
    // This is checked each time the form is shown, so CrearDiagrama may be assigned after
    // construction as long as it is set before showing.
    OnShow = [this](toolkit::Form&) { Nuevo.SetEnabled(static_cast<bool>(CrearDiagrama)); };
    instalarTeclado(*this, Guardar, Cancelar);
}

void TpropiedadesEspacio::Asignardetalles(model::Nodo* paquete, const std::string& paqueteRaiz, bool estado,
                                          const std::string& NombreModelo, bool Validado) {
    PAquete = paquete;
    PaqueteRaiz.SetTextQuietly(paqueteRaiz);
    // The validation flag is shown as the literal True or False, while the running state uses
    // translated strings.
    validado.SetTextQuietly(Validado ? "True" : "False");
    Nombre.SetTextQuietly(NombreModelo);
    Estado.SetTextQuietly(resourceString(estado ? Recurso::TpropiedadesEspacio_EstadoEjecutandose
                                                : Recurso::TpropiedadesEspacio_EstadoDetenido));
}

void TpropiedadesEspacio::AsignarDiagrama(toolkit::Form&, const std::string& NombreDiagrama,
                                          model::Nodo* Diagrama) {
    DiagramaBox.AddItem(NombreDiagrama, Diagrama);
    // The entry just added is the last one, so Count() - 1 selects it; with a single entry that is
    // index 0.
    DiagramaBox.SetItemIndex(DiagramaBox.Count() - 1);
}

void TpropiedadesEspacio::AgregarDiagrama(const std::string& NombreDiagrama, std::int32_t DiagramID) {
    // The form owns the node through diagramas_, and the combo box keeps only its raw pointer,
    // which is valid while the form lives.
    auto nodo = std::make_unique<model::Nodo>();
    nodo->Nombre = NombreDiagrama;
    nodo->IdNodo = DiagramID;
    DiagramaBox.AddItem(NombreDiagrama, nodo.get());
    diagramas_.push_back(std::move(nodo));
}

model::Nodo* TpropiedadesEspacio::DiagramaSeleccionado() const {
    const std::any* dato = DiagramaBox.SelectedData();
    if (dato == nullptr) return nullptr;
    // The pointer form of any_cast yields null when the entry's data holds some other type, so
    // such an entry reads as no selection.
    const auto* nodo = std::any_cast<model::Nodo*>(dato);
    return nodo ? *nodo : nullptr;
}

void TpropiedadesEspacio::nuevoDiagrama() {
    if (!CrearDiagrama) return;
    // The form is disabled while the name dialog is up; each callback and the return from
    // ShowModal enable it again.
    SetEnabled(false);
    TForm6 dialogo;
    dialogo.AceptarApretado = [this](toolkit::Form&, const std::string& nombre, model::Nodo*) {
        SetEnabled(true);
        try {
            // A null result from CrearDiagrama adds nothing, and an exception it throws is shown
            // as a message.
            std::unique_ptr<model::Nodo> diagrama = CrearDiagrama(nombre);
            if (!diagrama) return;
            model::Nodo* nodo = diagrama.get();
            // The node moves into diagramas_ before AsignarDiagrama stores its raw pointer, so the
            // entry points at storage the form owns.
            diagramas_.push_back(std::move(diagrama));
            AsignarDiagrama(*this, nodo->Nombre, nodo);
        } catch (const std::exception& e) {
            toolkit::ShowMessage(e.what());
        }
    };
    dialogo.CancelarApretado = [this](toolkit::Form&) { SetEnabled(true); };
    dialogo.ShowModal();
    SetEnabled(true);
}

void TpropiedadesEspacio::abrirDiagrama() {
    const model::Nodo* diagrama = DiagramaSeleccionado();
    ea::IDualRepository* repositorio = controlador_.MiRepositorio();
    // Without a selected entry or an open repository, the click does nothing.
    if (diagrama == nullptr || repositorio == nullptr) return;
    try {
        // IdNodo is the host diagram id, set by AgregarDiagrama or carried in CrearDiagrama's
        // result.
        repositorio->OpenDiagram(diagrama->IdNodo);
    } catch (const std::exception& e) {
        toolkit::ShowMessage(e.what());
    }
}

// Sets every caption from the string table; the constructor calls it first, and it can run again
// to switch language.
void TpropiedadesEspacio::leerTextos() {
    SetCaption(resourceString(Recurso::TpropiedadesEspacio_Caption));
    lblNombre.SetCaption(resourceString(Recurso::TpropiedadesEspacio_lblNombre));
    lblEstado.SetCaption(resourceString(Recurso::TpropiedadesEspacio_lblEstado));
    lblValidado.SetCaption(resourceString(Recurso::TpropiedadesEspacio_lblValidado));
    lblPaqueteRaiz.SetCaption(resourceString(Recurso::TpropiedadesEspacio_lblPaqueteRaiz));
    grpDiagrama.SetCaption(resourceString(Recurso::TpropiedadesEspacio_grpDiagrama));
    lblDiagrama.SetCaption(resourceString(Recurso::TpropiedadesEspacio_lblDiagrama));
    Nuevo.SetCaption(resourceString(Recurso::TpropiedadesEspacio_Nuevo));
    Abrir.SetCaption(resourceString(Recurso::TpropiedadesEspacio_Abrir));
    Guardar.SetCaption(resourceString(Recurso::TpropiedadesEspacio_Guardar));
    Cancelar.SetCaption(resourceString(Recurso::TpropiedadesEspacio_Cancelar));
    Ayuda.SetCaption(resourceString(Recurso::TpropiedadesEspacio_Ayuda));
}

} // namespace orvex::dialogs
