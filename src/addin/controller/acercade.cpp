#include "addin/controller/acercade.hpp"

#include "messages/resource_strings.hpp"

namespace orvex::addin {

using messages::Recurso;
using messages::resourceString;

namespace {
// The build stamp: the date the add-in was compiled and its build number.
constexpr const char* kFechaCompilacion = __DATE__;
constexpr const char* kNumeroCompilacion = "1";
} // namespace

TAcercade::TAcercade() : toolkit::Form(resourceString(Recurso::TAcercade_Caption), "TAcercade") {
    Producto = &Add<toolkit::Label>("Orvex");
    Subtitulo = &Add<toolkit::Label>(resourceString(Recurso::TAcercade_Subtitulo));
    lblFecha = &Add<toolkit::Label>(resourceString(Recurso::TAcercade_lblFecha));
    Fecha = &Add<toolkit::Label>(kFechaCompilacion);
    lblCompilacion = &Add<toolkit::Label>(resourceString(Recurso::TAcercade_lblCompilacion));
    Compilacion = &Add<toolkit::Label>(kNumeroCompilacion);
    Cerrar = &Add<toolkit::Button>("Cerrar", resourceString(Recurso::TAcercade_Cerrar));
    Cerrar->SetDefault(true);
    Cerrar->SetCancel(true);
    Cerrar->SetModalResult(toolkit::ModalResult::Ok);
}

void TAcercade::leerTextos() {
    SetCaption(resourceString(Recurso::TAcercade_Caption));
    Subtitulo->SetCaption(resourceString(Recurso::TAcercade_Subtitulo));
    lblFecha->SetCaption(resourceString(Recurso::TAcercade_lblFecha));
    lblCompilacion->SetCaption(resourceString(Recurso::TAcercade_lblCompilacion));
    Cerrar->SetCaption(resourceString(Recurso::TAcercade_Cerrar));
}

} // namespace orvex::addin
