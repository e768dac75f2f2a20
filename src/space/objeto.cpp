// Objects and links of an object space: creation, state changes, the associations an object can take
// part in, and which end of its association each object of a link plays.
#include "base/walk.hpp"
#include "platform/toolkit/application.hpp"
#include "space/clases.hpp"
#include "space/espacio_objetos.hpp"

#include <algorithm>
#include <unordered_set>

namespace orvex::space {

namespace {

// The associations of a class and of its ancestors, depth first; a cyclic hierarchy is walked once.
void recogerRelaciones(const model::Clase* clase, std::vector<model::Asociacion*>& lista) {
    // A null class has no associations and leaves lista as it was given.
    if (clase == nullptr) return;
    // Even without the walk, an association repeated in Conexiones is added only once, as in the
    // walk below.
    if (!tieneAncestros(*clase)) { // the usual case: the class's own, without a walk
        lista.reserve(clase->Conexiones.size());
        for (model::Asociacion* a : clase->Conexiones)
            if (std::find(lista.begin(), lista.end(), a) == lista.end()) lista.push_back(a);
        return;
    }
    // Starts at the class itself. Each visited class adds the associations not yet in lista and
    // queues its parents, skipping null Herencia entries and null parents. Duplicates are found by
    // linear search, so the cost grows with the square of the number of associations.
    base::walkOnce(
        std::vector<const model::Clase*>{clase}, [](const model::Clase* c) { return c; },
        [&lista](const model::Clase* c, std::vector<const model::Clase*>& padres) {
            for (model::Asociacion* a : c->Conexiones)
                if (std::find(lista.begin(), lista.end(), a) == lista.end()) lista.push_back(a);
            for (const model::Herencia* h : c->Ancestros)
                if (h != nullptr && h->ClasePadre != nullptr) padres.push_back(h->ClasePadre);
        },
        [](const model::Clase*) { return true; });
}

} // namespace

// A null class is allowed: the object is then not associative and gets no properties. Attributes
// start consistent, multiplicity complete and IdNodo at 0.
std::unique_ptr<TObjeto> TObjeto::Crear(model::Clase* LaClase) {
    auto objeto = std::make_unique<TObjeto>();
    objeto->Estado = ObjetoCreado;
    objeto->Eseliminado = false;
    objeto->IdNodo = 0;
    objeto->MiClase = LaClase;
    objeto->EsInstanciaAsociativa = LaClase != nullptr && esAsociativa(*LaClase);
    objeto->EstADOaTRIBUTOS = Consistente;
    objeto->EstadoMutiplicidad = COMPLETO;
    if (LaClase != nullptr) objeto->agregarPropiedades(LaClase);
    return objeto;
}

TObjeto::~TObjeto() {
    Destruir();
}

// There is no duplicate check here: TinstanciaRelacion::Crear adds a link once per distinct
// object, so a link from an object to itself appears once.
void TObjeto::AgregarRelacion(TinstanciaRelacion* Enlace) {
    relaciones.push_back(Enlace);
}

void TObjeto::eliminarConexion(TinstanciaRelacion* COnexion) {
    // From the end: links are entered once and are usually removed newest first, which keeps undoing
    // many links of one object linear.
    relaciones.quitarUltima(COnexion);
}

// Only a created object can be deleted; any other state shows a message and leaves the object
// unchanged. Deleting also deletes the link held in RelacionAsociativa.
void TObjeto::eliminar() {
    if (Estado != ObjetoCreado) {
        toolkit::ShowMessage("error al cambiar de estado");
        return;
    }
    Estado = ObjetoEliminado;
    if (RelacionAsociativa != nullptr) RelacionAsociativa->Eliminar();
}

// The inverse of eliminar: only a deleted object revives, and its RelacionAsociativa revives with
// it.
void TObjeto::Revivir() {
    if (Estado != ObjetoEliminado) {
        toolkit::ShowMessage("error al cambiar del estado");
        return;
    }
    Estado = ObjetoCreado;
    if (RelacionAsociativa != nullptr) RelacionAsociativa->Revivir();
}

// Can run more than once: the destructor calls it again and finds nothing left to undo.
void TObjeto::Destruir() {
    Propiedades.clear();
    MiClase = nullptr;
    // Links that outlive this object must not keep pointing at it.
    for (TinstanciaRelacion* enlace : relaciones) {
        if (enlace == nullptr) continue;
        // Nulling the link's ends means the link's own Destruir later skips this object instead of
        // calling eliminarConexion on it after it is gone.
        if (enlace->Origen == this) enlace->Origen = nullptr;
        if (enlace->Destino == this) enlace->Destino = nullptr;
    }
    // Emptied only after the loop, which needs every link.
    relaciones.clear();
    // Only a patch that still points at this object is cleared. The link itself is not destroyed,
    // only dropped from this object.
    if (RelacionAsociativa != nullptr && RelacionAsociativa->ParcheAsociativo &&
        RelacionAsociativa->ParcheAsociativo->objetoAsociativo == this)
        RelacionAsociativa->ParcheAsociativo->objetoAsociativo = nullptr;
    RelacionAsociativa = nullptr;
}

// An object without a class compares against an empty class name, so only a name made of the bare
// number counts as given.
void TObjeto::anotarNombreEnEA() {
    NombreEnEA.anotar(Nombre, MiClase != nullptr ? std::string_view(MiClase->Nombre) : std::string_view(),
                      IdNodo);
}

// When a given name was recorded, it is rebuilt from the current class name and IdNodo, not from
// those at the time of recording.
bool TObjeto::nombreEnEAAlDia() const {
    return NombreEnEA.es(Nombre, MiClase != nullptr ? std::string_view(MiClase->Nombre) : std::string_view(),
                         IdNodo);
}

// Returns a fresh vector on each call, holding each association once.
std::vector<model::Asociacion*> TObjeto::ObtenerRelaciones() const {
    std::vector<model::Asociacion*> lista;
    recogerRelaciones(MiClase, lista);
    return lista;
}

// Role texts that match an end of LaAsociacion are referred to rather than copied. Both objects
// are told of the link, and a self-link only once.
std::unique_ptr<TinstanciaRelacion> TinstanciaRelacion::Crear(TObjeto* Origen, const std::string& RolOrigen,
                                                              const std::string& RolDestino, TObjeto* Destino,
                                                              model::Asociacion* LaAsociacion) {
    auto enlace = std::make_unique<TinstanciaRelacion>();
    enlace->estado = EnlaceCreado;
    enlace->MiRelacion = LaAsociacion;
    enlace->Origen = Origen;
    enlace->Destino = Destino;
    enlace->Rolorigen.asignar(RolOrigen, LaAsociacion);
    enlace->roldestino.asignar(RolDestino, LaAsociacion);
    if (Origen != nullptr) Origen->AgregarRelacion(enlace.get());
    if (Destino != nullptr && Destino != Origen) Destino->AgregarRelacion(enlace.get());
    return enlace;
}

TinstanciaRelacion::~TinstanciaRelacion() {
    Destruir();
}

// Unregisters from both objects before forgetting them. Origen and Destino are then nulled, so a
// second call, such as the one from the destructor, does nothing more.
void TinstanciaRelacion::Destruir() {
    MiRelacion = nullptr;
    ParcheAsociativo.reset();
    if (Origen != nullptr) Origen->eliminarConexion(this);
    if (Destino != nullptr && Destino != Origen) Destino->eliminarConexion(this);
    Origen = nullptr;
    Destino = nullptr;
}

// A link without an association, or whose association lacks ends, counts as in order. Distinct
// roles decide by the origin role alone. Equal roles, such as both empty or one name used at both
// ends, fall back to checking the origin object's class against the association's origin class.
bool TinstanciaRelacion::estaenorden() const {
    if (MiRelacion == nullptr || !MiRelacion->tieneTerminos()) return true;
    if (Rolorigen != roldestino) return Rolorigen == MiRelacion->Origen->Rol;
    if (Origen == nullptr || Origen->MiClase == nullptr) return true;
    return model::Asociacion::Buscaridclaseorigen(MiRelacion->Origen->clase, Origen->MiClase);
}

} // namespace orvex::space
