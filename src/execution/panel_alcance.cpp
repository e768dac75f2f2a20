/*
 * Works out how the panel follows one committed activity: either it is emptied and shown again
 * whole, or each deleted object and deleted link entry is taken off it. panelEntero decides
 * between the two. quitarObjetos and quitarEnlaces carry out the one-by-one path only after
 * panelEntero answered false. All three reach the panel through its IEspacioEntradas interface and
 * do nothing entry by entry when the panel lacks it.
 */
#include "execution/panel_alcance.hpp"

#include "execution/alcance.hpp"
#include "interfaces/panel_entradas.hpp"
#include "model/modelo.hpp"
#include "space/espacio_objetos.hpp"

#include <algorithm>
#include <vector>

namespace orvex::execution {

namespace {

// An object counts as live only when created and not marked deleted.
bool vivo(const space::TObjeto& o) {
    return o.Estado == space::ObjetoCreado && !o.Eseliminado;
}

// Whether another live link of the same association joins the two objects: it shows the same entry.
bool otroEnlaceVivo(const space::TinstanciaRelacion& enlace, const space::TObjeto& a,
                    const space::TObjeto& b) {
    // Null links and the link itself are skipped, and the pair may be joined in either direction.
    for (const space::TinstanciaRelacion* f : a.relaciones)
        if (f != nullptr && f != &enlace && f->estado == space::EnlaceCreado &&
            f->MiRelacion == enlace.MiRelacion &&
            ((f->Origen == &a && f->Destino == &b) || (f->Origen == &b && f->Destino == &a)))
            return true;
    return false;
}

template <class T, class Numero>
std::vector<const T*> porNumero(const std::unordered_set<const T*>& items, Numero numero) {
    // The set's order is unspecified; sorting by number fixes the order in which the panel
    // receives removals.
    std::vector<const T*> out(items.begin(), items.end());
    std::sort(out.begin(), out.end(), [&](const T* x, const T* y) { return numero(*x) < numero(*y); });
    return out;
}

} // namespace

bool panelEntero(const Alcance* alcance, const space::EspacioObjetos& espacio, const panel::EspacioPtr& p) {
    if (alcance == nullptr || alcance->completo()) return true;
    if (!alcance->quitaDelPanel()) return false;
    // A panel that cannot drop single entries must be rebuilt.
    if (!com::queryInterface<panel::IEspacioEntradas>(p)) return true;
    for (const space::TObjeto* o : alcance->objetos())
        if (!vivo(*o) && espacio.BuscarObjeto(o->IdNodo) != o) return true;
    for (const space::TinstanciaRelacion* e : alcance->enlaces())
        if (e->estado != space::EnlaceCreado)
            for (const space::EntradaEnlace& entrada : space::entradasEnlace(*e))
                if (otroEnlaceVivo(*e, *entrada.dueno, *entrada.enlazado)) return true;
    return false;
}

void quitarObjetos(const Alcance& alcance, const panel::EspacioPtr& p) {
    auto entradas = com::queryInterface<panel::IEspacioEntradas>(p);
    if (!entradas) return;
    for (const space::TObjeto* o :
         porNumero(alcance.objetos(), [](const space::TObjeto& x) { return x.IdNodo; }))
        if (!vivo(*o)) entradas->QuitarObjeto(o->IdNodo);
}

void quitarEnlaces(const Alcance& alcance, const panel::EspacioPtr& p) {
    auto entradas = com::queryInterface<panel::IEspacioEntradas>(p);
    if (!entradas) return;
    for (const space::TinstanciaRelacion* e :
         porNumero(alcance.enlaces(), [](const space::TinstanciaRelacion& x) { return x.IdOrvex; }))
        if (e->estado != space::EnlaceCreado)
            for (const space::EntradaEnlace& entrada : space::entradasEnlace(*e))
                if (vivo(*entrada.dueno))
                    entradas->QuitarEnlace(entrada.dueno->IdNodo, e->MiRelacion->Id_Conector,
                                           entrada.enlazado->IdNodo, entrada.rol);
}

} // namespace orvex::execution
