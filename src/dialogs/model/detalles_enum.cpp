/*
 * Builds the read-only enumeration properties form on GeneralDataForm, with one characteristic row
 * (Enumerador) and a one-column list of literals. enumerador_ and colNombre_ are kept so that
 * leerTextos can rewrite the row's Si or No and the column title in the current language.
 */
#include "dialogs/model/detalles_enum.hpp"

#include "dialogs/model/teclado.hpp"
#include "messages/resource_strings.hpp"
#include "messages/tmensaje.hpp"

namespace orvex::dialogs {

using messages::Recurso;
using messages::resourceString;

TDetallesEnum::TDetallesEnum(IControladorDialogos& controlador)
    : GeneralDataForm("TDetallesEnum", 1), grpValores(Add<toolkit::GroupBox>("grpValores", "")),
      Atributos(grpValores.Add<toolkit::ListView>("Atributos")),
      Cancelar(Add<toolkit::Button>("Cancelar", "")), ayuda(Add<toolkit::Button>("ayuda", "")),
      controlador_(controlador) {
    // The column's address is kept because leerTextos renames the column later.
    colNombre_ = &Atributos.AddColumn({});
    Atributos.SetReadOnly(true);
    Atributos.SetRowSelect(true);
    Cancelar.SetDefault(true);
    Cancelar.SetModalResult(toolkit::ModalResult::Cancel);
    ayuda.OnClick = [this](toolkit::Button&) { controlador_.MostrarAyuda(kAyudaDetallesEnum); };
    // Enter and Escape both close it.
    instalarTeclado(*this, Cancelar, Cancelar);
    leerTextos();
}

void TDetallesEnum::AsignarEnumerador(bool valor) {
    enumerador_ = valor;
    // Row 0 is the only characteristic row, the one the base constructor created from the 1 passed
    // to it.
    Caracteristicas.SetValue(0, valor ? messages::TMensaje::Si() : resourceString(Recurso::TDetallesEnum_No));
}

void TDetallesEnum::AgregarValor(const std::string& valor) {
    Atributos.AddItem(valor);
}

void TDetallesEnum::leerTextos() {
    SetCaption(resourceString(Recurso::TDetallesEnum_Caption));
    leerTextosDatosGenerales({Recurso::TDetallesEnum_grpDatosGenerales, Recurso::TDetallesEnum_lblNombreEnum,
                              Recurso::TDetallesEnum_lblUbicacion, Recurso::TDetallesEnum_colCaracteristica,
                              Recurso::TDetallesEnum_colValor});
    Caracteristicas.Row(0).key = resourceString(Recurso::TDetallesEnum_Enumerador);
    // Sets the stored value again so its Si or No text follows the current language.
    AsignarEnumerador(enumerador_);
    grpValores.SetCaption(resourceString(Recurso::TDetallesEnum_grpValores));
    colNombre_->caption = resourceString(Recurso::TDetallesEnum_colNombre);
    Cancelar.SetCaption(resourceString(Recurso::TDetallesEnum_Cerrar));
    ayuda.SetCaption(resourceString(Recurso::TDetallesEnum_Ayuda));
}

} // namespace orvex::dialogs
