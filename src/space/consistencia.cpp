// Attribute slots of an object, their well-formedness, link counts against multiplicities, the overall
// consistency verdict, and the self-containment test of compositions.
#include "base/text.hpp"
#include "base/walk.hpp"
#include "space/clases.hpp"
#include "space/espacio_objetos.hpp"
#include "space/locale_settings.hpp"

#include <algorithm>
#include <unordered_set>

namespace orvex::space {

namespace {

// Basic type names are compared without regard to letter case, as the compiler does ("Int" is int).
bool esTipo(const model::Propiedad& propiedad, std::string_view basico) {
    return base::sameIgnoringCase(propiedad.Tipo, basico);
}

std::string valorPorDefecto(const model::Propiedad& propiedad) {
    if (propiedad.EsEnum) return "";
    if (esTipo(propiedad, "int")) return "0";
    // Always with a comma, whatever the user's separator: the value a new object has always been given.
    if (esTipo(propiedad, "float")) return "0,0";
    if (esTipo(propiedad, "date")) return formatDate(today());
    if (esTipo(propiedad, "boolean")) return "true";
    return "";
}

// The attributes of a class and then of its ancestors, depth first; a cyclic hierarchy is walked once.
void agregarPropiedadesDe(TObjeto& objeto, model::Clase* clase) {
    if (clase == nullptr) return;
    if (!tieneAncestros(*clase)) { // the usual case: the class's own, without a walk
        for (const auto& propiedad : clase->Propiedades)
            objeto.AgregarPropiedad("", propiedad.get());
        return;
    }
    base::walkOnce(
        std::vector<const model::Clase*>{clase}, [](const model::Clase* c) { return c; },
        [&objeto](const model::Clase* c, std::vector<const model::Clase*>& padres) {
            for (const auto& propiedad : c->Propiedades)
                objeto.AgregarPropiedad("", propiedad.get());
            for (const model::Herencia* h : c->Ancestros)
                if (h != nullptr && h->ClasePadre != nullptr) padres.push_back(h->ClasePadre);
        },
        [](const model::Clase*) { return true; });
}

TestadoMultiplicidad aplicar(const model::Multiplicidad* multi, std::int32_t cuenta) {
    if (multi == nullptr) return COMPLETO;
    TestadoMultiplicidad veredicto = COMPLETO;
    if (cuenta < multi->Min) veredicto = INCOMPLETO;
    if (!multi->EsMaxInfinito && cuenta > multi->Max) veredicto = SOBRECOMPLETO;
    return veredicto;
}

struct Visitados {
    std::vector<TObjeto*>* lista;
    std::unordered_set<const TObjeto*> conjunto;

