/*
 * Builds the host's menu levels as variants: each of the three locations maps a menu name to the
 * items of the next level. An empty name asks for the top level, and the root caption asks for the
 * second level. Any other name goes to submenu, which is shared by the three locations. The
 * locations differ only in their second level, their execution submenu and whether help is
 * offered: the main menu and diagrams share the second level and offer help, while the tree omits
 * it. Captions are fetched from resources on every call and compared against the name the host
 * passes back.
 */
#include "addin/menus/menu_orvex.hpp"

#include "messages/resource_strings.hpp"

namespace orvex::addin {

using messages::Recurso;
using messages::resourceString;

namespace {

// Fetches the resource string anew on each call, so comparisons always use the current captions.
std::string r(Recurso clave) {
    return resourceString(clave);
}

// The second level's submenus, shared by every location; the execution submenu differs per location.
com::Variant submenu(const std::string& MenuName, com::Variant (*ejecucion)(), bool conAyuda) {
    // Names are tested in this order, and the first match wins. The help caption matches only when
    // conAyuda is true; otherwise it falls through to an empty variant.
    if (MenuName == r(Recurso::menuCompilacion)) return TmenuOrvex::MenuCompilacion();
    if (MenuName == r(Recurso::menuEjecucion)) return ejecucion();
    if (MenuName == r(Recurso::menuDocumentacion)) return TmenuOrvex::MenuDocumentacion();
    if (conAyuda && MenuName == r(Recurso::menuAyuda)) return TmenuOrvex::menuayuda();
    return {};
}

} // namespace

// {} gives an empty variant, {"A"} gives the string variant "A", and {"A","B"} gives a two-element
// string array.
com::Variant TmenuOrvex::nivel(const std::vector<std::string>& items) {
    if (items.empty()) return {};
    if (items.size() == 1) return com::Variant::fromString(items.front());
    return com::Variant::fromStringArray(items);
}

com::Variant TmenuOrvex::MenuPrincipal(const std::string& MenuName) {
    // The top level has the single root caption, so nivel returns it as one string, not an array.
    if (MenuName.empty()) return nivel({r(Recurso::menuOrvexia)});
    if (MenuName == r(Recurso::menuOrvexia)) return MEnuPrincipalNivel2();
    return submenu(MenuName, &TmenuOrvex::MenuEjecucion, true);
}

com::Variant TmenuOrvex::MenuArbol(const std::string& MenuName, ea::ObjectType tipoSeleccion) {
    // The tree's selection type is passed on by the host call; no level of the tree menu depends on it.
    (void)tipoSeleccion;
    if (MenuName.empty()) return nivel({r(Recurso::menuOrvexia)});
    if (MenuName == r(Recurso::menuOrvexia)) return MenuArbolNivel2();
    // The tree passes false, which matches its second level (MenuArbolNivel2) having no help
    // entry.
    return submenu(MenuName, &TmenuOrvex::menuejecucionarbol, false);
}

com::Variant TmenuOrvex::MenuDiagrama(const std::string& MenuName) {
    if (MenuName.empty()) return nivel({r(Recurso::menuOrvexia)});
    // Diagrams reuse the main menu's second level, help included. Only their execution submenu
    // differs.
    if (MenuName == r(Recurso::menuOrvexia)) return MEnuPrincipalNivel2();
    return submenu(MenuName, &TmenuOrvex::menuejecucionDiagrama, true);
}

com::Variant TmenuOrvex::MEnuPrincipalNivel2() {
    return nivel({r(Recurso::menuCompilacion), r(Recurso::menuEjecucion), r(Recurso::menuDocumentacion),
                  r(Recurso::menuAyuda)});
}

com::Variant TmenuOrvex::MenuArbolNivel2() {
    return nivel({r(Recurso::menuCompilacion), r(Recurso::menuEjecucion), r(Recurso::menuDocumentacion)});
}

com::Variant TmenuOrvex::MenuCompilacion() {
    return nivel({r(Recurso::menuNuevaCompilacion), r(Recurso::menuRecompilar),
                  r(Recurso::menuCompilarUltimo), r(Recurso::menuOpcionesCompilacion)});
}

com::Variant TmenuOrvex::MenuEjecucion() {
    return nivel({r(Recurso::menuIniciar), r(Recurso::menuDetener), r(Recurso::menuSacarFoto),
                  r(Recurso::menuOpcionesEjecucion)});
}

// The tree's execution submenu adds create object, delete object and modify attributes to the main
// menu's items.
com::Variant TmenuOrvex::menuejecucionarbol() {
    return nivel({r(Recurso::menuIniciar), r(Recurso::menuDetener), r(Recurso::menuCrearObjeto),
                  r(Recurso::menuEliminarObjeto), r(Recurso::menuModificarAtributos),
                  r(Recurso::menuSacarFoto), r(Recurso::menuOpcionesEjecucion)});
}

com::Variant TmenuOrvex::menuejecucionDiagrama() {
    // The diagram's execution submenu adds delete link, which the tree's version lacks, between
    // delete object and modify attributes.
    return nivel({r(Recurso::menuIniciar), r(Recurso::menuDetener), r(Recurso::menuCrearObjeto),
                  r(Recurso::menuEliminarObjeto), r(Recurso::menuEliminarEnlace),
                  r(Recurso::menuModificarAtributos), r(Recurso::menuSacarFoto),
                  r(Recurso::menuOpcionesEjecucion)});
}

com::Variant TmenuOrvex::MenuDocumentacion() {
    // A single item, so the level is a string variant rather than an array.
    return nivel({r(Recurso::menuValidacion)});
}

com::Variant TmenuOrvex::menuayuda() {
    return nivel({r(Recurso::menuAcercaDe), r(Recurso::menuAyudaContenido)});
}

} // namespace orvex::addin
