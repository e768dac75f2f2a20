#include "addin/controller/controller_state.hpp"

#include "addin/panel/popups.hpp"
#include "dialogs/model/compilar.hpp"
#include "dialogs/model/detalles_clase.hpp"
#include "dialogs/model/detalles_enum.hpp"
#include "dialogs/model/opciones_compilador.hpp"
#include "dialogs/model/propiedades_modelo.hpp"

namespace orvex::addin {

// Here, where the dialogs and popups are complete types.
OpenWindows::OpenWindows() = default;
OpenWindows::~OpenWindows() = default;

} // namespace orvex::addin
