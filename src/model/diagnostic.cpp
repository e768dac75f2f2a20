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

TError::~TError() = default;

void TError::ubicarPorId(std::int32_t idElemento) {
    ubicacionPropia_ = std::make_unique<Nodo>();
    ubicacionPropia_->IdNodo = idElemento;
    ubicacion = ubicacionPropia_.get();
}

} // namespace orvex::model
