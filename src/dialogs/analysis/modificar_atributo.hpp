#pragma once
// Modifying inconsistent attributes: one row per attribute value of the object that is not well formed; the
// value column is edited in place (a double click edits a row; editing of the first row starts on show). Each
// accepted text is tried on the object at once and refused with a message when not valid for its type;
// "Resolver" is enabled while every attribute of the object is well formed and records one modification per
// listed attribute. The object's values are always as they were when the dialog closes.
#include "dialogs/analysis/dialogo_resolucion.hpp"
#include "platform/toolkit/list_view.hpp"

#include <string>

namespace orvex::dialogs {

inline constexpr const char* kAyudaModificarAtributo =
    "SolucionesdeInconsistencias.htm#Modificaratributoinconsistente";

// What each row carries: the attribute value and its text when the dialog opened.
struct tPack {
    std::string valorantiguo;
    space::TInstanciaPropiedad* propiedad = nullptr;
};

class TModificarAtributo : public TDialogoResolucion {
public:
    TModificarAtributo(space::TObjeto* objeto, space::Tactividad* actividad,
                       IControladorResolucion* controlador = nullptr);

    toolkit::Label& lblAtributos;
    toolkit::ListView& Atributos;

    space::TObjeto* Objeto;

protected:
    void resolver() override;
    void alCancelar() override;
    void leerTextosPropios() override;

private:
    void habilitar();
};

} // namespace orvex::dialogs
