// Attribute slots of an object, their well-formedness, link counts against multiplicities, the overall
// consistency verdict, and the self-containment test of compositions.
#include <algorithm>
#include <unordered_set>

#include "space/espacio_objetos.hpp"
#include "space/locale_settings.hpp"

namespace orvex::space {

namespace {

bool esUn(const model::Clase* clase, const model::Clase* otra) {
    if (clase == nullptr || otra == nullptr) return false;
    return model::Asociacion::Buscaridclaseorigen(otra, clase);
}

std::string valorPorDefecto(const model::Propiedad& propiedad) {
    if (propiedad.EsEnum) return "";
    if (propiedad.Tipo == "int") return "0";
    // Always with a comma, whatever the user's separator: the value a new object has always been given.
    if (propiedad.Tipo == "float") return "0,0";
    if (propiedad.Tipo == "date") return formatDate(today());
    if (propiedad.Tipo == "boolean") return "true";
    return "";
}

void agregarPropiedadesDe(TObjeto& objeto, model::Clase* clase, std::unordered_set<const model::Clase*>& vistas) {
    if (clase == nullptr || !vistas.insert(clase).second) return;
    for (const auto& propiedad : clase->Propiedades) objeto.AgregarPropiedad("", propiedad.get());
    for (const model::Herencia* h : clase->Ancestros)
        if (h != nullptr) agregarPropiedadesDe(objeto, h->ClasePadre, vistas);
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

bool autocontencion(TObjeto* parte, TObjeto* todo, const model::Asociacion* asociacion, Visitados& visitados);

bool examinar(const TinstanciaRelacion& enlace, TObjeto* todo, const model::Asociacion* asociacion,
              Visitados& visitados) {
    const bool enOrden = enlace.estaenorden();
    const model::TerminoAsociacion* finOrigen = enOrden ? asociacion->Origen.get() : asociacion->Destino.get();
    const model::TerminoAsociacion* finDestino = enOrden ? asociacion->Destino.get() : asociacion->Origen.get();
    bool primera = false;
    TObjeto* origen = enlace.Origen;
    TObjeto* destino = enlace.Destino;
    if (origen != nullptr && !visitados.contiene(origen) && finDestino->EsComposicion) {
        visitados.marcar(origen);
        primera = origen == todo || autocontencion(origen, todo, asociacion, visitados);
    }
    bool resultado = primera;
    if (destino != nullptr && !visitados.contiene(destino) && finOrigen->EsComposicion) {
        visitados.marcar(destino);
        resultado = destino == todo || primera || autocontencion(destino, todo, asociacion, visitados);
    }
    return resultado;
}

bool autocontencion(TObjeto* parte, TObjeto* todo, const model::Asociacion* asociacion, Visitados& visitados) {
    if (parte == todo && (asociacion->Origen->EsComposicion || asociacion->Destino->EsComposicion)) return true;
    if (todo == nullptr) return false;
    bool resultado = false;
    // By index: the walk never changes the lists, but an index survives if it ever did.
    for (std::size_t i = 0; i < parte->relaciones.size() && !resultado; ++i) {
        const TinstanciaRelacion* enlace = parte->relaciones[i];
        if (enlace != nullptr && enlace->MiRelacion == asociacion) resultado = examinar(*enlace, todo, asociacion, visitados);
    }
    return resultado;
}

} // namespace

void TObjeto::agregarPropiedades(model::Clase* Laclase) {
    std::unordered_set<const model::Clase*> vistas;
    agregarPropiedadesDe(*this, Laclase, vistas);
}

TInstanciaPropiedad* TObjeto::AgregarPropiedad(const std::string& Valor, model::Propiedad* Propiedad) {
    (void)Valor;
    if (Propiedad == nullptr) return nullptr;
    if (TInstanciaPropiedad* existente = buscarPropiedades(Propiedad)) return existente;
    auto slot = std::make_unique<TInstanciaPropiedad>();
    slot->miPropiedad = Propiedad;
    slot->valor = valorPorDefecto(*Propiedad);
    Propiedades.push_back(std::move(slot));
    return Propiedades.back().get();
}

TInstanciaPropiedad* TObjeto::buscarPropiedades(const model::Propiedad* Mipropiedad) const {
    if (Mipropiedad == nullptr) return nullptr;
    for (auto it = Propiedades.rbegin(); it != Propiedades.rend(); ++it)
        if ((*it)->miPropiedad != nullptr && (*it)->miPropiedad->Nombre == Mipropiedad->Nombre) return it->get();
    return nullptr;
}

bool TObjeto::ComprobarPropiedad(const TInstanciaPropiedad* Propiedad) const {
    if (Estado == ObjetoEliminado || Propiedad == nullptr || Propiedad->miPropiedad == nullptr) return true;
    const model::Propiedad& atributo = *Propiedad->miPropiedad;
    if (atributo.EsEnum) return true;
    const std::string& valor = Propiedad->valor;
    if (atributo.Tipo == "float") return strToFloat(valor).has_value();
    if (atributo.Tipo == "int") return strToInt(valor).has_value();
    if (atributo.Tipo == "date") return strToDate(valor).has_value();
    if (atributo.Tipo == "boolean") return strToBool(valor).has_value();
    return true;
}

std::int32_t TObjeto::NumeroConexiones(const model::Asociacion* Relacion, const std::string& rol) const {
    std::int32_t cuenta = 0;
    for (const TinstanciaRelacion* enlace : relaciones) {
        if (enlace == nullptr || enlace->MiRelacion != Relacion || enlace->estado != EnlaceCreado) continue;
        if (enlace->roldestino == rol && enlace->Origen != nullptr && enlace->Origen->IdNodo == IdNodo) ++cuenta;
        if (enlace->Rolorigen == rol && enlace->Destino != nullptr && enlace->Destino->IdNodo == IdNodo) ++cuenta;
    }
    return cuenta;
}

TestadoMultiplicidad TObjeto::ComprobarMultiplicidad(const std::string& Rol, const model::Asociacion* Relacion) const {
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
    const bool atributosBien = std::all_of(Propiedades.begin(), Propiedades.end(),
                                           [this](const auto& slot) { return ComprobarPropiedad(slot.get()); });
    EstADOaTRIBUTOS = atributosBien ? Consistente : NoConsistente;
    const bool asociativaCompleta = !EsInstanciaAsociativa || (RelacionAsociativa != nullptr &&
                                                               RelacionAsociativa->Origen != nullptr &&
                                                               RelacionAsociativa->Destino != nullptr);
    return EstadoMutiplicidad == COMPLETO && EstADOaTRIBUTOS == Consistente && asociativaCompleta;
}

bool TObjeto::Comprobarautocontencion(TObjeto* objeto, const model::Asociacion* asociacion,
                                      std::vector<TObjeto*>* objetosprobados) {
    if (asociacion == nullptr || !asociacion->tieneTerminos()) return false;
    std::vector<TObjeto*> propia;
    Visitados visitados{objetosprobados != nullptr ? objetosprobados : &propia, {}};
    for (TObjeto* o : *visitados.lista) visitados.conjunto.insert(o);
    return autocontencion(this, objeto, asociacion, visitados);
}

} // namespace orvex::space
