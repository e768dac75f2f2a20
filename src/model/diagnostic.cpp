/*
 * Builds diagnostic records. The rarely used relation name and the self-owned location node live
 * in an Extra block that is allocated only on first write, so diagnostics that never set them
 * carry just a null pointer.
 */
#include "model/diagnostic.hpp"

#include "model/records.hpp"

namespace orvex::model {

std::unique_ptr<TError> TError::crear(Tipomensaje tipo, std::string mensaje, Nodo* ubicacion,
                                      std::string strubicacion, tipotextomensaje tipomensaje,
                                      std::string codigo, std::int32_t origen) {
    auto e = std::make_unique<TError>();
    e->Tipo = tipo;
    e->Mensaje = std::move(mensaje);
    e->ubicacion = ubicacion;
    e->strubicacion = std::move(strubicacion);
    e->tipomensaje = tipomensaje;
    e->codigo = std::move(codigo);
    e->origen = origen;
    return e;
}

struct TError::Extra {
    std::string nombreRelacion;
    std::unique_ptr<Nodo> ubicacionPropia;
};

TError::TError() = default;
TError::~TError() = default;

TError::Extra& TError::extra() {
    if (!extra_) extra_ = std::make_unique<Extra>();
    return *extra_;
}

const std::string& TError::nombreRelacion() const {
    // Returned when no Extra exists, so reading the name of an ordinary diagnostic gives an empty
    // name without allocating one.
    static const std::string vacio;
    return extra_ ? extra_->nombreRelacion : vacio;
}

void TError::ponerNombreRelacion(std::string nombre) {
    extra().nombreRelacion = std::move(nombre);
}

void TError::ubicarPorId(std::int32_t idElemento) {
    Extra& x = extra();
    // A second call frees the node made by the first; ubicacion is repointed right after, so it
    // never keeps the freed node, and the new node lives as long as this diagnostic.
    x.ubicacionPropia = std::make_unique<Nodo>();
    x.ubicacionPropia->IdNodo = idElemento;
    ubicacion = x.ubicacionPropia.get();
}

} // namespace orvex::model
