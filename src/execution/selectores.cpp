/*
 * Shows the modal pickers for instantiating an association class and turns each dialog's answer
 * into a result. A cancel, or an incomplete pick, gives no result.
 */
#include "execution/selectores.hpp"

#include "dialogs/analysis/crear_clase.hpp"
#include "dialogs/analysis/escoger_objetos.hpp"
#include "model/records.hpp"

namespace orvex::execution {

std::optional<ParDeObjetos> escogerObjetos(dialogs::IControladorResolucion& controlador,
                                           space::EspacioObjetos& espacio, model::ClaseAsociativa& clase,
                                           model::Asociacion& asociacion) {
    // Without both ends there is nothing to pick, so no dialog is shown.
    if (!asociacion.tieneTerminos()) return std::nullopt;
    // The roles are taken from the association's ends and returned beside the picked objects.
    const std::string& rolOrigen = asociacion.Origen->Rol;
    const std::string& rolDestino = asociacion.Destino->Rol;
    dialogs::TEscogerObjetos selector(&espacio, &asociacion, rolOrigen, rolDestino, &controlador,
                                      clase.Nombre);
    // A cancel, or a missing origin or destination, gives no pair.
    if (selector.ShowModal() != toolkit::ModalResult::Ok || !selector.Origen || !selector.Destino)
        return std::nullopt;
    return ParDeObjetos{selector.Origen, rolOrigen, selector.Destino, rolDestino};
}

model::ClaseAsociativa* escogerClaseAsociativa(model::Asociacion& asociacion) {
    dialogs::TCrearClaseDia selector(
        {asociacion.miclaseAsociativa.begin(), asociacion.miclaseAsociativa.end()});
    if (selector.ShowModal() != toolkit::ModalResult::Ok) return nullptr;
    // Gives null on cancel or when the chosen class is not a ClaseAsociativa.
    return dynamic_cast<model::ClaseAsociativa*>(selector.LAclase);
}

} // namespace orvex::execution
