#pragma once
// The add-in's global state: one set per controller. Every entry point of TOrvex (and every panel event
// that reaches it) makes its set current with ScopedEstado, so that class-level code such as
// OperacionHabilidata reads the state of the controller that is running.
#include "interfaces/host.hpp"
#include "interfaces/panel.hpp"
#include "model/unit.hpp"
#include "platform/toolkit/form.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace orvex::dialogs {
class TCompilar;
class Topciones_Compilador;
class TPropiedadesModelo;
class TDetallesClase;
class TDetallesEnum;
} // namespace orvex::dialogs
namespace orvex::model {
class ModeloDeClases;
}
namespace orvex::addin {

class TMenuClase;
class TMenuObjeto;
class TMenuEspacio;
class TMenuModelo;
class TmenuObjetoVinculado;

struct EstadoGlobal {
    EstadoGlobal();
    ~EstadoGlobal();
    EstadoGlobal(const EstadoGlobal&) = delete;
    EstadoGlobal& operator=(const EstadoGlobal&) = delete;

    // The class model's unit: registry of models, option records, fixed lists.
    model::UnidadModelo unidad;

    ea::RepositoryPtr IobjRepositorio;
    panel::PanelPtr IobjInterfazPanel;
    model::ModeloDeClases* objUltimoModeloCompilado = nullptr;
    model::ModeloDeClases* objModeloEnEjecucion = nullptr;
    std::int32_t intIdultimoejecutado = 0;
    std::int32_t intIdModeloMenu = 0;
    std::int32_t intIdClaseMenu = 0;
    std::int32_t intIdObjetoMenu = 0;
    std::int32_t intIdEnlaceMenu = 0;
    std::int32_t intIdENlaceEA = 0;
    std::string strNombreEspacioMenu;
    bool bolPaquetepreguntado = false;
    bool espaquete = false;

    // Dialogs: the latest instance of each.
    std::unique_ptr<dialogs::TCompilar> frmDialogoCompilar;
    std::unique_ptr<dialogs::Topciones_Compilador> frmopcionescompilacion;
    std::unique_ptr<dialogs::TPropiedadesModelo> frmPropiedadesModelo;
    std::unique_ptr<dialogs::TDetallesClase> frmdetalles;
    std::unique_ptr<dialogs::TDetallesEnum> frmDetallesEnum;
    // Execution and documentation dialogs; the commands that open them hold them here.
    std::unique_ptr<toolkit::Form> frmIniciarEjecucion;
    std::unique_ptr<toolkit::Form> frmOpcionesEjecucion;
    std::unique_ptr<toolkit::Form> frmOpcionesDocumentacion;
    // The documentation validation window releases itself; this reference turns null when it does.
    toolkit::FormRef frmValidarDocumentacion;

    // Panel popups: the latest of each kind.
    std::unique_ptr<TMenuClase> popupClase;
    std::unique_ptr<TMenuObjeto> popupObjeto;
    std::unique_ptr<TMenuEspacio> popupEspacio;
    std::unique_ptr<TMenuModelo> popupModelo;
    std::unique_ptr<TmenuObjetoVinculado> popupEnlace;
};

// The current set. Throws std::logic_error when no controller is running.
EstadoGlobal& estado();
bool hayEstado();

// Makes e (and its model unit) current for the lifetime of this object, then restores the previous ones.
class ScopedEstado {
public:
    explicit ScopedEstado(EstadoGlobal& e);
    ~ScopedEstado();
    ScopedEstado(const ScopedEstado&) = delete;
    ScopedEstado& operator=(const ScopedEstado&) = delete;

private:
    EstadoGlobal* previous_;
    model::ScopedUnidad unidad_;
};

} // namespace orvex::addin
