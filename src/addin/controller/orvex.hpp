#pragma once
// TOrvex: the add-in object the host creates. It answers the host's add-in events (IOrvex, by DISPID
// through Invoke or directly through the C++ methods below), owns its state (selection context,
// connections, open windows, the class model's unit and the string table of its language module), talks
// to the panel's communicator and runs the commands of the menus, the panel and the dialogs.
#include "addin/controller/comandos_espacio.hpp"
#include "addin/controller/controller_state.hpp"
#include "addin/menus/operacion.hpp"
#include "addin/menus/selection_context.hpp"
#include "dialogs/execution/controlador_ejecucion.hpp"
#include "dialogs/model/controlador_dialogos.hpp"
#include "dialogs/outputs/validar_doc.hpp"
#include "interfaces/host.hpp"
#include "interfaces/panel.hpp"
#include "messages/resource_strings.hpp"
#include "model/unit.hpp"
#include "platform/com/class_factory.hpp"
#include "platform/com/dispatch.hpp"
#include "platform/com/variant.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace orvex::model {
class ModeloDeClases;
}
namespace orvex::space {
class EspacioObjetos;
class TObjeto;
class TinstanciaRelacion;
class Tactividad;
} // namespace orvex::space

namespace orvex::execution {
class Alcance;
}

