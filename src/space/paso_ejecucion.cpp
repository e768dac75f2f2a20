/*
 * Turns notices of executed actions into compact step records and turns those records back into
 * message text. Names, roles and values are stored in a shared TextosPasos pool. The pool keeps
 * texts end to end in one buffer with their end offsets, and numbers model records (classes,
 * associations, attribute names) by address, with a small ring of recent lookups in front of a
 * hash map. A step holds only numbers into the pool, so it can be read only against the pool it
 * was saved into. VistaPaso presents a step and its pool as a diagnostic record whose text is
 * built on demand.
 */
#include "space/paso_ejecucion.hpp"

#include "messages/tmensaje.hpp"
#include "model/records.hpp"
#include "space/codigos_ejecucion.hpp"
#include "space/espacio_objetos.hpp"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace orvex::space {

namespace {

using messages::TMensaje;

const std::string kVacio;
// Its address is the key recorded for an attribute notice that names no attribute, so it must be
// one object with a stable address.
const std::string kPalabraNombre = "Nombre";

} // namespace

// ----- Notices -------------------------------------------------------------------------------------------

AvisoPaso AvisoPaso::objeto(model::tipotextomensaje tipo, const TObjeto* objeto) {
    // Only the first object slot is set; the other slots, relacion and valor keep their defaults.
    AvisoPaso a;
    a.tipo = tipo;
    a.objetos[0] = objeto;
    return a;
}

AvisoPaso AvisoPaso::enlace(model::tipotextomensaje tipo, const TinstanciaRelacion* enlace) {
    AvisoPaso a;
    a.tipo = tipo;
    a.relacion = enlace;
    return a;
}

// Slot 0 is the associative object, and slots 1 and 2 are the objects it joins, the order that
// guardar and texto read.
AvisoPaso AvisoPaso::objetoAsociativo(model::tipotextomensaje tipo, const TObjeto* objeto,
                                      const TObjeto* origen, const TObjeto* destino) {
    AvisoPaso a;
    a.tipo = tipo;
    a.objetos[0] = objeto;
    a.objetos[1] = origen;
    a.objetos[2] = destino;
    return a;
}

AvisoPaso AvisoPaso::atributo(model::tipotextomensaje tipo, const std::string* atributo,
                              const TObjeto* objeto, const std::string& valor) {
    AvisoPaso a;
    a.tipo = tipo;
    a.nombreAtributo = atributo;
    a.objetos[0] = objeto;
    // Only the address is kept, so valor must outlive the notice until guardar has copied it.
    a.valor = &valor;
    return a;
}

// ----- Texts kept ----------------------------------------------------------------------------------------

std::int32_t TextosPasos::guardar(std::string_view texto) {
    // Empty texts take no space. Their -1 reads back from leer as an empty view, so empty names
    // and values still round-trip.
    if (texto.empty()) return -1;
    // Example: storing "ab" then "c" gives datos_ "abc" and fines_ {2, 3}, and number 1 reads 1
    // character from offset 2. Numbers are consecutive, which textoRol relies on.
    datos_.append(texto);
    fines_.push_back(datos_.size());
    return static_cast<std::int32_t>(fines_.size() - 1);
}

std::string_view TextosPasos::leer(std::int32_t numero) const {
    // Any number out of range, including -1, reads as empty.
    if (numero < 0 || static_cast<std::size_t>(numero) >= fines_.size()) return {};
    const auto i = static_cast<std::size_t>(numero);
    const std::size_t inicio = i == 0 ? 0 : fines_[i - 1];
    // The view points into datos_, and a later guardar may reallocate it, so copy it before
    // storing more.
    return std::string_view(datos_).substr(inicio, fines_[i] - inicio);
}

std::uint32_t TextosPasos::referir(const void* registro) {
    // Null maps to 0. Records get numbers from 1 in first-seen order, so the record numbered n is
    // registros_[n - 1].
    if (registro == nullptr) return 0;
    // Records found in the ring of recent lookups skip the hash map.
    for (std::size_t i = 0; i < kRecientes; ++i)
        if (recientes_[i] == registro) return numerosRecientes_[i];
    // try_emplace keeps an existing number, so each record is numbered once.
    auto [it, nuevo] = numeros_.try_emplace(registro, static_cast<std::uint32_t>(registros_.size() + 1));
    if (nuevo) registros_.push_back(registro);
    recientes_[proximoReciente_] = registro;
    numerosRecientes_[proximoReciente_] = it->second;
    // The ring overwrites its oldest entry in turn.
    proximoReciente_ = (proximoReciente_ + 1) % kRecientes;
    return it->second;
}

void TextosPasos::clear() {
    // Assigning fresh containers gives their storage back, where clear() would keep it.
    datos_ = std::string();
    fines_ = std::vector<std::size_t>();
    registros_ = std::vector<const void*>();
    numeros_ = std::unordered_map<const void*, std::uint32_t>();
    std::fill(std::begin(recientes_), std::end(recientes_), nullptr);
    std::fill(std::begin(numerosRecientes_), std::end(numerosRecientes_), 0);
    proximoReciente_ = 0;
}

