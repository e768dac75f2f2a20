#pragma once
// The enumeration properties dialog (read-only): name, location, the Enumerador characteristic and the
// literals. The controller fills it through the functions below and shows it.
#include "dialogs/model/controlador_dialogos.hpp"
#include "dialogs/model/general_data.hpp"
#include "dialogs/model/textos_dialogo.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/list_view.hpp"
#include "platform/toolkit/std_controls.hpp"
#include "platform/toolkit/value_grid.hpp"

#include <string>

namespace orvex::dialogs {

inline constexpr const char* kAyudaDetallesEnum = "propiedadesdeclases.htm#Propiedadesdeenumerador";

class TDetallesEnum : public GeneralDataForm, public IConTextos {
public:
    explicit TDetallesEnum(IControladorDialogos& controlador);

    // AsignarNombre and AsignarUbicacion (the package's host path): see GeneralDataForm.
    // The Enumerador characteristic: "Si" when set, else "No".
    void AsignarEnumerador(bool valor);
    // One row per literal, in the order given.
    void AgregarValor(const std::string& valor);

    void leerTextos() override;

    toolkit::GroupBox& grpValores;
    toolkit::ListView& Atributos;
    toolkit::Button& Cancelar;
    toolkit::Button& ayuda;

private:
    IControladorDialogos& controlador_;
    bool enumerador_ = false;
    toolkit::ListColumn* colNombre_ = nullptr; // the list's only column
};

} // namespace orvex::dialogs
