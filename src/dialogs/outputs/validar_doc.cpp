/*
 * Runs the validation window, which does not block the host. The constructor looks the model up by
 * its root package id and keeps that id. Each time the window is shown, it fills the model fields
 * and one checkable row per object space, then selects the lowest rigour. Validar looks the model
 * up again and validates each ticked space that still exists, then the model. It lists every
 * missing item, and each row points at a message kept in resultados_. Ubicar follows the selected
 * row to its item and asks the controller to show it in the project tree.
 */
#include "dialogs/outputs/validar_doc.hpp"

#include "dialogs/model/teclado.hpp"
#include "messages/resource_strings.hpp"
#include "messages/tmensaje.hpp"
#include "model/modelo.hpp"
#include "platform/toolkit/application.hpp"
#include "space/espacio_objetos.hpp"

namespace orvex::dialogs {

using messages::Recurso;
using messages::resourceString;
using messages::TMensaje;

TfrmValidarDoc::TfrmValidarDoc(IControladorValidacion& InterfazOrvex, std::int32_t idPaquete)
    : Form({}, "TfrmValidarDoc"), grpModelo(Add<toolkit::GroupBox>("grpModelo", "")),
      lblNombre(grpModelo.Add<toolkit::Label>("")), Nombre(grpModelo.Add<toolkit::Edit>("Nombre")),
      lblPaqueteRaiz(grpModelo.Add<toolkit::Label>("")),
      PaqueteRaiz(grpModelo.Add<toolkit::Edit>("PaqueteRaiz")), lblEspacios(Add<toolkit::Label>("")),
      Espacios(Add<toolkit::ListView>("Espacios")),
      grpValidacion(Add<toolkit::GroupBox>("grpValidacion", "")),
      lblRigurosidad(grpValidacion.Add<toolkit::Label>("")),
      Rigurosidad(grpValidacion.Add<toolkit::ComboBox>("Rigurosidad")),
      Descripcion(grpValidacion.Add<toolkit::Label>("")), lblFaltantes(grpValidacion.Add<toolkit::Label>("")),
      Faltantes(grpValidacion.Add<toolkit::ListView>("Faltantes")),
      btnUbicar(grpValidacion.Add<toolkit::Button>("Ubicar", "")),
      btnValidar(Add<toolkit::Button>("Validar", "")), Cerrar(Add<toolkit::Button>("Cerrar", "")),
      Ayuda(Add<toolkit::Button>("Ayuda", "")), InterfazOrvex_(InterfazOrvex) {
    // The model may be null; the id is kept because Validar looks the model up again before each
    // run.
    modeloaValidar = InterfazOrvex.modeloPorRaiz(idPaquete);
    idPaquete_ = idPaquete;
    lblNombre.SetName("lblNombre");
    lblPaqueteRaiz.SetName("lblPaqueteRaiz");
    lblEspacios.SetName("lblEspacios");
    lblRigurosidad.SetName("lblRigurosidad");
    Descripcion.SetName("Descripcion");
    // Handing focus to Rigurosidad lets the description label act as the rigour list's caption.
    Descripcion.SetFocusControl(&Rigurosidad);
    lblFaltantes.SetName("lblFaltantes");
    // The name and root package are display-only, and Tab skips them.
    for (toolkit::Edit* soloLectura : {&Nombre, &PaqueteRaiz}) {
        soloLectura->SetReadOnly(true);
        soloLectura->SetTabStop(false);
    }
    Espacios.SetCheckBoxes(true);
    Espacios.SetReadOnly(true);
    Faltantes.SetReadOnly(true);
    Faltantes.SetRowSelect(true);
    // Nothing can be located until a validation has listed items and one of them is selected.
    btnUbicar.SetEnabled(false);
    btnValidar.SetDefault(true);
    // Cerrar is the cancel button; its OnClick below closes the window itself.
    Cerrar.SetCancel(true);
    // The captions and the rigour list are built before the handlers are connected; leerTextos
    // calls CambioRigurosidad directly.
    leerTextos();

    Rigurosidad.OnChange = [this](toolkit::ComboBox&) { CambioRigurosidad(); };
    btnValidar.OnClick = [this](toolkit::Button&) { Validar(); };
    btnUbicar.OnClick = [this](toolkit::Button&) { Ubicar(); };
    Faltantes.OnSelectItem = [this](toolkit::ListView& lista, toolkit::ListItem*, bool) {
        // Ubicar is enabled exactly while a row of the results is selected.
        btnUbicar.SetEnabled(lista.Selected() != nullptr);
    };
    Faltantes.OnDblClick = [this](toolkit::ListView&, toolkit::ListItem*) {
        // A double-click locates the item only while a row is selected, the same condition as the
        // button.
        if (btnUbicar.Enabled()) Ubicar();
    };
    Cerrar.OnClick = [this](toolkit::Button&) { Close(); };
    Ayuda.OnClick = [this](toolkit::Button&) { InterfazOrvex_.MostrarAyuda(kAyudaValidarDoc); };
    // Free destroys the form on closing, so whoever opened it must not use it after it closes.
    OnClose = [](toolkit::Form&, toolkit::CloseAction& action) { action = toolkit::CloseAction::Free; };
    // The details are read again on each show, not only once when the window is built.
    OnShow = [this](toolkit::Form&) { MostrarDetalles(); };
    instalarTeclado(*this, btnValidar, Cerrar);
}

void TfrmValidarDoc::leerTextos() {
    SetCaption(resourceString(Recurso::TfrmValidarDoc_Caption));
    grpModelo.SetCaption(resourceString(Recurso::TfrmValidarDoc_grpModelo));
    lblNombre.SetCaption(resourceString(Recurso::TfrmValidarDoc_lblNombre));
    lblPaqueteRaiz.SetCaption(resourceString(Recurso::TfrmValidarDoc_lblPaqueteRaiz));
    lblEspacios.SetCaption(resourceString(Recurso::TfrmValidarDoc_lblEspacios));
    grpValidacion.SetCaption(resourceString(Recurso::TfrmValidarDoc_grpValidacion));
    lblRigurosidad.SetCaption(resourceString(Recurso::TfrmValidarDoc_lblRigurosidad));
    lblFaltantes.SetCaption(resourceString(Recurso::TfrmValidarDoc_lblFaltantes));
    btnUbicar.SetCaption(resourceString(Recurso::TfrmValidarDoc_Ubicar));
    btnValidar.SetCaption(resourceString(Recurso::TfrmValidarDoc_Validar));
    Cerrar.SetCaption(resourceString(Recurso::TfrmValidarDoc_Cerrar));
    Ayuda.SetCaption(resourceString(Recurso::TfrmValidarDoc_Ayuda));
    // Columns are added only on the first call. Later calls after a language change leave the
    // existing column headers as they are.
    if (Espacios.Columns().empty()) {
        Espacios.AddColumn("", toolkit::ColumnKind::Check);
        Espacios.AddColumn(resourceString(Recurso::TfrmValidarDoc_colNombre));
        // These three columns take, in order, the element, its type and its location, matching the
        // rows added in Validar.
        Faltantes.AddColumn(resourceString(Recurso::TfrmValidarDoc_colElemento));
        Faltantes.AddColumn(resourceString(Recurso::TfrmValidarDoc_colTipo));
        Faltantes.AddColumn(resourceString(Recurso::TfrmValidarDoc_colUbicacion));
    }
    // The chosen index is kept across the refill. The items must stay in the order of RgBaja,
    // Rgmedia and Rgalta, because the handlers compare the index with those constants. If nothing
    // was chosen, the negative index is restored and Validar stays disabled.
    const int elegido = Rigurosidad.ItemIndex();
    Rigurosidad.Clear();
    Rigurosidad.AddItem(resourceString(Recurso::TfrmValidarDoc_Baja), analysis::RgBaja);
    Rigurosidad.AddItem(resourceString(Recurso::TfrmValidarDoc_Mediana), analysis::Rgmedia);
    Rigurosidad.AddItem(resourceString(Recurso::TfrmValidarDoc_Alta), analysis::Rgalta);
    Rigurosidad.SetItemIndex(elegido);
    CambioRigurosidad();
}

void TfrmValidarDoc::MostrarDetalles() {
    Espacios.Clear();
    // With no model, the space list stays empty and the name fields keep what they held.
    if (!modeloaValidar) return;
    Nombre.SetTextQuietly(modeloaValidar->Nombre);
    PaqueteRaiz.SetTextQuietly(modeloaValidar->PaqueteRaiz ? modeloaValidar->PaqueteRaiz->ArmarRuta(
                                                                 false, InterfazOrvex_.MiRepositorio())
                                                           : "");
    // A row names its space; the space is looked up again when validating, in case it was deleted meanwhile.
    for (const auto& espacio : modeloaValidar->Espacios)
        Espacios.AddItem({}, {espacio->Nombre}, espacio->Nombre);
    // The constant is used directly as an index, which relies on the item order set in leerTextos.
    Rigurosidad.SetItemIndex(analysis::RgBaja);
    CambioRigurosidad();
}

void TfrmValidarDoc::CambioRigurosidad() {
    const int nivel = Rigurosidad.ItemIndex();
    // A negative index, meaning no level is chosen, disables Validar and blanks the description.
    btnValidar.SetEnabled(nivel >= 0);
    switch (nivel) {
    case analysis::RgBaja:
        Descripcion.SetCaption(TMensaje::DescripcionvalidacionFacil());
        break;
    case analysis::Rgmedia:
        Descripcion.SetCaption(TMensaje::DescripcionValidacionMedia());
        break;
    case analysis::Rgalta:
        Descripcion.SetCaption(TMensaje::DescripcionValidacionAlta());
        break;
    default:
        Descripcion.SetCaption("");
        break;
    }
}

void TfrmValidarDoc::Validar() {
    const int nivel = Rigurosidad.ItemIndex();
    // This guards direct calls too; the key handler already presses btnValidar only while it is
    // enabled.
    if (nivel < 0) return;
    // The window does not block the host: the model may have been deleted since it opened.
    modeloaValidar = InterfazOrvex_.modeloPorRaiz(idPaquete_);
    // The rows are cleared before the old lists are dropped, because each row points at a message
    // inside those lists.
    Faltantes.Clear();
    Faltantes.SetSelected(nullptr);
    btnUbicar.SetEnabled(false);
    resultados_.clear();
    // The list is taken by value. Each row points at its message, and the list is then moved into
    // resultados_. The moved list still owns those same messages, so the pointers stay valid until
    // the next run.
    auto listar = [this](analysis::ListaFaltantes lista) {
        for (const auto& m : lista)
            Faltantes.AddItem(m->elemento, {m->tipo, m->ubicacion}, m.get());
        resultados_.push_back(std::move(lista));
    };
    if (modeloaValidar) {
        for (toolkit::ListItem* fila : Espacios.Items()) {
            if (!fila->Checked()) continue;
            // The cast gives null when the row's data is not a string, and such a row is skipped.
            const auto* nombre = std::any_cast<std::string>(&fila->Data);
            // A space deleted since the window opened is no longer found by name and is skipped.
            if (space::EspacioObjetos* espacio =
                    nombre ? modeloaValidar->BuscarEspacioNombre(*nombre) : nullptr)
                listar(InterfazOrvex_.validar(espacio, nivel));
        }
        // The model is validated after the ticked spaces, so its own items come last in the list.
        listar(InterfazOrvex_.validar(modeloaValidar, nivel));
    }
    // When nothing is listed, a message box reports that validation has finished. This includes
    // the case where the model no longer exists.
    if (Faltantes.Count() == 0) toolkit::ShowMessage(TMensaje::validacionterminada());
}

void TfrmValidarDoc::Ubicar() {
    toolkit::ListItem* fila = Faltantes.Selected();
    if (!fila) return;
    // The row's data holds the message pointer stored by listar. Any other type of data makes the
    // cast return null, and nothing is located.
    if (auto* const* m = std::any_cast<analysis::tmensajefaltanota*>(&fila->Data))
        InterfazOrvex_.ubicarenelarbol((*m)->objeto);
}

} // namespace orvex::dialogs