// One is kept per committed action.
static_assert(sizeof(PasoEjecucion) <= 28);

// ----- Steps ---------------------------------------------------------------------------------------------

void PasoEjecucion::referir(std::size_t i, const TObjeto* objeto, TextosPasos& textos) {
    // A null object leaves the slot untouched.
    if (objeto == nullptr) return; // no object: no name and no class
    const model::Clase* c = objeto->MiClase;
    registros_[i] = textos.referir(c);
    // A name of the form class name plus IdNodo is kept as the number alone, with bit i of marcas_
    // set. For example, "Pieza3" of class Pieza with IdNodo 3 stores 3, and nombreObjeto rebuilds
    // "Pieza3". Any other name is copied into the pool.
    if (esNombreDado(objeto->Nombre, c != nullptr ? c->Nombre : kVacio, objeto->IdNodo)) {
        valores_[i] = objeto->IdNodo;
        marcas_ |= static_cast<std::uint8_t>(1U << i);
    } else {
        valores_[i] = textos.guardar(objeto->Nombre);
    }
}

PasoEjecucion PasoEjecucion::guardar(const AvisoPaso& aviso, TextosPasos& textos) {
    PasoEjecucion p;
    // The notice type is narrowed to one byte, which codigo() and texto() read back.
    p.tipo_ = static_cast<std::uint8_t>(aviso.tipo);
    switch (aviso.tipo) {
    case model::Creacion_enlace:
    case model::Eliminacion_enlace: {
        const TinstanciaRelacion* enlace = aviso.relacion;
        // Each end's role becomes a two-bit code, which stays kSinRol when the link or the role is
        // missing or the role is empty.
        Rol roles[2] = {kSinRol, kSinRol};
        if (enlace != nullptr) {
            p.referir(0, enlace->Origen, textos);
            p.referir(1, enlace->Destino, textos);
            const model::Asociacion* asociacion = enlace->MiRelacion;
            p.registros_[2] = textos.referir(asociacion);
            // A role the association knows is read from it (a link may play its ends in either order); any
            // other is kept, the origin's before the destination's.
            const std::string* rolOrigen =
                asociacion != nullptr && asociacion->Origen ? &asociacion->Origen->Rol : nullptr;
            const std::string* rolDestino =
                asociacion != nullptr && asociacion->Destino ? &asociacion->Destino->Rol : nullptr;
            const std::string* dados[2] = {&enlace->Rolorigen.texto(), &enlace->roldestino.texto()};
            for (int cual = 0; cual < 2; ++cual) {
                const std::string& rol = *dados[cual];
                const std::string* primero = cual == 0 ? rolOrigen : rolDestino;
                const std::string* segundo = cual == 0 ? rolDestino : rolOrigen;
                // The association's end on the same side is tried first, so a role name shared by
                // both ends is read as that side's own end.
                if (primero != nullptr && *primero == rol)
                    roles[cual] = cual == 0 ? kRolDeOrigen : kRolDeDestino;
                else if (segundo != nullptr && *segundo == rol)
                    roles[cual] = cual == 0 ? kRolDeDestino : kRolDeOrigen;
                else if (!rol.empty()) {
                    roles[cual] = kRolGuardado;
                    const std::int32_t numero = textos.guardar(rol);
                    // Only the first kept role's number is stored. When both roles are kept, the
                    // destination's, saved right after, is that number plus one.
                    if (cual == 0 || roles[0] != kRolGuardado) p.valores_[2] = numero;
                }
            }
        }
        // The origin's code goes at kPrimerRol and the destination's two bits higher.
        p.marcas_ |= static_cast<std::uint8_t>((roles[0] << kPrimerRol) | (roles[1] << (kPrimerRol + 2)));
        break;
    }
    case model::creacion_objeto_asociativo:
    case model::Eliminacion_objeto_asociativo:
        // Slots follow the notice: the associative object, then its origin and destination.
        for (std::size_t i = 0; i < 3; ++i)
            p.referir(i, aviso.objetos[i], textos);
        break;
    case model::modificacion_atributo:
        // Slot 2 records the attribute name, or the word "Nombre" when the notice names none. The
        // value text goes to valores_[2], so slot 2 holds no object here.
        p.registros_[2] =
            textos.referir(aviso.nombreAtributo != nullptr ? aviso.nombreAtributo : &kPalabraNombre);
        p.referir(0, aviso.objetos[0], textos);
        if (aviso.valor != nullptr) p.valores_[2] = textos.guardar(*aviso.valor);
        break;
    default:
        // Object notices and any other type record only slot 0.
        p.referir(0, aviso.objetos[0], textos);
        break;
    }
    return p;
}

