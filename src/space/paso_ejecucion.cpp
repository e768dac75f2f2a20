#include "space/paso_ejecucion.hpp"

#include "messages/tmensaje.hpp"
#include "model/records.hpp"
#include "space/espacio_objetos.hpp"

#include <charconv>
#include <string_view>

namespace orvex::space {

namespace {

using messages::TMensaje;

const std::string kVacio;
const std::string kPalabraNombre = "Nombre";

// Whether the name is the class name followed by the number, as objects are named when they are made.
bool esNombreGenerado(const std::string& nombre, const std::string& clase, std::int32_t numero) {
    if (numero < 0 || nombre.size() <= clase.size() || nombre.compare(0, clase.size(), clase) != 0)
        return false;
    char cifras[16];
    const auto fin = std::to_chars(cifras, cifras + sizeof cifras, numero).ptr;
    return std::string_view(nombre).substr(clase.size()) ==
           std::string_view(cifras, static_cast<std::size_t>(fin - cifras));
}

const std::string& o(const std::string* texto) {
    return texto != nullptr ? *texto : kVacio;
}

} // namespace

PasoEjecucion::PasoEjecucion(model::tipotextomensaje tipo, const char* codigo) {
    Tipo = model::esEjec;
    tipomensaje = tipo;
    this->codigo = codigo;
    origen = 1;
}

const std::string* PasoEjecucion::guardar(const std::string& texto) {
    if (texto.empty()) return &kVacio;
    if (!propios_) {
        propios_ = std::make_unique<std::vector<std::string>>();
        // Room for every name a step can hold, so that the references handed out stay valid.
        propios_->reserve(6);
    }
    propios_->push_back(texto);
    return &propios_->back();
}

const std::string* PasoEjecucion::referir(const std::string& texto, const std::string* referencia) {
    if (referencia != nullptr && *referencia == texto) return referencia;
    return guardar(texto);
}

PasoEjecucion::RefObjeto PasoEjecucion::referir(const TObjeto* objeto) {
    RefObjeto r;
    if (objeto == nullptr) {
        r.propio = -2; // no object: no name and no class
        return r;
    }
    r.clase = objeto->MiClase;
    r.numero = objeto->IdNodo;
    if (!esNombreGenerado(objeto->Nombre, r.clase != nullptr ? r.clase->Nombre : kVacio, r.numero)) {
        guardar(objeto->Nombre);
        r.propio = objeto->Nombre.empty() ? -2 : static_cast<std::int32_t>(propios_->size() - 1);
    }
    return r;
}

std::string PasoEjecucion::nombre(const RefObjeto& r) const {
    if (r.propio == -2) return kVacio;
    if (r.propio >= 0) return (*propios_)[static_cast<std::size_t>(r.propio)];
    return (r.clase != nullptr ? r.clase->Nombre : kVacio) + std::to_string(r.numero);
}

std::string PasoEjecucion::clase(const RefObjeto& r) {
    return r.clase != nullptr ? r.clase->Nombre : kVacio;
}

std::unique_ptr<PasoEjecucion> PasoEjecucion::objeto(model::tipotextomensaje tipo, const char* codigo,
                                                     const TObjeto* objeto) {
    std::unique_ptr<PasoEjecucion> p(new PasoEjecucion(tipo, codigo));
    p->objetos_[0] = p->referir(objeto);
    return p;
}

std::unique_ptr<PasoEjecucion> PasoEjecucion::enlace(model::tipotextomensaje tipo, const char* codigo,
                                                     const TinstanciaRelacion* enlace) {
    std::unique_ptr<PasoEjecucion> p(new PasoEjecucion(tipo, codigo));
    if (enlace == nullptr) {
        p->objetos_[0] = p->referir(nullptr);
        p->objetos_[1] = p->referir(nullptr);
        return p;
    }
    const model::Asociacion* asociacion = enlace->MiRelacion;
    p->objetos_[0] = p->referir(enlace->Origen);
    p->objetos_[1] = p->referir(enlace->Destino);
    if (asociacion != nullptr) {
        p->textos_[0] = &asociacion->Nombre;
        const std::string* rolOrigen = asociacion->Origen ? &asociacion->Origen->Rol : nullptr;
        const std::string* rolDestino = asociacion->Destino ? &asociacion->Destino->Rol : nullptr;
        // A link may play the association's ends in either order.
        p->textos_[1] =
            p->referir(enlace->Rolorigen,
                       rolOrigen != nullptr && *rolOrigen == enlace->Rolorigen ? rolOrigen : rolDestino);
        p->textos_[2] =
            p->referir(enlace->roldestino,
                       rolDestino != nullptr && *rolDestino == enlace->roldestino ? rolDestino : rolOrigen);
    } else {
        p->textos_[1] = p->guardar(enlace->Rolorigen);
        p->textos_[2] = p->guardar(enlace->roldestino);
    }
    return p;
}

std::unique_ptr<PasoEjecucion> PasoEjecucion::objetoAsociativo(model::tipotextomensaje tipo,
                                                               const char* codigo, const TObjeto* objeto,
                                                               const TObjeto* origen,
                                                               const TObjeto* destino) {
    std::unique_ptr<PasoEjecucion> p(new PasoEjecucion(tipo, codigo));
    p->objetos_[0] = p->referir(objeto);
    p->objetos_[1] = p->referir(origen);
    p->objetos_[2] = p->referir(destino);
    return p;
}

std::unique_ptr<PasoEjecucion> PasoEjecucion::atributo(model::tipotextomensaje tipo, const char* codigo,
                                                       const std::string* atributo, const TObjeto* objeto,
                                                       const std::string& valor) {
    std::unique_ptr<PasoEjecucion> p(new PasoEjecucion(tipo, codigo));
    p->textos_[0] = atributo != nullptr ? atributo : &kPalabraNombre;
    p->objetos_[0] = p->referir(objeto);
    p->textos_[1] = p->guardar(valor);
    return p;
}

std::string PasoEjecucion::texto() const {
    const std::string analista = TMensaje::nombreAnalista();
    const RefObjeto& a = objetos_[0];
    const RefObjeto& b = objetos_[1];
    const RefObjeto& c = objetos_[2];
    switch (tipomensaje) {
    case model::creacion_Objeto:
        return TMensaje::ejecucioncreacionobjeto(analista, nombre(a), clase(a));
    case model::Eliminacion_objeto:
        return TMensaje::ejecucioneliminacionobjeto(analista, nombre(a), clase(a));
    case model::Creacion_enlace:
        return TMensaje::ejecucioncreacionenlace(analista, o(textos_[0]), nombre(a), clase(a), nombre(b),
                                                 clase(b), o(textos_[1]), o(textos_[2]));
    case model::Eliminacion_enlace:
        return TMensaje::ejecucioneliminacionenlace(analista, o(textos_[0]), nombre(a), clase(a), nombre(b),
                                                    clase(b));
    case model::creacion_objeto_asociativo:
        return TMensaje::ejecucioncreacionobjetoasocaitivo(analista, nombre(a), clase(a), nombre(b), clase(b),
                                                           nombre(c), clase(c));
    case model::Eliminacion_objeto_asociativo:
        return TMensaje::ejecucioneliminacionobjetoasociativo(analista, nombre(a), clase(a), nombre(b),
                                                              clase(b), nombre(c), clase(c));
    case model::modificacion_atributo:
        return TMensaje::ejecucionmodificacionatributo(analista, o(textos_[0]), nombre(a), o(textos_[1]));
    default:
        return Mensaje;
    }
}

} // namespace orvex::space
