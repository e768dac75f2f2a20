#include "dialogs/model/detalles_enum.hpp"

#include "dialogs/model/teclado.hpp"
#include "messages/resource_strings.hpp"
#include "messages/tmensaje.hpp"

namespace orvex::dialogs {

using messages::Recurso;
using messages::resourceString;

TDetallesEnum::TDetallesEnum(IControladorDialogos& controlador)
    : Form({}, "TDetallesEnum"), grpDatosGenerales(Add<toolkit::GroupBox>("grpDatosGenerales", "")),
      lblNombreClase(grpDatosGenerales.Add<toolkit::Label>("")),
      NombreClase(grpDatosGenerales.Add<toolkit::Edit>("NombreClase")),
      lblUbicacion(grpDatosGenerales.Add<toolkit::Label>("")),
      Ubicacion(grpDatosGenerales.Add<toolkit::Edit>("Ubicacion")),
      Caracteristicas(grpDatosGenerales.Add<toolkit::ValueGrid>("Caracteristicas")),
      grpValores(Add<toolkit::GroupBox>("grpValores", "")),
      Atributos(grpValores.Add<toolkit::ListView>("Atributos")),
      Cancelar(Add<toolkit::Button>("Cancelar", "")), ayuda(Add<toolkit::Button>("ayuda", "")),
      controlador_(controlador) {
    lblNombreClase.SetName("lblNombreClase");
    lblUbicacion.SetName("lblUbicacion");
    NombreClase.SetReadOnly(true);
    Ubicacion.SetReadOnly(true);
    Caracteristicas.SetReadOnly(true);
    Caracteristicas.AddRow({}, {});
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

void TDetallesEnum::AsignarNombre(const std::string& nombre) {
    NombreClase.SetTextQuietly(nombre);
}

void TDetallesEnum::AsignarUbicacion(const std::string& ubicacion) {
    Ubicacion.SetTextQuietly(ubicacion);
}

void TDetallesEnum::AsignarEnumerador(bool valor) {
    enumerador_ = valor;
    Caracteristicas.SetValue(0, valor ? messages::TMensaje::Si() : resourceString(Recurso::TDetallesEnum_No));
}

void TDetallesEnum::AgregarValor(const std::string& valor) {
    Atributos.AddItem(valor);
}

void TDetallesEnum::leerTextos() {
    SetCaption(resourceString(Recurso::TDetallesEnum_Caption));
    grpDatosGenerales.SetCaption(resourceString(Recurso::TDetallesEnum_grpDatosGenerales));
    lblNombreClase.SetCaption(resourceString(Recurso::TDetallesEnum_lblNombreEnum));
    lblUbicacion.SetCaption(resourceString(Recurso::TDetallesEnum_lblUbicacion));
    Caracteristicas.SetTitles(resourceString(Recurso::TDetallesEnum_colCaracteristica),
                              resourceString(Recurso::TDetallesEnum_colValor));
    Caracteristicas.Row(0).key = resourceString(Recurso::TDetallesEnum_Enumerador);
    AsignarEnumerador(enumerador_);
    grpValores.SetCaption(resourceString(Recurso::TDetallesEnum_grpValores));
    colNombre_->caption = resourceString(Recurso::TDetallesEnum_colNombre);
    Cancelar.SetCaption(resourceString(Recurso::TDetallesEnum_Cerrar));
    ayuda.SetCaption(resourceString(Recurso::TDetallesEnum_Ayuda));
}

} // namespace orvex::dialogs
