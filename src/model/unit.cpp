#include "model/unit.hpp"

#include "model/modelo.hpp"
#include "platform/toolkit/application.hpp"

#include <stdexcept>

namespace orvex::model {

namespace {
UnidadModelo* actual = nullptr;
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
    if (!actual)
        throw std::logic_error("no class model unit is current (make one current with ScopedUnidad)");
    return *actual;
}

ScopedUnidad::ScopedUnidad(UnidadModelo& u) : previous_(actual) {
    actual = &u;
}

ScopedUnidad::~ScopedUnidad() {
    actual = previous_;
}

} // namespace orvex::model
