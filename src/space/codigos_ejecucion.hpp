#pragma once
// The execution codes: each step of an execution reported in the model's message list carries one of these
// codes with its message kind. The two association-class codes have five digits.
#include "model/diagnostic.hpp"

#include <array>

namespace orvex::space {

struct CodigoEjecucion {
    const char* codigo;
    model::tipotextomensaje tipomensaje;
};

inline constexpr CodigoEjecucion kInicioEjecucion{"EM0001", model::Inicio_Ejecucion};
inline constexpr CodigoEjecucion kFinEjecucion{"EM0002", model::Fin_Ejecucion};
inline constexpr CodigoEjecucion kCreacionObjeto{"EM0003", model::creacion_Objeto};
inline constexpr CodigoEjecucion kEliminacionObjeto{"EM0004", model::Eliminacion_objeto};
inline constexpr CodigoEjecucion kCreacionEnlace{"EM0005", model::Creacion_enlace};
inline constexpr CodigoEjecucion kEliminacionEnlace{"EM0006", model::Eliminacion_enlace};
inline constexpr CodigoEjecucion kCreacionObjetoAsociativo{"EM00007", model::creacion_objeto_asociativo};
inline constexpr CodigoEjecucion kEliminacionObjetoAsociativo{"EM00008",
                                                              model::Eliminacion_objeto_asociativo};
inline constexpr CodigoEjecucion kModificacionAtributo{"EM0009", model::modificacion_atributo};

inline constexpr std::array<CodigoEjecucion, 9> kCodigosEjecucion{
    kInicioEjecucion,      kFinEjecucion,      kCreacionObjeto,           kEliminacionObjeto,
    kCreacionEnlace,       kEliminacionEnlace, kCreacionObjetoAsociativo, kEliminacionObjetoAsociativo,
    kModificacionAtributo,
};

} // namespace orvex::space
