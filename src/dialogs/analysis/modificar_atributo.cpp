/*
 * Lists the object's attribute values that fail their property check and lets the user edit them
 * in place. Each edit is written to the property at once, kept only if the check accepts it, and
 * Resolver follows the object's overall attribute state. On Resolver each row's new value is
 * turned into a modification in the activity and the property goes back to its old text; on cancel
 * the old texts come back without recording anything.
 */
#include "dialogs/analysis/modificar_atributo.hpp"

#include "analysis/diagnostico.hpp"
#include "messages/resource_strings.hpp"
#include "messages/tmensaje.hpp"
#include "platform/toolkit/application.hpp"

#include <any>

namespace orvex::dialogs {

using messages::Recurso;
using messages::resourceString;
using messages::TMensaje;

namespace {

// Every row of Atributos carries a tPack, so this cast cannot pick a different type.
tPack& packDe(toolkit::ListItem& fila) {
    return std::any_cast<tPack&>(fila.Data);
}

} // namespace

TModificarAtributo::TModificarAtributo(space::TObjeto* objeto, space::Tactividad* actividad,
                                       IControladorResolucion* controlador)
    : TDialogoResolucion("TModificarAtributo", actividad, controlador, kAyudaModificarAtributo),
      lblAtributos(Add<toolkit::Label>("")), Atributos(Add<toolkit::ListView>("Atributos")), Objeto(objeto) {
    lblAtributos.SetName("lblAtributos");
    Atributos.SetRowSelect(true);
    Atributos.AddColumn(resourceString(Recurso::TModificarAtributo_colValor));
    Atributos.AddColumn(resourceString(Recurso::TModificarAtributo_colNombre));
    Atributos.AddColumn(resourceString(Recurso::TModificarAtributo_colTipo));
    agregarBotones();
    leerTextos();
    txtTipoInconsistencia.SetTextQuietly(TMensaje::InconsistenciaAtributoInconsistente());
    txtTipoSolucion.SetTextQuietly(TMensaje::ModificarAtributo());
    txtDescripcion.SetTextQuietly(TMensaje::SolucionModificarAtributo());
    if (Objeto != nullptr) {
        txtObjeto.SetTextQuietly(analysis::ObjetoEnResolucion(*Objeto));
        for (const auto& slot : Objeto->Propiedades) {
            // Values that pass the check, and values with no property definition, get no row.
            if (Objeto->ComprobarPropiedad(slot.get()) || slot->miPropiedad == nullptr) continue;
            Atributos.AddItem(slot->valor, {slot->miPropiedad->Nombre, slot->miPropiedad->Tipo},
                              tPack{slot->valor, slot.get()});
        }
    }
    habilitar();
    // The new text goes into the property before the check, because ComprobarPropiedad reads the
    // live value. A refused text shows a message and brings back the cell's previous text. texto
    // is then set to whatever the property holds, so the cell shows the kept value.
    Atributos.OnEdited = [this](toolkit::ListView&, toolkit::ListItem& fila, std::string& texto) {
        tPack& pack = packDe(fila);
        const std::string anterior = fila.ColumnText(0);
        pack.propiedad->valor = texto;
        if (!Objeto->ComprobarPropiedad(pack.propiedad)) {
            toolkit::ShowMessage(TMensaje::nosepuedecambiarvaloratributo());
            pack.propiedad->valor = anterior;
        }
        texto = pack.propiedad->valor;
        habilitar();
    };
    // Column 0 is redrawn from the property, so it always shows the live value, not a stale
    // caption.
    Atributos.OnDrawItem = [](toolkit::ListView&, toolkit::ListItem& fila) {
        fila.SetColumnText(0, packDe(fila).propiedad->valor);
    };
    Atributos.OnDblClick = [this](toolkit::ListView&, toolkit::ListItem* fila) {
        if (fila != nullptr) Atributos.BeginEdit(*fila);
    };
    // Selects and starts editing the first row so the user can type at once.
    OnShow = [this](toolkit::Form&) {
        if (Atributos.Count() > 0) {
            Atributos.SetSelected(&Atributos.Item(0));
            Atributos.BeginEdit(Atributos.Item(0));
        }
    };
    // While a value is being edited, Enter and Escape end the edit rather than press a button.
    auto teclado = OnKeyDown;
    // Wraps the OnKeyDown handler that is set at this point, after agregarBotones. During an edit
    // every key except Tab is kept from it, and Tab is always passed on.
    OnKeyDown = [this, teclado](toolkit::Form& f, toolkit::KeyCode& key) {
        if (Atributos.IsEditing() && key != toolkit::KeyCode::Tab) return;
        if (teclado) teclado(f, key);
    };
}

// Before agregarBotones there is no button to set, so it returns. A null object leaves Resolver
// disabled.
void TModificarAtributo::habilitar() {
    if (Resolver == nullptr) return;
    bool consistente = false;
    if (Objeto != nullptr) {
        // Recomputes the attribute state first; EstADOaTRIBUTOS is read only after that refresh.
        Objeto->esConsistente();
        consistente = Objeto->EstADOaTRIBUTOS == space::Consistente;
    }
    Resolver->SetEnabled(consistente);
}

// The pending edit is committed first. Example: a value opened as "x" and edited to "5" is set
// back to "x", and a modification to "5" is recorded in the activity.
void TModificarAtributo::resolver() {
    if (Atributos.IsEditing()) Atributos.EndEdit(true);
    for (toolkit::ListItem* fila : Atributos.Items()) {
        tPack& pack = packDe(*fila);
        const std::string valor = pack.propiedad->valor;
        pack.propiedad->valor = pack.valorantiguo;
        if (actividad_ != nullptr) actividad_->AgregarModificacionPropiedad(Objeto, pack.propiedad, valor);
    }
}

// The edit is ended with false, so a half-typed value is not kept. Each value then goes back to
// its old text and the consistency state is recomputed from them.
void TModificarAtributo::alCancelar() {
    if (Atributos.IsEditing()) Atributos.EndEdit(false);
    for (toolkit::ListItem* fila : Atributos.Items()) {
        tPack& pack = packDe(*fila);
        pack.propiedad->valor = pack.valorantiguo;
    }
    if (Objeto != nullptr) Objeto->esConsistente();
}

void TModificarAtributo::leerTextosPropios() {
    SetCaption(resourceString(Recurso::TModificarAtributo_Caption));
    lblAtributos.SetCaption(resourceString(Recurso::TModificarAtributo_lblAtributos));
}

} // namespace orvex::dialogs
