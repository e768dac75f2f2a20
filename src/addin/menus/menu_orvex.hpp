#pragma once
// The host menus: one tree rooted at "-&Orvexia", offered in the main menu, the project tree and diagrams.
// Each builder answers one level for a menu name: a level of one item is a single string variant, a level
// of several a string array with lower bound 0; a name that is no level of the location answers empty.
// Captions are resource strings, compared exactly (case counts).
#include "interfaces/host.hpp"
#include "platform/com/variant.hpp"

#include <string>
#include <vector>

namespace orvex::addin {

class TmenuOrvex {
public:
    // The three locations.
    static com::Variant MenuPrincipal(const std::string& MenuName);
    static com::Variant MenuArbol(const std::string& MenuName, ea::ObjectType tipoSeleccion);
    static com::Variant MenuDiagrama(const std::string& MenuName);

    // The levels.
    static com::Variant MEnuPrincipalNivel2();
    static com::Variant MenuArbolNivel2();
    static com::Variant MenuCompilacion();
    static com::Variant MenuEjecucion();
    static com::Variant menuejecucionarbol();
    static com::Variant menuejecucionDiagrama();
    static com::Variant MenuDocumentacion();
    static com::Variant menuayuda();

    // One level as a variant: empty for no items, a string for one, a string array for several.
    static com::Variant nivel(const std::vector<std::string>& items);
};

} // namespace orvex::addin
