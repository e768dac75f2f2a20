/*
 * Builds the items of the panel's five popup menus, in the order each menu lists them. Every item
 * gets a name and a caption read from the resource strings, and its OnClick calls one command of
 * the controller. Each handler captures a copy of the controller pointer rather than the menu, and
 * passes no arguments; the controller's Menu* operation stores the clicked ids in its context and
 * sets the items' enabled state before showing the menu. The first item of the class, space and
 * model menus is marked as the default.
 */
#include "addin/panel/popups.hpp"

#include "addin/controller/orvex.hpp"
#include "messages/resource_strings.hpp"

namespace orvex::addin {

namespace {

using messages::Recurso;
using messages::resourceString;

// Adds an item to the menu and returns the address of the item that AddItem returns by reference;
// the menu's item fields keep that pointer.
toolkit::MenuItem* item(toolkit::PopupMenu& menu, const char* nombre, Recurso caption) {
    return &menu.AddItem(nombre, resourceString(caption));
}

} // namespace

TMenuClase::TMenuClase(TOrvex& controlador) : Controlador(&controlador) {
    // Instanciar goes in first and is the default item; MenuClase enables it only for a
    // non-abstract class of the running model.
    MenuInstanciar = item(*this, "MenuInstanciar", Recurso::popupMenuClaseInstanciar);
    MenuInstanciar->SetDefault(true);
    // The lambda copies the Controlador pointer into c, so the handler reads no member of the menu
    // when it runs.
    MenuInstanciar->OnClick = [c = Controlador](toolkit::MenuItem&) { c->Instanciar(); };
    MenuDetalles = item(*this, "MenuDetalles", Recurso::popupMenuClasePropiedades);
    MenuDetalles->OnClick = [c = Controlador](toolkit::MenuItem&) { c->MostrarDetallesClase(); };
}

TMenuObjeto::TMenuObjeto(TOrvex& controlador) : Controlador(&controlador) {
    MenuAtributos = item(*this, "MenuAtributos", Recurso::popupMenuObjetoAtributos);
    MenuAtributos->OnClick = [c = Controlador](toolkit::MenuItem&) { c->MostrarDetallesObjeto(); };
    MenuEliminar = item(*this, "MenuEliminar", Recurso::popupMenuObjetoEliminar);
    MenuEliminar->OnClick = [c = Controlador](toolkit::MenuItem&) { c->EliminarObjeto(); };
}

TMenuEspacio::TMenuEspacio(TOrvex& controlador) : Controlador(&controlador) {
    // Start comes first and is the default; MenuEspacio disables it while any space of the running
    // model is active.
    MenuEjecutar = item(*this, "MenuEjecutar", Recurso::popupMenuEspacioIniciar);
    MenuEjecutar->SetDefault(true);
    MenuEjecutar->OnClick = [c = Controlador](toolkit::MenuItem&) { c->IniciarEjecucion(); };
    MenuDetener = item(*this, "MenuDetener", Recurso::popupMenuEspacioDetener);
    MenuDetener->OnClick = [c = Controlador](toolkit::MenuItem&) {
        // Stopping passes the compiled-state caption to detener; the model menu's stop item below
        // does the same.
        c->detener(resourceString(Recurso::txtEstadoCompilado));
    };
    MenuVaciar = item(*this, "MenuVaciar", Recurso::popupMenuEspacioVaciar);
    MenuVaciar->OnClick = [c = Controlador](toolkit::MenuItem&) { c->VaciarEspacio(); };
    MenuEliminar = item(*this, "MenuEliminar", Recurso::popupMenuEspacioEliminar);
    MenuEliminar->OnClick = [c = Controlador](toolkit::MenuItem&) { c->EliminarEspacio(); };
    menuSacarFoto = item(*this, "menuSacarFoto", Recurso::popupmenuespaciosacarfoto);
    menuSacarFoto->OnClick = [c = Controlador](toolkit::MenuItem&) { c->sacarfoto(); };
    MenuPropiedades = item(*this, "MenuPropiedades", Recurso::popupMenuEspacioPropiedades);
    MenuPropiedades->OnClick = [c = Controlador](toolkit::MenuItem&) { c->mostrardetallesEspacio(); };
}

TMenuModelo::TMenuModelo(TOrvex& controlador) : Controlador(&controlador) {
    MenuRecompilar = item(*this, "MenuRecompilar", Recurso::popupMenuModeloRecompilar);
    // Recompile is the model menu's default item; each of its items except Properties is enabled
    // through OperacionHabilidata.
    MenuRecompilar->SetDefault(true);
    MenuRecompilar->OnClick = [c = Controlador](toolkit::MenuItem&) { c->ReCompilar(); };
    MenuEjecutar = item(*this, "MenuEjecutar", Recurso::popupMenuModeloInciarC);
    // Runs with false, the only argument this menu passes to Ejecutar.
    MenuEjecutar->OnClick = [c = Controlador](toolkit::MenuItem&) { c->Ejecutar(false); };
    MenuDetener = item(*this, "MenuDetener", Recurso::popupMenuModeloDetener);
    MenuDetener->OnClick = [c = Controlador](toolkit::MenuItem&) {
        c->detener(resourceString(Recurso::txtEstadoCompilado));
    };
    MenuDocValidar = item(*this, "MenuDocValidar", Recurso::popupMenuModeloDocValidar);
    MenuDocValidar->OnClick = [c = Controlador](toolkit::MenuItem&) { c->ValidarDocumentacion(); };
    MenuEliminar = item(*this, "MenuEliminar", Recurso::popupMenuModeloEliminar);
    MenuEliminar->OnClick = [c = Controlador](toolkit::MenuItem&) { c->EliminarModelo(); };
    MenuPropiedades = item(*this, "MenuPropiedades", Recurso::popupMenuModeloPropiedades);
    MenuPropiedades->OnClick = [c = Controlador](toolkit::MenuItem&) { c->MostrarDetallesModelo(); };
}

// The link menu keeps its controller in the lower-case controlador field and has one item;
// MenuEnlace shows it only after it has found a live link.
TmenuObjetoVinculado::TmenuObjetoVinculado(TOrvex& controlador_) : controlador(&controlador_) {
    MenuDesvincular = item(*this, "MenuDesvincular", Recurso::popupmenuobjetorelacionDesvincular);
    // Unlinks the link whose id MenuEnlace stored in the context as intIdEnlaceMenu.
    MenuDesvincular->OnClick = [c = controlador](toolkit::MenuItem&) { c->EliminarInstanciaRelacion(); };
}

} // namespace orvex::addin
