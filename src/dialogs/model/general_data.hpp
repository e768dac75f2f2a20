#pragma once
// The read-only properties dialogs of the class model (class and enumeration) open with the same "general
// data" group: the name, the host location and a grid of characteristics, all read-only.
#include "messages/resource_strings.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/std_controls.hpp"
#include "platform/toolkit/value_grid.hpp"

#include <cstddef>
#include <string>

namespace orvex::dialogs {

class GeneralDataForm : public toolkit::Form {
public:
    void AsignarNombre(const std::string& nombre);
    // The host path of the item's package.
    void AsignarUbicacion(const std::string& ubicacion);

    toolkit::GroupBox& grpDatosGenerales;
    toolkit::Label& lblNombreClase;
    toolkit::Edit& NombreClase;
    toolkit::Label& lblUbicacion;
    toolkit::Edit& Ubicacion;
    toolkit::ValueGrid& Caracteristicas;

protected:
    // The group is the form's first control; the grid gets that many empty rows.
    GeneralDataForm(const std::string& className, std::size_t caracteristicas);
    // The group's captions from the string table.
    struct Textos {
        messages::Recurso grupo, nombre, ubicacion, colCaracteristica, colValor;
    };
    void leerTextosDatosGenerales(const Textos& textos);
};

} // namespace orvex::dialogs
