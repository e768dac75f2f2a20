/*
 * A modal picker of one class. A placeholder entry with no class heads the drop-down, followed by
 * each non-null, non-abstract class of the given list in list order. Picking a real entry hands
 * that class to aceptar and closes with an OK result at once, so the buttons stay hidden. A close
 * with any other result sends EnviaCLase a null class.
 */
#include "dialogs/analysis/crear_clase.hpp"

#include "messages/resource_strings.hpp"
#include "messages/tmensaje.hpp"

namespace orvex::dialogs {

using messages::Recurso;
using messages::resourceString;

TCrearClaseDia::TCrearClaseDia(std::vector<model::Clase*> lista)
    : Form({}, "TCrearClaseDia"), lblNombre(Add<toolkit::Label>("")),
      Clases(Add<toolkit::ComboBox>("Clases")), Aceptar(Add<toolkit::Button>("Aceptar", "")),
      Cancelar(Add<toolkit::Button>("Cancelar", "")), clases(std::move(lista)) {
    lblNombre.SetName("lblNombre");
    Aceptar.SetDefault(true);
    Aceptar.SetModalResult(toolkit::ModalResult::Ok);
    Cancelar.SetCancel(true);
    Cancelar.SetModalResult(toolkit::ModalResult::Cancel);
    Aceptar.SetVisible(false);
    Cancelar.SetVisible(false);
    Aceptar.SetEnabled(false);
    // The placeholder carries a null Clase*, so aceptar reads nullptr for it and index 0 always
    // means no choice.
    Clases.AddItem(messages::TMensaje::Comboseleccionar(), static_cast<model::Clase*>(nullptr));
    for (model::Clase* clase : clases)
        if (clase != nullptr && !clase->EsAbstracta) Clases.AddItem(clase->Nombre, clase);
    Clases.SetItemIndex(0);
    Clases.OnChange = [this](toolkit::ComboBox& combo) {
        Aceptar.SetEnabled(combo.ItemIndex() > 0);
        if (combo.ItemIndex() <= 0) return;
        aceptar();
        SetModalResult(toolkit::ModalResult::Ok);
    };
    // Each showing starts again from the placeholder, so a dialog shown again offers no earlier
    // pick.
    OnShow = [this](toolkit::Form&) {
        Clases.SetItemIndex(0);
        Aceptar.SetEnabled(false);
        Clases.SetFocus();
    };
    SetKeyPreview(true);
    OnKeyDown = [this](toolkit::Form&, toolkit::KeyCode& key) {
        if (key == toolkit::KeyCode::Enter) {
            if (Clases.ItemIndex() > 0) aceptar();
        } else if (key == toolkit::KeyCode::Escape) {
            SetModalResult(toolkit::ModalResult::Cancel);
        } else {
            return;
        }
        // Enter and Escape are consumed here so that no other control acts on them as well.
        key = toolkit::KeyCode::None;
    };
    OnClose = [this](toolkit::Form&, toolkit::CloseAction&) {
        if (GetModalResult() != toolkit::ModalResult::Ok && EnviaCLase) EnviaCLase(nullptr);
    };
    leerTextos();
}

void TCrearClaseDia::aceptar() {
    const std::any* dato = Clases.SelectedData();
    // std::any_cast throws std::bad_any_cast for an entry whose data is not a Clase*.
    LAclase = dato != nullptr ? std::any_cast<model::Clase*>(*dato) : nullptr;
    if (EnviaCLase) EnviaCLase(LAclase);
}

void TCrearClaseDia::leerTextos() {
    SetCaption(resourceString(Recurso::TCrearClaseDia_Caption));
    lblNombre.SetCaption(resourceString(Recurso::TCrearClaseDia_lblNombre));
    Aceptar.SetCaption(resourceString(Recurso::TCrearClaseDia_Aceptar));
    Cancelar.SetCaption(resourceString(Recurso::TCrearClaseDia_Cancelar));
}

} // namespace orvex::dialogs
