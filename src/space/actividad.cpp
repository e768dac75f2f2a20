// Activities and their actions: recording (with the consequences of deletions), verification, undo,
// abort and commit into the running session.
#include "space/actividad.hpp"

#include "model/diagnostic.hpp"
#include "model/modelo.hpp"
#include "platform/toolkit/application.hpp"
#include "space/codigos_ejecucion.hpp"
#include "space/paso_ejecucion.hpp"

#include <algorithm>
#include <atomic>
#include <unordered_set>

namespace orvex::space {

namespace {

// True only for a link whose patch points at an association-class instance, meaning the link
// stands for that instance.
bool esDeInstanciaAsociativa(const TinstanciaRelacion* enlace) {
    return enlace->ParcheAsociativo && enlace->ParcheAsociativo->objetoAsociativo != nullptr;
}

} // namespace

// ----- Tactividad ----------------------------------------------------------------------------------------

std::unique_ptr<Tactividad> Tactividad::crear(EspacioObjetos* Espacio) {
    // The activity starts open, with no recorded action and no undoable root. The space pointer is
    // not owned: destruir only nulls it.
    std::unique_ptr<Tactividad> actividad(new Tactividad());
    actividad->EjecutadaEn = Espacio;
    actividad->Ultima = nullptr;
    actividad->Estado = ActividadAbierta;
    return actividad;
}

Tactividad::~Tactividad() {
    // The destructor frees every still-owned action through destruir.
    destruir();
}

// Only actions without a cause become roots, and only the newest root is undoable. If roots A then
// B are recorded, A loses esdeshacible, B gains it and Ultima becomes B.
void Tactividad::marcarRaiz(TAccion* accion) {
    if (accion == nullptr || accion->Causa != nullptr) return;
    accion->esdeshacible = true;
    if (Ultima != nullptr) Ultima->esdeshacible = false;
    Ultima = accion;
}

// Appends an empty slot and returns its index; the slot stays null until colocar fills it.
std::size_t Tactividad::reservar() {
    acciones.push_back(nullptr);
    return acciones.size() - 1;
}

// colocar also runs marcarRaiz, whereas anexar does not, so every caller of anexar marks the root
// itself.
template <class T> T* Tactividad::colocar(std::size_t posicion, std::unique_ptr<T> accion) {
    T* crudo = accion.get();
    acciones[posicion] = std::move(accion);
    marcarRaiz(crudo);
    return crudo;
}

// Ownership stays in acciones; the raw pointer returned remains valid until the action is erased
// or handed to the session.
template <class T> T* Tactividad::anexar(std::unique_ptr<T> accion) {
    T* crudo = accion.get();
    acciones.push_back(std::move(accion));
    return crudo;
}

TCreacionObjeto* Tactividad::AgregarCreacionObjeto(model::Clase* LAClase, TAccion* PAdre) {
    // A null class or a missing space records nothing and returns null.
    if (LAClase == nullptr || EjecutadaEn == nullptr) return nullptr;
    auto objeto = TObjeto::Crear(LAClase);
    TObjeto* nuevo = objeto.get();
    EjecutadaEn->AgregarObjeto("", std::move(objeto)); // numbered first: the action keeps its name
    // The TCreacionObjeto constructor copies the IdNodo the space has just assigned, which
    // nombreOriginal uses later.
    auto* accion = anexar(std::make_unique<TCreacionObjeto>(this, PAdre, nuevo));
    marcarRaiz(accion);
    return accion;
}

TcreacionEnlace* Tactividad::AgregarCreacionEnlace(TObjeto* Origen, const std::string& rolorigen,
                                                   TObjeto* Destino, const std::string& roldestino,
                                                   model::Asociacion* LaAsociacion, TAccion* Padre) {
    if (Origen == nullptr || Destino == nullptr || LaAsociacion == nullptr || EjecutadaEn == nullptr)
        return nullptr;
    // The link is created and added to the space before the action exists; the action only records
    // it.
    auto enlace = TinstanciaRelacion::Crear(Origen, rolorigen, roldestino, Destino, LaAsociacion);
    TinstanciaRelacion* nuevo = enlace.get();
    EjecutadaEn->AgregarEnlace(std::move(enlace));
    auto* accion = anexar(std::make_unique<TcreacionEnlace>(this, Padre, nuevo));
    marcarRaiz(accion);
    return accion;
}

TeliminarObjeto* Tactividad::AgregarEliminacionObjeto(TObjeto* Objeto, TAccion* Padre) {
    if (Objeto == nullptr) return nullptr;
    // The deletion itself is recorded first, then its consequences. These delete the object's
    // links, cascade to composed parts and finally mark the objects deleted.
    TAccion* accion = eliminacionSinConsecuencias(Objeto, Padre, false);
    registrarConsecuencias(accion, Objeto, false);
    return static_cast<TeliminarObjeto*>(accion);
}

TeliminacionEnlace* Tactividad::AgregarEliminacionEnlace(TinstanciaRelacion* Enlace, TAccion* Padre) {
    if (Enlace == nullptr) return nullptr;
    // The TeliminacionEnlace constructor marks the link deleted itself.
    auto* accion = anexar(std::make_unique<TeliminacionEnlace>(this, Padre, Enlace));
    marcarRaiz(accion);
    return accion;
}

TinstanciacionClaseAsociativa*
Tactividad::AgregarCreacionObjetoAsociativo(model::ClaseAsociativa* LaClase, TObjeto* Origen,
                                            const std::string& RolOrigen, TObjeto* Destino,
                                            const std::string& RolDestino, TAccion* PAdre) {
    if (LaClase == nullptr || EjecutadaEn == nullptr) return nullptr;
    auto objeto = TObjeto::Crear(LaClase);
    TObjeto* nuevo = objeto.get();
    // The instance's link uses the association the class inherits. The patch and the back-pointer
    // tie link and instance to each other both ways before the space receives them together.
    auto enlace =
        TinstanciaRelacion::Crear(Origen, RolOrigen, RolDestino, Destino, LaClase->HerenciaAsociacion);
    enlace->ParcheAsociativo = std::make_unique<Parche>();
    enlace->ParcheAsociativo->objetoAsociativo = nuevo;
    nuevo->RelacionAsociativa = enlace.get();
    EjecutadaEn->AgregarObjetoAsociativo("", std::move(objeto), std::move(enlace));
    auto* accion =
        anexar(std::make_unique<TinstanciacionClaseAsociativa>(this, PAdre, nuevo, Origen, Destino));
    marcarRaiz(accion);
    return accion;
}

TeliminacionInstanciaAsociativa* Tactividad::AgregarEliminacionObjetoAsociativo(TObjeto* Objeto,
                                                                                TAccion* PAdre) {
    if (Objeto == nullptr) return nullptr;
    TAccion* accion = eliminacionSinConsecuencias(Objeto, PAdre, true);
    registrarConsecuencias(accion, Objeto, true);
    return static_cast<TeliminacionInstanciaAsociativa*>(accion);
}

TAccion* Tactividad::eliminacionSinConsecuencias(TObjeto* objeto, TAccion* causa, bool asociativa) {
    // The place is taken before any consequence is recorded: a deletion precedes its consequences.
    const std::size_t posicion = reservar();
    if (asociativa)
        return colocar(posicion, std::make_unique<TeliminacionInstanciaAsociativa>(this, causa, objeto));
    return colocar(posicion, std::make_unique<TeliminarObjeto>(this, causa, objeto));
}

void Tactividad::registrarConsecuencias(TAccion* eliminacion, TObjeto* objeto, bool asociativa) {
    // One frame per deletion under way: its object, the link it is at and whether that link's own
    // deletion (first half) is done and the composition cascade (second half) is next.
    struct Marco {
        TAccion* accion;
        TObjeto* objeto;
        bool asociativa;
        std::size_t indice = 0;
        bool cascadaPendiente = false;
        TAccion* causaCascada = nullptr;
    };
    // Depth-first with an explicit stack. The first frame is the deletion the caller has already
    // recorded.
    std::vector<Marco> pila{{eliminacion, objeto, asociativa}};
    // Objects whose deletion this cascade has recorded: reaching one again records nothing more (an
    // association-class instance at an end of its own link is reached through that link while its own
    // deletion is under way).
    std::unordered_set<const TObjeto*> registrados{objeto};
    auto primeraVez = [&](const TObjeto* o) {
        // Only live objects not yet reached count; insert's second member is false on a repeat.
        return o->Estado == TEstadoObjetos::ObjetoCreado && registrados.insert(o).second;
    };
    while (!pila.empty()) {
        Marco& marco = pila.back();
        // The index has passed the last entry of relaciones, so this frame is finished.
        if (marco.indice >= marco.objeto->relaciones.size()) {
            // Every live link is handled: the object goes (once; a cascade may have reached it before).
            TObjeto* terminado = marco.objeto;
            pila.pop_back();
            // The object is marked deleted only after all its links are handled, so every link
            // deletion and cascade is recorded while the object is still live.
            if (terminado->Estado == TEstadoObjetos::ObjetoCreado) terminado->eliminar();
            continue;
        }
        TinstanciaRelacion* enlace = marco.objeto->relaciones[marco.indice];
        if (!marco.cascadaPendiente) {
            // Null links and links already deleted are skipped.
            if (enlace == nullptr || enlace->estado != EnlaceCreado) {
                ++marco.indice;
                continue;
            }
            // The link goes, with the association-class instance it stands for when there is one. The
            // parts of an instance being deleted hang under the link deletion.
            marco.cascadaPendiente = true;
            // By default, parts cascade under this object's own deletion.
            marco.causaCascada = marco.accion;
            if (esDeInstanciaAsociativa(enlace)) {
                TObjeto* instancia = enlace->ParcheAsociativo->objetoAsociativo;
                if (!primeraVez(instancia)) continue; // its deletion, recorded already, ends the link
                // cascadaPendiente is already set, so when the instance's frame is popped, this
                // frame resumes at the composition half for the same link.
                TAccion* nueva = eliminacionSinConsecuencias(instancia, marco.accion, true);
                pila.push_back({nueva, instancia, true}); // marco is not used after this
            } else {
                TAccion* eliminacionEnlace = AgregarEliminacionEnlace(enlace, marco.accion);
                if (marco.asociativa) marco.causaCascada = eliminacionEnlace;
            }
            continue;
        }
        // Composition cascade: when the object plays the whole's end, the object at the other end goes too.
        marco.cascadaPendiente = false;
        // Each link is visited at most twice: once to delete it and once for the cascade. After
        // that the index moves on.
        ++marco.indice;
        const model::Asociacion* asociacion = enlace->MiRelacion;
        if (asociacion == nullptr || !asociacion->tieneTerminos()) continue;
        // In order means the link's Origen sits at the association's Origen end; out of order
        // swaps the ends.
        const bool enOrden = enlace->estaenorden();
        const model::TerminoAsociacion* finObjeto = nullptr;
        TObjeto* otro = nullptr;
        if (enlace->Origen == marco.objeto) {
            // For example, with the object at the link's Origen and the link in order, the object
            // plays the association's Origen end.
            finObjeto = enOrden ? asociacion->Origen.get() : asociacion->Destino.get();
            otro = enlace->Destino;
        } else {
            finObjeto = enOrden ? asociacion->Destino.get() : asociacion->Origen.get();
            otro = enlace->Origen;
        }
        // Only when the object's end is a composition does the other end go too. Objects already
        // reached, or already deleted, are skipped, which stops cycles.
        if (otro == nullptr || !finObjeto->EsComposicion || !primeraVez(otro)) continue;
        const bool otroAsociativo = otro->EsInstanciaAsociativa;
        // The part's deletion hangs under causaCascada, which is the deletion itself or, for an
        // association-class instance, its link deletion.
        TAccion* nueva = eliminacionSinConsecuencias(otro, marco.causaCascada, otroAsociativo);
        pila.push_back({nueva, otro, otroAsociativo}); // marco is not used after this
    }
}

TModificacionPropiedad* Tactividad::AgregarModificacionPropiedad(TObjeto* Objeto,
                                                                 TInstanciaPropiedad* Propiedad,
                                                                 const std::string& Valor, TAccion* PAdre) {
    // A null property means a rename; see the TModificacionPropiedad constructor.
    if (Objeto == nullptr) return nullptr;
    auto* accion = anexar(std::make_unique<TModificacionPropiedad>(this, PAdre, Objeto, Propiedad, Valor));
    marcarRaiz(accion);
    return accion;
}

bool Tactividad::Verificar() {
    // One fresh pass number for the whole activity lets each object's consistency be computed
    // once, however many actions affect it.
    const std::uint32_t pasada = TAccion::nuevaPasada();
    bool todas = true;
    for (const auto& accion : acciones) {
        // Null slots are skipped, and the loop stops at the first action that fails.
        if (accion && !accion->Verificar(pasada)) {
            todas = false;
            break;
        }
    }
    // Only a fully passing check makes the activity committable; a failing one reopens it.
    Estado = todas ? ActividadActualizable : ActividadAbierta;
    return todas;
}

void Tactividad::Actualizar() {
    if (Estado != ActividadActualizable) {
        // Without a successful Verificar, nothing is committed and only the message is shown.
        toolkit::ShowMessage("a ocurrido un error, la actividad no es actualizable");
        return;
    }
    Tsesion* sesion = EjecutadaEn != nullptr ? EjecutadaEn->sesionactiva.get() : nullptr;
    // Room is reserved up front for every slot, null slots included.
    if (sesion != nullptr) sesion->reservar(acciones.size());
    for (auto& accion : acciones) {
        if (!accion) continue;
        accion->Actualizar();
        // Each action reports itself to the model before its ownership moves to the session.
        // Without a session, actions are reported and then destroyed by the swap below.
        if (sesion != nullptr) sesion->agregarAccion(std::move(accion));
    }
    // Committed actions belong to the session from here on; nothing is left to undo, and the list lets go
    // of its room.
    std::vector<std::unique_ptr<TAccion>>().swap(acciones);
    Ultima = nullptr;
    Actual = nullptr;
}

void Tactividad::DeshacerUltimaAccion() {
    // Only the newest root is undone, together with the tree of its consequences.
    TAccion* raiz = Ultima;
    if (raiz == nullptr) return;
    raiz->Deshacer();
    std::unordered_set<const TAccion*> arbol;
    std::vector<const TAccion*> pendientes{raiz};
    while (!pendientes.empty()) {
        const TAccion* a = pendientes.back();
        pendientes.pop_back();
        // The insert removes duplicates, so an action reached twice counts once and the size
        // comparison below holds.
        if (!arbol.insert(a).second) continue;
        for (const TAccion* hija : a->Consecuencias)
            pendientes.push_back(hija);
    }
    // Actual is cleared if it points into the tree that is about to be freed.
    if (Actual != nullptr && arbol.count(Actual) != 0) Actual = nullptr;
    // Everything recorded after the newest root is one of its consequences, so the tree is normally the
    // tail of the list: cut it there and keep undoing a long activity linear. A tail holding anything
    // else (a caller that gave an older action as parent) falls back to removing the tree item by item.
    auto inicio = acciones.end();
    while (inicio != acciones.begin() && arbol.count(std::prev(inicio)->get()) != 0)
        --inicio;
    // The tree fills the whole tail exactly when the counts match. For example, with 10 actions
    // and a tree of 3 that are the last 3, those 3 are cut with one erase.
    if (static_cast<std::size_t>(acciones.end() - inicio) == arbol.size())
        acciones.erase(inicio, acciones.end());
    else
        std::erase_if(acciones, [&arbol](const std::unique_ptr<TAccion>& a) {
            // The fallback also drops null slots.
            return !a || arbol.count(a.get()) != 0;
        });
    Ultima = nullptr;
    // The newest remaining root becomes undoable again; if none is left, Ultima stays null.
    for (auto it = acciones.rbegin(); it != acciones.rend(); ++it) {
        if ((*it)->Causa == nullptr) {
            Ultima = it->get();
            Ultima->esdeshacible = true;
            break;
        }
    }
}

void Tactividad::Abortar() {
    // Only causeless actions are undone here, newest first, and null slots are skipped.
    for (auto it = acciones.rbegin(); it != acciones.rend(); ++it)
        if (*it && (*it)->Causa == nullptr) (*it)->Deshacer();
    // Everything is undone: the actions cannot be undone a second time.
    acciones.clear();
    Ultima = nullptr;
    Actual = nullptr;
}

void Tactividad::destruir() {
    // Clearing frees the actions. With EjecutadaEn null, the creation calls afterwards return null
    // without recording anything.
    acciones.clear();
    Ultima = nullptr;
    Actual = nullptr;
    EjecutadaEn = nullptr;
}

// ----- TAccion -------------------------------------------------------------------------------------------

TAccion::TAccion(Tactividad* actividad, TAccion* causa) : Actividad(actividad), Causa(causa) {
    // Each action registers with its cause, in recording order, which builds the tree that
    // deshacerArbol and DeshacerUltimaAccion walk.
    if (causa != nullptr) causa->Consecuencias.push_back(this);
}

TAccion::~TAccion() = default;

void TAccion::afectar(TObjeto* objeto) {
    // Null objects are not recorded, so Verificar never sees them from here.
    if (objeto != nullptr) ObjetosAfectados.push_back(objeto);
}

void TAccion::DeshacerHijos() {
    deshacerArbol(false);
}

void TAccion::deshacerArbol(bool incluirPropio) {
    // Post-order over the cause tree (pre-order for a value change), as nested Deshacer calls would go,
    // but with an explicit stack: cascades can be as deep as the population.
    struct Marco {
        TAccion* accion;
        std::size_t siguiente;
    };
    std::vector<Marco> pila;
    // Actions that undo themselves before their children do so on entry; all others are undone
    // when their frame is popped.
    auto entrar = [&pila](TAccion* a) {
        if (a->propioAntesQueHijos()) a->deshacerPropio();
        pila.push_back({a, 0});
    };
    if (incluirPropio) {
        entrar(this);
    } else {
        // Without incluirPropio, the root's frame is pushed without undoing it, and it is skipped
        // when popped.
        pila.push_back({this, 0});
    }
    while (!pila.empty()) {
        Marco& marco = pila.back();
        if (marco.siguiente < marco.accion->Consecuencias.size()) {
            TAccion* hija = marco.accion->Consecuencias[marco.siguiente++];
            // Null consequences are skipped.
            if (hija != nullptr) entrar(hija); // marco is not used after this
            continue;
        }
        TAccion* terminada = marco.accion;
        pila.pop_back();
        if (terminada == this && !incluirPropio) continue;
        if (!terminada->propioAntesQueHijos()) terminada->deshacerPropio();
    }
}

bool TAccion::Verificar() {
    return Verificar(nuevaPasada());
}

std::uint32_t TAccion::nuevaPasada() {
    // One counter is shared by every activity, and the atomic increment gives concurrent passes
    // distinct numbers.
    static std::atomic<std::uint32_t> ultima{0};
    std::uint32_t pasada = ++ultima;
    // On wrap-around the increment yields 0 once, and the second increment then gives 1.
    if (pasada == 0) pasada = ++ultima; // 0 is the number of no pass
    return pasada;
}

bool TAccion::Verificar(std::uint32_t pasada) {
    // A value change checks only the changed property; a missing object or property counts as
    // passing.
    if (const TModificacionPropiedad* modificacion = comoModificacion()) {
        if (modificacion->Propiedad == nullptr || modificacion->Objeto == nullptr) return true;
        return modificacion->Objeto->ComprobarPropiedad(modificacion->Propiedad);
    }
    bool todos = true;
    for (TObjeto* objeto : ObjetosAfectados) {
        if (objeto == nullptr) continue;
        // The result is cached per object for the pass, so an object affected by several actions
        // is checked once.
        if (objeto->pasadaVerificada != pasada) {
            objeto->consistenteEnPasada = objeto->esConsistente();
            objeto->pasadaVerificada = pasada;
        }
        // The loop does not stop at a failure: every affected object still gets its cache filled
        // for this pass.
        if (!objeto->consistenteEnPasada) todos = false;
    }
    return todos;
}

bool TAccion::estaobjetoAfectado(const TObjeto* Objeto) const {
    return std::find(ObjetosAfectados.begin(), ObjetosAfectados.end(), Objeto) != ObjetosAfectados.end();
}

void TAccion::informar(const AvisoPaso& aviso) const {
    EspacioObjetos* espacio = Actividad != nullptr ? Actividad->EjecutadaEn : nullptr;
    // Without a space or a model, reporting is silently skipped.
    if (espacio == nullptr || espacio->Modelo == nullptr) return;
    espacio->Modelo->levantarPaso(aviso, espacio->PaqueteRaiz.get());
}

// ----- Object creation -----------------------------------------------------------------------------------

TCreacionObjeto::TCreacionObjeto(Tactividad* actividad, TAccion* causa, TObjeto* objeto)
    : TAccion(actividad, causa), ObjetoCreado(objeto),
      claseCreada_(objeto != nullptr ? objeto->MiClase : nullptr),
      numeroCreado_(objeto != nullptr ? objeto->IdNodo : 0) {
    afectar(objeto);
}

std::string TCreacionObjeto::nombreOriginal() const {
    // Uses the class and number captured at construction, so the name survives undo destroying the
    // object: class "Punto" with number 3 gives "Punto3".
    return (claseCreada_ != nullptr ? claseCreada_->Nombre : std::string()) + std::to_string(numeroCreado_);
}

void TCreacionObjeto::deshacerPropio() {
    if (ObjetoCreado == nullptr || Actividad == nullptr || Actividad->EjecutadaEn == nullptr) return;
    Actividad->EjecutadaEn->DestruirObjeto(ObjetoCreado);
    --Actividad->EjecutadaEn->contadorobjetos; // the number is handed out again
    // Clearing the pointer and the affected list makes a second undo do nothing, and keeps
    // Verificar away from the destroyed object.
    ObjetoCreado = nullptr;
    ObjetosAfectados.clear();
}

void TCreacionObjeto::Actualizar() {
    informar(AvisoPaso::objeto(kCreacionObjeto.tipomensaje, ObjetoCreado));
}

// ----- Link creation -------------------------------------------------------------------------------------

TcreacionEnlace::TcreacionEnlace(Tactividad* actividad, TAccion* causa, TinstanciaRelacion* enlace)
    : TAccion(actividad, causa), EnLace(enlace) {
    afectar(enlace->Origen);
    afectar(enlace->Destino);
}

void TcreacionEnlace::deshacerPropio() {
    if (EnLace == nullptr || Actividad == nullptr || Actividad->EjecutadaEn == nullptr) return;
    Actividad->EjecutadaEn->DestruirRelacion(EnLace); // link numbers are never given back
    // Nulling the link makes a second undo, and later reports, skip it.
    EnLace = nullptr;
}

void TcreacionEnlace::Actualizar() {
    informar(AvisoPaso::enlace(kCreacionEnlace.tipomensaje, EnLace));
}

// ----- Object deletion -----------------------------------------------------------------------------------

TeliminarObjeto::TeliminarObjeto(Tactividad* actividad, TAccion* causa, TObjeto* objeto)
    : TAccion(actividad, causa), ObjetoEliminado(objeto) {
    afectar(objeto);
}

void TeliminarObjeto::deshacerPropio() {
    // The object is revived only while it is still deleted, so undoing twice does nothing more.
    if (ObjetoEliminado != nullptr && ObjetoEliminado->Estado == TEstadoObjetos::ObjetoEliminado)
        ObjetoEliminado->Revivir();
}

void TeliminarObjeto::Actualizar() {
    informar(AvisoPaso::objeto(kEliminacionObjeto.tipomensaje, ObjetoEliminado));
}

// ----- Link deletion -------------------------------------------------------------------------------------

TeliminacionEnlace::TeliminacionEnlace(Tactividad* actividad, TAccion* causa, TinstanciaRelacion* enlace)
    : TAccion(actividad, causa), Enlace(enlace) {
    // The link is marked deleted as soon as the action is constructed, before its ends are
    // recorded.
    enlace->Eliminar();
    afectar(enlace->Origen);
    afectar(enlace->Destino);
}

void TeliminacionEnlace::deshacerPropio() {
    // Unlike the object deletions, this revives the link without checking its state.
    if (Enlace != nullptr) Enlace->Revivir();
}

void TeliminacionEnlace::Actualizar() {
    informar(AvisoPaso::enlace(kEliminacionEnlace.tipomensaje, Enlace));
}

// ----- Association-class instance creation ---------------------------------------------------------------

TinstanciacionClaseAsociativa::TinstanciacionClaseAsociativa(Tactividad* actividad, TAccion* causa,
                                                             TObjeto* objeto, TObjeto* origen,
                                                             TObjeto* destino)
    : TAccion(actividad, causa), Objeto(objeto), Origen(origen), Destino(destino) {
    afectar(objeto);
    afectar(origen);
    afectar(destino);
}

void TinstanciacionClaseAsociativa::deshacerPropio() {
    if (Objeto == nullptr || Actividad == nullptr || Actividad->EjecutadaEn == nullptr) return;
    // Destroying the link destroys the instance with it; the object counter is left as it is.
    Actividad->EjecutadaEn->DestruirRelacion(Objeto->RelacionAsociativa);
    // Nulling Objet makes a repeated undo a no-op, and clearing the list keeps Verificar off the
    // destroyed objects.
    Objeto = nullptr;
    ObjetosAfectados.clear();
}

void TinstanciacionClaseAsociativa::Actualizar() {
    informar(AvisoPaso::objetoAsociativo(kCreacionObjetoAsociativo.tipomensaje, Objeto, Origen, Destino));
}

// ----- Association-class instance deletion ---------------------------------------------------------------

TeliminacionInstanciaAsociativa::TeliminacionInstanciaAsociativa(Tactividad* actividad, TAccion* causa,
                                                                 TObjeto* objeto)
    : TAccion(actividad, causa), Objeto(objeto) {
    afectar(objeto);
    // The link's two ends are recorded as affected too; an instance without a link records only
    // itself.
    if (objeto->RelacionAsociativa != nullptr) {
        afectar(objeto->RelacionAsociativa->Origen);
        afectar(objeto->RelacionAsociativa->Destino);
    }
}

void TeliminacionInstanciaAsociativa::deshacerPropio() {
    if (Objeto != nullptr && Objeto->Estado == TEstadoObjetos::ObjetoEliminado) Objeto->Revivir();
}

void TeliminacionInstanciaAsociativa::Actualizar() {
    // A missing object or link is reported with null ends.
    const TinstanciaRelacion* relacion = Objeto != nullptr ? Objeto->RelacionAsociativa : nullptr;
    const TObjeto* origen = relacion != nullptr ? relacion->Origen : nullptr;
    const TObjeto* destino = relacion != nullptr ? relacion->Destino : nullptr;
    informar(AvisoPaso::objetoAsociativo(kEliminacionObjetoAsociativo.tipomensaje, Objeto, origen, destino));
}

// ----- Value and name changes ----------------------------------------------------------------------------

TModificacionPropiedad::TModificacionPropiedad(Tactividad* actividad, TAccion* causa, TObjeto* objeto,
                                               TInstanciaPropiedad* propiedad, const std::string& valor)
    : TAccion(actividad, causa), ValorModificado(valor), Objeto(objeto), Propiedad(propiedad) {
    afectar(objeto);
    if (propiedad != nullptr) {
        // The object's own slot for that property definition is preferred, and the given instance
        // is used only when the object has none. The old value is saved and the new one written at
        // once.
        TInstanciaPropiedad* slot = objeto->buscarPropiedades(propiedad->miPropiedad);
        if (slot == nullptr) slot = propiedad;
        ValorOriginal = slot->valor;
        slot->valor = valor;
    } else {
        // With no property, the change is a rename of the object.
        ValorOriginal = objeto->Nombre;
        objeto->Nombre = valor;
    }
}

void TModificacionPropiedad::deshacerPropio() {
    if (Objeto != nullptr) {
        if (Propiedad != nullptr) {
            // The same slot lookup as in the constructor, so the old value is restored where the
            // new one was written.
            TInstanciaPropiedad* slot = Objeto->buscarPropiedades(Propiedad->miPropiedad);
            if (slot == nullptr) slot = Propiedad;
            slot->valor = ValorOriginal;
        } else {
            Objeto->Nombre = ValorOriginal;
        }
    }
}

void TModificacionPropiedad::Actualizar() {
    const std::string* atributo =
        Propiedad != nullptr && Propiedad->miPropiedad != nullptr ? &Propiedad->miPropiedad->Nombre : nullptr;
    informar(AvisoPaso::atributo(kModificacionAtributo.tipomensaje, atributo, Objeto, ValorModificado));
}

} // namespace orvex::space
