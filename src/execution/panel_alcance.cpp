#include "execution/panel_alcance.hpp"

#include "execution/alcance.hpp"
#include "interfaces/panel_entradas.hpp"
#include "model/modelo.hpp"
#include "space/espacio_objetos.hpp"

#include <algorithm>
#include <vector>

namespace orvex::execution {

namespace {

bool vivo(const space::TObjeto& o) {
    return o.Estado == space::ObjetoCreado && !o.Eseliminado;
}

// One linked object shown under an owner's role: what AgregarEnlace was given for it.
struct Entrada {
    const space::TObjeto* dueno;
    const space::TObjeto* enlazado;
    std::string rol;
};

// The entries a link shows while it lives: under the object playing one end, the object playing the other
// end, for each end whose role is named and navigable.
std::vector<Entrada> entradasDe(const space::TinstanciaRelacion& enlace) {
    std::vector<Entrada> out;
    const model::Asociacion* asociacion = enlace.MiRelacion;
    if (asociacion == nullptr || !asociacion->tieneTerminos() || enlace.Origen == nullptr ||
        enlace.Destino == nullptr)
        return out;
    const bool enOrden = enlace.estaenorden();
    const space::TObjeto* juegaOrigen = enOrden ? enlace.Origen : enlace.Destino;
    const space::TObjeto* juegaDestino = enOrden ? enlace.Destino : enlace.Origen;
    auto entrada = [&](const model::TerminoAsociacion& fin, const space::TObjeto* p,
                       const space::TObjeto* q) {
        if (fin.Rol.empty() || !fin.EsNavegable) return;
        out.push_back({q, p, fin.Rol + " (" + (fin.clase != nullptr ? fin.clase->Nombre : "") + ")"});
    };
    entrada(*asociacion->Destino, juegaDestino, juegaOrigen);
    entrada(*asociacion->Origen, juegaOrigen, juegaDestino);
    return out;
}

// Whether another live link of the same association joins the two objects: it shows the same entry.
bool otroEnlaceVivo(const space::TinstanciaRelacion& enlace, const space::TObjeto& a,
                    const space::TObjeto& b) {
    for (const space::TinstanciaRelacion* f : a.relaciones)
        if (f != nullptr && f != &enlace && f->estado == space::EnlaceCreado &&
            f->MiRelacion == enlace.MiRelacion &&
            ((f->Origen == &a && f->Destino == &b) || (f->Origen == &b && f->Destino == &a)))
            return true;
    return false;
}

template <class T, class Numero>
std::vector<const T*> porNumero(const std::unordered_set<const T*>& items, Numero numero) {
    std::vector<const T*> out(items.begin(), items.end());
    std::sort(out.begin(), out.end(), [&](const T* x, const T* y) { return numero(*x) < numero(*y); });
    return out;
}

} // namespace

bool panelEntero(const Alcance* alcance, const space::EspacioObjetos& espacio, const panel::EspacioPtr& p) {
    if (alcance == nullptr || alcance->completo()) return true;
    if (!alcance->quitaDelPanel()) return false;
    if (!com::queryInterface<panel::IEspacioEntradas>(p)) return true;
    for (const space::TObjeto* o : alcance->objetos())
        if (!vivo(*o) && espacio.BuscarObjeto(o->IdNodo) != o) return true;
    for (const space::TinstanciaRelacion* e : alcance->enlaces())
        if (e->estado != space::EnlaceCreado)
            for (const Entrada& entrada : entradasDe(*e))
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
            for (const Entrada& entrada : entradasDe(*e))
                if (vivo(*entrada.dueno))
                    entradas->QuitarEnlace(entrada.dueno->IdNodo, e->MiRelacion->Id_Conector,
                                           entrada.enlazado->IdNodo, entrada.rol);
}

} // namespace orvex::execution
