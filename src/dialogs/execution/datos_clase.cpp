/*
 * Runs the attribute editor: Crear builds the form and MostrarPropiedades fills one grid row per
 * attribute slot of the object, keeping row i aligned with slot i. Each row's editor follows the
 * attribute: a pick list for enumerations and booleans, an ellipsis that opens a file chooser or a
 * calendar for file and date, and typed text otherwise. Guardar renames the object at once and
 * records one value-change action per changed row in a new activity of the model's running space,
 * which the caller takes over through Actividad.
 */
#include "dialogs/execution/datos_clase.hpp"

#include "dialogs/execution/tomador_calendario.hpp"
#include "dialogs/model/teclado.hpp"
#include "messages/resource_strings.hpp"
#include "platform/com/wide.hpp"
#include "platform/toolkit/pickers.hpp"
#include "space/locale_settings.hpp"

namespace orvex::dialogs {

using messages::Recurso;
using messages::resourceString;

namespace {

// The basic type of a slot's attribute, compared without regard to case; "" for an enumeration.
bool esTipo(const model::Propiedad& atributo, const char* tipo) {
    // An enumeration attribute never counts as any basic type, whatever its Tipo holds.
    return !atributo.EsEnum && com::equalsNoCase(atributo.Tipo, tipo);
}

toolkit::Date fechaInicial(const std::string& valor) {
    // An empty value or one that does not parse as a date opens the calendar on today.
    const space::Date d = space::strToDate(valor).value_or(space::today());
    return toolkit::Date{d.year, d.month, d.day};
}

} // namespace

std::unique_ptr<TDatosClase> TDatosClase::Crear(IControladorDialogos& controlador,
                                                model::ModeloDeClases* Modelo, space::TObjeto* Objeto) {
    auto form = std::make_unique<TDatosClase>(controlador, Modelo);
    form->MostrarPropiedades(Objeto);
    return form;
}

TDatosClase::TDatosClase(IControladorDialogos& controlador, model::ModeloDeClases* modelo)
    : Form({}, "TDatosClase"), lblNombreObjeto(Add<toolkit::Label>("")),
      NombreObjeto(Add<toolkit::Edit>("NombreObjeto")), Propiedades(Add<toolkit::ValueGrid>("Propiedades")),
      Guardar(Add<toolkit::Button>("Guardar", "")), Cancelar(Add<toolkit::Button>("Cancelar", "")),
      Ayuda(Add<toolkit::Button>("Ayuda", "")), Modelo(modelo), controlador_(controlador) {
    leerTextos();
    lblNombreObjeto.SetName("lblNombreObjeto");
    lblNombreObjeto.SetFocusControl(&NombreObjeto);
    Guardar.SetDefault(true);
    Guardar.SetModalResult(toolkit::ModalResult::Ok);
    Cancelar.SetCancel(true);
    Cancelar.SetModalResult(toolkit::ModalResult::Cancel);
    // Guardar waits for a name edit and the grid for an object with slots.
    Guardar.SetEnabled(false);
    Propiedades.SetEnabled(false);

    // Emptying the name disables Guardar, so an object is never saved with an empty name.
    NombreObjeto.OnChange = [this](toolkit::Edit& e) { Guardar.SetEnabled(!e.Text().empty()); };
    Propiedades.OnEllipsis = [this](toolkit::ValueGrid&, int fila) { PropiedadesEditButtonClick(fila); };
    Guardar.OnClick = [this](toolkit::Button&) { AcpetarBtnClick(); };
    Ayuda.OnClick = [this](toolkit::Button&) { controlador_.MostrarAyuda(kAyudaModificarAtributo); };
    instalarTeclado(*this, Guardar, Cancelar);
}

std::string TDatosClase::ClaveAtributo(const model::Propiedad& atributo) {
    // An enumeration whose Enum is missing gives e.g. "color (<<ENUM>> )".
    if (atributo.EsEnum)
        return atributo.Nombre + " (<<ENUM>>" + (atributo.Enum ? atributo.Enum->Nombre : "") + " )";
    return atributo.Nombre + " (" + atributo.Tipo + " )";
}

void TDatosClase::MostrarPropiedades(space::TObjeto* EsteObjeto) {
    Objeto = EsteObjeto;
    // The grid is cleared and disabled first, so a null object or one without slots shows only its
    // name (or an empty one).
    Propiedades.Clear();
    Propiedades.SetEnabled(false);
    NombreObjeto.SetText(Objeto ? Objeto->Nombre : "");
    if (Objeto == nullptr || Objeto->Propiedades.empty()) return;
    Propiedades.SetEnabled(true);
    for (const auto& slot : Objeto->Propiedades) {
        const model::Propiedad* atributo = slot ? slot->miPropiedad : nullptr;
        if (atributo == nullptr) {
            // A slot without its attribute cannot be edited, but keeps its row so rows and slots stay
            // aligned.
            Propiedades.SetRowReadOnly(Propiedades.AddRow("", slot ? slot->valor : ""), true);
            continue;
        }
        const int fila = Propiedades.AddRow(ClaveAtributo(*atributo), slot->valor);
        // Enumeration rows can only take a value from their list; a slot with no value shows the
        // first one, which then differs from the slot and becomes a value-change action on
        // Guardar.
        if (atributo->EsEnum) {
            const std::vector<std::string> valores =
                atributo->Enum ? atributo->Enum->nombres() : std::vector<std::string>{};
            Propiedades.SetPickList(fila, valores);
            Propiedades.SetRowReadOnly(fila, true);
            if (!valores.empty() && slot->valor.empty()) Propiedades.SetValue(fila, valores.front());
        } else if (esTipo(*atributo, "boolean")) {
            Propiedades.SetPickList(fila, {"True", "False"});
            Propiedades.SetRowReadOnly(fila, true);
        } else if (esTipo(*atributo, "date") || esTipo(*atributo, "file")) {
            Propiedades.SetEllipsis(fila, true);
            Propiedades.SetRowReadOnly(fila, true);
        }
    }
}

void TDatosClase::PropiedadesEditButtonClick(int fila) {
    // Rows and slots share indexes, so the row number picks the slot directly once it is inside
    // the slot range.
    if (Objeto == nullptr || fila < 0 || fila >= static_cast<int>(Objeto->Propiedades.size())) return;
    const space::TInstanciaPropiedad* slot = Objeto->Propiedades[static_cast<std::size_t>(fila)].get();
    if (slot == nullptr || slot->miPropiedad == nullptr) return;
    if (esTipo(*slot->miPropiedad, "file")) {
        toolkit::FileChooser chooser; // starts in the process's current directory
        if (chooser.Execute()) Propiedades.SetValue(fila, chooser.FileName);
    } else if (esTipo(*slot->miPropiedad, "date")) {
        TTomadorCalendario calendario(fechaInicial(Propiedades.Value(fila)));
        // A cancelled calendar, or one with no date, leaves the row's value unchanged.
        if (calendario.ShowModal() == toolkit::ModalResult::Ok && calendario.Fecha()) {
            const toolkit::Date d = *calendario.Fecha();
            // The chosen date is written back in space::formatDate's text form, the same form
            // strToDate reads back in fechaInicial.
            Propiedades.SetValue(fila, space::formatDate(space::Date{d.year, d.month, d.day}));
        }
    }
}

void TDatosClase::AcpetarBtnClick() {
    if (Objeto == nullptr) return;
    space::EspacioObjetos* espacio = Modelo ? Modelo->EspacioActivo : nullptr;
    // Each Guardar with a running space makes a fresh activity, replacing any that the caller had
    // not taken over.
    if (espacio != nullptr) Actividad = espacio->AgregarActividad();
    // The name is not an action: it changes at once and stays even when the activity is abandoned.
    if (NombreObjeto.Text() != Objeto->Nombre) Objeto->Nombre = NombreObjeto.Text();
    // Without an activity the rename is the only change Guardar makes.
    if (!Actividad) return;
    const int filas = Propiedades.RowCount();
    // The loop stops at whichever is shorter, the rows or the slots; slots without an attribute
    // are the read-only rows and are skipped.
    for (int i = 0; i < filas && i < static_cast<int>(Objeto->Propiedades.size()); ++i) {
        space::TInstanciaPropiedad* slot = Objeto->Propiedades[static_cast<std::size_t>(i)].get();
        if (slot == nullptr || slot->miPropiedad == nullptr) continue;
        // Only rows whose text differs from the slot's stored value become actions; the slot
        // itself is left for the action to change.
        if (Propiedades.Value(i) != slot->valor)
            Actividad->AgregarModificacionPropiedad(Objeto, slot, Propiedades.Value(i), nullptr);
    }
}

void TDatosClase::leerTextos() {
    SetCaption(resourceString(Recurso::TDatosClase_Caption));
    lblNombreObjeto.SetCaption(resourceString(Recurso::TDatosClase_lblNombreObjeto));
    Propiedades.SetTitles(resourceString(Recurso::TDatosClase_colAtributo),
                          resourceString(Recurso::TDatosClase_colValor));
    Guardar.SetCaption(resourceString(Recurso::TDatosClase_Guardar));
    Cancelar.SetCaption(resourceString(Recurso::TDatosClase_Cancelar));
    Ayuda.SetCaption(resourceString(Recurso::TDatosClase_Ayuda));
}

} // namespace orvex::dialogs
