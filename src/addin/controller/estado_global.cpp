/*
 * Keeps a pointer to the EstadoGlobal in effect. ScopedEstado swaps it in and restores the
 * previous one when it ends, so nested scopes unwind in order, and estado() throws while none is
 * set.
 */
#include "addin/controller/estado_global.hpp"

#include "addin/panel/popups.hpp"
#include "dialogs/model/compilar.hpp"
#include "dialogs/model/detalles_clase.hpp"
#include "dialogs/model/detalles_enum.hpp"
#include "dialogs/model/opciones_compilador.hpp"
#include "dialogs/model/propiedades_modelo.hpp"
#include "platform/toolkit/form.hpp"

#include <stdexcept>

namespace orvex::addin {

namespace {
EstadoGlobal* actual = nullptr;
}

EstadoGlobal::EstadoGlobal() = default;
EstadoGlobal::~EstadoGlobal() = default;

EstadoGlobal& estado() {
    if (!actual) throw std::logic_error("No hay un controlador de Orvex activo");
    return *actual;
}

bool hayEstado() {
    return actual != nullptr;
}

ScopedEstado::ScopedEstado(EstadoGlobal& e) : previous_(actual), unidad_(e.unidad) {
    actual = &e;
}

ScopedEstado::~ScopedEstado() {
    actual = previous_;
}

} // namespace orvex::addin
