// The object space: registration and numbering of objects and links, lookups, physical removal, the
// panel views and the lifecycle of sessions.
#include "space/espacio_objetos.hpp"

#include "space/actividad.hpp"
#include "space/clases.hpp"

#include <algorithm>

namespace orvex::space {

namespace {

// Compares by object number (IdNodo), not by address, so two objects carrying the same number
// count as the same object; a null on either side never matches.
bool mismoObjeto(const TObjeto* a, const TObjeto* b) {
    return a != nullptr && b != nullptr && a->IdNodo == b->IdNodo;
}

// Gives an empty string for an object with no class; it is the prefix of generated names, e.g.
// class "Cliente" and number 3 give "Cliente3".
std::string nombreClase(const TObjeto& objeto) {
    return objeto.MiClase != nullptr ? objeto.MiClase->Nombre : "";
}

} // namespace

// ----- Tsesion ------------------------------------------------------------------------------------------

Tsesion::Tsesion() = default;

// The actions taken over by agregarAccion are freed here with the session.
Tsesion::~Tsesion() {
    vaciarAcciones();
}

void Tsesion::agregarAccion(std::unique_ptr<TAccion> accion) {
    if (!accion) return;
    // The pointer is pushed while the unique_ptr still owns the action, so if push_back throws,
    // the action is still freed; ownership is released only after it is listed.
    acciones.push_back(accion.get());
    (void)accion.release(); // the list holds it now
}

void Tsesion::reservar(std::size_t mas) {
    // Example: with size 10, capacity 10 and mas 1, 11 are needed and max(11, 15) reserves 15;
    // with mas 40, max(50, 15) reserves exactly 50.
    const std::size_t necesarias = acciones.size() + mas;
    if (necesarias <= acciones.capacity()) return;
    // Exactly what one large commit needs, but at least half as much again for a run of small ones.
    acciones.reserve(std::max(necesarias, acciones.capacity() + acciones.capacity() / 2));
}

void Tsesion::vaciarAcciones() {
    for (TAccion* accion : acciones)
        delete accion;
    // Clearing after the deletes leaves no dangling pointers, so a later vaciarAcciones or the
    // destructor frees nothing twice.
    acciones.clear();
}

// ----- EspacioObjetos: creation --------------------------------------------------------------------------

std::unique_ptr<EspacioObjetos> EspacioObjetos::crear(model::ModeloDeClases* Modelo,
                                                      const std::string& Nombre, std::int32_t idPAquete,
                                                      const std::string& NombrePaquete,
                                                      const std::string& Descripcion) {
    // The constructor is private, so crear is the only way to make a space.
    std::unique_ptr<EspacioObjetos> espacio(new EspacioObjetos());
    // Both counters start at 0 and are incremented before use, so the first object and the first
    // link get number 1, which is what the number index keeps in its array.
    espacio->contadorobjetos = 0;
    espacio->contadorEnlaces = 0;
    espacio->contadorsecuencia = 1;
    espacio->PaqueteRaiz = model::Paquete::Crear(nullptr, NombrePaquete, idPAquete);
    espacio->Nombre = Nombre;
    espacio->Descripcion = Descripcion;
    espacio->EstaEjecutandose = false;
    espacio->Validado = false;
    espacio->Analista = std::make_unique<model::Nodo>();
    espacio->Modelo = Modelo; // the model sets it again when it appends the space
    return espacio;
}

EspacioObjetos::~EspacioObjetos() {
    destruir();
}

void EspacioObjetos::IniciarEjecucion(std::int32_t DiagramaID, const std::string& NombreDiagrama) {
    // Unlike cambiardiagramaObjetos, the previous active diagram is not moved into
    // historialDiagramas; assigning over it frees it.
    auto diagrama = std::make_unique<model::Nodo>();
    diagrama->IdNodo = DiagramaID;
    diagrama->Nombre = NombreDiagrama;
    diagrama->Padre = PaqueteRaiz.get();
    Diagramaactivo = std::move(diagrama);
}

void EspacioObjetos::cambiardiagramaObjetos(std::unique_ptr<model::Nodo> diagrama) {
    if (!diagrama) return;
    // A diagram with the active one's number is dropped and freed when the argument goes out of
    // scope, so the history never holds the same diagram twice in a row.
    if (Diagramaactivo && diagrama->IdNodo == Diagramaactivo->IdNodo) return;
    if (Diagramaactivo) historialDiagramas.push_back(std::move(Diagramaactivo));
    Diagramaactivo = std::move(diagrama);
}

// ----- Registration --------------------------------------------------------------------------------------

void EspacioObjetos::indexarObjeto(TObjeto* objeto) {
    // The index is keyed by the number at call time, so this runs only after IdNodo is set;
    // changing IdNodo while indexed would leave desindexarObjeto looking under the wrong number.
    objetosPorNumero_.agregar(objeto->IdNodo, objeto);
}

void EspacioObjetos::desindexarObjeto(TObjeto* objeto) {
    objetosPorNumero_.quitar(objeto->IdNodo, objeto);
}

void EspacioObjetos::indexarEnlace(TinstanciaRelacion* enlace) {
    enlacesPorNumero_.agregar(enlace->IdOrvex, enlace);
}

void EspacioObjetos::desindexarEnlace(TinstanciaRelacion* enlace) {
    enlacesPorNumero_.quitar(enlace->IdOrvex, enlace);
}

void EspacioObjetos::AgregarObjeto(const std::string& nombre, std::unique_ptr<TObjeto> Origen) {
    (void)nombre;
    if (!Origen) return;
    ++contadorobjetos;
    TObjeto* objeto = Origen.get();
    // The object is listed before it is numbered and indexed, and the space owns it from here on.
    Objetos.push_back(std::move(Origen));
    objeto->IdNodo = contadorobjetos;
    // The name argument plays no part; the name is always the class name plus the number.
    objeto->Nombre = nombreClase(*objeto) + std::to_string(objeto->IdNodo);
    indexarObjeto(objeto);
}

void EspacioObjetos::AgregarObjetoAsociativo(const std::string& nombre, std::unique_ptr<TObjeto> Origen,
                                             std::unique_ptr<TinstanciaRelacion> RelacionAsociativa) {
    (void)nombre;
    if (!Origen) return;
    ++contadorobjetos;
    TObjeto* objeto = Origen.get();
    Objetos.push_back(std::move(Origen));
    if (RelacionAsociativa) objeto->RelacionAsociativa = RelacionAsociativa.get();
    // The link counter advances even when no link is given, so that number is used up.
    ++contadorEnlaces;
    if (objeto->RelacionAsociativa != nullptr) objeto->RelacionAsociativa->IdOrvex = contadorEnlaces;
    objeto->IdNodo = contadorobjetos;
    objeto->Nombre = nombreClase(*objeto) + std::to_string(objeto->IdNodo);
    indexarObjeto(objeto);
    // The link is indexed through its raw pointer before the move, and the pointer stays valid
    // because asociaciones takes over the same object.
    if (RelacionAsociativa) {
        indexarEnlace(RelacionAsociativa.get());
        asociaciones.push_back(std::move(RelacionAsociativa));
    }
}

void EspacioObjetos::AgregarEnlace(std::unique_ptr<TinstanciaRelacion> Enlace) {
    if (!Enlace) return;
    TinstanciaRelacion* enlace = Enlace.get();
    asociaciones.push_back(std::move(Enlace));
    // Numbers are never given back, so the counter moves on before the first test.
    do {
        ++contadorEnlaces;
    } while (!SepuedeAgregarIdEnlace(contadorEnlaces));
    enlace->IdOrvex = contadorEnlaces;
    indexarEnlace(enlace);
}

bool EspacioObjetos::SepuedeAgregarIdEnlace(std::int32_t Id) const {
    // A number is free when nothing is indexed under it; buscar also reports an emptied number as
    // none.
    return enlacesPorNumero_.buscar(Id) == nullptr;
}

// ----- Lookups -------------------------------------------------------------------------------------------

TObjeto* EspacioObjetos::BuscarObjeto(std::int32_t idObjeto) const {
    const auto* cubo = objetosPorNumero_.buscar(idObjeto);
    // The last registered element under the number, matching the last-match rule of the other
    // lookups.
    return cubo == nullptr ? nullptr : cubo->ultimo();
}

TObjeto* EspacioObjetos::BuscarObjetoporIdEA(std::int32_t idEA) const {
    // IdEA is not indexed, so this scans from the newest object back, and the last match wins.
    for (auto it = Objetos.rbegin(); it != Objetos.rend(); ++it)
        if ((*it)->IdEA == idEA) return it->get();
    return nullptr;
}

std::vector<TObjeto*> EspacioObjetos::BuscarObjetosPorClase(const model::Clase* LaClase) const {
    std::vector<TObjeto*> lista;
    if (LaClase == nullptr) return lista;
    // Only live objects whose class has the same IdNodo are listed, so instances of other classes,
    // subclasses included, are left out; they come in list order.
    for (const auto& objeto : Objetos)
        if (objeto->Estado == ObjetoCreado && objeto->MiClase != nullptr &&
            objeto->MiClase->IdNodo == LaClase->IdNodo)
            lista.push_back(objeto.get());
    return lista;
}

TinstanciaRelacion* EspacioObjetos::estanrelacionados(const TObjeto* objeto1, const TObjeto* Objeto2,
                                                      std::int32_t idconexion,
                                                      const std::string& rolDestino) const {
    if (objeto1 == nullptr || Objeto2 == nullptr) return nullptr;
    // Every match has objeto1 at one end, and an object's links are in the order of the space's list, so
    // walking its own list backwards finds the same last match without visiting every link.
    for (auto it = objeto1->relaciones.rbegin(); it != objeto1->relaciones.rend(); ++it) {
        const TinstanciaRelacion* enlace = *it;
        if (enlace == nullptr || enlace->MiRelacion == nullptr ||
            enlace->MiRelacion->Id_Conector != idconexion || enlace->estado != EnlaceCreado)
            continue;
        // In both directions rolDestino is the role at Objeto2's end: roldestino when objeto1 is
        // the origin, Rolorigen when objeto1 is the destination.
        if (mismoObjeto(enlace->Origen, objeto1) && mismoObjeto(enlace->Destino, Objeto2) &&
            enlace->roldestino == rolDestino)
            return *it;
        if (mismoObjeto(enlace->Origen, Objeto2) && mismoObjeto(enlace->Destino, objeto1) &&
            enlace->Rolorigen == rolDestino)
            return *it;
    }
    return nullptr;
}

TinstanciaRelacion* EspacioObjetos::estanrelacionadosporEA(const TObjeto* objeto1, const TObjeto* Objeto2,
                                                           std::int32_t idconexion) const {
    for (auto it = asociaciones.rbegin(); it != asociaciones.rend(); ++it) {
        TinstanciaRelacion* enlace = it->get();
        const bool une = (mismoObjeto(enlace->Origen, objeto1) && mismoObjeto(enlace->Destino, Objeto2)) ||
                         (mismoObjeto(enlace->Origen, Objeto2) && mismoObjeto(enlace->Destino, objeto1));
        // A plain match needs the connector number, a live state and the two objects at the ends
        // in either order.
        if (enlace->IdEA == idconexion && enlace->estado == EnlaceCreado && une) return enlace;
        // An association-class link also matches when idconexion is its own or the instance's
        // connector and that instance is either object by IdEA; this branch checks neither the
        // state nor the ends.
        if (enlace->ParcheAsociativo &&
            (idconexion == enlace->IdEA || idconexion == enlace->ParcheAsociativo->idConector2)) {
            const TObjeto* asociativo = enlace->ParcheAsociativo->objetoAsociativo;
            if (asociativo != nullptr && ((objeto1 != nullptr && asociativo->IdEA == objeto1->IdEA) ||
                                          (Objeto2 != nullptr && asociativo->IdEA == Objeto2->IdEA)))
                return enlace;
        }
    }
    return nullptr;
}

TinstanciaRelacion* EspacioObjetos::BuscarRelacion(std::int32_t id) const {
    const auto* cubo = enlacesPorNumero_.buscar(id);
    // Unlike BuscarObjeto, the earliest link registered under the number wins.
    return cubo == nullptr ? nullptr : cubo->primero();
}

// ----- Physical removal ----------------------------------------------------------------------------------

void EspacioObjetos::DestruirObjeto(TObjeto* Objeto) {
    if (Objeto == nullptr) return;
    // From the end: the object removed is almost always the newest (an undone creation).
    auto it =
        std::find_if(Objetos.rbegin(), Objetos.rend(), [Objeto](const auto& o) { return o.get() == Objeto; });
    if (it == Objetos.rend()) return;
    // The object leaves the index before it is destroyed and freed, so the index never keeps a
    // pointer to a freed object.
    desindexarObjeto(Objeto);
    Objeto->Destruir();
    // std::next(it).base() turns the reverse iterator into the forward one for the same element;
    // erasing frees the object through its unique_ptr.
    Objetos.erase(std::next(it).base());
}

void EspacioObjetos::DestruirRelacion(TinstanciaRelacion* Relacion) {
    if (Relacion == nullptr) return;
    auto it = std::find_if(asociaciones.rbegin(), asociaciones.rend(),
                           [Relacion](const auto& r) { return r.get() == Relacion; });
    if (it == asociaciones.rend()) return;
    // The link of an association-class instance takes its instance with it.
    if (Relacion->ParcheAsociativo && Relacion->ParcheAsociativo->objetoAsociativo != nullptr) {
        TObjeto* asociativo = Relacion->ParcheAsociativo->objetoAsociativo;
        DestruirObjeto(asociativo);
        // The patch is tested again after the instance goes, and its pointer is cleared so the
        // link no longer refers to the freed object.
        if (Relacion->ParcheAsociativo) Relacion->ParcheAsociativo->objetoAsociativo = nullptr;
    }
    desindexarEnlace(Relacion);
    Relacion->Destruir();
    asociaciones.erase(std::next(it).base());
}

// ----- Panel views ---------------------------------------------------------------------------------------

void EspacioObjetos::MostrarObjetos(panel::IEspacio& Representacion) const {
    // Objects that MostrarObjeto skips (not created, or marked eliminated) show nothing.
    for (const auto& objeto : Objetos)
        MostrarObjeto(Representacion, *objeto);
}

void EspacioObjetos::MostrarObjeto(panel::IEspacio& Representacion, const TObjeto& objeto) const {
    if (objeto.Estado == ObjetoCreado && !objeto.Eseliminado)
        Representacion.AgregarObjeto(objeto.Nombre + ":" + nombreClase(objeto), objeto.IdNodo);
}

void EspacioObjetos::Mostrarroles(panel::IEspacio& Representacion, const TObjeto& Objeto) const {
    for (const model::Asociacion* asociacion : Objeto.ObtenerRelaciones()) {
        if (asociacion == nullptr || !asociacion->tieneTerminos()) continue;
        const model::TerminoAsociacion& origen = *asociacion->Origen;
        const model::TerminoAsociacion& destino = *asociacion->Destino;
        auto clase = [](const model::TerminoAsociacion& t) {
            return t.clase != nullptr ? t.clase->Nombre : "";
        };
        // Both ends are tested independently, so an association whose two ends both fit the class
        // lists both roles; the label reads like "cuentas (Cuenta)" and the bare role is passed as
        // well.
        if (esUn(Objeto.MiClase, origen.clase) && !destino.Rol.empty() && destino.EsNavegable)
            Representacion.AgregarRol(Objeto.IdNodo, asociacion->Id_Conector,
                                      destino.Rol + " (" + clase(destino) + ")", destino.Rol);
        if (esUn(Objeto.MiClase, destino.clase) && !origen.Rol.empty() && origen.EsNavegable)
            Representacion.AgregarRol(Objeto.IdNodo, asociacion->Id_Conector,
                                      origen.Rol + " (" + clase(origen) + ")", origen.Rol);
    }
}

void EspacioObjetos::mostrarroles(panel::IEspacio& Representacion) const {
    for (const auto& objeto : Objetos)
        if (objeto->Estado == ObjetoCreado) Mostrarroles(Representacion, *objeto);
}

void EspacioObjetos::MostrarAsociaciones(panel::IEspacio& Representacion) const {
    for (const auto& enlace : asociaciones)
        MostrarAsociacion(Representacion, *enlace);
}

std::vector<EntradaEnlace> entradasEnlace(const TinstanciaRelacion& enlace) {
    std::vector<EntradaEnlace> out;
    const model::Asociacion* asociacion = enlace.MiRelacion;
    if (asociacion == nullptr || !asociacion->tieneTerminos() || enlace.Origen == nullptr ||
        enlace.Destino == nullptr)
        return out;
    // When Origen does not play the association's origin end, the two objects are swapped, so each
    // role is always paired with the object that plays its end.
    const bool enOrden = enlace.estaenorden();
    const TObjeto* juegaOrigen = enOrden ? enlace.Origen : enlace.Destino;
    const TObjeto* juegaDestino = enOrden ? enlace.Destino : enlace.Origen;
    auto entrada = [&](const model::TerminoAsociacion& fin, const TObjeto* p, const TObjeto* q) {
        if (fin.Rol.empty() || !fin.EsNavegable) return;
        // The third argument becomes the owner and the second the linked object, so the
        // destination end's entry is listed under the object playing the origin.
        out.push_back({q, p, fin.Rol + " (" + (fin.clase != nullptr ? fin.clase->Nombre : "") + ")"});
    };
    entrada(*asociacion->Destino, juegaDestino, juegaOrigen);
    entrada(*asociacion->Origen, juegaOrigen, juegaDestino);
    return out;
}

void EspacioObjetos::MostrarAsociacion(panel::IEspacio& Representacion,
                                       const TinstanciaRelacion& enlace) const {
    // Eliminated links show nothing; each entry gives the owner's number, "name : class" of the
    // linked object, the connector and the linked object's number.
    if (enlace.estado != EnlaceCreado) return;
    for (const EntradaEnlace& e : entradasEnlace(enlace))
        Representacion.AgregarEnlace(e.dueno->IdNodo, e.enlazado->Nombre + " : " + nombreClase(*e.enlazado),
                                     enlace.MiRelacion->Id_Conector, e.enlazado->IdNodo, e.rol);
}

// ----- Lifecycle -----------------------------------------------------------------------------------------

void EspacioObjetos::borrarsesion() {
    // The sequence counter returns to 1 even when there is no active session.
    contadorsecuencia = 1;
    if (!sesionactiva) return;
    sesionactiva->vaciarAcciones();
    // The closed session stays in the history with an empty action list, and a new, empty session
    // takes its place.
    historialsesiones.push_back(std::move(sesionactiva));
    sesionactiva = std::make_unique<Tsesion>();
}

void EspacioObjetos::borrarTodo() {
    // contadorEnlaces is not reset, so links made afterwards keep counting from where it stopped.
    contadorobjetos = 0;
    // Every object goes too, so the links need not leave the objects' lists one by one.
    for (const auto& objeto : Objetos) {
        objeto->relaciones.clear();
        objeto->RelacionAsociativa = nullptr;
    }
    for (const auto& enlace : asociaciones)
        enlace->Destruir();
    asociaciones.clear();
    enlacesPorNumero_.clear();
    for (const auto& objeto : Objetos)
        objeto->Destruir();
    Objetos.clear();
    objetosPorNumero_.clear();
    borrarsesion();
    // borrarsesion set the counter to 1 and opened a new session; both are overridden here,
    // leaving the counter at 0 and no active session.
    contadorsecuencia = 0;
    historialsesiones.clear();
    historialDiagramas.clear();
    historialfotos.clear();
    sesionactiva.reset();
}

void EspacioObjetos::destruir() {
    if (destruido_) return;
    // The flag makes a second call, such as the destructor after an explicit destruir, do nothing.
    destruido_ = true;
    PaqueteRaiz.reset();
    // IniciarEjecucion pointed the active diagram's parent at the root package just released, so
    // that pointer is cleared before anything else runs.
    if (Diagramaactivo) Diagramaactivo->Padre = nullptr;
    borrarTodo();
    sesionactiva.reset();
    Analista.reset();
    PaqueteSecuencias.reset();
    Diagramaactivo.reset();
}

std::unique_ptr<Tactividad> EspacioObjetos::AgregarActividad() {
    // The activity is bound to this space, and the caller owns it.
    return Tactividad::crear(this);
}

} // namespace orvex::space
