/*
 * Keeps a process-wide registry of compiled class models in unidad(), along with each model's own
 * operations: lookups by host id, building the root package, reporting diagnostics, clearing, and
 * managing object spaces. iniciaclase creates the registry list and the default option records,
 * and Crear calls it lazily on first use. Registry searches run from the newest model back.
 * Diagnostics and execution steps go through levantarMensaje or levantarPaso, then avisar, which
 * numbers them, updates counters and state, and calls the two listeners before the record is
 * stored in errores. A model owns its packages, classes and spaces: Borrartodo empties the
 * records, and destruir also destroys the spaces and releases the repository.
 */
#include "model/modelo.hpp"

#include "messages/tmensaje.hpp"
#include "model/diagnostic_catalogue.hpp"
#include "model/unit.hpp"
#include "platform/com/wide.hpp"
#include "space/espacio_objetos.hpp"

#include <algorithm>

namespace orvex::model {

ModeloDeClases::ModeloDeClases() = default;

ModeloDeClases::~ModeloDeClases() {
    destruir();
}

// ---- Registry
// ----------------------------------------------------------------------------------------------

void ModeloDeClases::iniciaclase() {
    // Replaces any registry that already exists. Each old model is destroyed while the list still
    // owns it; the list and the models are then freed by the new make_unique assignment.
    auto& u = unidad();
    // The previous registry's models go first, in order, before the registry itself.
    if (u.colModelosCreados)
        for (auto& m : *u.colModelosCreados)
            if (m) m->destruir();
    u.colModelosCreados = std::make_unique<std::vector<std::unique_ptr<ModeloDeClases>>>();
    u.TiposConocidos = {"int", "string", "boolean", "date", "float", "file"};
    u.multiplicidadespermitidas = {"0..1", "1", "0..*", "1..*"};
    u.opcionesCompilacion = std::make_unique<Opciones_compilador>();
    u.opcionesEjecucion = std::make_unique<Opciones_Ejecucion>();
    u.OpcionesDocumentacion = std::make_unique<Opciones_Documentacion>();
    // The default preferred multiplicity is the first allowed one, "0..1".
    u.opcionesCompilacion->multi_pre = u.multiplicidadespermitidas.front();
}

// Leaves colModelosCreados null, so lookups return null until Crear or iniciaclase builds a new
// registry.
void ModeloDeClases::BorrarModelos() {
    auto& u = unidad();
    if (!u.colModelosCreados) return;
    for (auto& m : *u.colModelosCreados)
        if (m) m->destruir();
    u.colModelosCreados.reset();
}

// Searches newest first and returns null when there is no registry or no model has that root
// package id.
ModeloDeClases* ModeloDeClases::BuscarporRaiz(std::int32_t Id) {
    auto& u = unidad();
    if (!u.colModelosCreados) return nullptr;
    auto& lista = *u.colModelosCreados;
    for (auto it = lista.rbegin(); it != lista.rend(); ++it)
        if (*it && (*it)->PaqueteRaiz && (*it)->PaqueteRaiz->IdNodo == Id) return it->get();
    return nullptr;
}

// Names are compared case-insensitively. When several models match, the most recently created one
// is returned.
ModeloDeClases* ModeloDeClases::BuscarPorNombre(const std::string& Nombre) {
    auto& u = unidad();
    if (!u.colModelosCreados) return nullptr;
    auto& lista = *u.colModelosCreados;
    for (auto it = lista.rbegin(); it != lista.rend(); ++it)
        if (*it && com::equalsNoCase((*it)->Nombre, Nombre)) return it->get();
    return nullptr;
}

ModeloDeClases* ModeloDeClases::Crear(const std::string& Nombre_Paquete_Raiz, std::int32_t Id_Paquete_Raiz,
                                      const std::string& Nombre, ea::RepositoryPtr Repositorio) {
    auto& u = unidad();
    if (!u.colModelosCreados) iniciaclase();
    // A root id that is already registered returns that model unchanged, and the given name and
    // repository are not applied to it.
    if (auto existente = BuscarporRaiz(Id_Paquete_Raiz)) return existente;
    auto m = std::make_unique<ModeloDeClases>();
    m->Repositorio = std::move(Repositorio);
    // agregarPaqueteRaiz sets PaqueteRaiz and puts the root package into Paquetes, so the model
    // can be found by root id as soon as it is registered.
    m->agregarPaqueteRaiz(Id_Paquete_Raiz, Nombre_Paquete_Raiz);
    m->EstadoModelo = Creado;
    m->Nombre = Nombre;
    m->EspacioActivo = nullptr;
    m->EspacioPredeterminado = nullptr;
    m->Validado = false;
    // The raw pointer is taken before the unique_ptr moves into the registry, which owns the model
    // from then on.
    auto r = m.get();
    u.colModelosCreados->push_back(std::move(m));
    return r;
}

void ModeloDeClases::Eliminar(std::int32_t Id) {
    auto& u = unidad();
    if (!u.colModelosCreados) return;
    auto& lista = *u.colModelosCreados;
    for (auto it = lista.rbegin(); it != lista.rend(); ++it) {
        if (*it && (*it)->PaqueteRaiz && (*it)->PaqueteRaiz->IdNodo == Id) {
            (*it)->destruir();
            // A reverse iterator's base() points one element past it, so std::next(it).base() is
            // the forward iterator of the same element. For example, with it on index 2,
            // next(it).base() is index 2.
            lista.erase(std::next(it).base());
            return;
        }
    }
}

// ---- Lookups
// -----------------------------------------------------------------------------------------------

Clase* ModeloDeClases::buscarClase(std::int32_t id) const {
    // Each lookup passes the owning list to its index, and the index searches that list; a missing
    // id gives null.
    return indiceClases_.buscar(Clases, id);
}
Enumerador* ModeloDeClases::buscarEnumerador(std::int32_t id) const {
    return indiceEnumeradores_.buscar(Enumeradores, id);
}
Paquete* ModeloDeClases::buscarPaquete(std::int32_t id) const {
    return indicePaquetes_.buscar(Paquetes, id);
}
ObjetoIgnorado* ModeloDeClases::buscarObjetoIgnorado(std::int32_t id) const {
    return indiceIgnorados_.buscar(ObjetosIgnorados, id);
}
Asociacion* ModeloDeClases::buscarAsociacion(std::int32_t id) const {
    return indiceAsociaciones_.buscar(Asociaciones, id);
}
Herencia* ModeloDeClases::buscarHerencia(std::int32_t id) const {
    return indiceHerencias_.buscar(herencias, id);
}

// Cleared together with referencias_ so that no entry points into records freed by Borrartodo,
// which calls this after emptying the lists.
void ModeloDeClases::reiniciarIndices() {
    indiceClases_.limpiar();
    indiceEnumeradores_.limpiar();
    indicePaquetes_.limpiar();
    indiceIgnorados_.limpiar();
    indiceAsociaciones_.limpiar();
    indiceHerencias_.limpiar();
    referencias_ = ReferenciasAClase{};
}

// ---- Building
// ----------------------------------------------------------------------------------------------

void ModeloDeClases::AgregarPaquete(std::unique_ptr<Paquete> paquete) {
    // A null package is ignored. Otherwise the package is tied to this model, which then owns it.
    if (!paquete) return;
    paquete->Modelo = this;
    Paquetes.push_back(std::move(paquete));
}

Paquete* ModeloDeClases::agregarPaqueteRaiz(std::int32_t idPAquete, const std::string& NombrePaquete) {
    // Paquete::Crear takes its model from the parent package; the root has none, so the model is
    // set on the next line.
    auto raiz = Paquete::Crear(nullptr, NombrePaquete, idPAquete);
    raiz->Modelo = this;
    PaqueteRaiz = raiz.get();
    Paquetes.push_back(std::move(raiz));
    return PaqueteRaiz;
}

// Returns the classes that belong to the association, directly or through an ancestor, and that
// are the class of an end whose role equals rol, or descend from it. Example: if Origen has role
// "a" and class Persona, rol "a" yields Persona and any subclass linked to the association.
std::vector<Clase*> ModeloDeClases::BuscarClases(const Asociacion* LaAsociacion, const Clase* LAClase,
                                                 const std::string& rol) const {
    (void)LAClase;
    std::vector<Clase*> r;
    // An empty result is returned before either end is dereferenced.
    if (!LaAsociacion || !LaAsociacion->tieneTerminos()) return r;
    const auto& o = *LaAsociacion->Origen;
    const auto& d = *LaAsociacion->Destino;
    for (const auto& c : Clases) {
        if (!c->perteneceAsociacion(LaAsociacion)) continue;
        bool puede = (o.Rol == rol && Asociacion::Buscaridclaseorigen(o.clase, c.get())) ||
                     (d.Rol == rol && Asociacion::Buscaridclaseorigen(d.clase, c.get()));
        if (puede) r.push_back(c.get());
    }
    return r;
}

// ---- Reporting
// ---------------------------------------------------------------------------------------------

std::string ModeloDeClases::nombreElementoHost(std::int32_t id) const {
    // Gives an empty name when there is no repository, when the host returns no element, or when
    // it throws HostError.
    if (!Repositorio) return "";
    try {
        auto e = Repositorio->GetElementByID(id);
        return e ? e->Name() : "";
    } catch (const ea::HostError&) {
        return ""; // an end that no longer exists in the repository has no name to show
    }
}

TError* ModeloDeClases::levantarMensaje(std::unique_ptr<TError> Mensajeerror, Nodo* ubicacion,
                                        std::int32_t idClase1, std::int32_t IdCLase2) {
    // A null diagnostic is neither counted nor stored.
    if (!Mensajeerror) return nullptr;
    auto& u = unidad();
    const Opciones_compilador& opciones = u.opcionesCompilador();

    // 1. Filter: a dropped diagnostic leaves no trace.
    if (!opcionActiva(opciones, filtroDeTipo(Mensajeerror->tipomensaje))) return nullptr;

    // 2. Relation with an end outside the model: the text is built from the host's element names.
    if (idClase1 != 0 && IdCLase2 != 0) {
        Mensajeerror->Mensaje = messages::TMensaje::RelacionDesconocida(
            Mensajeerror->nombreRelacion(), nombreElementoHost(idClase1), nombreElementoHost(IdCLase2));
        Mensajeerror->codigo = std::string(kCodigoRelacionFueraDelModelo);
    }

    // 3. Location text (execution steps share theirs).
    if (Mensajeerror->Tipo == esEjec && ubicacion != nullptr)
        Mensajeerror->rutaCompartida = rutaCompartida(ubicacion);
    else
        Mensajeerror->strubicacion =
            ubicacion ? ubicacion->ArmarRuta(true, Repositorio.get()) : std::string();

    // 4. Count, change state, forward; 5. keep it.
    avisar(*Mensajeerror);
    // The pointer is taken before ownership moves into errores, and it stays valid as long as
    // errores keeps the record.
    TError* guardado = Mensajeerror.get();
    errores.push_back(std::move(Mensajeerror));
    return guardado;
}

void ModeloDeClases::levantarPaso(const space::AvisoPaso& aviso, Nodo* ubicacion) {
    // Uses the same type filter as diagnostics, so a dropped step is neither forwarded nor stored.
    if (!opcionActiva(unidad().opcionesCompilador(), filtroDeTipo(aviso.tipo))) return;
    // The step is saved against the shared text table of errores; listeners get a view built over
    // that saved step rather than a full TError.
    const space::PasoEjecucion paso = space::PasoEjecucion::guardar(aviso, errores.textosPasos());
    const std::string* ruta = ubicacion != nullptr ? rutaCompartida(ubicacion) : nullptr;
    avisar(space::VistaPaso(paso, errores.textosPasos(), ubicacion, ruta));
    errores.agregarPaso(paso, ubicacion, ruta);
}

void ModeloDeClases::avisar(const TError& mensaje) {
    // This is the count of stored messages. The first message is numbered 0, and one reported
    // after two stored messages is numbered 2.
    const auto numero = static_cast<std::int32_t>(errores.size());
    // Listeners get the root package id as the model id, or 0 when the model has no root.
    const std::int32_t idModelo = PaqueteRaiz ? PaqueteRaiz->IdNodo : 0;
    // The severity numbers are 0 for an error, 1 for information, 2 for a warning and 5 for an
    // execution step.
    auto reenviar = [&](std::int32_t severidad) {
        if (mensajelevantado) {
            // A deferred text is made once here; a compiler diagnostic's text is passed as it is held.
            std::string diferido;
            // texto binds either to the local diferido or to mensaje.Mensaje; both outlive the
            // listener call, so the reference stays valid.
            const std::string& texto =
                mensaje.tieneTextoDiferido() ? (diferido = mensaje.texto()) : mensaje.Mensaje;
            mensajelevantado(severidad, texto, mensaje.textoUbicacion(), numero, idModelo, mensaje.origen,
                             mensaje.codigo);
        }
        if (mensajeavisado) mensajeavisado(severidad, mensaje, numero, idModelo);
    };
    switch (mensaje.Tipo) {
    case EsError:
        // The error count and the EnError state change before forwarding, so a listener sees them
        // already updated. The warning count is raised only after forwarding.
        ++nroErrores;
        EstadoModelo = EnError;
        reenviar(0);
        break;
    case EsAviso:
        reenviar(2);
        ++nroavisos;
        break;
    case esInfo:
        reenviar(1);
        break;
    case esEjec:
        reenviar(5);
        break;
    }
}

const std::string* ModeloDeClases::rutaCompartida(const Nodo* ubicacion) {
    // A package without a parent (the root package of a space, where every step is reported) has a path
    // made of its name alone: the last one is reused while that name stays.
    const auto* paquete = dynamic_cast<const Paquete*>(ubicacion);
    const bool soloNombre = paquete != nullptr && paquete->PaquetePadre == nullptr;
    if (soloNombre && ubicacion == ultimaUbicacion_ && ultimaRuta_ != nullptr &&
        ubicacion->Nombre == ultimoNombre_)
        return ultimaRuta_;
    // insert returns the element already there when the text is equal, so equal paths share one
    // string. Pointers into an unordered_set stay valid across rehashing until the set is cleared.
    const std::string* ruta = &*rutas_.insert(ubicacion->ArmarRuta(true, Repositorio.get())).first;
    // Only parentless packages are cached. The cache also compares the name, because a renamed
    // package would produce a different path.
    if (soloNombre) {
        ultimaUbicacion_ = ubicacion;
        ultimoNombre_ = ubicacion->Nombre;
        ultimaRuta_ = ruta;
    }
    return ruta;
}

void ModeloDeClases::reportarErrores(std::vector<TError*>& referencias,
                                     std::vector<std::unique_ptr<TError>>& pendientes, Nodo* ubicacion) {
    std::vector<std::unique_ptr<TError>> porReportar;
    // The swap empties pendientes at once, so the caller's list never keeps records that have been
    // handed over here.
    porReportar.swap(pendientes);
    std::vector<TError*> conservados;
    // Diagnostics referred to but already owned elsewhere (reported before) stay as they are.
    for (auto ref : referencias) {
        bool pendiente = false;
        for (auto& p : porReportar)
            if (p.get() == ref) pendiente = true;
        if (!pendiente) conservados.push_back(ref);
    }
    for (auto& p : porReportar)
        if (auto kept = levantarMensaje(std::move(p), ubicacion)) conservados.push_back(kept);
    referencias = std::move(conservados);
}

// ---- Clearing
// ----------------------------------------------------------------------------------------------

void ModeloDeClases::Borrartodo() {
    // Spaces are emptied but kept, and the active space is forgotten. Objects that point at
    // classes, such as generalizations and associations, are released before the classes
    // themselves.
    for (auto& e : Espacios)
        if (e) e->borrarTodo();
    EspacioActivo = nullptr;
    herencias.clear();
    Asociaciones.clear();
    Clases.clear();
    // Nulled before Paquetes is cleared, so the root pointer never refers to a freed package.
    PaqueteRaiz = nullptr;
    Paquetes.clear();
    Enumeradores.clear();
    errores.clear();
    // Cleared together with the cache pointers below, which point into this set.
    rutas_.clear();
    ultimaUbicacion_ = nullptr;
    ultimaRuta_ = nullptr;
    ObjetosIgnorados.clear();
    reiniciarIndices();
    EstadoModelo = Creado;
}

void ModeloDeClases::destruir() {
    // After clearing, the spaces are destroyed and the repository is released; the destructor and
    // the registry operations rely on this order.
    Borrartodo();
    DestruirEspacios();
    Repositorio.reset();
    PaqueteRaiz = nullptr;
}

// ---- Object spaces
// -----------------------------------------------------------------------------------------

space::EspacioObjetos* ModeloDeClases::agregarEspacio(const std::string& NombreEspacio,
                                                      std::int32_t idPaqueteRaizEspacio,
                                                      const std::string& nombrepaqueteraizespacio,
                                                      std::int32_t DiagramID,
                                                      const std::string& DiagramaNombre) {
    auto espacio =
        space::EspacioObjetos::crear(this, NombreEspacio, idPaqueteRaizEspacio, nombrepaqueteraizespacio, "");
    espacio->IniciarEjecucion(DiagramID, DiagramaNombre);
    espacio->Modelo = this;
    auto r = espacio.get();
    Espacios.push_back(std::move(espacio));
    return r;
}

void ModeloDeClases::ActivarESpacio(space::EspacioObjetos* Espacio) {
    // The previous active space stops first, even when the same space is being activated again.
    if (EspacioActivo) EspacioActivo->EstaEjecutandose = false;
    if (!Espacio) {
        EspacioActivo = nullptr;
        return;
    }
    // An activated space is marked as not validated and as running.
    Espacio->Validado = false;
    Espacio->EstaEjecutandose = true;
    EspacioActivo = Espacio;
}

space::EspacioObjetos* ModeloDeClases::BuscarEspacioNombre(const std::string& NombreEspacio) const {
    // Matching is case-insensitive, and the newest space wins.
    for (auto it = Espacios.rbegin(); it != Espacios.rend(); ++it)
        if (*it && com::equalsNoCase((*it)->Nombre, NombreEspacio)) return it->get();
    return nullptr;
}

void ModeloDeClases::EliminarEspacio(const std::string& NombreEspacio) {
    // Unlike BuscarEspacioNombre, matching here is case-sensitive and the first space in list
    // order is taken.
    auto it = std::find_if(Espacios.begin(), Espacios.end(),
                           [&](const auto& e) { return e && e->Nombre == NombreEspacio; });
    if (it == Espacios.end()) return;
    // Moved out of the list before erasing, so the space stays alive for borrarTodo and destruir
    // and is freed when the function returns.
    auto espacio = std::move(*it);
    Espacios.erase(it);
    espacio->borrarTodo();
    // The model must not keep pointing at a space it no longer has.
    if (EspacioActivo == espacio.get()) EspacioActivo = nullptr;
    if (EspacioPredeterminado == espacio.get()) EspacioPredeterminado = nullptr;
    espacio->destruir();
}

// Every space is destroyed before the list releases it, and both space pointers are cleared so
// neither dangles.
void ModeloDeClases::DestruirEspacios() {
    for (auto& e : Espacios)
        if (e) e->destruir();
    Espacios.clear();
    EspacioActivo = nullptr;
    EspacioPredeterminado = nullptr;
}

void ModeloDeClases::_detener() {
    // Only the active space is stopped and forgotten; EspacioPredeterminado is kept.
    EstadoModelo = PendienteEjecucion;
    if (EspacioActivo) EspacioActivo->EstaEjecutandose = false;
    EspacioActivo = nullptr;
}

} // namespace orvex::model
