/*
 * Edits the compiler options: which unknown or missing model elements to accept, and the defaults
 * for the enumeration stereotype and the multiplicity. The constructor shows a record's current
 * values through mostrar. Guardar's click calls guardar, which copies the record, overwrites the
 * fields the form shows and hands the copy to the record's guardar. With no record, the defaults
 * are shown, Guardar is disabled and guardar does nothing; Cancelar stores nothing.
 */
#include "dialogs/model/opciones_compilador.hpp"

#include "dialogs/model/teclado.hpp"
#include "messages/resource_strings.hpp"
#include "model/unit.hpp"

namespace orvex::dialogs {

using messages::Recurso;
using messages::resourceString;

// Uses the current unit's options record and its list of allowed multiplicities; a unit without an
// options record passes null.
Topciones_Compilador::Topciones_Compilador(IControladorDialogos& controlador)
    : Topciones_Compilador(controlador, model::unidad().opcionesCompilacion.get(),
                           model::unidad().multiplicidadespermitidas) {}

Topciones_Compilador::Topciones_Compilador(IControladorDialogos& controlador,
                                           model::Opciones_compilador* opciones,
                                           const std::vector<std::string>& multiplicidadespermitidas)
    : Form({}, "Topciones_Compilador"), OpcionesGenerales(Add<toolkit::GroupBox>("OpcionesGenerales", "")),
      elementos_Desconocidos(OpcionesGenerales.Add<toolkit::CheckBox>("elementos_Desconocidos", "")),
      estereotipos_Desconocidos(OpcionesGenerales.Add<toolkit::CheckBox>("estereotipos_Desconocidos", "")),
      OpcionesClase(Add<toolkit::GroupBox>("OpcionesClase", "")),
      elementos_internos_Clase(OpcionesClase.Add<toolkit::CheckBox>("elementos_internos_Clase", "")),
      lblEstereotipo_Enum(OpcionesClase.Add<toolkit::Label>("")),
      Estereotipo_Enum(OpcionesClase.Add<toolkit::ComboBox>("Estereotipo_Enum")),
      OpcionesRelaciones(Add<toolkit::GroupBox>("OpcionesRelaciones", "")),
      relaciones_Desconocidas(OpcionesRelaciones.Add<toolkit::CheckBox>("relaciones_Desconocidas", "")),
      multi_faltante(OpcionesRelaciones.Add<toolkit::CheckBox>("multi_faltante", "")),
      asoc_sin_nombre(OpcionesRelaciones.Add<toolkit::CheckBox>("asoc_sin_nombre", "")),
      Navegabilidad_Faltante(OpcionesRelaciones.Add<toolkit::CheckBox>("Navegabilidad_Faltante", "")),
      lblmulti_pre(OpcionesRelaciones.Add<toolkit::Label>("")),
      multi_pre(OpcionesRelaciones.Add<toolkit::ComboBox>("multi_pre")),
      Guardar(Add<toolkit::Button>("Guardar", "")), Cancelar(Add<toolkit::Button>("Cancelar", "")),
      Ayuda(Add<toolkit::Button>("Ayuda", "")), controlador_(controlador), opciones_(opciones) {
    leerTextos();
    lblEstereotipo_Enum.SetName("lblEstereotipo_Enum");
    lblmulti_pre.SetName("lblmulti_pre");
    Guardar.SetDefault(true);
    Guardar.SetModalResult(toolkit::ModalResult::Ok);
    // Without a record there is nowhere to save, so Guardar is disabled.
    Guardar.SetEnabled(opciones_ != nullptr);
    Cancelar.SetCancel(true);
    Cancelar.SetModalResult(toolkit::ModalResult::Cancel);

    // A null record shows a default-constructed Opciones_compilador, so every control still gets a
    // value.
    mostrar(opciones_ ? *opciones_ : model::Opciones_compilador{}, multiplicidadespermitidas);

    Guardar.OnClick = [this](toolkit::Button&) { guardar(); };
    Ayuda.OnClick = [this](toolkit::Button&) { controlador_.MostrarAyuda(kAyudaOpcionesCompilador); };
    instalarTeclado(*this, Guardar, Cancelar);
}

void Topciones_Compilador::mostrar(const model::Opciones_compilador& actuales,
                                   const std::vector<std::string>& multiplicidades) {
    elementos_Desconocidos.SetChecked(actuales.elementos_Desconocidos);
    estereotipos_Desconocidos.SetChecked(actuales.estereotipos_Desconocidos);
    elementos_internos_Clase.SetChecked(actuales.elementos_internos_Clase);
    relaciones_Desconocidas.SetChecked(actuales.relaciones_Desconocidas);
    multi_faltante.SetChecked(actuales.multi_faltante);
    asoc_sin_nombre.SetChecked(actuales.asoc_sin_nombre);
    Navegabilidad_Faltante.SetChecked(actuales.Navegabilidad_Faltante);

    // Each list is cleared first so that showing a record again does not duplicate its entries.
    Estereotipo_Enum.Clear();
    // The stereotypes come from the fixed kEstereotiposEnum list, and the multiplicities from the
    // list the caller passed.
    for (const auto& e : kEstereotiposEnum)
        Estereotipo_Enum.AddItem(e);
    // A current value that the list does not contain leaves no item selected, which guardar reads
    // as keeping the stored value.
    Estereotipo_Enum.SetItemIndex(Estereotipo_Enum.IndexOf(actuales.Estereotipo_Enum));

    multi_pre.Clear();
    for (const auto& m : multiplicidades)
        multi_pre.AddItem(m);
    // The multiplicity works the same way: if multiplicidades is empty, nothing can be selected,
    // and guardar keeps the stored multi_pre.
    multi_pre.SetItemIndex(multi_pre.IndexOf(actuales.multi_pre));
}

void Topciones_Compilador::guardar() {
    // This covers the case where no record was given and Guardar is disabled.
    if (!opciones_) return;
    // Starting from a copy of the record keeps every field this form does not show as it was.
    model::Opciones_compilador nuevas = *opciones_;
    nuevas.elementos_Desconocidos = elementos_Desconocidos.Checked();
    nuevas.estereotipos_Desconocidos = estereotipos_Desconocidos.Checked();
    nuevas.elementos_internos_Clase = elementos_internos_Clase.Checked();
    nuevas.relaciones_Desconocidas = relaciones_Desconocidas.Checked();
    nuevas.multi_faltante = multi_faltante.Checked();
    nuevas.asoc_sin_nombre = asoc_sin_nombre.Checked();
    nuevas.Navegabilidad_Faltante = Navegabilidad_Faltante.Checked();
    // A list with nothing selected (a current value the list does not offer) keeps the current value.
    if (Estereotipo_Enum.ItemIndex() >= 0) nuevas.Estereotipo_Enum = Estereotipo_Enum.Text();
    if (multi_pre.ItemIndex() >= 0) nuevas.multi_pre = multi_pre.Text();
    // All changes go to the record in one call, so nothing is stored until Guardar is pressed.
    opciones_->guardar(nuevas);
}

// The constructor calls this first, so every caption is set before the form is shown; it can run
// again to change language.
void Topciones_Compilador::leerTextos() {
    SetCaption(resourceString(Recurso::Topciones_Compilador_Caption));
    OpcionesGenerales.SetCaption(resourceString(Recurso::Topciones_Compilador_grpGenerales));
    elementos_Desconocidos.SetCaption(resourceString(Recurso::Topciones_Compilador_chkElementosDesconocidos));
    estereotipos_Desconocidos.SetCaption(
        resourceString(Recurso::Topciones_Compilador_chkEstereotiposDesconocidos));
    OpcionesClase.SetCaption(resourceString(Recurso::Topciones_Compilador_grpClase));
    elementos_internos_Clase.SetCaption(resourceString(Recurso::Topciones_Compilador_chkElementosInternos));
    lblEstereotipo_Enum.SetCaption(resourceString(Recurso::Topciones_Compilador_lblEstereotipoEnum));
    OpcionesRelaciones.SetCaption(resourceString(Recurso::Topciones_Compilador_grpRelaciones));
    relaciones_Desconocidas.SetCaption(
        resourceString(Recurso::Topciones_Compilador_chkRelacionesDesconocidas));
    multi_faltante.SetCaption(resourceString(Recurso::Topciones_Compilador_chkMultiplicidadFaltante));
    asoc_sin_nombre.SetCaption(resourceString(Recurso::Topciones_Compilador_chkAsociacionesSinNombre));
    Navegabilidad_Faltante.SetCaption(resourceString(Recurso::Topciones_Compilador_chkNavegabilidadFaltante));
    lblmulti_pre.SetCaption(resourceString(Recurso::Topciones_Compilador_lblMultiplicidad));
    Guardar.SetCaption(resourceString(Recurso::Topciones_Compilador_Guardar));
    Cancelar.SetCaption(resourceString(Recurso::Topciones_Compilador_Cancelar));
    Ayuda.SetCaption(resourceString(Recurso::Topciones_Compilador_Ayuda));
}

} // namespace orvex::dialogs
