#pragma once
// The attribute editor: one object of the running space with its name and the value of each attribute
// slot, an editor per attribute type, and on Guardar one value-change action per changed value, recorded in
// a new activity that the caller then verifies and commits (or shows in the activity log).
#include "dialogs/model/controlador_dialogos.hpp"
#include "dialogs/model/textos_dialogo.hpp"
#include "model/modelo.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/std_controls.hpp"
#include "platform/toolkit/value_grid.hpp"
#include "space/actividad.hpp"
#include "space/espacio_objetos.hpp"

#include <memory>
#include <string>

namespace orvex::dialogs {

inline constexpr const char* kAyudaModificarAtributo = "modificacióndeatributo.htm";

class TDatosClase : public toolkit::Form, public IConTextos {
public:
    // The editor on Objeto, an object of Modelo's running space, already filled.
    static std::unique_ptr<TDatosClase> Crear(IControladorDialogos& controlador,
                                              model::ModeloDeClases* Modelo, space::TObjeto* Objeto);
    TDatosClase(IControladorDialogos& controlador, model::ModeloDeClases* Modelo);

    void leerTextos() override;
    // Shows EsteObjeto: its name and one grid row per attribute slot, in slot order.
    void MostrarPropiedades(space::TObjeto* EsteObjeto);

    // The text in the grid's first column for an attribute: "edad (int )", "color (<<ENUM>>Colores )".
    static std::string ClaveAtributo(const model::Propiedad& atributo);

    toolkit::Label& lblNombreObjeto;
    toolkit::Edit& NombreObjeto;
    toolkit::ValueGrid& Propiedades;
    toolkit::Button& Guardar;
    toolkit::Button& Cancelar;
    toolkit::Button& Ayuda;

    model::ModeloDeClases* Modelo = nullptr;
    space::TObjeto* Objeto = nullptr;
    // Made by Guardar on the model's running space (none before, or when the model has no running space);
    // the caller takes it over.
    std::unique_ptr<space::Tactividad> Actividad;

private:
    // The ellipsis button of a date or file row.
    void PropiedadesEditButtonClick(int fila);
    // Guardar.
    void AcpetarBtnClick();

    IControladorDialogos& controlador_;
};

} // namespace orvex::dialogs
