#include "execution/alcance.hpp"

#include "model/modelo.hpp"
#include "space/actividad.hpp"
#include "space/espacio_objetos.hpp"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace orvex::execution {

namespace {

// The diagrams the mirror draws the space on: the active one, the earlier ones, the snapshots.
std::vector<std::int32_t> diagramasDe(const space::EspacioObjetos& espacio) {
    std::vector<std::int32_t> ids;
    ids.push_back(espacio.Diagramaactivo ? espacio.Diagramaactivo->IdNodo : 0);
    for (const auto& d : espacio.historialDiagramas)
        ids.push_back(d ? d->IdNodo : 0);
    ids.push_back(-1); // the snapshots follow
    for (const auto& f : espacio.historialfotos)
        ids.push_back(f ? f->iddiagrama : 0);
    return ids;
}

// Whether the host has caught up with an object: it has its element, its box is gone once it is deleted,
// and its element has its name.
bool alDia(const space::TObjeto& o) {
    return o.IdEA != 0 && !(o.Estado == space::ObjetoEliminado && !o.Eseliminado) &&
           !(o.Estado == space::ObjetoCreado && !o.Eseliminado && !o.nombreEnEAAlDia());
}

bool alDia(const space::TinstanciaRelacion& e) {
    return e.IdEA != 0;
}

// What the host had not caught up with when a space was last mirrored, by number, and what the space was
// like then: while no other activity was committed on it (the session and its count of committed actions
// are the same), nothing else can have fallen behind.
struct Pendiente {
    const void* sesion = nullptr;
    std::size_t acciones = 0;
    const void* paquete = nullptr;
    const void* diagrama = nullptr;
    std::vector<std::int32_t> objetos, enlaces;
    bool mismoEstado(const Pendiente& o) const {
        return sesion == o.sesion && acciones == o.acciones && paquete == o.paquete && diagrama == o.diagrama;
    }
};

Pendiente estadoDe(const space::EspacioObjetos& espacio) {
    Pendiente p;
    p.sesion = espacio.sesionactiva.get();
    p.acciones = espacio.sesionactiva ? espacio.sesionactiva->acciones.size() : 0;
    p.paquete = espacio.PaqueteRaiz.get();
    p.diagrama = espacio.Diagramaactivo.get();
    return p;
}

std::unordered_map<const space::EspacioObjetos*, Pendiente>& pendientes() {
    static std::unordered_map<const space::EspacioObjetos*, Pendiente> porEspacio;
    return porEspacio;
}

// The links that touch an object: those it plays an end of and, for an association-class instance, its own.
template <class F> void enlacesDeObjeto(const space::TObjeto& o, F&& f) {
    for (const space::TinstanciaRelacion* e : o.relaciones)
        if (e != nullptr) f(e);
    if (const space::TinstanciaRelacion* propio = o.RelacionAsociativa;
        propio != nullptr && propio->ParcheAsociativo && propio->ParcheAsociativo->objetoAsociativo == &o)
        f(propio);
}

// The items of lista that are in items, in list order. Each is looked for by its number, on the guess that
// the list is in the order of its numbers; when one is not where the guess puts it, the list is walked.
template <class T, class Numero>
std::vector<T*> enOrdenDeLista(const std::vector<std::unique_ptr<T>>& lista,
                               const std::unordered_set<const T*>& items, Numero numero) {
    std::vector<std::size_t> posiciones;
    posiciones.reserve(items.size());
    for (const T* item : items) {
        const auto n = numero(*item);
        auto at =
            std::lower_bound(lista.begin(), lista.end(), n,
                             [&](const std::unique_ptr<T>& x, decltype(n) v) { return numero(*x) < v; });
        while (at != lista.end() && at->get() != item && numero(**at) == n)
            ++at;
        if (at == lista.end() || at->get() != item) {
            posiciones.clear();
            std::vector<T*> todos;
            for (const auto& x : lista)
                if (items.count(x.get()) != 0) todos.push_back(x.get());
            return todos;
        }
        posiciones.push_back(static_cast<std::size_t>(at - lista.begin()));
    }
    std::sort(posiciones.begin(), posiciones.end());
    std::vector<T*> out;
    out.reserve(posiciones.size());
    for (std::size_t i : posiciones)
        out.push_back(lista[i].get());
    return out;
}

template <class T> std::vector<T*> todos(const std::vector<std::unique_ptr<T>>& lista) {
    std::vector<T*> out;
    out.reserve(lista.size());
    for (const auto& x : lista)
        out.push_back(x.get());
    return out;
}

} // namespace

std::vector<space::TObjeto*> Alcance::objetosDe(const Alcance* alcance,
                                                const space::EspacioObjetos& espacio) {
    if (alcance == nullptr || alcance->completo_) return todos(espacio.Objetos);
    return enOrdenDeLista(espacio.Objetos, alcance->objetos_,
                          [](const space::TObjeto& o) { return o.IdNodo; });
}

std::vector<space::TinstanciaRelacion*> Alcance::enlacesDe(const Alcance* alcance,
                                                           const space::EspacioObjetos& espacio) {
    if (alcance == nullptr || alcance->completo_) return todos(espacio.asociaciones);
    return enOrdenDeLista(espacio.asociaciones, alcance->enlaces_,
                          [](const space::TinstanciaRelacion& e) { return e.IdOrvex; });
}

