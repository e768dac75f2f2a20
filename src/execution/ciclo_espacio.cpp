// The life of an object space in the host: its package, object diagram, analyst actor and sequences
// package; starting, stopping, emptying and deleting it; the panel kept in step.
#include "addin/controller/orvex.hpp"
#include "addin/menus/operacion.hpp"
#include "dialogs/execution/ejecutar.hpp"
#include "messages/resource_strings.hpp"
#include "messages/tmensaje.hpp"
#include "model/modelo.hpp"
#include "platform/toolkit/application.hpp"
#include "space/espacio_objetos.hpp"

#include <algorithm>
#include <set>

namespace orvex::addin {

using messages::Recurso;
using messages::resourceString;
using messages::TMensaje;

namespace {

// Gives the host id of the model's root package, or 0 when there is no model or it has no root
// package. The same number is what BuscarporRaiz finds models by and, together with the model's
// name, what the panel entry of a model is looked up by.
std::int32_t raizDe(const model::ModeloDeClases* m) {
    return m && m->PaqueteRaiz ? m->PaqueteRaiz->IdNodo : 0;
}

// Every item read from a host collection goes through this interface query. Callers that walk a
// collection skip an item whose query gives an empty pointer.
template <class T> std::shared_ptr<T> como(const ea::DispatchPtr& item) {
    return com::queryInterface<T>(item);
}

// The first element of the package with this name and type, or a new one (written at once).
ea::ElementPtr elementoUnico(ea::IDualPackage& paquete, const std::string& nombre, const std::string& tipo) {
    ea::CollectionPtr elementos = paquete.Elements();
    const std::int32_t n = elementos->Count();
    // The count is read once, and the loop stops at the first element matching both name and type.
    // An element with the same name but another type does not count, so a new one is added beside
    // it.
    for (std::int32_t i = 0; i < n; ++i)
        if (auto e = como<ea::IDualElement>(elementos->GetAt(i));
            e && e->Name() == nombre && e->Type() == tipo)
            return e;
    // The new element is written with Update before the collection is refreshed, so the collection
    // read afterwards already holds it.
    auto nuevo = como<ea::IDualElement>(elementos->AddNew(nombre, tipo));
    nuevo->Update();
    elementos->Refresh();
    return nuevo;
}

// The first sub-package with this name, or a new one (written at once, with the package).
ea::PackagePtr paqueteUnico(ea::IDualPackage& paquete, const std::string& nombre) {
    ea::CollectionPtr paquetes = paquete.Packages();
    const std::int32_t n = paquetes->Count();
    // Only the name is compared here. A package created below gets the type "Package".
    for (std::int32_t i = 0; i < n; ++i)
        if (auto p = como<ea::IDualPackage>(paquetes->GetAt(i)); p && p->Name() == nombre) return p;
    auto nuevo = como<ea::IDualPackage>(paquetes->AddNew(nombre, "Package"));
    nuevo->Update();
    // The parent package is written as well as the new sub-package before the collection is
    // refreshed.
    paquete.Update();
    paquetes->Refresh();
    return nuevo;
}

// The host ids of the diagrams a space shows or has shown.
std::vector<std::int32_t> diagramasDe(const space::EspacioObjetos& espacio) {
    std::vector<std::int32_t> ids;
    // Missing diagrams are skipped rather than recorded as 0, so the list holds only real host
    // ids. EliminarEspacio compares these lists between spaces.
    if (espacio.Diagramaactivo) ids.push_back(espacio.Diagramaactivo->IdNodo);
    for (const auto& d : espacio.historialDiagramas)
        if (d) ids.push_back(d->IdNodo);
    return ids;
}

// The host ids of the diagrams a space drew in its sequences package: snapshots and sequence diagrams.
std::vector<std::int32_t> diagramasSecuenciasDe(const space::EspacioObjetos& espacio) {
    std::vector<std::int32_t> ids;
    // A zero iddiagrama means that snapshot or session has no drawn diagram and is left out. The
    // active session is included too, so a running space's current sequence diagram counts as its
    // own.
    for (const auto& foto : espacio.historialfotos)
        if (foto && foto->iddiagrama != 0) ids.push_back(foto->iddiagrama);
    for (const auto& sesion : espacio.historialsesiones)
        if (sesion && sesion->iddiagrama != 0) ids.push_back(sesion->iddiagrama);
    if (espacio.sesionactiva && espacio.sesionactiva->iddiagrama != 0)
        ids.push_back(espacio.sesionactiva->iddiagrama);
    return ids;
}

// The spaces, of every model, other than `propio` that satisfy `cumple`.
template <class Condicion>
std::vector<const space::EspacioObjetos*>
otrosEspacios(const model::UnidadModelo& unidad, const space::EspacioObjetos& propio, Condicion cumple) {
    std::vector<const space::EspacioObjetos*> otros;
    // Models are taken from colModelosCreados, and without that collection the result is empty.
    // `propio` is excluded by address, so another space with the same name is still a candidate.
    if (!unidad.colModelosCreados) return otros;
    for (const auto& modelo : *unidad.colModelosCreados)
        if (modelo)
            for (const auto& espacio : modelo->Espacios)
                if (espacio && espacio.get() != &propio && cumple(*espacio)) otros.push_back(espacio.get());
    return otros;
}

// The other spaces that live in the host package `idPaquete`.
std::vector<const space::EspacioObjetos*> otrosEspaciosEn(const model::UnidadModelo& unidad,
                                                          const space::EspacioObjetos& propio,
                                                          std::int32_t idPaquete) {
    return otrosEspacios(unidad, propio, [idPaquete](const space::EspacioObjetos& e) {
        // The match is on the host id of each space's root package, not on its name.
        return e.PaqueteRaiz && e.PaqueteRaiz->IdNodo == idPaquete;
    });
}

// Whether another space keeps its snapshots and sequence diagrams in the host package `idPaquete` too.
bool secuenciasCompartidas(const model::UnidadModelo& unidad, const space::EspacioObjetos& propio,
                           std::int32_t idPaquete) {
    // Only whether some other space matches matters; the list that otrosEspacios builds is
    // discarded.
    return !otrosEspacios(unidad, propio, [idPaquete](const space::EspacioObjetos& e) {
                return e.PaqueteSecuencias && e.PaqueteSecuencias->IdNodo == idPaquete;
            }).empty();
}

// Deletes from the package the diagrams with these ids, by index over the unchanged collection, refreshed
// once afterwards.
void borrarDiagramas(ea::IDualPackage& paquete, const std::vector<std::int32_t>& ids) {
    ea::CollectionPtr diagramas = paquete.Diagrams();
    // Each diagram's DiagramID is looked for in ids with a linear search. An empty ids list
    // deletes nothing.
    for (std::int32_t i = 0, n = diagramas->Count(); i < n; ++i)
        if (auto d = como<ea::IDualDiagram>(diagramas->GetAt(i));
            d && std::find(ids.begin(), ids.end(), d->DiagramID()) != ids.end())
            diagramas->Delete(i);
    diagramas->Refresh();
}

// Deletes from the package the elements drawn on the diagrams with these ids and on none of its other
// diagrams (a space's lifelines and snapshot notes), by index over the unchanged collection, refreshed once
// afterwards. Runs before those diagrams go, while their boxes still tell whose the elements are.
void borrarElementosDe(ea::IDualRepository& repo, ea::IDualPackage& paquete,
                       const std::vector<std::int32_t>& ids) {
    // Adds to `en` the element id of every box on the given diagram.
    auto dibujados = [](ea::IDualDiagram& diagrama, std::set<std::int32_t>& en) {
        ea::CollectionPtr cajas = diagrama.DiagramObjects();
        for (std::int32_t i = 0, n = cajas->Count(); i < n; ++i)
            if (auto c = como<ea::IDualDiagramObject>(cajas->GetAt(i))) en.insert(c->ElementID());
    };
    // `propios` collects elements boxed on the given diagrams, and `ajenos` those boxed on any
    // other diagram of this package. For example, with ids {7}, element 40 drawn only on diagram 7
    // goes, while element 41 drawn on 7 and on the package's diagram 9 stays.
    std::set<std::int32_t> propios, ajenos;
    for (std::int32_t id : ids)
        dibujados(*repo.GetDiagramByID(id), propios);
    ea::CollectionPtr diagramas = paquete.Diagrams();
    for (std::int32_t i = 0, n = diagramas->Count(); i < n; ++i)
        if (auto d = como<ea::IDualDiagram>(diagramas->GetAt(i));
            d && std::find(ids.begin(), ids.end(), d->DiagramID()) == ids.end())
            dibujados(*d, ajenos);
    // Only elements owned by this package are candidates. An element drawn on those diagrams but
    // owned by another package is left alone.
    ea::CollectionPtr elementos = paquete.Elements();
    for (std::int32_t i = 0, n = elementos->Count(); i < n; ++i)
        if (auto e = como<ea::IDualElement>(elementos->GetAt(i));
            e && propios.count(e->ElementID()) != 0 && ajenos.count(e->ElementID()) == 0)
            elementos->Delete(i);
    elementos->Refresh();
}

} // namespace

panel::EspacioPtr TOrvex::espacioPanel(const model::ModeloDeClases& modelo, const std::string& nombre) {
    // Gives null when there is no panel communicator, when the panel has no entry for the model
    // (found by name and root id), or when that entry has no space with this name.
    if (!IobjComunicadorPanel) return nullptr;
    panel::ModeloPtr entrada = IobjComunicadorPanel->BuscarModelo(modelo.Nombre, raizDe(&modelo));
    return entrada ? entrada->BuscarEspacioPorNombre(nombre) : nullptr;
}

std::int32_t TOrvex::AgregarPAqueteyDiagramaEA(const std::string& strNombreDiagrama,
                                               const std::string& strPaqueteRaizEspacio,
                                               const model::Nodo& PaqueteAcrear,
                                               const model::Nodo* Diagrama) {
    (void)strPaqueteRaizEspacio;
    ea::IDualRepository& repo = *connections_.IobjRepositorio;
    ea::PackagePtr paquete = repo.GetPackageByID(PaqueteAcrear.IdNodo);
    ea::DiagramPtr diagrama;
    // With a Diagrama node, the host diagram with that id is reused. Otherwise a new diagram of
    // type "Object" named strNombreDiagrama is added to the package and written before the
    // collection is refreshed.
    if (Diagrama) {
        diagrama = repo.GetDiagramByID(Diagrama->IdNodo);
    } else {
        diagrama = como<ea::IDualDiagram>(paquete->Diagrams()->AddNew(strNombreDiagrama, "Object"));
        diagrama->Update();
        paquete->Diagrams()->Refresh();
    }
    const std::int32_t id = diagrama->DiagramID();
    Activartab();
    return id;
}

void TOrvex::crearPaqueteSecuencias(space::EspacioObjetos& espacio) {
    // Needs espacio.PaqueteRaiz to be set: its host id locates the root package under which the
    // sequences sub-package is found or made. The model node records the name and id that the host
    // reports for it.
    ea::PackagePtr raiz = connections_.IobjRepositorio->GetPackageByID(espacio.PaqueteRaiz->IdNodo);
    ea::PackagePtr secuencias = paqueteUnico(*raiz, resourceString(Recurso::txtSecuencias));
    espacio.PaqueteSecuencias =
        model::Paquete::Crear(espacio.PaqueteRaiz.get(), secuencias->Name(), secuencias->PackageID());
}

space::EspacioObjetos* TOrvex::agregarespacio(const std::string& strNombreEspacio, std::int32_t IdPAquete,
                                              std::int32_t idDiagrama, bool mostrarMensaje) {
    // The space is added to the model the menu was opened on; when that model is not found,
    // nothing is created.
    model::ModeloDeClases* modelo = model::ModeloDeClases::BuscarporRaiz(context_.intIdModeloMenu);
    if (!modelo) return nullptr;
    // The model becomes executing only when a space is started: a start dialog cancelled after creating a
    // space leaves the model as it was.
    if (space::EspacioObjetos* existente = modelo->BuscarEspacioNombre(strNombreEspacio)) {
        // With mostrarMensaje false, an existing space of that name is handed back for reuse. With
        // it true, the user is told the space exists and null is returned.
        if (!mostrarMensaje) return existente;
        toolkit::ShowMessage(TMensaje::espacioyaexiste(strNombreEspacio));
        return nullptr;
    }
    ea::IDualRepository& repo = *connections_.IobjRepositorio;
    ea::PackagePtr paquete = repo.GetPackageByID(IdPAquete);
    ea::DiagramPtr diagrama = repo.GetDiagramByID(idDiagrama);
    // IdPAquete and idDiagrama must name a package and a diagram present in the host; the space
    // records the ids and names the host reports for them.
    space::EspacioObjetos* espacio = modelo->agregarEspacio(
        strNombreEspacio, paquete->PackageID(), paquete->Name(), diagrama->DiagramID(), diagrama->Name());
    // The analyst and the sequences package are found again when the package already has them.
    ea::ElementPtr analista = elementoUnico(*paquete, TMensaje::nombreAnalista(), "Actor");
    espacio->Analista->Nombre = analista->Name();
    espacio->Analista->IdNodo = analista->ElementID();
    crearPaqueteSecuencias(*espacio);
    // The panel learns of the new space only when it already has an entry for the model.
    if (IobjComunicadorPanel)
        if (panel::ModeloPtr entrada = IobjComunicadorPanel->BuscarModelo(modelo->Nombre, raizDe(modelo)))
            entrada->AgregarEspacio(strNombreEspacio, paquete->PackageID(), paquete->Name(), false);
    return espacio;
}

void TOrvex::Ejecutar(bool usarUltimoCreado) {
    model::ModeloDeClases* modelo = model::ModeloDeClases::BuscarporRaiz(context_.intIdModeloMenu);
    // Nothing happens when the menu's model is unknown or a different model is executing. The
    // executing model itself can still open the dialog.
    if (!modelo || (context_.objModeloEnEjecucion && context_.objModeloEnEjecucion != modelo)) return;
    // The start dialog is made once and kept. Each call passes it the model details and adds the
    // model's spaces in model order.
    if (!windows_.frmIniciarEjecucion)
        windows_.frmIniciarEjecucion = std::make_unique<dialogs::TEjecutar>(*this);
    auto& dialogo = static_cast<dialogs::TEjecutar&>(*windows_.frmIniciarEjecucion);
    dialogo.AsignarDetalles(
        modelo->Nombre,
        modelo->PaqueteRaiz ? modelo->PaqueteRaiz->ArmarRuta(false, connections_.IobjRepositorio.get()) : "");
    int predeterminado = -1;
    for (const auto& espacio : modelo->Espacios) {
        dialogo.AgregarEspacio(espacio->Nombre, espacio.get());
        // The default space's index is the dialog's space count right after adding it, minus one.
        if (espacio.get() == modelo->EspacioPredeterminado) predeterminado = dialogo.Espacios.Count() - 1;
    }
    // With usarUltimoCreado, or when the default space is the first one, no index is set here and
    // the dialog keeps whatever selection it has.
    if (!usarUltimoCreado && predeterminado > 0) dialogo.IndiceEspacio(predeterminado);
    dialogo.refrescarBotones();
    // ShowModal is called only when the dialog is not already open, so a call while it is shown
    // just refreshes its contents.
    if (!dialogo.IsOpen()) dialogo.ShowModal();
}

void TOrvex::mensajeEjecucion(model::ModeloDeClases& modelo, space::EspacioObjetos& espacio, bool inicio) {
    model::Nodo* ubicacion = espacio.PaqueteRaiz.get();
    // Start and end differ in text, kind and code (EM0001 at start, EM0002 at end). Both messages
    // are placed on the space's root package.
    modelo.levantarMensaje(model::TError::crear(model::esInfo,
                                                inicio ? TMensaje::ejecucioniniciada(espacio.Nombre)
                                                       : TMensaje::ejecucionterminada(espacio.Nombre),
                                                ubicacion, "",
                                                inicio ? model::Inicio_Ejecucion : model::Fin_Ejecucion,
                                                inicio ? "EM0001" : "EM0002", 1),
                           ubicacion);
}

void TOrvex::IniciarEjecucion(space::EspacioObjetos* objEspacio, bool predeterminar) {
    // When the options ask for it, emptying runs first, before the model is marked executing and
    // the space is activated, with the model's root id as the model key. The panel entry and its
    // space are looked up before that, by the model's name and the space's name.
    if (!objEspacio || !objEspacio->Modelo) return;
    model::ModeloDeClases& modelo = *objEspacio->Modelo;
    mensajeEjecucion(modelo, *objEspacio, true);
    panel::ModeloPtr entrada;
    panel::EspacioPtr espacioPanelado;
    if (IobjComunicadorPanel) {
        entrada = IobjComunicadorPanel->BuscarModelo(modelo.Nombre, raizDe(&modelo));
        if (entrada) espacioPanelado = entrada->BuscarEspacioPorNombre(objEspacio->Nombre);
    }
    if (predeterminar) modelo.EspacioPredeterminado = objEspacio;
    if (unit_.opcionesEjecucion && unit_.opcionesEjecucion->Vaciar_Espacio)
        VaciarEspacio(raizDe(&modelo), objEspacio->Nombre);
    modelo.EstadoModelo = model::Ejecutandose;
    context_.objModeloEnEjecucion = &modelo;
    modelo.ActivarESpacio(objEspacio);
    if (entrada) {
        if (espacioPanelado) entrada->EjecutarEspacio(espacioPanelado);
        entrada->CambiarEstado(resourceString(Recurso::txtEstadoEnEjecucion));
    }
    // A fresh session replaces whatever session the space held. The sequences package is created
    // here for spaces that lack one, before the diagrams are shown again.
    objEspacio->sesionactiva = std::make_unique<space::Tsesion>();
    if (!objEspacio->PaqueteSecuencias) crearPaqueteSecuencias(*objEspacio);
    mostrarVersionDiagramas(objEspacio);
    if (windows_.frmIniciarEjecucion && windows_.frmIniciarEjecucion->IsOpen())
        windows_.frmIniciarEjecucion->Close();
    // The start dialog is closed last, and the model's root id is kept as the last one executed.
    context_.intIdultimoejecutado = raizDe(&modelo);
}

void TOrvex::IniciarEjecucion() {
    // The menu operation must be enabled. The model is marked executing here, before the call that
    // marks it again.
    if (!OperacionHabilidata(ComenzarEJECUCION, true, context_.intIdModeloMenu)) return;
    model::ModeloDeClases* modelo = model::ModeloDeClases::BuscarporRaiz(context_.intIdModeloMenu);
    space::EspacioObjetos* espacio =
        modelo ? modelo->BuscarEspacioNombre(context_.strNombreEspacioMenu) : nullptr;
    if (!espacio) return;
    modelo->EstadoModelo = model::Ejecutandose;
    context_.objModeloEnEjecucion = modelo;
    IniciarEjecucion(espacio, false);
}

bool TOrvex::TerminarEjecucion() {
    // Gives false, leaving everything as it was, when the operation is disabled, no model is
    // executing, the model has no active space, or the user cancels the sequence-diagram question.
    if (!OperacionHabilidata(FINALIZAREJECUCION, true, context_.intIdModeloMenu)) return false;
    model::ModeloDeClases* modelo = context_.objModeloEnEjecucion;
    if (!modelo || !modelo->EspacioActivo) return false;
    space::EspacioObjetos& espacio = *modelo->EspacioActivo;
    // "Cancelar" keeps the space running; "Si" (with a name) or "No" go on to close the session.
    if (!preguntarDiagramaSecuencia(espacio)) return false;
    // The session is cleared before the diagrams are shown again and the end message is raised.
    // The panel's active space is stopped, and the model's active space is cleared last.
    // objModeloEnEjecucion is left for detener to clear.
    espacio.borrarsesion();
    mostrarVersionDiagramas(&espacio);
    mensajeEjecucion(*modelo, espacio, false);
    // A blank separator line in the message list.
    modelo->levantarMensaje(
        model::TError::crear(model::EsAviso, "", nullptr, "", model::mensaje_blanco, "", 1), nullptr);
    espacio.EstaEjecutandose = false;
    if (IobjComunicadorPanel)
        if (panel::ModeloPtr entrada = IobjComunicadorPanel->BuscarModelo(modelo->Nombre, raizDe(modelo)))
            if (panel::EspacioPtr activo = entrada->espacioActivo()) activo->detener();
    modelo->EspacioActivo = nullptr;
    return true;
}

void TOrvex::detener(const std::string& estado) {
    // Goes on only when TerminarEjecucion succeeded. Then the panel shows `estado` as the model's
    // state, the model is stopped, and no model is left executing.
    if (!TerminarEjecucion()) return;
    if (model::ModeloDeClases* modelo = context_.objModeloEnEjecucion) {
        if (IobjComunicadorPanel)
            if (panel::ModeloPtr entrada = IobjComunicadorPanel->BuscarModelo(modelo->Nombre, raizDe(modelo)))
                entrada->CambiarEstado(estado);
        modelo->_detener();
    }
    context_.objModeloEnEjecucion = nullptr;
}

void TOrvex::VaciarEspacio() {
    VaciarEspacio(context_.intIdModeloMenu, context_.strNombreEspacioMenu);
}

void TOrvex::VaciarEspacio(std::int32_t idModelo, const std::string& NombreESpacio) {
    if (!OperacionHabilidata(vaciar, true, idModelo, NombreESpacio)) return;
    model::ModeloDeClases* modelo = model::ModeloDeClases::BuscarporRaiz(idModelo);
    // Falls back to the executing model when idModelo is not a model root.
    if (!modelo) modelo = context_.objModeloEnEjecucion;
    space::EspacioObjetos* espacio = modelo ? modelo->BuscarEspacioNombre(NombreESpacio) : nullptr;
    if (!espacio) return;
    // Host elements are removed first, and only when the options ask for it and a repository is
    // connected. After that, the space's own contents and the panel's copy are cleared. `modelo`
    // is not null at this point, since a space was found in it.
    if (unit_.opcionesEjecucion && unit_.opcionesEjecucion->bORRAR_Elementos_EA_AlVaciar &&
        connections_.IobjRepositorio)
        EliminarELementosEspacioenEA(raizDe(modelo), espacio->Nombre);
    espacio->borrarTodo();
    if (panel::EspacioPtr p = espacioPanel(*modelo, espacio->Nombre)) p->BorrarTodo();
}

void TOrvex::EliminarELementosEspacioenEA(std::int32_t idModelo, const std::string& NombreESpacio) {
    model::ModeloDeClases* modelo = model::ModeloDeClases::BuscarporRaiz(idModelo);
    if (!modelo) modelo = context_.objModeloEnEjecucion;
    space::EspacioObjetos* espacio = modelo ? modelo->BuscarEspacioNombre(NombreESpacio) : nullptr;
    if (!espacio || !connections_.IobjRepositorio) return;
    ea::IDualRepository& repo = *connections_.IobjRepositorio;
    // Each object with a host element (IdEA not 0) is deleted from the host one at a time before
    // the package view is refreshed.
    for (const auto& objeto : espacio->Objetos)
        if (objeto->IdEA != 0) BorrarObjetoEnEa(*objeto);
    const std::int32_t idRaiz = espacio->PaqueteRaiz->IdNodo;
    repo.RefreshModelView(idRaiz);
    ea::PackagePtr raiz = repo.GetPackageByID(idRaiz);
    // Only the sub-package whose id is the space's PaqueteSecuencias is emptied. The loop goes on
    // over the root's other packages without touching them.
    if (espacio->PaqueteSecuencias) {
        ea::CollectionPtr paquetes = raiz->Packages();
        const std::int32_t n = paquetes->Count();
        for (std::int32_t i = 0; i < n; ++i) {
            auto secuencias = como<ea::IDualPackage>(paquetes->GetAt(i));
            if (!secuencias || secuencias->PackageID() != espacio->PaqueteSecuencias->IdNodo) continue;
            if (secuenciasCompartidas(unit_, *espacio, secuencias->PackageID())) {
                // Other spaces keep their snapshots and sequence diagrams here: only this space's go, with
                // the lifelines and notes drawn on them.
                const std::vector<std::int32_t> propios = diagramasSecuenciasDe(*espacio);
                borrarElementosDe(repo, *secuencias, propios);
                borrarDiagramas(*secuencias, propios);
                continue;
            }
            // Deleted by index over the unchanged snapshot, refreshed once afterwards.
            ea::CollectionPtr elementos = secuencias->Elements();
            for (std::int32_t k = 0, m = elementos->Count(); k < m; ++k)
                elementos->Delete(k);
            elementos->Refresh();
            ea::CollectionPtr diagramas = secuencias->Diagrams();
            for (std::int32_t k = 0, m = diagramas->Count(); k < m; ++k)
                diagramas->Delete(k);
            diagramas->Refresh();
        }
    }
    // The space is emptied only after the host deletions, since the sharing check and
    // diagramasSecuenciasDe read its snapshots and sessions.
    espacio->borrarTodo();
    raiz->Packages()->Refresh();
    repo.RefreshModelView(idRaiz);
    Activartab();
}

void TOrvex::EliminarEspacio() {
    EliminarEspacio(context_.intIdModeloMenu, context_.strNombreEspacioMenu);
}

void TOrvex::EliminarEspacio(std::int32_t idModelo, const std::string& nombre) {
    if (!OperacionHabilidata(Borrarespacio, true, idModelo, nombre)) return;
    model::ModeloDeClases* modelo = model::ModeloDeClases::BuscarporRaiz(idModelo);
    space::EspacioObjetos* espacio = modelo ? modelo->BuscarEspacioNombre(nombre) : nullptr;
    if (!espacio) return;
    // The name is copied because eliminarEspacioDelModelo removes the space from the model while
    // the name is still needed for the panel.
    const std::string nombreEspacio = espacio->Nombre;
    // Emptying forgets the space's diagrams; they are needed below.
    const std::vector<std::int32_t> diagramas = diagramasDe(*espacio);
    VaciarEspacio(idModelo, nombreEspacio);
    if (connections_.IobjRepositorio && espacio->PaqueteRaiz) {
        ea::IDualRepository& repo = *connections_.IobjRepositorio;
        const std::int32_t idPaquete = espacio->PaqueteRaiz->IdNodo;
        ea::PackagePtr paquete = repo.GetPackageByID(idPaquete);
        // Other spaces are matched by the host id of their root package.
        const auto otros = otrosEspaciosEn(unit_, *espacio, idPaquete);
        if (!otros.empty()) {
            // The package is shared with other spaces: only the diagrams of this space go, those the other
            // spaces show (or showed) stay, and so do the package, its analyst and its sequences package.
            std::vector<std::int32_t> propios;
            // For example, if this space has diagrams {5, 8} and another space in the package
            // shows 8, only 5 is deleted.
            for (std::int32_t id : diagramas) {
                bool ajeno = false;
                for (const space::EspacioObjetos* otro : otros) {
                    const auto suyos = diagramasDe(*otro);
                    ajeno = ajeno || std::find(suyos.begin(), suyos.end(), id) != suyos.end();
                }
                if (!ajeno) propios.push_back(id);
            }
            borrarDiagramas(*paquete, propios);
            repo.RefreshModelView(idPaquete);
            // Returns here so that the shared package is not deleted below.
            return eliminarEspacioDelModelo(*modelo, nombreEspacio);
        }
        // With no other space in it, the space's whole package is deleted from its parent's
        // packages, matched by id, and the parent's view is refreshed.
        ea::PackagePtr padre = repo.GetPackageByID(paquete->ParentID());
        ea::CollectionPtr hermanos = padre->Packages();
        for (std::int32_t i = 0, n = hermanos->Count(); i < n; ++i)
            if (auto p = como<ea::IDualPackage>(hermanos->GetAt(i)); p && p->PackageID() == idPaquete)
                hermanos->Delete(i);
        hermanos->Refresh();
        repo.RefreshModelView(padre->PackageID());
    }
    eliminarEspacioDelModelo(*modelo, nombreEspacio);
}

void TOrvex::eliminarEspacioDelModelo(model::ModeloDeClases& modelo, const std::string& nombreEspacio) {
    // The panel item is looked up before the model drops the space, because the lookup goes by the
    // space's name. The panel space is emptied, then removed from the model's entry.
    panel::EspacioPtr enPanel = espacioPanel(modelo, nombreEspacio);
    modelo.EliminarEspacio(nombreEspacio);
    if (enPanel) {
        enPanel->BorrarTodo();
        // IobjComunicadorPanel is set here, since espacioPanel gives null without it.
        if (panel::ModeloPtr entrada = IobjComunicadorPanel->BuscarModelo(modelo.Nombre, raizDe(&modelo)))
            entrada->EliminarEspacio(enPanel);
    }
}

} // namespace orvex::addin
