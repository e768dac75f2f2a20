#include "execution/alcance.hpp"

#include "model/modelo.hpp"
#include "space/actividad.hpp"
#include "space/espacio_objetos.hpp"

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

bool tocaA(const space::TinstanciaRelacion& e, const std::unordered_set<const space::TObjeto*>& objetos) {
    const space::TObjeto* asociativo = e.ParcheAsociativo ? e.ParcheAsociativo->objetoAsociativo : nullptr;
    return objetos.count(e.Origen) != 0 || objetos.count(e.Destino) != 0 ||
           (asociativo != nullptr && objetos.count(asociativo) != 0);
}

} // namespace

Alcance Alcance::deActividad(const space::Tactividad& actividad, space::EspacioObjetos& espacio) {
    Alcance a;
    std::vector<std::int32_t> diagramas = diagramasDe(espacio);
    a.completo_ = diagramas != espacio.diagramasEspejados;
    espacio.diagramasEspejados = std::move(diagramas);
    for (const auto& accion : actividad.acciones) {
        if (!accion) continue;
        for (const space::TObjeto* o : accion->ObjetosAfectados)
            a.objetos_.insert(o);
        for (const space::TinstanciaRelacion* e : accion->EnlacesAfectados)
            a.enlaces_.insert(e);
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
    // their element was written (a rename in an abandoned activity stays).
    for (const auto& o : espacio.Objetos)
        if (o && (o->IdEA == 0 || (o->Estado == space::ObjetoEliminado && !o->Eseliminado) ||
                  (o->Estado == space::ObjetoCreado && !o->Eseliminado && o->Nombre != o->NombreEnEA)))
            a.objetos_.insert(o.get());
    // The links of those objects (a deleted object's links, the texts naming a renamed object), and links
    // not yet in the host.
    for (const auto& e : espacio.asociaciones)
        if (e && (e->IdEA == 0 || tocaA(*e, a.objetos_))) a.enlaces_.insert(e.get());
    for (const space::TObjeto* o : a.objetos_)
        a.quita_ = a.quita_ || o->Estado != space::ObjetoCreado;
    for (const space::TinstanciaRelacion* e : a.enlaces_)
        a.quita_ = a.quita_ || e->estado != space::EnlaceCreado;
    return a;
}

void Alcance::agregar(const space::TObjeto* objeto, const space::EspacioObjetos& espacio) {
    if (objeto == nullptr || !objetos_.insert(objeto).second) return;
    const std::unordered_set<const space::TObjeto*> uno{objeto};
    for (const auto& e : espacio.asociaciones)
        if (e && tocaA(*e, uno)) enlaces_.insert(e.get());
    quita_ = quita_ || objeto->Estado != space::ObjetoCreado;
}

bool Alcance::incluye(const space::TObjeto& o) const {
    return completo_ || objetos_.count(&o) != 0;
}

bool Alcance::incluye(const space::TinstanciaRelacion& e) const {
    return completo_ || enlaces_.count(&e) != 0;
}

} // namespace orvex::execution
