/*
 * Builds the read-only class properties form on GeneralDataForm's three-row characteristics grid,
 * one row per Caracteristica. The controller fills it through the Asignar and Agregar functions.
 * Characteristic values are also kept in caracteristicas_, so leerTextos can redraw their Si or No
 * text in the current language. The other fields hold plain data that needs no retranslation.
 */
#include "dialogs/model/detalles_clase.hpp"

#include "messages/resource_strings.hpp"
#include "messages/tmensaje.hpp"

namespace orvex::dialogs {

using messages::Recurso;
using messages::resourceString;

namespace {

// Joins names with a bare comma: {"A", "B"} gives "A,B", a single name gives itself, and an empty
// list gives the empty string.
std::string unir(const std::vector<std::string>& nombres) {
    std::string out;
    for (std::size_t i = 0; i < nombres.size(); ++i) {
        if (i > 0) out += ",";
        out += nombres[i];
    }
    return out;
}

} // namespace

// The 3 passed to GeneralDataForm is the number of Caracteristica values, kAbstracta to
// kEnumerador.
TDetallesClase::TDetallesClase(IControladorDialogos& controlador)
    : GeneralDataForm("TDetallesClase", 3), grpHerencias(Add<toolkit::GroupBox>("grpHerencias", "")),
      lblsuperclases(grpHerencias.Add<toolkit::Label>("")),
      superclases(grpHerencias.Add<toolkit::Edit>("superclases")),
      lblsubclases(grpHerencias.Add<toolkit::Label>("")),
      subclases(grpHerencias.Add<toolkit::Edit>("subclases")),
      grpAtributos(Add<toolkit::GroupBox>("grpAtributos", "")),
      atributos(grpAtributos.Add<toolkit::ValueGrid>("atributos")),
      grpRelaciones(Add<toolkit::GroupBox>("grpRelaciones", "")),
      clasesAsociadas(grpRelaciones.Add<toolkit::ValueGrid>("clasesAsociadas")),
      Cancelar(Add<toolkit::Button>("Cancelar", "")), Ayuda(Add<toolkit::Button>("Ayuda", "")),
      controlador_(controlador) {
    lblsuperclases.SetName("lblsuperclases");
    lblsubclases.SetName("lblsubclases");
    for (toolkit::Edit* e : {&superclases, &subclases})
        e->SetReadOnly(true);
    for (toolkit::ValueGrid* g : {&atributos, &clasesAsociadas})
        g->SetReadOnly(true);
    // Shown greyed: the inheritance fields are for reading only.
    grpHerencias.SetEnabled(false);
    // Cancelar is both the default and the cancel button, so Enter and Escape both close the form
    // with Cancel.
    Cancelar.SetDefault(true);
    Cancelar.SetCancel(true);
    Cancelar.SetModalResult(toolkit::ModalResult::Cancel);
    Ayuda.OnClick = [this](toolkit::Button&) { controlador_.MostrarAyuda(kAyudaDetallesClase); };
    // This is called last, after every control exists, because it writes into all of them.
    leerTextos();
}

void TDetallesClase::AsignarCaracteristica(Caracteristica cual, bool valor) {
    // The value is kept by characteristic so that a later leerTextos can rewrite the Si or No
    // text; the enum value is also the grid row.
    caracteristicas_[cual] = valor;
    Caracteristicas.SetValue(cual,
                             valor ? messages::TMensaje::Si() : resourceString(Recurso::TDetallesClase_No));
}

void TDetallesClase::AsignarSuperClases(const std::vector<std::string>& nombres) {
    superclases.SetTextQuietly(unir(nombres));
}

void TDetallesClase::AsignarSubClases(const std::vector<std::string>& nombres) {
    subclases.SetTextQuietly(unir(nombres));
}

void TDetallesClase::AgregarAtributo(const std::string& nombre, const std::string& tipo) {
    atributos.AddRow(nombre, tipo);
}

void TDetallesClase::AgregarAtributoEnum(const std::string& nombre, const std::string& nombreEnum) {
    // The translated enumeration prefix is joined directly to the enumeration's name.
    atributos.AddRow(nombre, resourceString(Recurso::TDetallesClase_TipoEnum) + nombreEnum);
}

void TDetallesClase::AgregarRelacion(const std::string& claseAsociada, bool navegable) {
    // Navigability is shown as the literal True or False, not a translated string.
    clasesAsociadas.AddRow(claseAsociada, navegable ? "True" : "False");
}

void TDetallesClase::leerTextos() {
    SetCaption(resourceString(Recurso::TDetallesClase_Caption));
    leerTextosDatosGenerales({Recurso::TDetallesClase_grpDatosGenerales,
                              Recurso::TDetallesClase_lblNombreClase, Recurso::TDetallesClase_lblUbicacion,
                              Recurso::TDetallesClase_colCaracteristica, Recurso::TDetallesClase_colValor});
    // Row keys are set by index, matching the enum values to the three rows the base constructor
    // created.
    Caracteristicas.Row(kAbstracta).key = resourceString(Recurso::TDetallesClase_Abstracta);
    Caracteristicas.Row(kAsociativa).key = resourceString(Recurso::TDetallesClase_Asociativa);
    Caracteristicas.Row(kEnumerador).key = resourceString(Recurso::TDetallesClase_Enumerador);
    // Reapplies each stored characteristic so its Si or No is in the current language.
    for (int i = 0; i < 3; ++i)
        AsignarCaracteristica(static_cast<Caracteristica>(i), caracteristicas_[i]);
    grpHerencias.SetCaption(resourceString(Recurso::TDetallesClase_grpHerencias));
    lblsuperclases.SetCaption(resourceString(Recurso::TDetallesClase_lblSuperClases));
    lblsubclases.SetCaption(resourceString(Recurso::TDetallesClase_lblSubClases));
    grpAtributos.SetCaption(resourceString(Recurso::TDetallesClase_grpAtributos));
    atributos.SetTitles(resourceString(Recurso::TDetallesClase_colNombreAtributo),
                        resourceString(Recurso::TDetallesClase_colTipoAtributo));
    grpRelaciones.SetCaption(resourceString(Recurso::TDetallesClase_grpRelaciones));
    clasesAsociadas.SetTitles(resourceString(Recurso::TDetallesClase_colClaseAsociada),
                              resourceString(Recurso::TDetallesClase_colNavegable));
    // The Cancelar button takes the close caption.
    Cancelar.SetCaption(resourceString(Recurso::TDetallesClase_Cerrar));
    Ayuda.SetCaption(resourceString(Recurso::TDetallesClase_Ayuda));
}

} // namespace orvex::dialogs