namespace orvex::addin {

using com::HRESULT;

inline const com::Guid LIBID_Orvex_Addin = com::Guid::of("{CD8B8C09-CF9F-4C38-BB9D-ED2F4A7B69C6}");
inline const com::Guid IID_IOrvex = com::Guid::of("{B5264ADF-80C1-44AC-82D1-184B12F82164}");
inline const com::Guid CLSID_Orvex = com::Guid::of("{ABD3AD8D-E76D-4C21-96B1-67709F69F0BF}");
inline constexpr const char* kOrvexProgId = "Orvex_Addin.Orvex";

// DISPIDs of IOrvex.
enum DispIdOrvex : com::DispId {
    kDispEA_GetMenuState = 3,
    kDispEA_Connect = 5,
    kDispEA_Disconnect = 2,
    kDispEA_GetMenuItems = 7,
    kDispEA_MenuClick = 9,
    kDispEA_ShowHelp = 6,
    kDispEA_FileOpen = 8,
    kDispEA_FileClose = 201,
    kDispEA_OnPreNewElement = 202,
};

class TOrvex : public com::IDispatch,
               public dialogs::IControladorDialogos,
               public dialogs::IControladorEjecucion,
               public dialogs::IControladorValidacion {
public:
    TOrvex();
    ~TOrvex() override;

    // IOrvex. Every method catches every error and answers a failing HRESULT with error info
    // (description = the error's text, source = "Orvex_Addin.Orvex"); output arguments are cleared first.
    HRESULT EA_Connect(const ea::DispatchPtr& Repository, std::string& Value);
    HRESULT EA_Disconnect();
    HRESULT EA_GetMenuItems(const ea::DispatchPtr& Repository, const std::string& Location,
                            const std::string& MenuName, com::Variant& Result);
    HRESULT EA_GetMenuState(const ea::DispatchPtr& Repository, const std::string& Location,
                            const std::string& MenuName, const std::string& ItemName,
                            com::VariantBool& IsEnabled, com::VariantBool& IsChecked);
    HRESULT EA_MenuClick(const ea::DispatchPtr& Repository, const std::string& Location,
                         const std::string& MenuName, const std::string& ItemName);
    HRESULT EA_ShowHelp(const ea::DispatchPtr& Repository, const std::string& Location,
                        const std::string& MenuName, const std::string& ItemName);
    HRESULT EA_FileOpen(const ea::DispatchPtr& Repository);
    HRESULT EA_FileClose(const ea::DispatchPtr& Repository);
    HRESULT EA_OnPreNewElement(const ea::DispatchPtr& Repository, const ea::DispatchPtr& Info,
                               com::VariantBool& Result);

    // IDispatch: IOrvex by DISPID (arguments in reverse order, named arguments honoured, IsEnabled and
    // IsChecked by reference).
    HRESULT QueryInterface(const com::Guid& iid, std::shared_ptr<com::IUnknown>& out) override;
    HRESULT GetIDsOfNames(const std::string& name, com::DispId& id) override;
    HRESULT Invoke(com::DispId id, const com::DispParams& params, com::Variant* result,
                   com::ExcepInfo* excep) override;

    // The controller's state.
    SelectionContext& context() { return context_; }
    Connections& connections() { return connections_; }
    OpenWindows& windows() { return windows_; }
    model::UnidadModelo& unit() { return unit_; }

    // While it lives, this controller's unit and string table are the current ones. Every IOrvex method and
    // panel event activates its controller; code that runs controller commands outside them (a modeless
    // form's handlers, tests) activates it first.
    struct Activation {
        explicit Activation(TOrvex& controlador) : unidad(controlador.unit_), textos(controlador.texts_) {}
        model::ScopedUnidad unidad;
        messages::ScopedStringTable textos;
    };
    [[nodiscard]] Activation activar() { return Activation(*this); }

    // The enabling check on this controller's selection context and open repository.
    bool OperacionHabilidata(TipoOperacion Operacion, bool ESpaqueteNodo, std::int32_t IdNodo,
                             const std::string& nombreNodo = "", std::int32_t idnodo2 = 0,
                             std::int32_t Idrelacion = 0, const std::string& Espacio = "");

    // Message relay: a model's message event, forwarded unchanged to the panel's message list.
    void levantarmensaje(std::int32_t Tipo, const std::string& strMensaje, const std::string& strUbicacion,
                         std::int32_t intIdMensaje, std::int32_t intIdModelo, std::int32_t origen,
                         const std::string& codigo);

    // Panel tab.
    void IniciarPanel();
    void TerminarPAnel();
    void Activartab();
    void MostrarEspacios(const std::string& strIdModelo, const std::string& strNombreModelo);
    void ubicarenelarbol(const ea::DispatchPtr& objetoaubicar) override;
    void ubicarEnelArbol(std::int32_t idmodelo, std::int32_t idmensaje);

    // Panel popups (each sets the context, builds its popup, sets its items and shows it at (x, y)).
    void MenuClase(std::int32_t intId, const std::string& strnombre, std::int32_t intX, std::int32_t intY,
                   std::int32_t idmodelo);
    void MenuModelo(std::int32_t intIdModelo, const std::string& dtrNombreModelo, std::int32_t intX,
                    std::int32_t intY);
    void MenuEspacio(const std::string& strNombre, std::int32_t intX, std::int32_t intY,
                     std::int32_t intIdModelo);
    void MenuObjeto(std::int32_t intIdObjeto, const std::string& strnombreobjeto, std::int32_t intx,
                    std::int32_t inty, const std::string& strNombreEspacio);
    void MenuEnlace(std::int32_t intIdObjeto1, std::int32_t intIdObjeto2, std::int32_t intIdconector,
                    std::int32_t intx, std::int32_t intY, const std::string& strNombreEspacio,
                    std::int32_t intIdModelo, const std::string& rol);

    // Model commands.
    void CompilarDialogo(bool bolexistente);
    void IniciarCompilacion(const std::string& strNombrepaquete, const std::string& strNombreModelo,
                            std::int32_t intIdPaquete) override;
    void ReCompilar(const std::string& strNombrePaquete, const std::string& strNombreModelo,
                    std::int32_t intIdPaquete);
    void ReCompilar();
    void abortarcompilacion() override;
    void EliminarModelo();
    void BorrarModelos();
    void MostrarDetallesModelo();
    void MostrarDetallesClase();
    void opcionescompilacion();
    // Execution dialogs: the execution options, and the properties of the space strNombreEspacioMenu of the
    // model intIdModeloMenu.
    void opcionesEjecucion();
    void mostrardetallesEspacio();
    // The documentation check of a space whose properties were just saved (rigour 1).
    void mostrarVersionDiagramas(model::ModeloDeClases* modelo);
    void mostrarVersionDiagramas(space::EspacioObjetos* Espacio);
    void invalidarEspacios(model::ModeloDeClases* Modelo);

    // Documentation validation: the checks of a model or a space at a level of rigour, recorded on it and
    // stamped on its diagrams; and the validation window of the model of the last selection.
    analysis::ListaFaltantes validar(model::ModeloDeClases* modelo, std::int32_t rigurosidad) override;
    analysis::ListaFaltantes validar(space::EspacioObjetos* espacio, std::int32_t rigurosidad) override;
    void ValidarDocumentacion();
    model::ModeloDeClases* modeloPorRaiz(std::int32_t idPaquete) override;

    // The sequence diagram of the running session of espacio (src/outputs/secuencia.cpp): the diagram and
    // its lifelines, then the numbered messages and the snapshot notes.
    void creardiagramaSecuencia(const std::string& nombre, const std::string& descripcion,
                                space::EspacioObjetos* espacio);
    void crearenlacessecuencia(const std::string& nombre, const std::string& descripcion,
                               space::EspacioObjetos* espacio);
    // What stopping asks: whether the session becomes a sequence diagram and under which name; makes it when
    // asked to. Answers false when the person cancels (the space then keeps running).
    bool preguntarDiagramaSecuencia(space::EspacioObjetos& espacio);
    // Snapshots (src/outputs/foto.cpp). The space is the one of the last selection (model intIdModeloMenu,
    // space strNombreEspacioMenu), else the running space. copiardiagrama puts the boxes of the space's
    // active diagram at the same places on diagram iddiagrama and removes from it the boxes the active one
    // lacks.
    void sacarfoto();
    void copiardiagrama(std::int32_t iddiagrama);
    space::EspacioObjetos* espacioDeLaSeleccion();
    // The diagram object of host element id on diagrama (the last match), or none.
    ea::DiagramObjectPtr Representacionparafoto(std::int32_t id, ea::IDualDiagram& diagrama);

    // Help and about box.
    void MostrarAyuda(const std::string& pagina = "") override;
    // The enabling check for instantiating clase ("Crear Objeto" of the missing-link dialog).
    bool PuedeInstanciar(const model::Clase& clase) override;
    void MostrarAcercade();
    ea::IDualRepository* MiRepositorio() override { return connections_.IobjRepositorio.get(); }

    // Object space lifecycle (src/execution/ciclo_espacio.cpp).
    std::int32_t AgregarPAqueteyDiagramaEA(const std::string& strNombreDiagrama,
                                           const std::string& strPaqueteRaizEspacio,
                                           const model::Nodo& PaqueteAcrear,
                                           const model::Nodo* Diagrama) override;
    space::EspacioObjetos* agregarespacio(const std::string& strNombreEspacio, std::int32_t IdPAquete,
                                          std::int32_t idDiagrama, bool mostrarMensaje) override;
    void Ejecutar(bool usarUltimoCreado) override;
    void IniciarEjecucion(space::EspacioObjetos* objEspacio, bool predeterminar) override;
    void IniciarEjecucion();
    bool TerminarEjecucion();
    void detener(const std::string& estado) override;
    void VaciarEspacio();
    void VaciarEspacio(std::int32_t idModelo, const std::string& NombreESpacio);
    void EliminarELementosEspacioenEA(std::int32_t idModelo, const std::string& NombreESpacio);
    void EliminarEspacio();
    void EliminarEspacio(std::int32_t idModelo, const std::string& nombre);

    // Instantiation, linking and deletion (src/execution/comandos_ejecucion.cpp).
    void Instanciar();
    void Instanciar(std::int32_t idClase);
    void NuevaRelacion(std::int32_t IntidObjeto1, std::int32_t IntidObjeto2, std::int32_t IntidRelacion,
                       const std::string& strrol);
    void EliminarObjeto();
    void EliminarObjetoPorEA();
    void EliminarInstanciaRelacion();
    void MostrarDialogoAcciones(space::Tactividad* Actividad);
    // The attribute editor on the running space's object numbered intIdObjetoMenu, or (ByEA) whose host
    // element is intIdObjetoMenu (src/execution/detalles_objeto.cpp).
    void MostrarDetallesObjeto();
    void MostrarDetallesObjetoporEA();
    void ConfirmarActividad(space::Tactividad& Actividad) override;

    // The diagram mirror (src/execution/espejo.cpp). A modelo of none is the executing model, an espacio
    // of none its running space. With an alcance only what it includes is mirrored
    // (src/execution/alcance.hpp).
    void CrearObjetosEnEA(model::ModeloDeClases* modelo, space::EspacioObjetos* espacio,
                          std::int32_t iddiagrama, bool actualizarpanel, bool actualizarnoactivos,
                          bool esparafoto, const execution::Alcance* alcance = nullptr);
    void CrearObjetoEnEA(model::ModeloDeClases* modelo, space::EspacioObjetos* espacio,
                         space::TObjeto* objObjeto, std::int32_t iddiagrama, bool esparafoto);
    void CrearRelacionesenEA(model::ModeloDeClases* modelo, space::EspacioObjetos* espacio,
                             bool ActualizarDiagrama, std::int32_t iddiagrama, bool actualizarpanel,
                             bool actualizarnoactivos, const execution::Alcance* alcance = nullptr);
    void crearRelacionEnEA(model::ModeloDeClases* modelo, space::EspacioObjetos* espacio,
                           space::TinstanciaRelacion* Relacion, std::int32_t iddiagrama, bool eliminada);
    void Mostraroles(model::ModeloDeClases* modelo, space::EspacioObjetos* Espacio,
                     const execution::Alcance* alcance = nullptr);
    ea::DiagramObjectPtr Representacion(const space::TObjeto& objeto, ea::IDualDiagram& diagrama, bool Crear,
                                        bool posicionnocero);
    ea::DiagramLinkPtr RepresentacionEnlace(const space::TinstanciaRelacion& enlace,
                                            ea::IDualDiagram& diagrama, bool crear);
    void BorrarRelacionesEnDiagramaEa(model::ModeloDeClases* modelo, space::EspacioObjetos* espacio,
                                      std::int32_t iddiagrama, bool actualizarnoactivos,
                                      const execution::Alcance* alcance = nullptr);
    void BorrarenlacenDiagramaObjetosEA(const space::TinstanciaRelacion& Enlace, std::int32_t IDdiagrama);
    void BorrarObjetosEnDiagramaEa(model::ModeloDeClases* modelo, space::EspacioObjetos* espacio,
                                   std::int32_t iddiagrama, bool actualizarnoactivos,
                                   const execution::Alcance* alcance = nullptr);
    void BorrarObjetoDiagramaEA(const space::TObjeto& Objeto, std::int32_t Iddiagrama);
    void BorrarObjetoEnEa(space::TObjeto& Objeto);

    // The object-space commands the model commands use (emptying and deleting spaces). The execution
    // commands install theirs; the default does the in-memory part only.
    void setComandosEspacio(std::shared_ptr<IComandosEspacio> comandos);
    IComandosEspacio& comandosEspacio() { return *comandosEspacio_; }

    // The fields of the controller.
    std::shared_ptr<com::IDispatch> objSincronizadorEventos;
    std::uint32_t intEstaConectado = 0;
    panel::ComunicadorPtr IobjComunicadorPanel;

private:
    void fileOpen(const ea::DispatchPtr& Repository);
    void fileClose();
    void disconnect();
    void menuClick(const std::string& MenuName, const std::string& ItemName);
    void menuState(const std::string& MenuName, const std::string& ItemName, com::VariantBool& IsEnabled);
    void leerContexto();
    void cerrarDialogoCompilar();
    // Applies the language module for locale 1033 (ENU, else EN) beside the add-in, if there is one.
    void cargarModuloIdioma();
    // Hands "file::/topic" (or the file alone) to the help viewer.
    void abrirVisorAyuda(const std::string& destino);
    void conectarComunicador();
    void desconectarComunicador();
    void liberarPopups();
    void liberarDialogos();
    void estamparDiagramasPaquete(ea::IDualPackage& paquete, const std::string& sello, bool recursivo);
    std::string tituloPanel() const;
    HRESULT fallo(const std::exception* e);
    // Execution helpers (src/execution).
    panel::EspacioPtr espacioPanel(const model::ModeloDeClases& modelo, const std::string& nombre);
    // The end of a space's deletion: its engine record and its panel entry go.
    void eliminarEspacioDelModelo(model::ModeloDeClases& modelo, const std::string& nombreEspacio);
    void crearPaqueteSecuencias(space::EspacioObjetos& espacio);
    void mensajeEjecucion(model::ModeloDeClases& modelo, space::EspacioObjetos& espacio, bool inicio);
    // Verifies a new activity and commits it with the standard refresh, or opens the activity log.
    void verificarYConfirmar(std::unique_ptr<space::Tactividad> actividad, bool unaSolaAccion);
    void refrescoEstandar(bool abrirDiagrama);

    // The class factory of the process that loaded the add-in (taken when it is created).
    com::ClassFactory& factory_;
    SelectionContext context_;
    Connections connections_;
    OpenWindows windows_;
    model::UnidadModelo unit_;
    messages::StringTable texts_;
    std::shared_ptr<IComandosEspacio> comandosEspacio_;
};

} // namespace orvex::addin