const std::string& PasoEjecucion::codigo() const {
    // Built once, on first use: one entry per message type up to mensaje_blanco, left empty for
    // types that kCodigosEjecucion does not list.
    static const std::vector<std::string> codigos = [] {
        std::vector<std::string> c(static_cast<std::size_t>(model::mensaje_blanco) + 1);
        for (const CodigoEjecucion& e : kCodigosEjecucion)
            c[static_cast<std::size_t>(e.tipomensaje)] = e.codigo;
        return c;
    }();
    // A stored type beyond the table reads as an empty code.
    return tipo_ < codigos.size() ? codigos[tipo_] : kVacio;
}

std::string PasoEjecucion::nombreObjeto(std::size_t i, const TextosPasos& textos) const {
    // A set bit i means a given name, rebuilt from the current class name and the stored number.
    if ((marcas_ & (1U << i)) != 0) return nombreClase(i, textos) + std::to_string(valores_[i]);
    return std::string(textos.leer(valores_[i]));
}

std::string PasoEjecucion::nombreClase(std::size_t i, const TextosPasos& textos) const {
    const model::Clase* c = clase(i, textos);
    return c != nullptr ? c->Nombre : kVacio;
}

std::string PasoEjecucion::textoRol(int cual, const TextosPasos& textos) const {
    const model::Asociacion* asociacion = this->asociacion(textos);
    switch (rol(cual)) {
    case kRolDeOrigen:
        return asociacion != nullptr && asociacion->Origen ? asociacion->Origen->Rol : kVacio;
    case kRolDeDestino:
        return asociacion != nullptr && asociacion->Destino ? asociacion->Destino->Rol : kVacio;
    // Example: roles kept as 7 and 8 give the origin 7 and the destination 7 + 1. When only the
    // destination's is kept, valores_[2] is its own number and nothing is added.
    case kRolGuardado:
        // The destination's follows the origin's when both are kept.
        return std::string(textos.leer(valores_[2] + (cual == 1 && rol(0) == kRolGuardado ? 1 : 0)));
    default:
        // kSinRol, or any other code, gives an empty role.
        return std::string();
    }
}

std::string PasoEjecucion::texto(const TextosPasos& textos) const {
    // The analyst name is fetched once per call and goes first in every message.
    const std::string analista = TMensaje::nombreAnalista();
    auto nombre = [&](std::size_t i) { return nombreObjeto(i, textos); };
    auto clase = [&](std::size_t i) { return nombreClase(i, textos); };
    // The association's name (links only).
    auto relacion = [&]() -> const std::string& {
        const model::Asociacion* a = asociacion(textos);
        return a != nullptr ? a->Nombre : kVacio;
    };
    switch (tipo()) {
    case model::creacion_Objeto:
        return TMensaje::ejecucioncreacionobjeto(analista, nombre(0), clase(0));
    case model::Eliminacion_objeto:
        return TMensaje::ejecucioneliminacionobjeto(analista, nombre(0), clase(0));
    case model::Creacion_enlace:
        // Link creation messages carry both roles, while link deletion messages carry none.
        return TMensaje::ejecucioncreacionenlace(analista, relacion(), nombre(0), clase(0), nombre(1),
                                                 clase(1), textoRol(0, textos), textoRol(1, textos));
    case model::Eliminacion_enlace:
        return TMensaje::ejecucioneliminacionenlace(analista, relacion(), nombre(0), clase(0), nombre(1),
                                                    clase(1));
    case model::creacion_objeto_asociativo:
        return TMensaje::ejecucioncreacionobjetoasocaitivo(analista, nombre(0), clase(0), nombre(1), clase(1),
                                                           nombre(2), clase(2));
    case model::Eliminacion_objeto_asociativo:
        return TMensaje::ejecucioneliminacionobjetoasociativo(analista, nombre(0), clase(0), nombre(1),
                                                              clase(1), nombre(2), clase(2));
    case model::modificacion_atributo:
        // The attribute name comes from the record kept in slot 2 and the value from the pool.
        return TMensaje::ejecucionmodificacionatributo(analista, *atributo(textos), nombre(0),
                                                       std::string(textos.leer(valores_[2])));
    default:
        return std::string();
    }
}

// ----- Steps read as diagnostic records ------------------------------------------------------------------

VistaPaso::VistaPaso(const PasoEjecucion& paso, const TextosPasos& textos, model::Nodo* ubicacion,
                     const std::string* ruta)
    : paso_(paso), textos_(&textos) {
    // Type, message type and code are copied when the view is made; the text is built on each call
    // to texto().
    Tipo = model::esEjec;
    tipomensaje = paso.tipo();
    codigo = paso.codigo();
    origen = 1;
    this->ubicacion = ubicacion;
    // Only the pointer is kept, so ruta must outlive the view.
    rutaCompartida = ruta;
}

std::string VistaPaso::texto() const {
    // Reads through textos_, so the pool the step was saved into must still be alive.
    return paso_.texto(*textos_);
}

} // namespace orvex::space
