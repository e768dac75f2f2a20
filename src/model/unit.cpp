#include "model/unit.hpp"

#include "model/modelo.hpp"
#include "platform/toolkit/application.hpp"

namespace orvex::model {

namespace {
UnidadModelo* actual = nullptr;

UnidadModelo& porDefecto() {
    static UnidadModelo u;
    return u;
}
} // namespace

UnidadModelo::UnidadModelo() : procesarMensajes([] { toolkit::ProcessMessages(); }) {}

UnidadModelo::~UnidadModelo() {
    // Models go first: their object spaces and records refer to each other, and destruir releases them in
    // the right order.
    if (colModelosCreados)
        for (auto& m : *colModelosCreados)
            if (m) m->destruir();
}

const Opciones_compilador& UnidadModelo::opcionesCompilador() const {
    static const Opciones_compilador porDefecto;
    return opcionesCompilacion ? *opcionesCompilacion : porDefecto;
}

UnidadModelo& unidad() {
    return actual ? *actual : porDefecto();
}

ScopedUnidad::ScopedUnidad(UnidadModelo& u) : previous_(actual) {
    actual = &u;
}

ScopedUnidad::~ScopedUnidad() {
    actual = previous_;
}

} // namespace orvex::model
