/*
 * Implements the TOrvex add-in object that the host drives through its EA_ callbacks, both as
 * direct calls and late-bound through Invoke. Every stateful callback runs inside protegido, which
 * makes the controller's state current and turns any exception into an HRESULT plus error info.
 * The usual sequence is EA_Connect (panel communicator and event sink), EA_FileOpen (repository
 * and model registry reset), menu queries and clicks, EA_FileClose, then EA_Disconnect; the
 * destructor repeats the teardown. Menu state and clicks read the selected tree or diagram item
 * into context_ once per menu, then match localized menu and item names to the compile, execution
 * and documentation commands.
 */
#include "addin/controller/orvex.hpp"

#include "addin/menus/menu_orvex.hpp"
#include "addin/menus/operacion.hpp"
#include "addin/panel/event_sink.hpp"
#include "execution/comandos_espacio_ea.hpp"
#include "messages/resource_strings.hpp"
#include "model/modelo.hpp"
#include "platform/com/class_factory.hpp"
#include "platform/com/connection_point.hpp"
#include "platform/com/error_info.hpp"
#include "platform/toolkit/application.hpp"

#include <typeinfo>

namespace orvex::addin {

using messages::Recurso;
using messages::resourceString;

namespace {

// A repository whose LibraryVersion is below this gets a message from fileOpen, and the add-ins
// are closed.
constexpr std::int32_t kVersionMinimaEA = 789;

// Localized text for a resource key; menu and item names from the host are compared against these
// texts.
std::string r(Recurso clave) {
    return resourceString(clave);
}

// Runs one IOrvex method: the controller's state is current, and no error crosses into the host.
template <class F> HRESULT protegido(TOrvex& self, F&& cuerpo) {
    try {
        // The guard from activar lives until cuerpo returns or throws, so the body always sees
        // this controller's state as current.
        auto activo = self.activar();
        cuerpo();
        return com::S_OK;
    } catch (const com::ComError& e) {
        com::setErrorInfo({e.what(), kOrvexProgId});
        // A ComError that carries a success code still reports a failure, as E_UNEXPECTED.
        return com::Failed(e.code()) ? e.code() : com::E_UNEXPECTED;
    } catch (const std::exception& e) {
        com::setErrorInfo({e.what(), kOrvexProgId});
        return com::E_UNEXPECTED;
    } catch (...) {
        com::setErrorInfo({"Error inesperado", kOrvexProgId});
        return com::E_UNEXPECTED;
    }
}

ea::RepositoryPtr comoRepositorio(const ea::DispatchPtr& Repository) {
    return com::queryInterface<ea::IDualRepository>(Repository);
}

} // namespace

// Space commands start with the repository-backed implementation; setComandosEspacio can replace
// them later.
TOrvex::TOrvex()
    : factory_(com::classFactory()), comandosEspacio_(std::make_shared<execution::ComandosEspacioEA>(*this)) {
}

bool TOrvex::OperacionHabilidata(TipoOperacion Operacion, bool ESpaqueteNodo, std::int32_t IdNodo,
                                 const std::string& nombreNodo, std::int32_t idnodo2, std::int32_t Idrelacion,
                                 const std::string& Espacio) {
    // Evaluates the enabling rule with this controller's context and open repository, which is
    // null when no file is open.
    return addin::OperacionHabilidata(context_, connections_.IobjRepositorio.get(), Operacion, ESpaqueteNodo,
                                      IdNodo, nombreNodo, idnodo2, Idrelacion, Espacio);
}

TOrvex::~TOrvex() {
    // Unloading: a host that never disconnected still leaves no sink pointing at this object.
    try {
        // The state is made current for teardown; any failure is swallowed, because a destructor
        // must not throw.
        auto activo = activar();
        desconectarComunicador();
        BorrarModelos();
    } catch (...) {
    }
}

// ---- IOrvex ------------------------------------------------------------------------------------------

HRESULT TOrvex::EA_Connect(const ea::DispatchPtr& Repository, std::string& Value) {
    // The returned value is always empty.
    Value.clear();
    (void)Repository; // the repository arrives with EA_FileOpen
    // The communicator is connected before the language module loads; if connecting throws, the
    // module is not loaded and the error goes to the host.
    return protegido(*this, [&] {
        conectarComunicador();
        cargarModuloIdioma();
    });
}

HRESULT TOrvex::EA_Disconnect() {
    return protegido(*this, [&] { disconnect(); });
}

HRESULT TOrvex::EA_GetMenuItems(const ea::DispatchPtr& Repository, const std::string& Location,
                                const std::string& MenuName, com::Variant& Result) {
    Result = com::Variant();
    return protegido(*this, [&] {
        // Each menu build resets the flag, so the first state query for that menu reads the
        // selection context afresh.
        context_.bolPaquetepreguntado = false;
        if (Location == "TreeView") {
            ea::ObjectType tipo = ea::otNone;
            // If the argument is not a repository, the type stays otNone. Locations other than the
            // three below leave Result empty.
            if (ea::RepositoryPtr repo = comoRepositorio(Repository)) tipo = repo->GetTreeSelectedItemType();
            Result = TmenuOrvex::MenuArbol(MenuName, tipo);
        } else if (Location == "MainMenu") {
            Result = TmenuOrvex::MenuPrincipal(MenuName);
        } else if (Location == "Diagram") {
            Result = TmenuOrvex::MenuDiagrama(MenuName);
        }
    });
}

HRESULT TOrvex::EA_GetMenuState(const ea::DispatchPtr& Repository, const std::string& Location,
                                const std::string& MenuName, const std::string& ItemName,
                                com::VariantBool& IsEnabled, com::VariantBool& IsChecked) {
    (void)Repository, (void)Location, (void)IsChecked;
    // IsChecked is left as the host passed it.
    return protegido(*this, [&] { menuState(MenuName, ItemName, IsEnabled); });
}

HRESULT TOrvex::EA_MenuClick(const ea::DispatchPtr& Repository, const std::string& Location,
                             const std::string& MenuName, const std::string& ItemName) {
    (void)Repository, (void)Location;
    return protegido(*this, [&] { menuClick(MenuName, ItemName); });
}

HRESULT TOrvex::EA_ShowHelp(const ea::DispatchPtr& Repository, const std::string& Location,
                            const std::string& MenuName, const std::string& ItemName) {
    (void)Repository, (void)Location, (void)MenuName, (void)ItemName;
    // Help requests are accepted and ignored, without making the state current.
    return com::S_OK;
}

HRESULT TOrvex::EA_FileOpen(const ea::DispatchPtr& Repository) {
    return protegido(*this, [&] { fileOpen(Repository); });
}

HRESULT TOrvex::EA_FileClose(const ea::DispatchPtr& Repository) {
    (void)Repository;
    return protegido(*this, [&] { fileClose(); });
}

HRESULT TOrvex::EA_OnPreNewElement(const ea::DispatchPtr& Repository, const ea::DispatchPtr& Info,
                                   com::VariantBool& Result) {
    (void)Repository, (void)Info;
    // Every new element is allowed; this needs no state, so it does not go through protegido.
    Result = com::VARIANT_TRUE;
    return com::S_OK;
}

// ---- IDispatch ---------------------------------------------------------------------------------------

HRESULT TOrvex::QueryInterface(const com::Guid& iid, std::shared_ptr<com::IUnknown>& out) {
    // IUnknown, IDispatch and IOrvex all resolve to this same object; any other id clears out and
    // is refused.
    if (iid == com::IID_IUnknown || iid == com::IID_IDispatch || iid == IID_IOrvex) {
        out = shared_from_this();
        return com::S_OK;
    }
    out.reset();
    return com::E_NOINTERFACE;
}

HRESULT TOrvex::GetIDsOfNames(const std::string& name, com::DispId& id) {
    // Names match ignoring case, so ea_connect resolves to kDispEA_Connect.
    static const std::pair<const char*, com::DispId> nombres[] = {
        {"EA_GetMenuState", kDispEA_GetMenuState},
        {"EA_Connect", kDispEA_Connect},
        {"EA_Disconnect", kDispEA_Disconnect},
        {"EA_GetMenuItems", kDispEA_GetMenuItems},
        {"EA_MenuClick", kDispEA_MenuClick},
        {"EA_ShowHelp", kDispEA_ShowHelp},
        {"EA_FileOpen", kDispEA_FileOpen},
        {"EA_FileClose", kDispEA_FileClose},
        {"EA_OnPreNewElement", kDispEA_OnPreNewElement},
    };
    for (const auto& [nombre, dispId] : nombres) {
        if (com::equalsNoCase(name, nombre)) {
            id = dispId;
            return com::S_OK;
        }
    }
    // -1 marks an unknown name.
    id = -1;
    return com::DISP_E_UNKNOWNNAME;
}

HRESULT TOrvex::Invoke(com::DispId id, const com::DispParams& params, com::Variant* result,
                       com::ExcepInfo* excep) {
    if (result) *result = com::Variant();
    // Position 0 is the repository for every method, and the later positions follow the method's
    // declared parameters.
    const std::vector<com::Variant> P = params.inDeclarationOrder();
    // A missing argument reads as an empty variant instead of indexing past the end.
    auto arg = [&](std::size_t k) -> const com::Variant& {
        static const com::Variant vacio;
        return k < P.size() ? P[k] : vacio;
    };
    auto repo = [&] { return arg(0).asDispatch(); };
    HRESULT hr = com::DISP_E_MEMBERNOTFOUND;
    switch (id) {
    case kDispEA_GetMenuState: {
        // IsEnabled and IsChecked come by reference at positions 4 and 5; they are read, passed to
        // the method and written back to the caller's variants.
        com::VariantBool habilitado = arg(4).asVariantBool();
        com::VariantBool marcado = arg(5).asVariantBool();
        hr = EA_GetMenuState(repo(), arg(1).asString(), arg(2).asString(), arg(3).asString(), habilitado,
                             marcado);
        arg(4).setBoolRef(habilitado != 0);
        arg(5).setBoolRef(marcado != 0);
        break;
    }
    case kDispEA_Connect: {
        std::string valor;
        hr = EA_Connect(repo(), valor);
        // The connect string becomes the Invoke result.
        if (result) *result = com::Variant::fromString(valor);
        break;
    }
    case kDispEA_Disconnect:
        hr = EA_Disconnect();
        break;
    case kDispEA_GetMenuItems: {
        com::Variant items;
        hr = EA_GetMenuItems(repo(), arg(1).asString(), arg(2).asString(), items);
        if (result) *result = items;
        break;
    }
    case kDispEA_MenuClick:
        hr = EA_MenuClick(repo(), arg(1).asString(), arg(2).asString(), arg(3).asString());
        break;
    case kDispEA_ShowHelp:
        hr = EA_ShowHelp(repo(), arg(1).asString(), arg(2).asString(), arg(3).asString());
        break;
    case kDispEA_FileOpen:
        hr = EA_FileOpen(repo());
        break;
    case kDispEA_FileClose:
        hr = EA_FileClose(repo());
        break;
    case kDispEA_OnPreNewElement: {
        // Starts false, so the result shows permission only when the method grants it.
        com::VariantBool permitido = com::VARIANT_FALSE;
        hr = EA_OnPreNewElement(repo(), arg(1).asDispatch(), permitido);
        if (result) *result = com::Variant::fromBool(permitido != 0);
        break;
    }
    default:
        // Unknown ids return at once, without filling the exception info.
        return com::DISP_E_MEMBERNOTFOUND;
    }
    if (com::Failed(hr) && excep) {
        // The error info the failing method left describes the failure to a late-bound caller.
        excep->scode = hr;
        excep->source = kOrvexProgId;
        // takeErrorInfo consumes the stored info; setting it again leaves it in place for a caller
        // that also asks for it directly.
        if (auto info = com::takeErrorInfo()) {
            excep->description = info->description;
            com::setErrorInfo(*info);
        }
    }
    return hr;
}

// ---- Lifecycle ---------------------------------------------------------------------------------------

void TOrvex::conectarComunicador() {
    // Any earlier communicator and its advise are dropped first, so at most one sink is connected
    // at a time.
    if (IobjComunicadorPanel) desconectarComunicador();
    std::shared_ptr<com::IUnknown> objeto = factory_.create(panel::CLSID_objetoEventos);
    panel::ComunicadorPtr comunicador = com::queryInterface<panel::IobjetoEventos>(objeto);
    auto contenedor = std::dynamic_pointer_cast<com::IConnectionPointContainer>(objeto);
    // The communicator must offer both the event interface and a connection point container;
    // otherwise E_NOINTERFACE is thrown before anything is stored.
    if (!comunicador || !contenedor)
        throw com::ComError(com::E_NOINTERFACE, "El comunicador del panel no ofrece la interfaz esperada");
    IobjComunicadorPanel = comunicador;
    auto sink = std::make_shared<TEventSink>(this);
    objSincronizadorEventos = sink;
    std::shared_ptr<com::IConnectionPoint> punto;
    com::check(contenedor->FindConnectionPoint(panel::DIID_IobjetoEventosEvents, punto),
               "Punto de conexión de eventos del panel");
    if (!punto) throw com::ComError(com::CONNECT_E_CANNOTCONNECT, "Punto de conexión de eventos del panel");
    std::uint32_t cookie = 0;
    com::check(punto->Advise(sink, cookie), "Conexión de eventos del panel");
    // The advise cookie serves as the connected flag: nonzero means advised, and Unadvise needs
    // it.
    intEstaConectado = cookie;
}

void TOrvex::desconectarComunicador() {
    // Unadvise is tried only with a cookie. If the connection point cannot be found, the teardown
    // below goes on without error.
    if (IobjComunicadorPanel && intEstaConectado != 0) {
        if (auto contenedor =
                std::dynamic_pointer_cast<com::IConnectionPointContainer>(IobjComunicadorPanel)) {
            std::shared_ptr<com::IConnectionPoint> punto;
            if (com::Succeeded(contenedor->FindConnectionPoint(panel::DIID_IobjetoEventosEvents, punto)) &&
                punto)
                punto->Unadvise(intEstaConectado);
        }
    }
    // These resets run even without a cookie, so a connection that failed halfway is also cleared.
    intEstaConectado = 0;
    if (auto sink = std::dynamic_pointer_cast<TEventSink>(objSincronizadorEventos)) sink->soltarControlador();
    objSincronizadorEventos.reset();
    IobjComunicadorPanel.reset();
}

void TOrvex::fileOpen(const ea::DispatchPtr& Repository) {
    // The old repository is released first, so an argument that is not a repository leaves none
    // open when the throw follows.
    connections_.IobjRepositorio.reset();
    ea::RepositoryPtr repositorio = comoRepositorio(Repository);
    if (!repositorio) throw com::ComError(com::E_INVALIDARG, "El argumento no es un repositorio");
    connections_.IobjRepositorio = repositorio;
    // The run state and the last compiled model belong to the previous repository, so they are
    // reset.
    context_.intIdultimoejecutado = 0;
    context_.objUltimoModeloCompilado = nullptr;
    // The models of a repository opened before (without a close) go with it; nothing may keep pointing
    // at them.
    BorrarModelos();
    // Class-level model state is set up again only after the old registry is destroyed.
    model::ModeloDeClases::iniciaclase();
    // Any panel tab from the previous repository is removed; the next menu click builds a new one.
    TerminarPAnel();
    if (repositorio->LibraryVersion() < kVersionMinimaEA) {
        toolkit::ShowMessage(r(Recurso::txtVersionEANoFunciona));
        repositorio->CloseAddins();
    }
}

void TOrvex::fileClose() {
    // Models are destroyed, then the panel drops its own copies, then the tab goes. The repository
    // is released last, because TerminarPAnel needs it to remove the tab.
    BorrarModelos();
    if (IobjComunicadorPanel) IobjComunicadorPanel->borrarmodelos();
    TerminarPAnel();
    connections_.IobjRepositorio.reset();
}

void TOrvex::disconnect() {
    // Popups and the panel go first and references into the registry are cleared. Dialogs are
    // freed and the communicator disconnected before the model registry is destroyed last.
    liberarPopups();
    TerminarPAnel();
    context_.objUltimoModeloCompilado = nullptr;
    context_.objModeloEnEjecucion = nullptr;
    context_.intIdultimoejecutado = 0;
    liberarDialogos();
    desconectarComunicador();
    BorrarModelos();
}

void TOrvex::BorrarModelos() {
    model::UnidadModelo& u = unit_;
    // Each model gets destruir before the collection is released; with no collection, only the
    // references below are cleared.
    if (u.colModelosCreados) {
        for (auto& modelo : *u.colModelosCreados)
            modelo->destruir();
        u.colModelosCreados.reset();
    }
    // The registry is gone: no reference into it may survive.
    context_.objUltimoModeloCompilado = nullptr;
    context_.objModeloEnEjecucion = nullptr;
}

// ---- Message relay and panel tab ---------------------------------------------------------------------

void TOrvex::levantarmensaje(std::int32_t Tipo, const std::string& strMensaje,
                             const std::string& strUbicacion, std::int32_t intIdMensaje,
                             std::int32_t intIdModelo, std::int32_t origen, const std::string& codigo) {
    // Messages are dropped while no panel communicator is connected.
    if (IobjComunicadorPanel)
        IobjComunicadorPanel->nuevomensaje(Tipo, strMensaje, strUbicacion, intIdMensaje, intIdModelo, origen,
                                           codigo);
}

std::string TOrvex::tituloPanel() const {
    return r(Recurso::txtPanelControl);
}

void TOrvex::IniciarPanel() {
    // A tab is added only once and only when a repository is open.
    if (connections_.IobjInterfazPanel || !connections_.IobjRepositorio) return;
    std::shared_ptr<com::IUnknown> control =
        connections_.IobjRepositorio->AddTab(tituloPanel(), panel::kPanelProgId);
    panel::PanelPtr panelControl = com::queryInterface<panel::IOrvexPanel>(control);
    // If the tab's control is not the Orvex panel, the call throws and no panel is stored, so the
    // next click tries again.
    if (!panelControl)
        throw com::ComError(com::E_NOINTERFACE, "El control de la pestaña no es el panel de Orvex");
    connections_.IobjInterfazPanel = panelControl;
    // The panel gets the same communicator the add-in relays its messages through.
    panelControl->iniciar(IobjComunicadorPanel);
}

void TOrvex::TerminarPAnel() {
    if (!connections_.IobjInterfazPanel) return;
    // The tab is removed only when the repository reports it open with a count above 0; the panel
    // reference is dropped in either case.
    if (connections_.IobjRepositorio && connections_.IobjRepositorio->IsTabOpen(tituloPanel()) > 0)
        connections_.IobjRepositorio->RemoveTab(tituloPanel());
    connections_.IobjInterfazPanel.reset();
}

void TOrvex::Activartab() {
    if (!connections_.IobjRepositorio) return;
    // 0 means no tab yet, so the panel is created; 1 brings the existing tab forward; any other
    // value does nothing.
    const std::int32_t abierta = connections_.IobjRepositorio->IsTabOpen(tituloPanel());
    if (abierta == 0)
        IniciarPanel();
    else if (abierta == 1)
        connections_.IobjRepositorio->ActivateTab(tituloPanel());
}

// Both arguments are accepted and ignored.
void TOrvex::MostrarEspacios(const std::string& strIdModelo, const std::string& strNombreModelo) {
    (void)strIdModelo, (void)strNombreModelo;
}

void TOrvex::ubicarenelarbol(const ea::DispatchPtr& objetoaubicar) {
    if (connections_.IobjRepositorio && objetoaubicar)
        connections_.IobjRepositorio->ShowInProjectView(objetoaubicar);
}

void TOrvex::ubicarEnelArbol(std::int32_t idmodelo, std::int32_t idmensaje) {
    // idmensaje indexes the model's error list. An unknown model, no repository, or an index
    // outside 0 to size-1 ends silently; with 3 errors, for example, index 3 is rejected.
    model::ModeloDeClases* modelo = model::ModeloDeClases::BuscarporRaiz(idmodelo);
    if (!modelo || !connections_.IobjRepositorio || idmensaje < 0 ||
        static_cast<std::size_t>(idmensaje) >= modelo->errores.size())
        return;
    const model::Nodo* nodo = modelo->errores[static_cast<std::size_t>(idmensaje)]->ubicacion;
    if (!nodo) return;
    ea::DispatchPtr item;
    // The exact dynamic type decides the lookup. Nodes, classes, association classes and
    // enumerations are found as elements, packages as packages, and any other type shows nothing.
    const std::type_info& clase = typeid(*nodo);
    if (clase == typeid(model::Nodo) || clase == typeid(model::Clase) ||
        clase == typeid(model::ClaseAsociativa) || clase == typeid(model::Enumerador))
        item = connections_.IobjRepositorio->GetElementByID(nodo->IdNodo);
    else if (clase == typeid(model::Paquete))
        item = connections_.IobjRepositorio->GetPackageByID(nodo->IdNodo);
    if (item) ubicarenelarbol(item);
}

void TOrvex::setComandosEspacio(std::shared_ptr<IComandosEspacio> comandos) {
    // A null argument installs the in-memory implementation, so comandosEspacio_ never becomes
    // null through this setter.
    comandosEspacio_ = comandos ? std::move(comandos) : std::make_shared<ComandosEspacioEnMemoria>();
}

// ---- Menus -------------------------------------------------------------------------------------------

void TOrvex::leerContexto() {
    // Needs an open repository; menuState checks for one before calling this.
    ea::IDualRepository& repo = *connections_.IobjRepositorio;
    // Per-item ids are cleared first, so nothing from the previous selection survives an item type
    // that does not set them.
    context_.intIdENlaceEA = 0;
    context_.intIdClaseMenu = 0;
    context_.intIdObjetoMenu = 0;
    ea::PackagePtr paquete;
    ea::DispatchPtr item;
    switch (repo.GetContextItemType()) {
    case ea::otNone:
        // With no context item, the tree selection is used. It counts as a package only if the
        // cast below finds one; otherwise the check at the end clears espaquete.
        repo.GetTreeSelectedItem(item);
        paquete = com::queryInterface<ea::IDualPackage>(item);
        context_.espaquete = true;
        break;
    case ea::otPackage:
        repo.GetContextItem(item);
        paquete = com::queryInterface<ea::IDualPackage>(item);
        context_.espaquete = true;
        break;
    case ea::otDiagram:
        repo.GetContextItem(item);
        if (auto diagrama = com::queryInterface<ea::IDualDiagram>(item)) {
            repo.SaveDiagram(diagrama->DiagramID());
            paquete = repo.GetPackageByID(diagrama->PackageID());
        }
        context_.espaquete = false;
        break;
    case ea::otElement:
        repo.GetContextItem(item);
        if (auto elemento = com::queryInterface<ea::IDualElement>(item)) {
            paquete = repo.GetPackageByID(elemento->PackageID());
            // An element sets both the class id and the object id, and each menu item reads the
            // one it needs.
            context_.intIdClaseMenu = elemento->ElementID();
            context_.intIdObjetoMenu = elemento->ElementID();
        }
        context_.espaquete = false;
        break;
    case ea::otConnector:
        repo.GetContextItem(item);
        if (auto conector = com::queryInterface<ea::IDualConnector>(item)) {
            // A connector's package is the package of its client element.
            context_.intIdENlaceEA = conector->ConnectorID();
            if (auto cliente = repo.GetElementByID(conector->ClientID()))
                paquete = repo.GetPackageByID(cliente->PackageID());
        }
        context_.espaquete = false;
        break;
    default:
        context_.espaquete = false;
        break;
    }
    // Anything that does not lead to a package (an attribute, a selected element with nothing in focus)
    // offers no package-bound item.
    if (paquete) {
        context_.intIdModeloMenu = paquete->PackageID();
        context_.strNombreEspacioMenu = paquete->Name();
    } else {
        context_.intIdModeloMenu = 0;
        context_.strNombreEspacioMenu.clear();
        context_.espaquete = false;
    }
    // Marks the context as read, so this menu's other state queries reuse it until EA_GetMenuItems
    // resets the flag.
    context_.bolPaquetepreguntado = true;
}

void TOrvex::menuState(const std::string& MenuName, const std::string& ItemName,
                       com::VariantBool& IsEnabled) {
    // With no repository open, every item is disabled.
    if (!connections_.IobjRepositorio) {
        IsEnabled = com::VARIANT_FALSE;
        return;
    }
    if (!context_.bolPaquetepreguntado) leerContexto();
    auto poner = [&](bool habilitado) { IsEnabled = com::toVariantBool(habilitado); };
    if (MenuName == r(Recurso::menuCompilacion)) {
        if (ItemName == r(Recurso::menuNuevaCompilacion))
            poner(OperacionHabilidata(COMPILACION, context_.espaquete, context_.intIdModeloMenu));
        else if (ItemName == r(Recurso::menuRecompilar))
            poner(OperacionHabilidata(RECOMPILACION, context_.espaquete, context_.intIdModeloMenu));
        else if (ItemName == r(Recurso::menuCompilarUltimo)) {
            model::ModeloDeClases* ultimo = context_.objUltimoModeloCompilado;
            // A last compiled model with no root package is forgotten here, and the item is
            // disabled.
            if (!ultimo || !ultimo->PaqueteRaiz) {
                context_.objUltimoModeloCompilado = nullptr;
                poner(false);
            } else {
                poner(OperacionHabilidata(RECOMPILACION, context_.espaquete, ultimo->PaqueteRaiz->IdNodo));
            }
        } else if (ItemName == r(Recurso::menuOpcionesCompilacion)) {
            // When the options record exists, IsEnabled keeps the value the host passed.
            if (!unit_.opcionesCompilacion) poner(false);
        }
    } else if (MenuName == r(Recurso::menuEjecucion)) {
        if (ItemName == r(Recurso::menuIniciar))
            poner(OperacionHabilidata(ComenzarEJECUCION, context_.espaquete, context_.intIdModeloMenu));
        else if (ItemName == r(Recurso::menuDetener))
            poner(OperacionHabilidata(FINALIZAREJECUCION, context_.espaquete, context_.intIdModeloMenu));
        else if (ItemName == r(Recurso::menuCrearObjeto))
            poner(OperacionHabilidata(InstanciarClase, false, context_.intIdClaseMenu));
        else if (ItemName == r(Recurso::menuEliminarObjeto))
            poner(OperacionHabilidata(EliminaCIONObjeto, false, context_.intIdObjetoMenu));
        else if (ItemName == r(Recurso::menuEliminarEnlace))
            poner(OperacionHabilidata(eLIMINACIONeNLACE, false, context_.intIdEnlaceMenu));
        else if (ItemName == r(Recurso::menuModificarAtributos))
            poner(OperacionHabilidata(EliminaCIONObjeto, false, context_.intIdObjetoMenu));
        else if (ItemName == r(Recurso::menuSacarFoto))
            poner(OperacionHabilidata(AsacarFoto, context_.espaquete, context_.intIdModeloMenu,
                                      context_.strNombreEspacioMenu));
    } else if (MenuName == r(Recurso::menuDocumentacion)) {
        if (ItemName == r(Recurso::menuValidacion))
            poner(OperacionHabilidata(DOC_VALIDACION, context_.espaquete, context_.intIdModeloMenu));
    }
}

void TOrvex::menuClick(const std::string& MenuName, const std::string& ItemName) {
    // Any click first makes sure the panel tab exists.
    if (!connections_.IobjInterfazPanel) IniciarPanel();
    // About and help are matched by item name alone, under any menu.
    if (ItemName == r(Recurso::menuAcercaDe)) {
        MostrarAcercade();
        return;
    }
    if (ItemName == r(Recurso::menuAyudaContenido)) {
        MostrarAyuda();
        return;
    }
    if (MenuName == r(Recurso::menuCompilacion)) {
        if (ItemName == r(Recurso::menuNuevaCompilacion)) {
            CompilarDialogo(false);
        } else if (ItemName == r(Recurso::menuRecompilar)) {
            CompilarDialogo(true);
        } else if (ItemName == r(Recurso::menuCompilarUltimo)) {
            model::ModeloDeClases* ultimo = context_.objUltimoModeloCompilado;
            if (ultimo && ultimo->PaqueteRaiz) {
                // The menu context is pointed at the last compiled model's package, so the
                // recompile dialog opens for it rather than for the current selection.
                context_.intIdModeloMenu = ultimo->PaqueteRaiz->IdNodo;
                CompilarDialogo(true);
            }
        } else if (ItemName == r(Recurso::menuOpcionesCompilacion)) {
            opcionescompilacion();
        }
        return;
    }
    if (MenuName == r(Recurso::menuEjecucion)) {
        if (ItemName == r(Recurso::menuIniciar)) {
            Ejecutar(false);
        } else if (ItemName == r(Recurso::menuDetener)) {
            // Stopping targets the last executed model, not the selected package, so the context
            // is set to that id first.
            context_.intIdModeloMenu = context_.intIdultimoejecutado;
            detener(r(Recurso::txtEstadoCompilado));
        } else if (ItemName == r(Recurso::menuCrearObjeto)) {
            Instanciar();
        } else if (ItemName == r(Recurso::menuEliminarObjeto)) {
            EliminarObjetoPorEA();
        } else if (ItemName == r(Recurso::menuEliminarEnlace)) {
            EliminarInstanciaRelacion();
        } else if (ItemName == r(Recurso::menuModificarAtributos)) {
            MostrarDetallesObjetoporEA();
        } else if (ItemName == r(Recurso::menuOpcionesEjecucion)) {
            opcionesEjecucion();
        } else if (ItemName == r(Recurso::menuSacarFoto)) {
            sacarfoto();
        }
        return;
    }
    // Validation is the only documentation item handled here; other unmatched clicks do nothing.
    if (MenuName == r(Recurso::menuDocumentacion) && ItemName == r(Recurso::menuValidacion)) {
        ValidarDocumentacion();
        return;
    }
}

} // namespace orvex::addin