    bool contiene(const TObjeto* o) const { return conjunto.count(o) != 0; }
    void marcar(TObjeto* o) {
        conjunto.insert(o);
        lista->push_back(o);
    }
};

// Which end each object of a link plays, as the walk needs it.
struct Fines {
    const model::TerminoAsociacion* origen;  // the end played by the link's Origen
    const model::TerminoAsociacion* destino; // the end played by the link's Destino
};

Fines finesDe(const TinstanciaRelacion& enlace, const model::Asociacion* asociacion) {
    const bool enOrden = enlace.estaenorden();
    return {enOrden ? asociacion->Origen.get() : asociacion->Destino.get(),
            enOrden ? asociacion->Destino.get() : asociacion->Origen.get()};
}

// From parte down to its parts, transitively, over the links of asociacion in any state: is todo among
// them? Each link is examined in two halves (towards its Origen when its Destino is the whole, then
// towards its Destino when its Origen is the whole), going down before the second half, as a recursive
// walk would; an explicit stack keeps long composition chains from exhausting the call stack.
bool autocontencion(TObjeto* parte, TObjeto* todo, const model::Asociacion* asociacion,
                    Visitados& visitados) {
    if (parte == todo && (asociacion->Origen->EsComposicion || asociacion->Destino->EsComposicion))
        return true;
    // No whole given: the part is the whole, so the walk asks whether the part lies below itself.
    if (todo == nullptr) todo = parte;
    // Where a frame stands on its current link: about to try either half, or gone down from one of them.
    enum class Paso { Primera, Segunda, BajoPrimera, BajoSegunda };
    struct Marco {
        TObjeto* objeto;
        std::size_t indice = 0;
        Paso paso = Paso::Primera;
    };
    // The second half of a link whose first half answered true still marks its Destino visited.
    auto cerrarSegundaMitad = [&](const Marco& m) {
        const TinstanciaRelacion* enlace = m.objeto->relaciones[m.indice];
        const Fines fines = finesDe(*enlace, asociacion);
        TObjeto* destino = enlace->Destino;
        if (destino != nullptr && !visitados.contiene(destino) && fines.origen->EsComposicion)
            visitados.marcar(destino);
    };
    auto verdadero = [&](const std::vector<Marco>& pila) {
        for (auto it = pila.rbegin(); it != pila.rend(); ++it)
            if (it->paso == Paso::BajoPrimera) cerrarSegundaMitad(*it);
        return true;
    };
    std::vector<Marco> pila{{parte}};
    while (!pila.empty()) {
        Marco& m = pila.back();
        if (m.indice >= m.objeto->relaciones.size()) {
            pila.pop_back();
            if (!pila.empty()) { // the walk below answered false
                Marco& padre = pila.back();
                if (padre.paso == Paso::BajoPrimera) {
                    padre.paso = Paso::Segunda;
                } else {
                    padre.paso = Paso::Primera;
                    ++padre.indice;
                }
            }
            continue;
        }
        const TinstanciaRelacion* enlace = m.objeto->relaciones[m.indice];
        if (enlace == nullptr || enlace->MiRelacion != asociacion) {
            ++m.indice;
            continue;
        }
        const Fines fines = finesDe(*enlace, asociacion);
        if (m.paso == Paso::Primera) {
            TObjeto* origen = enlace->Origen;
            if (origen != nullptr && !visitados.contiene(origen) && fines.destino->EsComposicion) {
                visitados.marcar(origen);
                if (origen == todo) {
                    cerrarSegundaMitad(m);
                    pila.pop_back();
                    return verdadero(pila);
                }
                m.paso = Paso::BajoPrimera;
                pila.push_back({origen}); // m is not used after this
                continue;
            }
            m.paso = Paso::Segunda;
        }
        TObjeto* destino = enlace->Destino;
        if (destino != nullptr && !visitados.contiene(destino) && fines.origen->EsComposicion) {
            visitados.marcar(destino);
            if (destino == todo) {
                pila.pop_back();
                return verdadero(pila);
            }
            m.paso = Paso::BajoSegunda;
            pila.push_back({destino}); // m is not used after this
            continue;
        }
        m.paso = Paso::Primera;
        ++m.indice;
    }
    return false;
}

} // namespace

void TObjeto::agregarPropiedades(model::Clase* Laclase) {
    if (Laclase != nullptr) Propiedades.reserve(Propiedades.size() + Laclase->Propiedades.size());
    agregarPropiedadesDe(*this, Laclase);
}

TInstanciaPropiedad* TObjeto::AgregarPropiedad(const std::string& Valor, model::Propiedad* Propiedad) {
    (void)Valor;
    if (Propiedad == nullptr) return nullptr;
    if (TInstanciaPropiedad* existente = buscarPropiedades(Propiedad)) return existente;
    TInstanciaPropiedad& slot = Propiedades.agregar();
    slot.miPropiedad = Propiedad;
    slot.valor = valorPorDefecto(*Propiedad);
    return &slot;
}

TInstanciaPropiedad* TObjeto::buscarPropiedades(const model::Propiedad* Mipropiedad) const {
    if (Mipropiedad == nullptr) return nullptr;
    TInstanciaPropiedad* ultima = nullptr; // the last match wins
    for (const auto slot : Propiedades)
        if (slot->miPropiedad != nullptr && slot->miPropiedad->Nombre == Mipropiedad->Nombre)
            ultima = slot.get();
    return ultima;
}

bool TObjeto::ComprobarPropiedad(const TInstanciaPropiedad* Propiedad) const {
    if (Estado == ObjetoEliminado || Propiedad == nullptr || Propiedad->miPropiedad == nullptr) return true;
    const model::Propiedad& atributo = *Propiedad->miPropiedad;
    if (atributo.EsEnum) return true;
    const std::string& valor = Propiedad->valor;
    if (esTipo(atributo, "float")) return strToFloat(valor).has_value();
    if (esTipo(atributo, "int")) return strToInt(valor).has_value();
    if (esTipo(atributo, "date")) return strToDate(valor).has_value();
    if (esTipo(atributo, "boolean")) return strToBool(valor).has_value();
    return true;
}

std::int32_t TObjeto::NumeroConexiones(const model::Asociacion* Relacion, const std::string& rol) const {
    std::int32_t cuenta = 0;
    for (const TinstanciaRelacion* enlace : relaciones) {
        if (enlace == nullptr || enlace->MiRelacion != Relacion || enlace->estado != EnlaceCreado) continue;
        if (enlace->roldestino == rol && enlace->Origen != nullptr && enlace->Origen->IdNodo == IdNodo)
            ++cuenta;
        if (enlace->Rolorigen == rol && enlace->Destino != nullptr && enlace->Destino->IdNodo == IdNodo)
            ++cuenta;
    }
    return cuenta;
}

TestadoMultiplicidad TObjeto::ComprobarMultiplicidad(const std::string& Rol,
                                                     const model::Asociacion* Relacion) const {
    if (Relacion == nullptr || !Relacion->tieneTerminos()) return COMPLETO;
    const model::TerminoAsociacion& origen = *Relacion->Origen;
    const model::TerminoAsociacion& destino = *Relacion->Destino;
    if (Rol == origen.Rol && !esUn(MiClase, destino.clase)) return COMPLETO;
    if (Rol == destino.Rol && !esUn(MiClase, origen.clase)) return COMPLETO;
    const std::int32_t cuenta = NumeroConexiones(Relacion, Rol);
    TestadoMultiplicidad veredicto = COMPLETO;
    if (Rol == origen.Rol) veredicto = aplicar(origen.Multi.get(), cuenta);
    if (Rol == destino.Rol) veredicto = aplicar(destino.Multi.get(), cuenta);
    return veredicto;
}

bool TObjeto::esConsistente() {
    if (Estado == ObjetoEliminado) return true;
    EstadoMutiplicidad = COMPLETO;
    for (const model::Asociacion* asociacion : ObtenerRelaciones()) {
        if (asociacion == nullptr || !asociacion->tieneTerminos()) continue;
        const TestadoMultiplicidad porOrigen = ComprobarMultiplicidad(asociacion->Origen->Rol, asociacion);
        if (porOrigen != COMPLETO) EstadoMutiplicidad = porOrigen;
        const TestadoMultiplicidad porDestino = ComprobarMultiplicidad(asociacion->Destino->Rol, asociacion);
        if (porDestino != COMPLETO) EstadoMutiplicidad = porDestino;
    }
    const bool atributosBien = std::all_of(Propiedades.begin(), Propiedades.end(), [this](const auto& slot) {
        return ComprobarPropiedad(slot.get());
    });
    EstADOaTRIBUTOS = atributosBien ? Consistente : NoConsistente;
    const bool asociativaCompleta =
        !EsInstanciaAsociativa || (RelacionAsociativa != nullptr && RelacionAsociativa->Origen != nullptr &&
                                   RelacionAsociativa->Destino != nullptr);
    return EstadoMutiplicidad == COMPLETO && EstADOaTRIBUTOS == Consistente && asociativaCompleta;
}

bool TObjeto::Comprobarautocontencion(TObjeto* objeto, const model::Asociacion* asociacion,
                                      std::vector<TObjeto*>* objetosprobados) {
    if (asociacion == nullptr || !asociacion->tieneTerminos()) return false;
    std::vector<TObjeto*> propia;
    Visitados visitados{objetosprobados != nullptr ? objetosprobados : &propia, {}};
    for (TObjeto* o : *visitados.lista)
        visitados.conjunto.insert(o);
    return autocontencion(this, objeto, asociacion, visitados);
}

} // namespace orvex::space
