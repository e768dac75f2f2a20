/*
 * Builds the about box: a banner, labels for the product, the build date and the build number, two
 * links, and a close button, each added to the form in display order. Translatable captions come
 * from the resource string table. The constructor keeps a pointer to each control so that
 * leerTextos can set those captions again after the language changes. The product name, the date
 * and the build number are never taken from the table.
 */
#include "addin/controller/acercade.hpp"

#include "messages/resource_strings.hpp"

namespace orvex::addin {

using messages::Recurso;
using messages::resourceString;

namespace {
// The build stamp: the date the add-in was compiled and its build number.
constexpr const char* kFechaCompilacion = __DATE__;
// A fixed string, shown as is and never translated.
constexpr const char* kNumeroCompilacion = "1";
} // namespace

// Each Add places the control on the form and returns it; the pointer is kept so leerTextos can
// change its caption later.
TAcercade::TAcercade() : toolkit::Form(resourceString(Recurso::TAcercade_Caption), "TAcercade") {
    Banner = &Add<toolkit::Picture>("Banner", kImagenBanner, resourceString(Recurso::TAcercade_Banner));
    Producto = &Add<toolkit::Label>("Orvex");
    Subtitulo = &Add<toolkit::Label>(resourceString(Recurso::TAcercade_Subtitulo));
    lblFecha = &Add<toolkit::Label>(resourceString(Recurso::TAcercade_lblFecha));
    Fecha = &Add<toolkit::Label>(kFechaCompilacion);
    lblCompilacion = &Add<toolkit::Label>(resourceString(Recurso::TAcercade_lblCompilacion));
    Compilacion = &Add<toolkit::Label>(kNumeroCompilacion);
    Autor = &Add<toolkit::Label>(resourceString(Recurso::TAcercade_Autor));
    lnkSitio = &Add<toolkit::LinkLabel>("lnkSitio", resourceString(Recurso::TAcercade_lnkSitio),
                                        std::string(kUrlSitio));
    lnkDocumentacion =
        &Add<toolkit::LinkLabel>("lnkDocumentacion", resourceString(Recurso::TAcercade_lnkDocumentacion),
                                 std::string(kUrlDocumentacion));
    Cerrar = &Add<toolkit::Button>("Cerrar", resourceString(Recurso::TAcercade_Cerrar));
    // Cerrar is both the default and the cancel button, and it ends the modal form with Ok.
    Cerrar->SetDefault(true);
    Cerrar->SetCancel(true);
    Cerrar->SetModalResult(toolkit::ModalResult::Ok);
}

// Producto, Fecha and Compilacion are not touched here, since their texts do not come from the
// string table.
void TAcercade::leerTextos() {
    SetCaption(resourceString(Recurso::TAcercade_Caption));
    Banner->SetCaption(resourceString(Recurso::TAcercade_Banner));
    Subtitulo->SetCaption(resourceString(Recurso::TAcercade_Subtitulo));
    lblFecha->SetCaption(resourceString(Recurso::TAcercade_lblFecha));
    lblCompilacion->SetCaption(resourceString(Recurso::TAcercade_lblCompilacion));
    Autor->SetCaption(resourceString(Recurso::TAcercade_Autor));
    lnkSitio->SetCaption(resourceString(Recurso::TAcercade_lnkSitio));
    lnkDocumentacion->SetCaption(resourceString(Recurso::TAcercade_lnkDocumentacion));
    Cerrar->SetCaption(resourceString(Recurso::TAcercade_Cerrar));
}

} // namespace orvex::addin
