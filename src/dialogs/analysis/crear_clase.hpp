#pragma once
// The class picker: a drop-down of the concrete classes of a list after "--SELECCIONAR--". Choosing a class
// accepts it at once (OK result); Escape cancels. The chosen class goes to LAclase and, when set, to
// EnviaCLase; a close without an OK result hands EnviaCLase none.
#include "dialogs/model/textos_dialogo.hpp"
#include "model/records.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/std_controls.hpp"

#include <functional>
#include <vector>

namespace orvex::dialogs {

class TCrearClaseDia : public toolkit::Form, public IConTextos {
public:
    explicit TCrearClaseDia(std::vector<model::Clase*> clases);

    void leerTextos() override;

    toolkit::Label& lblNombre;
    toolkit::ComboBox& Clases;
    toolkit::Button& Aceptar;
    toolkit::Button& Cancelar;

    std::vector<model::Clase*> clases;
    model::Clase* LAclase = nullptr;
    std::function<void(model::Clase*)> EnviaCLase;

private:
    void aceptar();
};

} // namespace orvex::dialogs
