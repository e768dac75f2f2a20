#pragma once
// The class properties dialog (read-only): name, location, special characteristics, super and sub classes,
// attributes and relations. The controller fills it through the functions below and shows it.
#include "dialogs/model/controlador_dialogos.hpp"
#include "dialogs/model/general_data.hpp"
#include "dialogs/model/textos_dialogo.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/std_controls.hpp"
#include "platform/toolkit/value_grid.hpp"

#include <string>
#include <vector>

namespace orvex::dialogs {

inline constexpr const char* kAyudaDetallesClase = "propiedadesdeclases.htm#Propiedadesdeclase";

class TDetallesClase : public GeneralDataForm, public IConTextos {
public:
    // Rows of Caracteristicas.
    enum Caracteristica { kAbstracta = 0, kAsociativa = 1, kEnumerador = 2 };

    explicit TDetallesClase(IControladorDialogos& controlador);

    // AsignarNombre and AsignarUbicacion (the package's host path): see GeneralDataForm.
    // "Si" when set, else "No".
    void AsignarCaracteristica(Caracteristica cual, bool valor);
    // Names joined by "," without blanks.
    void AsignarSuperClases(const std::vector<std::string>& nombres);
    void AsignarSubClases(const std::vector<std::string>& nombres);
    // One row per attribute: its name and its type.
    void AgregarAtributo(const std::string& nombre, const std::string& tipo);
    // An enumeration-typed attribute: its type shows as "<Enum> " and the enumeration's name.
    void AgregarAtributoEnum(const std::string& nombre, const std::string& nombreEnum);
    // One row per association: the class at the other end and whether that end is navigable.
    void AgregarRelacion(const std::string& claseAsociada, bool navegable);

    void leerTextos() override;

    toolkit::GroupBox& grpHerencias;
    toolkit::Label& lblsuperclases;
    toolkit::Edit& superclases;
    toolkit::Label& lblsubclases;
    toolkit::Edit& subclases;
    toolkit::GroupBox& grpAtributos;
    toolkit::ValueGrid& atributos;
    toolkit::GroupBox& grpRelaciones;
    toolkit::ValueGrid& clasesAsociadas;
    toolkit::Button& Cancelar;
    toolkit::Button& Ayuda;

private:
    IControladorDialogos& controlador_;
    bool caracteristicas_[3] = {false, false, false};
};

} // namespace orvex::dialogs
