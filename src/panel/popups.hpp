#pragma once
// The panel's popup menus. Each is built by the controller's popup operation (TOrvex::MenuClase, ...), which
// sets the context, the items' enabled state and shows it; each item runs one command of the controller.
#include "platform/toolkit/popup_menu.hpp"

namespace orvex::addin {
class TOrvex;
}

namespace orvex::panel {

class TMenuClase : public toolkit::PopupMenu {
public:
    explicit TMenuClase(addin::TOrvex& controlador);
    toolkit::MenuItem* MenuDetalles = nullptr;
    toolkit::MenuItem* MenuInstanciar = nullptr;
    addin::TOrvex* Controlador;
};

class TMenuObjeto : public toolkit::PopupMenu {
public:
    explicit TMenuObjeto(addin::TOrvex& controlador);
    toolkit::MenuItem* MenuEliminar = nullptr;
    toolkit::MenuItem* MenuAtributos = nullptr;
    addin::TOrvex* Controlador;
};

class TMenuEspacio : public toolkit::PopupMenu {
public:
    explicit TMenuEspacio(addin::TOrvex& controlador);
    toolkit::MenuItem* MenuEjecutar = nullptr;
    toolkit::MenuItem* MenuDetener = nullptr;
    toolkit::MenuItem* MenuPropiedades = nullptr;
    toolkit::MenuItem* MenuVaciar = nullptr;
    toolkit::MenuItem* MenuEliminar = nullptr;
    toolkit::MenuItem* menuSacarFoto = nullptr;
    addin::TOrvex* Controlador;
};

class TMenuModelo : public toolkit::PopupMenu {
public:
    explicit TMenuModelo(addin::TOrvex& controlador);
    toolkit::MenuItem* MenuEjecutar = nullptr;
    toolkit::MenuItem* MenuRecompilar = nullptr;
    toolkit::MenuItem* MenuDetener = nullptr;
    toolkit::MenuItem* MenuDocValidar = nullptr;
    toolkit::MenuItem* MenuEliminar = nullptr;
    toolkit::MenuItem* MenuPropiedades = nullptr;
    addin::TOrvex* Controlador;
};

class TmenuObjetoVinculado : public toolkit::PopupMenu {
public:
    explicit TmenuObjetoVinculado(addin::TOrvex& controlador);
    toolkit::MenuItem* MenuDesvincular = nullptr;
    addin::TOrvex* controlador;
};

} // namespace orvex::panel
