#pragma once
// The panel's popup menus. Each is built by the controller's popup operation (TOrvex::MenuClase, ...), which
// sets the context, the items' enabled state and shows it; each item runs one command of the controller.
#include "platform/toolkit/popup_menu.hpp"

namespace orvex::addin {

class TOrvex;

class TMenuClase : public toolkit::PopupMenu {
public:
    explicit TMenuClase(TOrvex& controlador);
    toolkit::MenuItem* MenuDetalles = nullptr;
    toolkit::MenuItem* MenuInstanciar = nullptr;
    TOrvex* Controlador;
};

class TMenuObjeto : public toolkit::PopupMenu {
public:
    explicit TMenuObjeto(TOrvex& controlador);
    toolkit::MenuItem* MenuEliminar = nullptr;
    toolkit::MenuItem* MenuAtributos = nullptr;
    TOrvex* Controlador;
};

class TMenuEspacio : public toolkit::PopupMenu {
public:
    explicit TMenuEspacio(TOrvex& controlador);
    toolkit::MenuItem* MenuEjecutar = nullptr;
    toolkit::MenuItem* MenuDetener = nullptr;
    toolkit::MenuItem* MenuPropiedades = nullptr;
    toolkit::MenuItem* MenuVaciar = nullptr;
    toolkit::MenuItem* MenuEliminar = nullptr;
    toolkit::MenuItem* menuSacarFoto = nullptr;
    TOrvex* Controlador;
};

class TMenuModelo : public toolkit::PopupMenu {
public:
    explicit TMenuModelo(TOrvex& controlador);
    toolkit::MenuItem* MenuEjecutar = nullptr;
    toolkit::MenuItem* MenuRecompilar = nullptr;
    toolkit::MenuItem* MenuDetener = nullptr;
    toolkit::MenuItem* MenuDocValidar = nullptr;
    toolkit::MenuItem* MenuEliminar = nullptr;
    toolkit::MenuItem* MenuPropiedades = nullptr;
    TOrvex* Controlador;
};

class TmenuObjetoVinculado : public toolkit::PopupMenu {
public:
    explicit TmenuObjetoVinculado(TOrvex& controlador);
    toolkit::MenuItem* MenuDesvincular = nullptr;
    TOrvex* controlador;
};

} // namespace orvex::addin
