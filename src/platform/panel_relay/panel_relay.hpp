#pragma once
// The panel reached from another process. The panel component (the communicator, its models and spaces)
// lives in the process that shows the panel (the session); the add-in, in its own process, creates the
// communicator as usual and gets the panel interfaces over a late-bound object of the relay:
//
//   session                                   add-in process
//   expose(communicator) ---- relay ----->    remoteCommunicator(proxy): panel::IobjetoEventos and
//                                             IConnectionPointContainer; models and spaces it returns are
//                                             remote too, the same object for the same one shown
//   the communicator's connection point  <--  Advise(sink): the add-in's event sink, called back over the
//   raises each panel event on the sink       relay while the session raises the event
//
// So the session hears every panel call exactly as in process (its communicator's journal and listeners),
// and raises the panel's events through its own connection point. Both ends are built from this table of
// members, so the DISPIDs need no name lookup; a failing panel call comes back as com::ComError with its
// code and text.
#include "interfaces/panel.hpp"
#include "interfaces/panel_entradas.hpp"
#include "platform/com/dispatch.hpp"

#include <memory>

namespace orvex::panel_relay {

enum Member : com::DispId {
    // IobjetoEventos
    kNuevomensaje = 1,
    kCrearModelo,
    kBuscarModelo,
    kBorrarMensajes,
    kBorrarmodelos,
    kEliminarModelo,
    // the communicator's connection point for DIID_IobjetoEventosEvents
    kAdvise,
    kUnadvise,
    // IModelo
    kAgregarPaquete = 20,
    kAgregarClase,
    kCambiarEstado,
    kModificar,
    kAgregarEspacio,
    kEjecutarEspacio,
    kEspacioActivo,
    kBuscarEspacioPorNombre,
    kEliminarEspacio,
    // IEspacio, IEspacioEntradas
    kAgregarObjeto = 40,
    kAgregarRol,
    kAgregarEnlace,
    kBorrarTodo,
    kCambiarNombre,
    kDetener,
    kQuitarObjeto,
    kQuitarEnlace,
};

// Session side: a communicator, model or space of the panel as a late-bound object (the same wrapper for
// the same object while the wrapper lives). Null for null.
std::shared_ptr<com::IDispatch> expose(const std::shared_ptr<com::IUnknown>& object);

// Add-in side: the communicator behind `exposed` (a relay proxy of what expose() gave).
panel::ComunicadorPtr remoteCommunicator(std::shared_ptr<com::IDispatch> exposed);

} // namespace orvex::panel_relay
