#pragma once
// The diagnosis of one object of an open activity: its problems (a surplus or a shortage of links for a role
// of an association, inconsistent attribute values), the words that describe each, and the solutions that fit
// each kind of problem with their descriptions. Pure logic over the object space; the problem dialog shows
// it.
#include "model/records.hpp"
#include "space/actividad.hpp"
#include "space/espacio_objetos.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::analysis {

// The kinds of solution, in this order.
enum tipoAccion : std::int32_t {
    eliminarenlace = 0,
    eliminarObjeto = 1,
    crearEnlace = 2,
    deshacer = 3,
    ModificarAtributo = 4
};

// A link problem: the association whose multiplicity is broken and the role whose count is wrong.
struct tpackrelacionrol {
    model::Asociacion* relacion = nullptr;
    std::string rol;
};

// One solution offered for a problem.
struct TOpcion {
    tipoAccion accion = deshacer;
    model::Asociacion* Relacion = nullptr;
    std::int32_t MaximosCambios = 0;
    std::string Inconsistencia;
    std::string rol;
    std::string texto; // as the solution list shows it
};

enum class TipoProblema { EnlaceSobrante, EnlaceFaltante, AtributoInconsistente };

// One row of the problem list.
struct Problema {
    TipoProblema tipo = TipoProblema::AtributoInconsistente;
    std::int32_t icono = 0;
    std::string texto;
    tpackrelacionrol pack;                           // link problems
    space::TInstanciaPropiedad* propiedad = nullptr; // the first inconsistent attribute value
};

// "Cliente1 :Cliente", as the problem dialog writes an object.
std::string ObjetoEnDiagnostico(const space::TObjeto& objeto);
// "Cliente1: Cliente", as the resolution dialogs and the pickers write an object.
std::string ObjetoEnResolucion(const space::TObjeto& objeto);

// Every problem of a live object, in list order: per association (the class's own first, then its
// ancestors'), origin surplus, origin shortage, destination surplus, destination shortage; then one row
// standing for all inconsistent attributes. An object marked deleted has none.
std::vector<Problema> Diagnosticar(const space::TObjeto& objeto);

// The inconsistency memo's text for a problem of objeto.
std::string DescripcionProblema(const Problema& problema, const space::TObjeto& objeto);

// The solutions of a problem, in list order (the "--SELECCIONAR--" item not included). "Deshacer Última
// Acción" is offered when the activity's last action touched the object.
std::vector<TOpcion> Soluciones(const Problema& problema, const space::TObjeto& objeto,
                                const space::Tactividad* actividad);

// The solution memo's text for an option (empty for an attribute modification).
std::string DescripcionSolucion(const TOpcion& opcion, const space::TObjeto& objeto);

// The two ends of a link problem: the far end is the end whose role is rol, the near one the other.
struct Extremos {
    const model::TerminoAsociacion* cercano = nullptr;
    const model::TerminoAsociacion* lejano = nullptr;
};
Extremos ExtremosDe(const model::Asociacion& asociacion, const std::string& rol);

// The class at the other end of asociacion from objeto, as the solution texts name it: the destination class
// when the object's class is the origin class or descends from it, else the origin class.
const model::Clase* ClaseLejana(const model::Asociacion& asociacion, const space::TObjeto& objeto);

} // namespace orvex::analysis
