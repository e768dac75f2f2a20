/*
 * Builds the general data group shared by the class and enumeration dialogs, and fills its
 * captions from string-table ids that each dialog supplies.
 */
#include "dialogs/model/general_data.hpp"

namespace orvex::dialogs {

using messages::resourceString;

// The group is added before any other control, so it is the form's first control.
GeneralDataForm::GeneralDataForm(const std::string& className, std::size_t caracteristicas)
    : Form({}, className), grpDatosGenerales(Add<toolkit::GroupBox>("grpDatosGenerales", "")),
      lblNombreClase(grpDatosGenerales.Add<toolkit::Label>("")),
      NombreClase(grpDatosGenerales.Add<toolkit::Edit>("NombreClase")),
      lblUbicacion(grpDatosGenerales.Add<toolkit::Label>("")),
      Ubicacion(grpDatosGenerales.Add<toolkit::Edit>("Ubicacion")),
      Caracteristicas(grpDatosGenerales.Add<toolkit::ValueGrid>("Caracteristicas")) {
    lblNombreClase.SetName("lblNombreClase");
    lblUbicacion.SetName("lblUbicacion");
    NombreClase.SetReadOnly(true);
    Ubicacion.SetReadOnly(true);
    Caracteristicas.SetReadOnly(true);
    // Each row starts with an empty key and value; the derived dialog's leerTextos and its setters
    // fill both.
    for (std::size_t i = 0; i < caracteristicas; ++i)
        Caracteristicas.AddRow({}, {});
}

void GeneralDataForm::AsignarNombre(const std::string& nombre) {
    NombreClase.SetTextQuietly(nombre);
}

void GeneralDataForm::AsignarUbicacion(const std::string& ubicacion) {
    Ubicacion.SetTextQuietly(ubicacion);
}

// Takes resource ids rather than text, so each derived dialog supplies its own strings for the
// same group.
void GeneralDataForm::leerTextosDatosGenerales(const Textos& textos) {
    grpDatosGenerales.SetCaption(resourceString(textos.grupo));
    lblNombreClase.SetCaption(resourceString(textos.nombre));
    lblUbicacion.SetCaption(resourceString(textos.ubicacion));
    Caracteristicas.SetTitles(resourceString(textos.colCaracteristica), resourceString(textos.colValor));
}

} // namespace orvex::dialogs
