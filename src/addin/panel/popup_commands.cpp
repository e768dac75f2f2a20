// The controller's panel popups: each sets the context it names, builds its popup, sets the items'
// enabled state and shows it.
#include "addin/controller/orvex.hpp"
#include "addin/menus/operacion.hpp"
#include "addin/panel/popups.hpp"
#include "model/modelo.hpp"
#include "space/espacio_objetos.hpp"

namespace orvex::addin {

namespace {

// Returns 0 when there is no model or the model has no root package. MenuClase compares this root
// id with the model id it was given.
std::int32_t raizDe(const model::ModeloDeClases* m) {
    return m && m->PaqueteRaiz ? m->PaqueteRaiz->IdNodo : 0;
}

// The running model's active space, when it is named nombre.
bool esEspacioActivo(const SelectionContext& g, const std::string& nombre) {
    // Gives false when no model is running or it has no active space. The match is by name alone.
    const model::ModeloDeClases* enEjecucion = g.objModeloEnEjecucion;
    return enEjecucion && enEjecucion->EspacioActivo && enEjecucion->EspacioActivo->Nombre == nombre;
}

} // namespace

// Destroys all five popups. Each Menu* call below also destroys the previous popup of its own kind
// when it assigns a new one.
void TOrvex::liberarPopups() {
    windows_.popupClase.reset();
    windows_.popupObjeto.reset();
    windows_.popupEspacio.reset();
    windows_.popupModelo.reset();
    windows_.popupEnlace.reset();
}

void TOrvex::MenuClase(std::int32_t intId, const std::string& strnombre, std::int32_t intX, std::int32_t intY,
                       std::int32_t idmodelo) {
    (void)strnombre;
    windows_.popupClase = std::make_unique<TMenuClase>(*this);
    TMenuClase& menu = *windows_.popupClase;
    // The popup's handlers take no arguments, so the clicked class and model ids are left in
    // context_ first.
    context_.intIdClaseMenu = intId;
    context_.intIdModeloMenu = idmodelo;
    bool instanciable = false;
    // Instantiation needs a running model, the clicked model id equal to its root id, and at least
    // one space. Example: the running model's root is 9 and the click was on model 7, so the item
    // stays disabled.
    if (const model::ModeloDeClases* enEjecucion = context_.objModeloEnEjecucion;
        enEjecucion && raizDe(enEjecucion) == idmodelo && !enEjecucion->Espacios.empty()) {
        const model::Clase* clase = nullptr;
        // There is no break, so if several classes share the id, the last one wins.
        for (const auto& c : enEjecucion->Clases)
            if (c->IdNodo == intId) clase = c.get();
        // A missing class counts as not instantiable, just like an abstract one.
        instanciable = clase && !clase->EsAbstracta;
    }
    menu.MenuInstanciar->SetEnabled(instanciable);
    // Details are enabled whatever the model's state.
    menu.MenuDetalles->SetEnabled(true);
    menu.Popup(intX, intY);
}

void TOrvex::MenuModelo(std::int32_t intIdModelo, const std::string& dtrNombreModelo, std::int32_t intX,
                        std::int32_t intY) {
    (void)dtrNombreModelo;
    windows_.popupModelo = std::make_unique<TMenuModelo>(*this);
    TMenuModelo& menu = *windows_.popupModelo;
    // Every gated item below asks OperacionHabilidata with the same model id and true.
    context_.intIdModeloMenu = intIdModelo;
    menu.MenuRecompilar->SetEnabled(OperacionHabilidata(RECOMPILACION, true, intIdModelo));
    menu.MenuEjecutar->SetEnabled(OperacionHabilidata(ComenzarEJECUCION, true, intIdModelo));
    menu.MenuEliminar->SetEnabled(OperacionHabilidata(eliminar, true, intIdModelo));
    menu.MenuDetener->SetEnabled(OperacionHabilidata(FINALIZAREJECUCION, true, intIdModelo));
    menu.MenuDocValidar->SetEnabled(OperacionHabilidata(DOC_VALIDACION, true, intIdModelo));
    menu.MenuPropiedades->SetEnabled(true);
    menu.Popup(intX, intY);
}

void TOrvex::MenuEspacio(const std::string& strNombre, std::int32_t intX, std::int32_t intY,
                         std::int32_t intIdModelo) {
    windows_.popupEspacio = std::make_unique<TMenuEspacio>(*this);
    TMenuEspacio& menu = *windows_.popupEspacio;
    context_.strNombreEspacioMenu = strNombre;
    context_.intIdModeloMenu = intIdModelo;
    // Stop is enabled only for the space that is the running model's active space.
    menu.MenuDetener->SetEnabled(esEspacioActivo(context_, strNombre));
    // Start is enabled only when no space is active, whichever space was clicked.
    menu.MenuEjecutar->SetEnabled(
        !(context_.objModeloEnEjecucion && context_.objModeloEnEjecucion->EspacioActivo));
    menu.MenuVaciar->SetEnabled(OperacionHabilidata(vaciar, true, intIdModelo, strNombre));
    menu.MenuEliminar->SetEnabled(OperacionHabilidata(Borrarespacio, true, intIdModelo, strNombre));
    // Unlike the other items, the snapshot passes context_.espaquete in place of true.
    menu.menuSacarFoto->SetEnabled(
        OperacionHabilidata(AsacarFoto, context_.espaquete, intIdModelo, strNombre));
    menu.MenuPropiedades->SetEnabled(true);
    menu.Popup(intX, intY);
}

void TOrvex::MenuObjeto(std::int32_t intIdObjeto, const std::string& strnombreobjeto, std::int32_t intx,
                        std::int32_t inty, const std::string& strNombreEspacio) {
    (void)strnombreobjeto;
    windows_.popupObjeto = std::make_unique<TMenuObjeto>(*this);
    TMenuObjeto& menu = *windows_.popupObjeto;
    context_.intIdObjetoMenu = intIdObjeto;
    // Both items depend only on whether the object's space is the active one. The object's name is
    // not used.
    const bool activo = esEspacioActivo(context_, strNombreEspacio);
    menu.MenuAtributos->SetEnabled(activo);
    menu.MenuEliminar->SetEnabled(activo);
    menu.Popup(intx, inty);
}

void TOrvex::MenuEnlace(std::int32_t intIdObjeto1, std::int32_t intIdObjeto2, std::int32_t intIdconector,
                        std::int32_t intx, std::int32_t intY, const std::string& strNombreEspacio,
                        std::int32_t intIdModelo, const std::string& rol) {
    // Each check below returns without showing a popup, and it leaves any earlier popupEnlace in
    // place.
    model::ModeloDeClases* enEjecucion = context_.objModeloEnEjecucion;
    if (!enEjecucion || !enEjecucion->EspacioActivo) return;
    // The model is looked up by its root id and must be in the Ejecutandose state. The named space
    // must exist in it and be running.
    model::ModeloDeClases* modelo = model::ModeloDeClases::BuscarporRaiz(intIdModelo);
    if (!modelo || modelo->EstadoModelo != model::Ejecutandose) return;
    space::EspacioObjetos* espacio = modelo->BuscarEspacioNombre(strNombreEspacio);
    if (!espacio || !espacio->EstaEjecutandose) return;
    space::EspacioObjetos* activo = enEjecucion->EspacioActivo;
    // Both objects are looked up in the running model's active space, not in espacio found above.
    space::TObjeto* objeto1 = activo->BuscarObjeto(intIdObjeto1);
    space::TObjeto* objeto2 = activo->BuscarObjeto(intIdObjeto2);
    if (!objeto1 || !objeto2) return;
    // The objects are passed as objeto2 then objeto1. A null result means no link, and no popup is
    // shown.
    space::TinstanciaRelacion* enlace = activo->estanrelacionados(objeto2, objeto1, intIdconector, rol);
    if (!enlace) return;
    windows_.popupEnlace = std::make_unique<TmenuObjetoVinculado>(*this);
    // The popup is created only once every check has passed. The link's IdOrvex goes to the
    // context for the unlink command.
    context_.intIdEnlaceMenu = enlace->IdOrvex;
    windows_.popupEnlace->Popup(intx, intY);
}

} // namespace orvex::addin
