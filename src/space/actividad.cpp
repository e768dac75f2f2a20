// Activities and their actions: recording (with the consequences of deletions), verification, undo,
// abort and commit into the running session.
#include "space/actividad.hpp"

#include <algorithm>
#include <unordered_set>

#include "addin/messages/tmensaje.hpp"
#include "model/diagnostic.hpp"
#include "model/modelo.hpp"
#include "platform/toolkit/application.hpp"

namespace orvex::space {

namespace {

using addin::TMensaje;

std::string nombreDe(const TObjeto* objeto) { return objeto != nullptr ? objeto->Nombre : ""; }

std::string claseDe(const TObjeto* objeto) {
    return objeto != nullptr && objeto->MiClase != nullptr ? objeto->MiClase->Nombre : "";
}

std::string asociacionDe(const TinstanciaRelacion* enlace) {
    return enlace != nullptr && enlace->MiRelacion != nullptr ? enlace->MiRelacion->Nombre : "";
}

bool esDeInstanciaAsociativa(const TinstanciaRelacion* enlace) {
    return enlace->ParcheAsociativo && enlace->ParcheAsociativo->objetoAsociativo != nullptr;
}

// The consequences of deleting objeto (an ordinary object or an association-class instance): each live
// link goes (with its association-class instance, if it stands for one), and so does every part of which
// objeto is the whole. causaCascadaEnlace: the cascaded deletion hangs under the link deletion rather than
// under the object deletion (the association-class instance's rule).
void registrarConsecuencias(Tactividad& actividad, TAccion* causa, TObjeto* objeto, bool causaCascadaEnlace) {
    // By index: consequences only change states, never the list, but an index stays valid regardless.
    for (std::size_t i = 0; i < objeto->relaciones.size(); ++i) {
        TinstanciaRelacion* enlace = objeto->relaciones[i];
        if (enlace == nullptr || enlace->estado != EnlaceCreado) continue;
        TAccion* causaCascada = causa;
        if (esDeInstanciaAsociativa(enlace)) {
            actividad.AgregarEliminacionObjetoAsociativo(enlace->ParcheAsociativo->objetoAsociativo, causa);
        } else {
            TAccion* eliminacion = actividad.AgregarEliminacionEnlace(enlace, causa);
            if (causaCascadaEnlace) causaCascada = eliminacion;
        }
        const model::Asociacion* asociacion = enlace->MiRelacion;
        if (asociacion == nullptr || !asociacion->tieneTerminos()) continue;
        const bool enOrden = enlace->estaenorden();
        const model::TerminoAsociacion* finObjeto = nullptr;
        TObjeto* otro = nullptr;
        if (enlace->Origen == objeto) {
            finObjeto = enOrden ? asociacion->Origen.get() : asociacion->Destino.get();
            otro = enlace->Destino;
        } else {
            finObjeto = enOrden ? asociacion->Destino.get() : asociacion->Origen.get();
            otro = enlace->Origen;
        }
        if (otro == nullptr || !finObjeto->EsComposicion) continue;
        if (otro->EsInstanciaAsociativa)
            actividad.AgregarEliminacionObjetoAsociativo(otro, causaCascada);
        else
            actividad.AgregarEliminacionObjeto(otro, causaCascada);
    }
}

} // namespace

// ----- Tactividad ----------------------------------------------------------------------------------------

std::unique_ptr<Tactividad> Tactividad::crear(EspacioObjetos* Espacio) {
    std::unique_ptr<Tactividad> actividad(new Tactividad());
    actividad->EjecutadaEn = Espacio;
    actividad->Ultima = nullptr;
    actividad->Estado = ActividadAbierta;
    return actividad;
}

Tactividad::~Tactividad() { destruir(); }

void Tactividad::marcarRaiz(TAccion* accion) {
    if (accion == nullptr || accion->Causa != nullptr) return;
    accion->esdeshacible = true;
    if (Ultima != nullptr) Ultima->esdeshacible = false;
    Ultima = accion;
}

std::size_t Tactividad::reservar() {
    acciones.push_back(nullptr);
    return acciones.size() - 1;
}

template <class T>
T* Tactividad::colocar(std::size_t posicion, std::unique_ptr<T> accion) {
    T* crudo = accion.get();
    acciones[posicion] = std::move(accion);
    marcarRaiz(crudo);
    return crudo;
}

template <class T>
T* Tactividad::anexar(std::unique_ptr<T> accion) {
    T* crudo = accion.get();
    acciones.push_back(std::move(accion));
    return crudo;
}

TCreacionObjeto* Tactividad::AgregarCreacionObjeto(model::Clase* LAClase, TAccion* PAdre) {
    if (LAClase == nullptr || EjecutadaEn == nullptr) return nullptr;
    auto objeto = TObjeto::Crear(LAClase);
    TObjeto* nuevo = objeto.get();
    auto* accion = anexar(std::make_unique<TCreacionObjeto>(this, PAdre, nuevo));
    EjecutadaEn->AgregarObjeto("", std::move(objeto));
    accion->nombreOriginal = nuevo->Nombre;
    marcarRaiz(accion);
    return accion;
}

TcreacionEnlace* Tactividad::AgregarCreacionEnlace(TObjeto* Origen, const std::string& rolorigen, TObjeto* Destino,
                                                   const std::string& roldestino, model::Asociacion* LaAsociacion,
                                                   TAccion* Padre) {
    if (Origen == nullptr || Destino == nullptr || LaAsociacion == nullptr || EjecutadaEn == nullptr) return nullptr;
    auto enlace = TinstanciaRelacion::Crear(Origen, rolorigen, roldestino, Destino, LaAsociacion);
    TinstanciaRelacion* nuevo = enlace.get();
    EjecutadaEn->AgregarEnlace(std::move(enlace));
    auto* accion = anexar(std::make_unique<TcreacionEnlace>(this, Padre, nuevo));
    marcarRaiz(accion);
    return accion;
}

TeliminarObjeto* Tactividad::AgregarEliminacionObjeto(TObjeto* Objeto, TAccion* Padre) {
    if (Objeto == nullptr) return nullptr;
    const std::size_t posicion = reservar();
    return colocar(posicion, std::make_unique<TeliminarObjeto>(this, Padre, Objeto));
}

TeliminacionEnlace* Tactividad::AgregarEliminacionEnlace(TinstanciaRelacion* Enlace, TAccion* Padre) {
    if (Enlace == nullptr) return nullptr;
    auto* accion = anexar(std::make_unique<TeliminacionEnlace>(this, Padre, Enlace));
    marcarRaiz(accion);
    return accion;
}

TinstanciacionClaseAsociativa* Tactividad::AgregarCreacionObjetoAsociativo(model::ClaseAsociativa* LaClase,
                                                                           TObjeto* Origen, const std::string& RolOrigen,
                                                                           TObjeto* Destino,
                                                                           const std::string& RolDestino,
                                                                           TAccion* PAdre) {
    if (LaClase == nullptr || EjecutadaEn == nullptr) return nullptr;
    auto objeto = TObjeto::Crear(LaClase);
    TObjeto* nuevo = objeto.get();
    auto enlace = TinstanciaRelacion::Crear(Origen, RolOrigen, RolDestino, Destino, LaClase->HerenciaAsociacion);
    enlace->ParcheAsociativo = std::make_unique<Parche>();
    enlace->ParcheAsociativo->objetoAsociativo = nuevo;
    nuevo->RelacionAsociativa = enlace.get();
    EjecutadaEn->AgregarObjetoAsociativo("", std::move(objeto), std::move(enlace));
    auto* accion = anexar(std::make_unique<TinstanciacionClaseAsociativa>(this, PAdre, nuevo, Origen, Destino));
    marcarRaiz(accion);
    return accion;
}

TeliminacionInstanciaAsociativa* Tactividad::AgregarEliminacionObjetoAsociativo(TObjeto* Objeto, TAccion* PAdre) {
    if (Objeto == nullptr) return nullptr;
    const std::size_t posicion = reservar();
    return colocar(posicion, std::make_unique<TeliminacionInstanciaAsociativa>(this, PAdre, Objeto));
}

TModificacionPropiedad* Tactividad::AgregarModificacionPropiedad(TObjeto* Objeto, TInstanciaPropiedad* Propiedad,
                                                                 const std::string& Valor, TAccion* PAdre) {
    if (Objeto == nullptr) return nullptr;
    auto* accion = anexar(std::make_unique<TModificacionPropiedad>(this, PAdre, Objeto, Propiedad, Valor));
    marcarRaiz(accion);
    return accion;
}

bool Tactividad::Verificar() {
    bool todas = true;
    for (const auto& accion : acciones) {
        if (accion && !accion->Verificar()) {
            todas = false;
            break;
        }
    }
    Estado = todas ? ActividadActualizable : ActividadAbierta;
    return todas;
}

void Tactividad::Actualizar() {
    if (Estado != ActividadActualizable) {
        toolkit::ShowMessage("a ocurrido un error, la actividad no es actualizable");
        return;
    }
    Tsesion* sesion = EjecutadaEn != nullptr ? EjecutadaEn->sesionactiva.get() : nullptr;
    for (auto& accion : acciones) {
        if (!accion) continue;
        accion->Actualizar();
        if (sesion != nullptr) sesion->agregarAccion(std::move(accion));
    }
    // Committed actions belong to the session from here on; nothing is left to undo.
    acciones.clear();
    Ultima = nullptr;
    Actual = nullptr;
}

void Tactividad::DeshacerUltimaAccion() {
    TAccion* raiz = Ultima;
    if (raiz == nullptr) return;
    raiz->Deshacer();
    std::unordered_set<const TAccion*> arbol;
    std::vector<const TAccion*> pendientes{raiz};
    while (!pendientes.empty()) {
        const TAccion* a = pendientes.back();
        pendientes.pop_back();
        if (!arbol.insert(a).second) continue;
        for (const TAccion* hija : a->Consecuencias) pendientes.push_back(hija);
    }
    if (Actual != nullptr && arbol.count(Actual) != 0) Actual = nullptr;
    // Everything recorded after the newest root is one of its consequences, so the tree is normally the
    // tail of the list: cut it there and keep undoing a long activity linear. A tail holding anything
    // else (a caller that gave an older action as parent) falls back to removing the tree item by item.
    auto inicio = acciones.end();
    while (inicio != acciones.begin() && arbol.count(std::prev(inicio)->get()) != 0) --inicio;
    if (static_cast<std::size_t>(acciones.end() - inicio) == arbol.size())
        acciones.erase(inicio, acciones.end());
    else
        std::erase_if(acciones,
                      [&arbol](const std::unique_ptr<TAccion>& a) { return !a || arbol.count(a.get()) != 0; });
    Ultima = nullptr;
    for (auto it = acciones.rbegin(); it != acciones.rend(); ++it) {
        if ((*it)->Causa == nullptr) {
            Ultima = it->get();
            Ultima->esdeshacible = true;
            break;
        }
    }
}

void Tactividad::Abortar() {
    for (auto it = acciones.rbegin(); it != acciones.rend(); ++it)
        if (*it && (*it)->Causa == nullptr) (*it)->Deshacer();
    // Everything is undone: the actions cannot be undone a second time.
    acciones.clear();
    Ultima = nullptr;
    Actual = nullptr;
}

void Tactividad::destruir() {
    acciones.clear();
    Ultima = nullptr;
    Actual = nullptr;
    EjecutadaEn = nullptr;
}

// ----- TAccion -------------------------------------------------------------------------------------------

TAccion::TAccion(Tactividad* actividad, TAccion* causa) : Actividad(actividad), Causa(causa) {
    if (causa != nullptr) causa->Consecuencias.push_back(this);
}

TAccion::~TAccion() = default;

void TAccion::afectar(TObjeto* objeto) {
    if (objeto != nullptr) ObjetosAfectados.push_back(objeto);
}

void TAccion::DeshacerHijos() {
    for (TAccion* consecuencia : Consecuencias) consecuencia->Deshacer();
}

bool TAccion::Verificar() {
    if (const auto* modificacion = dynamic_cast<const TModificacionPropiedad*>(this)) {
        if (modificacion->Propiedad == nullptr || modificacion->Objeto == nullptr) return true;
        return modificacion->Objeto->ComprobarPropiedad(modificacion->Propiedad);
    }
    bool todos = true;
    for (TObjeto* objeto : ObjetosAfectados)
        if (objeto != nullptr && !objeto->esConsistente()) todos = false;
    return todos;
}

bool TAccion::estaobjetoAfectado(const TObjeto* Objeto) const {
    return std::find(ObjetosAfectados.begin(), ObjetosAfectados.end(), Objeto) != ObjetosAfectados.end();
}

void TAccion::informar(model::tipotextomensaje tipo, const std::string& codigo, const std::string& texto) const {
    EspacioObjetos* espacio = Actividad != nullptr ? Actividad->EjecutadaEn : nullptr;
    if (espacio == nullptr || espacio->Modelo == nullptr) return;
    model::Nodo* ubicacion = espacio->PaqueteRaiz.get();
    espacio->Modelo->levantarMensaje(model::TError::crear(model::esEjec, texto, ubicacion, "", tipo, codigo, 1),
                                     ubicacion);
}

// ----- Object creation -----------------------------------------------------------------------------------

TCreacionObjeto::TCreacionObjeto(Tactividad* actividad, TAccion* causa, TObjeto* objeto)
    : TAccion(actividad, causa), ObjetoCreado(objeto) {
    afectar(objeto);
}

void TCreacionObjeto::Deshacer() {
    DeshacerHijos();
    if (ObjetoCreado == nullptr || Actividad == nullptr || Actividad->EjecutadaEn == nullptr) return;
    Actividad->EjecutadaEn->DestruirObjeto(ObjetoCreado);
    --Actividad->EjecutadaEn->contadorobjetos; // the number is handed out again
    ObjetoCreado = nullptr;
    ObjetosAfectados.clear();
}

void TCreacionObjeto::Actualizar() {
    informar(model::creacion_Objeto, "EM0003",
             TMensaje::ejecucioncreacionobjeto(TMensaje::nombreAnalista(), nombreDe(ObjetoCreado),
                                               claseDe(ObjetoCreado)));
}

// ----- Link creation -------------------------------------------------------------------------------------

TcreacionEnlace::TcreacionEnlace(Tactividad* actividad, TAccion* causa, TinstanciaRelacion* enlace)
    : TAccion(actividad, causa), EnLace(enlace) {
    afectar(enlace->Origen);
    afectar(enlace->Destino);
}

void TcreacionEnlace::Deshacer() {
    DeshacerHijos();
    if (EnLace == nullptr || Actividad == nullptr || Actividad->EjecutadaEn == nullptr) return;
    Actividad->EjecutadaEn->DestruirRelacion(EnLace); // link numbers are never given back
    EnLace = nullptr;
}

void TcreacionEnlace::Actualizar() {
    const TObjeto* origen = EnLace != nullptr ? EnLace->Origen : nullptr;
    const TObjeto* destino = EnLace != nullptr ? EnLace->Destino : nullptr;
    informar(model::Creacion_enlace, "EM0005",
             TMensaje::ejecucioncreacionenlace(TMensaje::nombreAnalista(), asociacionDe(EnLace), nombreDe(origen),
                                               claseDe(origen), nombreDe(destino), claseDe(destino),
                                               EnLace != nullptr ? EnLace->Rolorigen : "",
                                               EnLace != nullptr ? EnLace->roldestino : ""));
}

// ----- Object deletion -----------------------------------------------------------------------------------

TeliminarObjeto::TeliminarObjeto(Tactividad* actividad, TAccion* causa, TObjeto* objeto)
    : TAccion(actividad, causa), ObjetoEliminado(objeto) {
    afectar(objeto);
    registrarConsecuencias(*actividad, this, objeto, false);
    if (objeto->Estado == TEstadoObjetos::ObjetoCreado) objeto->eliminar();
}

void TeliminarObjeto::Deshacer() {
    DeshacerHijos();
    if (ObjetoEliminado != nullptr && ObjetoEliminado->Estado == TEstadoObjetos::ObjetoEliminado)
        ObjetoEliminado->Revivir();
}

void TeliminarObjeto::Actualizar() {
    informar(model::Eliminacion_objeto, "EM0004",
             TMensaje::ejecucioneliminacionobjeto(TMensaje::nombreAnalista(), nombreDe(ObjetoEliminado),
                                                  claseDe(ObjetoEliminado)));
}

// ----- Link deletion -------------------------------------------------------------------------------------

TeliminacionEnlace::TeliminacionEnlace(Tactividad* actividad, TAccion* causa, TinstanciaRelacion* enlace)
    : TAccion(actividad, causa), Enlace(enlace) {
    enlace->Eliminar();
    afectar(enlace->Origen);
    afectar(enlace->Destino);
}

void TeliminacionEnlace::Deshacer() {
    DeshacerHijos();
    if (Enlace != nullptr) Enlace->Revivir();
}

void TeliminacionEnlace::Actualizar() {
    const TObjeto* origen = Enlace != nullptr ? Enlace->Origen : nullptr;
    const TObjeto* destino = Enlace != nullptr ? Enlace->Destino : nullptr;
    informar(model::Eliminacion_enlace, "EM0006",
             TMensaje::ejecucioneliminacionenlace(TMensaje::nombreAnalista(), asociacionDe(Enlace), nombreDe(origen),
                                                  claseDe(origen), nombreDe(destino), claseDe(destino)));
}

// ----- Association-class instance creation ---------------------------------------------------------------

TinstanciacionClaseAsociativa::TinstanciacionClaseAsociativa(Tactividad* actividad, TAccion* causa, TObjeto* objeto,
                                                             TObjeto* origen, TObjeto* destino)
    : TAccion(actividad, causa), Objeto(objeto), Origen(origen), Destino(destino) {
    afectar(objeto);
    afectar(origen);
    afectar(destino);
}

void TinstanciacionClaseAsociativa::Deshacer() {
    DeshacerHijos();
    if (Objeto == nullptr || Actividad == nullptr || Actividad->EjecutadaEn == nullptr) return;
    // Destroying the link destroys the instance with it; the object counter is left as it is.
    Actividad->EjecutadaEn->DestruirRelacion(Objeto->RelacionAsociativa);
    Objeto = nullptr;
    ObjetosAfectados.clear();
}

void TinstanciacionClaseAsociativa::Actualizar() {
    informar(model::creacion_objeto_asociativo, "EM00007",
             TMensaje::ejecucioncreacionobjetoasocaitivo(TMensaje::nombreAnalista(), nombreDe(Objeto), claseDe(Objeto),
                                                         nombreDe(Origen), claseDe(Origen), nombreDe(Destino),
                                                         claseDe(Destino)));
}

// ----- Association-class instance deletion ---------------------------------------------------------------

TeliminacionInstanciaAsociativa::TeliminacionInstanciaAsociativa(Tactividad* actividad, TAccion* causa,
                                                                 TObjeto* objeto)
    : TAccion(actividad, causa), Objeto(objeto) {
    afectar(objeto);
    if (objeto->RelacionAsociativa != nullptr) {
        afectar(objeto->RelacionAsociativa->Origen);
        afectar(objeto->RelacionAsociativa->Destino);
    }
    registrarConsecuencias(*actividad, this, objeto, true);
    // A cascade that reaches an instance already deleted changes nothing (and shows nothing).
    if (objeto->Estado == TEstadoObjetos::ObjetoCreado) objeto->eliminar();
}

void TeliminacionInstanciaAsociativa::Deshacer() {
    DeshacerHijos();
    if (Objeto != nullptr && Objeto->Estado == TEstadoObjetos::ObjetoEliminado) Objeto->Revivir();
}

void TeliminacionInstanciaAsociativa::Actualizar() {
    const TinstanciaRelacion* relacion = Objeto != nullptr ? Objeto->RelacionAsociativa : nullptr;
    const TObjeto* origen = relacion != nullptr ? relacion->Origen : nullptr;
    const TObjeto* destino = relacion != nullptr ? relacion->Destino : nullptr;
    informar(model::Eliminacion_objeto_asociativo, "EM00008",
             TMensaje::ejecucioneliminacionobjetoasociativo(TMensaje::nombreAnalista(), nombreDe(Objeto),
                                                            claseDe(Objeto), nombreDe(origen), claseDe(origen),
                                                            nombreDe(destino), claseDe(destino)));
}

// ----- Value and name changes ----------------------------------------------------------------------------

TModificacionPropiedad::TModificacionPropiedad(Tactividad* actividad, TAccion* causa, TObjeto* objeto,
                                               TInstanciaPropiedad* propiedad, const std::string& valor)
    : TAccion(actividad, causa), ValorModificado(valor), Objeto(objeto), Propiedad(propiedad) {
    afectar(objeto);
    if (propiedad != nullptr) {
        TInstanciaPropiedad* slot = objeto->buscarPropiedades(propiedad->miPropiedad);
        if (slot == nullptr) slot = propiedad;
        ValorOriginal = slot->valor;
        slot->valor = valor;
    } else {
        ValorOriginal = objeto->Nombre;
        objeto->Nombre = valor;
    }
}

void TModificacionPropiedad::Deshacer() {
    if (Objeto != nullptr) {
        if (Propiedad != nullptr) {
            TInstanciaPropiedad* slot = Objeto->buscarPropiedades(Propiedad->miPropiedad);
            if (slot == nullptr) slot = Propiedad;
            slot->valor = ValorOriginal;
        } else {
            Objeto->Nombre = ValorOriginal;
        }
    }
    DeshacerHijos();
}

void TModificacionPropiedad::Actualizar() {
    const std::string atributo =
        Propiedad != nullptr && Propiedad->miPropiedad != nullptr ? Propiedad->miPropiedad->Nombre : "Nombre";
    informar(model::modificacion_atributo, "EM0009",
             TMensaje::ejecucionmodificacionatributo(TMensaje::nombreAnalista(), atributo, nombreDe(Objeto),
                                                     ValorModificado));
}

} // namespace orvex::space
