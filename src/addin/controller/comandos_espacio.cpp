/*
 * Does the in-memory part of the space commands: each finds the model by its root package id and
 * does nothing when no model, or no space of that name, matches.
 */
#include "addin/controller/comandos_espacio.hpp"

#include "model/modelo.hpp"
#include "space/espacio_objetos.hpp"

namespace orvex::addin {

void ComandosEspacioEnMemoria::VaciarEspacio(std::int32_t idModelo, const std::string& nombre) {
    model::ModeloDeClases* modelo = model::ModeloDeClases::BuscarporRaiz(idModelo);
    if (!modelo) return;
    if (space::EspacioObjetos* espacio = modelo->BuscarEspacioNombre(nombre)) espacio->borrarTodo();
}

void ComandosEspacioEnMemoria::EliminarEspacio(std::int32_t idModelo, const std::string& nombre) {
    if (model::ModeloDeClases* modelo = model::ModeloDeClases::BuscarporRaiz(idModelo))
        modelo->EliminarEspacio(nombre);
}

} // namespace orvex::addin
