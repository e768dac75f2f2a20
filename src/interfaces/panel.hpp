#pragma once
// The control panel component's interfaces (a separate component; our stand-in is platform/panelctl).
// Calls take UTF-8 strings and plain bools; the panel's own dispatch layer works in wide strings and 16-bit
// booleans. A call the panel fails throws com::ComError.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/com/connection_point.hpp"
#include "platform/com/dispatch.hpp"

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

class IEspacio : public com::IDispatch {
public:
    virtual void AgregarObjeto(const std::string& texto, std::int32_t idObjeto) = 0;
    virtual void AgregarRol(std::int32_t idObjeto, std::int32_t idAsociacion, const std::string& texto,
                            const std::string& rol) = 0;
    virtual void AgregarEnlace(std::int32_t idObjeto, const std::string& textoObjetoEnlazado,
                               std::int32_t idAsociacion, std::int32_t idObjetoEnlazado,
                               const std::string& rol) = 0;
    virtual void BorrarTodo() = 0;
    virtual void CambiarNombre(const std::string& nombre) = 0;
    virtual void detener() = 0;
};
using EspacioPtr = std::shared_ptr<IEspacio>;

class IModelo : public com::IDispatch {
public:
    virtual void AgregarPaquete(const std::string& nombre, std::int32_t idPaquete, std::int32_t idPadre) = 0;
    virtual void AgregarClase(const std::string& nombre, bool abstracta, std::int32_t idClase,
                              std::int32_t idPaquete, bool asociativa) = 0;
    virtual void CambiarEstado(const std::string& estado) = 0;
    virtual void Modificar(const std::string& nombre, bool flag) = 0;
    virtual EspacioPtr AgregarEspacio(const std::string& nombre, std::int32_t idPaqueteRaiz,
                                      const std::string& nombrePaqueteRaiz, bool flag) = 0;
    virtual void EjecutarEspacio(const EspacioPtr& espacio) = 0;
    virtual EspacioPtr espacioActivo() = 0;
    virtual EspacioPtr BuscarEspacioPorNombre(const std::string& nombre) = 0;
    virtual void EliminarEspacio(const EspacioPtr& espacio) = 0;
};
using ModeloPtr = std::shared_ptr<IModelo>;

class IobjetoEventos : public com::IDispatch {
public:
    virtual void nuevomensaje(std::int32_t tipo, const std::string& texto, const std::string& ubicacion,
                              std::int32_t idMensaje, std::int32_t idModelo, std::int32_t origen,
                              const std::string& codigo) = 0;
    virtual void CrearModelo(const std::string& nombreModelo, const std::string& estado,
                             const std::string& nombrePaqueteRaiz, std::int32_t idPaqueteRaiz) = 0;
    virtual ModeloPtr BuscarModelo(const std::string& nombreModelo, std::int32_t idPaqueteRaiz) = 0;
    virtual void borrarMensajes() = 0;
    virtual void borrarmodelos() = 0;
    virtual void eliminarModelo(std::int32_t idPaqueteRaiz) = 0;
};
using ComunicadorPtr = std::shared_ptr<IobjetoEventos>;

class IOrvexPanel : public com::IDispatch {
public:
    virtual void iniciar(const ComunicadorPtr& comunicador) = 0;
};
using PanelPtr = std::shared_ptr<IOrvexPanel>;

} // namespace orvex::panel
