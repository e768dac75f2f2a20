#pragma once
// The rest of the controller's state besides its selection context: what it is connected to and the
// windows it has open. TOrvex owns one of each.
#include "interfaces/host.hpp"
#include "interfaces/panel.hpp"
#include "platform/toolkit/form.hpp"

#include <memory>

namespace orvex::dialogs {
class TCompilar;
class Topciones_Compilador;
class TPropiedadesModelo;
class TDetallesClase;
class TDetallesEnum;
} // namespace orvex::dialogs

namespace orvex::addin {

class TMenuClase;
class TMenuObjeto;
class TMenuEspacio;
class TMenuModelo;
class TmenuObjetoVinculado;

struct Connections {
    // The open repository, from EA_FileOpen to EA_FileClose; null when none is open.
    ea::RepositoryPtr IobjRepositorio;
    // The panel control in its host tab, from the first menu click until the tab is removed.
    panel::PanelPtr IobjInterfazPanel;
};

// The latest instance of each dialog and popup. Released by EA_Disconnect.
struct OpenWindows {
    OpenWindows();
    ~OpenWindows();
    OpenWindows(const OpenWindows&) = delete;
    OpenWindows& operator=(const OpenWindows&) = delete;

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

    std::unique_ptr<TMenuClase> popupClase;
    std::unique_ptr<TMenuObjeto> popupObjeto;
    std::unique_ptr<TMenuEspacio> popupEspacio;
    std::unique_ptr<TMenuModelo> popupModelo;
    std::unique_ptr<TmenuObjetoVinculado> popupEnlace;
};

} // namespace orvex::addin
