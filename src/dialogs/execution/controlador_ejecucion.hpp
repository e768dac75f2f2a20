#pragma once
// What the object-space dialogs (start execution, space creation, activity log) ask of the controller
// that opened them. The controller (TOrvex) implements it.
#include "dialogs/analysis/controlador_resolucion.hpp"
#include "interfaces/host.hpp"

#include <cstdint>
#include <string>

namespace orvex::model {
class Nodo;
}
namespace orvex::space {
class EspacioObjetos;
class Tactividad;
} // namespace orvex::space

namespace orvex::dialogs {

// Help and the enabling check for instantiation come from IControladorResolucion, which the activity log
// hands on to the problem dialog and the resolution dialogs.
class IControladorEjecucion : public IControladorResolucion {
public:
    // The open repository (packages and diagrams are browsed and created through it); null when none.
    virtual ea::IDualRepository* MiRepositorio() = 0;
    // Host side of a new space: the chosen package, an existing diagram or none (a new Object diagram named
    // strNombreDiagrama is then added to the package). Answers the diagram's host id.
    virtual std::int32_t AgregarPAqueteyDiagramaEA(const std::string& strNombreDiagrama,
                                                   const std::string& strPaqueteRaizEspacio,
                                                   const model::Nodo& PaqueteAcrear,
                                                   const model::Nodo* Diagrama) = 0;
    // The space named strNombreEspacio of the menu's model, created when new; none when the name is taken
    // and mostrarMensaje is set (the clash is then shown).
    virtual space::EspacioObjetos* agregarespacio(const std::string& strNombreEspacio, std::int32_t IdPAquete,
                                                  std::int32_t idDiagrama, bool mostrarMensaje) = 0;
    // Refreshes (and, unless it is showing, opens) the start-execution dialog of the menu's model.
    virtual void Ejecutar(bool usarUltimoCreado) = 0;
    virtual void IniciarEjecucion(space::EspacioObjetos* objEspacio, bool predeterminar) = 0;
    virtual void detener(const std::string& estado) = 0;
    // The activity log's "Actualizar": removes the changed links and objects from the active diagram,
    // commits the activity and mirrors the space.
    virtual void ConfirmarActividad(space::Tactividad& Actividad) = 0;
};

} // namespace orvex::dialogs