Alcance Alcance::deActividad(const space::Tactividad& actividad, space::EspacioObjetos& espacio) {
    Alcance a;
    std::vector<std::int32_t> diagramas = diagramasDe(espacio);
    a.completo_ = diagramas != espacio.diagramasEspejados;
    espacio.diagramasEspejados = std::move(diagramas);
    for (const auto& accion : actividad.acciones) {
        if (!accion) continue;
        for (const space::TObjeto* o : accion->ObjetosAfectados)
            a.objetos_.insert(o);
        if (const auto* creacion = dynamic_cast<const space::TCreacionObjeto*>(accion.get()))
            a.objetos_.insert(creacion->ObjetoCreado);
        else if (const auto* enlace = dynamic_cast<const space::TcreacionEnlace*>(accion.get()))
            a.enlaces_.insert(enlace->EnLace);
        else if (const auto* eliminacion = dynamic_cast<const space::TeliminarObjeto*>(accion.get()))
            a.objetos_.insert(eliminacion->ObjetoEliminado);
        else if (const auto* desvinculo = dynamic_cast<const space::TeliminacionEnlace*>(accion.get()))
            a.enlaces_.insert(desvinculo->Enlace);
        else if (const auto* asociativa =
                     dynamic_cast<const space::TinstanciacionClaseAsociativa*>(accion.get()))
            a.objetos_.insert({asociativa->Objeto, asociativa->Origen, asociativa->Destino});
        else if (const auto* sinAsociativa =
                     dynamic_cast<const space::TeliminacionInstanciaAsociativa*>(accion.get()))
            a.objetos_.insert(sinAsociativa->Objeto);
        else if (const auto* cambio = dynamic_cast<const space::TModificacionPropiedad*>(accion.get()))
            a.objetos_.insert(cambio->Objeto);
    }
    a.objetos_.erase(nullptr);
    a.enlaces_.erase(nullptr);
    // Objects the host has not caught up with: not yet there, deleted but still drawn, or renamed since
    // their element was written (a rename in an abandoned activity stays); and links not yet in the host.
    // Those the last mirror left behind, when nothing else was committed since; else the whole space.
    std::vector<const space::TinstanciaRelacion*> atrasados;
    auto recordado = pendientes().find(&espacio);
    if (!a.completo_ && recordado != pendientes().end() && recordado->second.mismoEstado(estadoDe(espacio))) {
        for (std::int32_t n : recordado->second.objetos)
            if (const space::TObjeto* o = espacio.BuscarObjeto(n); o && !alDia(*o)) a.objetos_.insert(o);
        for (std::int32_t n : recordado->second.enlaces)
            if (const space::TinstanciaRelacion* e = espacio.BuscarRelacion(n); e && !alDia(*e))
                atrasados.push_back(e);
    } else {
        for (const auto& o : espacio.Objetos)
            if (o && !alDia(*o)) a.objetos_.insert(o.get());
        for (const auto& e : espacio.asociaciones)
            if (e && !alDia(*e)) atrasados.push_back(e.get());
    }
    // The links of those objects (a deleted object's links, the texts naming a renamed object).
    for (const space::TObjeto* o : a.objetos_)
        enlacesDeObjeto(*o, [&](const space::TinstanciaRelacion* e) { a.enlaces_.insert(e); });
    a.enlaces_.insert(atrasados.begin(), atrasados.end());
    for (const space::TObjeto* o : a.objetos_)
        a.quita_ = a.quita_ || o->Estado != space::ObjetoCreado;
    for (const space::TinstanciaRelacion* e : a.enlaces_)
        a.quita_ = a.quita_ || e->estado != space::EnlaceCreado;
    return a;
}

void Alcance::agregar(const space::TObjeto* objeto, const space::EspacioObjetos& espacio) {
    (void)espacio;
    if (objeto == nullptr || !objetos_.insert(objeto).second) return;
    enlacesDeObjeto(*objeto, [&](const space::TinstanciaRelacion* e) { enlaces_.insert(e); });
    quita_ = quita_ || objeto->Estado != space::ObjetoCreado;
}

void Alcance::recordar(const space::EspacioObjetos& espacio) const {
    Pendiente p = estadoDe(espacio);
    for (const space::TObjeto* o : objetosDe(this, espacio))
        if (!alDia(*o)) p.objetos.push_back(o->IdNodo);
    for (const space::TinstanciaRelacion* e : enlacesDe(this, espacio))
        if (!alDia(*e)) p.enlaces.push_back(e->IdOrvex);
    pendientes()[&espacio] = std::move(p);
}

void Alcance::olvidar(const space::EspacioObjetos& espacio) {
    pendientes().erase(&espacio);
}

bool Alcance::incluye(const space::TObjeto& o) const {
    return completo_ || objetos_.count(&o) != 0;
}

bool Alcance::incluye(const space::TinstanciaRelacion& e) const {
    return completo_ || enlaces_.count(&e) != 0;
}

} // namespace orvex::execution
