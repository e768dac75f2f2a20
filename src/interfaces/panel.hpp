#pragma once
// The control panel component's interfaces (a separate component; our stand-in is platform/panelctl).
// Calls take UTF-8 strings and plain bools; the panel's own dispatch layer works in wide strings and 16-bit
// booleans. A call the panel fails throws com::ComError.
#include "platform/com/connection_point.hpp"
#include "platform/com/dispatch.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace orvex::panel {

using com::Guid;

inline const Guid CLSID_objetoEventos = Guid::of("{157DA887-B518-43AD-90E0-DB42B137BB83}");
inline const Guid IID_IobjetoEventos = Guid::of("{A18F4C2E-00F1-4613-8F0C-8686DC37F6B3}");
// The outgoing events interface raised through the communicator's connection point.
inline const Guid DIID_IobjetoEventosEvents = Guid::of("{E68F81BA-E157-4D2A-9044-B9682B7822B0}");
inline const Guid IID_IOrvexPanel = Guid::of("{8B7E60FA-7BE0-465F-968B-F61510453157}");
inline constexpr const char* kPanelProgId = "Orvex_Panel.OrvexPanel";

// Message kinds of the message list.
enum TipoMensaje : std::int32_t { Error = 0, Info = 1, Aviso = 2, Otro = 3, Todo = 4, Ejec = 5 };
enum TipoOrigenMensaje : std::int32_t { Ocompilacion = 0, Oejecucion = 1, Ootro = 2 };
enum estadoModelo : std::int32_t { Erroneo = 0, Enejecucion = 1, Compilado = 2, EnCompilacion = 3 };

// An object space as the panel shows it under its model: objects, their roles and the linked objects.
class IEspacio : public com::IDispatch {
public:
    // Shows an object (texto as shown, idObjeto its number in the space).
    virtual void AgregarObjeto(const std::string& texto, std::int32_t idObjeto) = 0;
    // Shows under object idObjeto the role rol of association idAsociacion, with the shown text texto.
    virtual void AgregarRol(std::int32_t idObjeto, std::int32_t idAsociacion, const std::string& texto,
                            const std::string& rol) = 0;
    // Shows under object idObjeto's role rol the linked object idObjetoEnlazado (shown as
    // textoObjetoEnlazado).
    virtual void AgregarEnlace(std::int32_t idObjeto, const std::string& textoObjetoEnlazado,
                               std::int32_t idAsociacion, std::int32_t idObjetoEnlazado,
                               const std::string& rol) = 0;
    // Removes every object, role and link shown under the space.
    virtual void BorrarTodo() = 0;
    // Renames the space shown.
    virtual void CambiarNombre(const std::string& nombre) = 0;
    // The space is no longer running (execution stopped).
    virtual void detener() = 0;
};
using EspacioPtr = std::shared_ptr<IEspacio>;

// A compiled model as the panel shows it: its packages and classes, its state and its object spaces.
class IModelo : public com::IDispatch {
public:
    // Shows a package of the model under package idPadre (0 for the model's root package).
    virtual void AgregarPaquete(const std::string& nombre, std::int32_t idPaquete, std::int32_t idPadre) = 0;
    // Shows a class (nombre as shown) in package idPaquete; abstracta and asociativa mark it.
    virtual void AgregarClase(const std::string& nombre, bool abstracta, std::int32_t idClase,
                              std::int32_t idPaquete, bool asociativa) = 0;
    // The state text shown: "COMPILADO", "ERRONEO" or "ENEJECUCION".
    virtual void CambiarEstado(const std::string& estado) = 0;
    // Renames the model shown. flag false: a recompilation follows (the packages and classes are shown
    // again by it); flag true: only the name changed (the model's properties dialog).
    virtual void Modificar(const std::string& nombre, bool flag) = 0;
    // Shows a new object space of the model, bound to host package idPaqueteRaiz (flag is always false);
    // returns it.
    virtual EspacioPtr AgregarEspacio(const std::string& nombre, std::int32_t idPaqueteRaiz,
                                      const std::string& nombrePaqueteRaiz, bool flag) = 0;
    // Marks espacio, one of this model's, as the running space.
    virtual void EjecutarEspacio(const EspacioPtr& espacio) = 0;
    // The running space; null when none.
    virtual EspacioPtr espacioActivo() = 0;
    // The space shown under that name; null when none.
    virtual EspacioPtr BuscarEspacioPorNombre(const std::string& nombre) = 0;
    // Removes the space from the model shown.
    virtual void EliminarEspacio(const EspacioPtr& espacio) = 0;
};
using ModeloPtr = std::shared_ptr<IModelo>;

// The communicator: the add-in's calls to the panel go through it, and the panel's events come back through
// its connection point (DIID_IobjetoEventosEvents).
class IobjetoEventos : public com::IDispatch {
public:
    // Adds a line to the message list: kind (TipoMensaje), text, location, message number, model id (root
    // package), origin (TipoOrigenMensaje) and code.
    virtual void nuevomensaje(std::int32_t tipo, const std::string& texto, const std::string& ubicacion,
                              std::int32_t idMensaje, std::int32_t idModelo, std::int32_t origen,
                              const std::string& codigo) = 0;
    // Shows a model (its name, state text and root package) with nothing under it yet.
    virtual void CrearModelo(const std::string& nombreModelo, const std::string& estado,
                             const std::string& nombrePaqueteRaiz, std::int32_t idPaqueteRaiz) = 0;
    // The model shown for that name and root package, as added before; null when none.
    virtual ModeloPtr BuscarModelo(const std::string& nombreModelo, std::int32_t idPaqueteRaiz) = 0;
    // Empties the message list.
    virtual void borrarMensajes() = 0;
    // Removes every model shown.
    virtual void borrarmodelos() = 0;
    // Removes the model of that root package.
    virtual void eliminarModelo(std::int32_t idPaqueteRaiz) = 0;
};
using ComunicadorPtr = std::shared_ptr<IobjetoEventos>;

// The panel control in the host's tab.
class IOrvexPanel : public com::IDispatch {
public:
    // Hands the panel the communicator it shows and raises its events through.
    virtual void iniciar(const ComunicadorPtr& comunicador) = 0;
};
using PanelPtr = std::shared_ptr<IOrvexPanel>;

} // namespace orvex::panel
