#pragma once
// What the host's menus, the panel's popups and events and the enabling check act on: the item the user
// chose and the models the commands work with. The controller keeps one (TOrvex::context()); the enabling
// check reads it (and, for a link, writes intIdEnlaceMenu).
#include <cstdint>
#include <string>

namespace orvex::model {
class ModeloDeClases;
}

namespace orvex::addin {

struct SelectionContext {
    // The model compiled last ("Compilar Ultimo" recompiles it); null when none.
    model::ModeloDeClases* objUltimoModeloCompilado = nullptr;
    // The model whose object space runs; null when none.
    model::ModeloDeClases* objModeloEnEjecucion = nullptr;
    // The root package id of the model that ran last ("Detener" acts on it).
    std::int32_t intIdultimoejecutado = 0;
    // The package the menu or popup acts on (a model's root package for the model commands).
    std::int32_t intIdModeloMenu = 0;
    // The element the menu or popup acts on, as a class and as an object.
    std::int32_t intIdClaseMenu = 0;
    std::int32_t intIdObjetoMenu = 0;
    // The link the menu acts on, by its number in the running space (set by the link check).
    std::int32_t intIdEnlaceMenu = 0;
    // The host connector of the menu's context (0 when the context is no connector).
    std::int32_t intIdENlaceEA = 0;
    // The space (or package) name the menu or popup acts on.
    std::string strNombreEspacioMenu;
    // The context was read from the host for the menu being shown (EA_GetMenuItems clears it).
    bool bolPaquetepreguntado = false;
    // The context is a package.
    bool espaquete = false;
};

} // namespace orvex::addin
