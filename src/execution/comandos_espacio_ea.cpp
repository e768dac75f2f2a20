/*
 * Forwards both space commands, unchanged, to the controller, which carries out their host side.
 */
#include "execution/comandos_espacio_ea.hpp"

#include "addin/controller/orvex.hpp"

namespace orvex::execution {

void ComandosEspacioEA::VaciarEspacio(std::int32_t idModelo, const std::string& nombre) {
    orvex_.VaciarEspacio(idModelo, nombre);
}

void ComandosEspacioEA::EliminarEspacio(std::int32_t idModelo, const std::string& nombre) {
    orvex_.EliminarEspacio(idModelo, nombre);
}

} // namespace orvex::execution
