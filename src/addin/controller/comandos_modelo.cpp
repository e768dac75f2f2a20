// The model commands: compile, recompile, abort, delete, release, and the diagram status stamps.
#include "addin/controller/orvex.hpp"
#include "addin/menus/operacion.hpp"
#include "base/walk.hpp"
#include "messages/resource_strings.hpp"
#include "messages/tmensaje.hpp"
#include "model/modelo.hpp"
#include "platform/toolkit/application.hpp"
#include "space/espacio_objetos.hpp"

namespace orvex::addin {

using messages::Recurso;
using messages::resourceString;
using messages::TMensaje;

namespace {

// Returns 0 for a null model or for a model without a root package.
std::int32_t raizDe(const model::ModeloDeClases* m) {
    return m && m->PaqueteRaiz ? m->PaqueteRaiz->IdNodo : 0;
}

} // namespace

void TOrvex::IniciarCompilacion(const std::string& strNombrepaquete, const std::string& strNombreModelo,
                                std::int32_t intIdPaquete) {
    if (IobjComunicadorPanel) IobjComunicadorPanel->borrarMensajes();
    // A model with this name but under another root package blocks the compilation; the dialog is
    // then left open.
    context_.objUltimoModeloCompilado = model::ModeloDeClases::BuscarPorNombre(strNombreModelo);
    if (context_.objUltimoModeloCompilado && raizDe(context_.objUltimoModeloCompilado) != intIdPaquete) {
        toolkit::ShowMessage(TMensaje::ModeloConEseNombreExiste(strNombreModelo));
        return;
    }
    // The model is then looked up by root package: if one is found it is recompiled, otherwise a
    // new model is created and compiled.
    context_.objUltimoModeloCompilado = model::ModeloDeClases::BuscarporRaiz(intIdPaquete);
    Activartab();
    if (context_.objUltimoModeloCompilado) {
        // The recompilation stamps the model's diagrams itself; stamping again here would reload each of
        // them a second time.
        ReCompilar(strNombrepaquete, strNombreModelo, intIdPaquete);
    } else {
        model::ModeloDeClases* modelo = model::ModeloDeClases::Crear(
            strNombrepaquete, intIdPaquete, strNombreModelo, connections_.IobjRepositorio);
        context_.objUltimoModeloCompilado = modelo;
        // Forwards every message the model raises to the controller's levantarmensaje, with all
        // its fields.
        modelo->mensajelevantado = [this](std::int32_t tipo, const std::string& mensaje,
                                          const std::string& ubicacion, std::int32_t idMensaje,
                                          std::int32_t idModelo, std::int32_t origen,
                                          const std::string& codigo) {
            levantarmensaje(tipo, mensaje, ubicacion, idMensaje, idModelo, origen, codigo);
        };
        if (IobjComunicadorPanel) {
            // The panel entry is created with the erroneous status text before the compilation
            // runs.
            IobjComunicadorPanel->CrearModelo(strNombreModelo, resourceString(Recurso::txtEstadoErroneo),
                                              strNombrepaquete, intIdPaquete);
            IobjComunicadorPanel->BuscarModelo(strNombreModelo, intIdPaquete);
        }
        modelo->Compilar(IobjComunicadorPanel);
        mostrarVersionDiagramas(modelo);
    }
    // Reached on both paths; only the name clash above returns without closing the dialog.
    cerrarDialogoCompilar();
}

void TOrvex::ReCompilar(const std::string& strNombrePaquete, const std::string& strNombreModelo,
                        std::int32_t intIdPaquete) {
    model::ModeloDeClases* M = context_.objUltimoModeloCompilado;
    if (IobjComunicadorPanel) IobjComunicadorPanel->borrarMensajes();
    // Runs only when the recompile operation is enabled for the model in the menu context. The
    // stamping below runs either way, and it checks the model's state itself.
    if (M && OperacionHabilidata(RECOMPILACION, true, context_.intIdModeloMenu)) {
        Activartab();
        if (IobjComunicadorPanel) {
            if (panel::ModeloPtr entrada = IobjComunicadorPanel->BuscarModelo(M->Nombre, intIdPaquete))
                entrada->Modificar(strNombreModelo, false);
        }
        // Clears the running model if its name matches the new name.
        if (context_.objModeloEnEjecucion && context_.objModeloEnEjecucion->Nombre == strNombreModelo)
            context_.objModeloEnEjecucion = nullptr;
        // The root id and the space names are taken before Borrartodo. Each space is then emptied
        // through the commands, by that id and name.
        const std::int32_t idModelo = raizDe(M);
        std::vector<std::string> espacios;
        for (const auto& espacio : M->Espacios)
            espacios.push_back(espacio->Nombre);
        for (const std::string& nombre : espacios)
            comandosEspacio().VaciarEspacio(idModelo, nombre);
        M->Borrartodo();
        // The root package is added again after Borrartodo, before the spaces are invalidated and
        // the model compiled.
        M->agregarPaqueteRaiz(intIdPaquete, strNombrePaquete);
        invalidarEspacios(M);
        M->Compilar(IobjComunicadorPanel);
    }
    mostrarVersionDiagramas(M);
}

void TOrvex::ReCompilar() {
    // The version without arguments opens the compile dialog in recompile mode.
    if (OperacionHabilidata(RECOMPILACION, true, context_.intIdModeloMenu)) CompilarDialogo(true);
}

void TOrvex::abortarcompilacion() {
    // Only sets the model's abortar flag; nothing here stops the compilation directly.
    if (context_.objUltimoModeloCompilado) context_.objUltimoModeloCompilado->abortar = true;
}

void TOrvex::EliminarModelo() {
    const std::int32_t id = context_.intIdModeloMenu;
    if (!OperacionHabilidata(eliminar, true, id)) return;
    model::ModeloDeClases* modelo = model::ModeloDeClases::BuscarporRaiz(id);
    // Each pass removes the first space through the commands. If the count did not drop, the
    // model's own removal is tried, and the loop breaks if even that removed nothing. With 3
    // spaces, 3 passes empty the list.
    while (modelo && !modelo->Espacios.empty()) {
        const std::size_t antes = modelo->Espacios.size();
        comandosEspacio().EliminarEspacio(id, modelo->Espacios.front()->Nombre);
        // A deletion that removed nothing would loop for ever; the model's own removal finishes the job.
        if (modelo->Espacios.size() >= antes) modelo->EliminarEspacio(modelo->Espacios.front()->Nombre);
        if (modelo->Espacios.size() >= antes) break;
    }
    // The spaces go first, then the model. The context pointers are only compared with the model's
    // old address before being cleared.
    model::ModeloDeClases::Eliminar(id);
    if (context_.objUltimoModeloCompilado == modelo) context_.objUltimoModeloCompilado = nullptr;
    if (context_.objModeloEnEjecucion == modelo) context_.objModeloEnEjecucion = nullptr;
    if (IobjComunicadorPanel) IobjComunicadorPanel->eliminarModelo(id);
}

// ---- Diagram status stamps ---------------------------------------------------------------------------

void TOrvex::estamparDiagramasPaquete(ea::IDualPackage& paquete, const std::string& sello, bool recursivo) {
    // Dereferences the repository without a check, so callers must make sure it is open, as both
    // mostrarVersionDiagramas methods do.
    ea::IDualRepository& repo = *connections_.IobjRepositorio;
    auto estampar = [&](ea::IDualPackage& p) {
        ea::CollectionPtr diagramas = p.Diagrams();
        if (!diagramas) return;
        const std::int32_t n = diagramas->Count();
        for (std::int32_t i = 0; i < n; ++i) {
            // Entries that are not diagrams are skipped.
            auto diagrama = com::queryInterface<ea::IDualDiagram>(diagramas->GetAt(i));
            if (!diagrama) continue;
            diagrama->SetVersion(sello);
            diagrama->SetShowDetails(1);
            // Saves the version and the details setting, then reloads the diagram so the open view
            // shows the new stamp.
            diagrama->Update();
            repo.ReloadDiagram(diagrama->DiagramID());
        }
    };
    if (!recursivo) {
        estampar(paquete);
        return;
    }
    // The package and everything below it, each package once even when the file's parents loop.
    std::vector<ea::IDualPackage*> raiz{&paquete};
    // vivos holds the reference-counted packages, while hijos gets plain pointers to them that the
    // walk can use.
    std::vector<ea::PackagePtr> vivos; // keeps the subpackages alive while the walk holds them
    // walkOnce tracks packages by PackageID; the last callback accepts every package.
    base::walkOnce(
        std::move(raiz), [](ea::IDualPackage* p) { return p->PackageID(); },
        [&](ea::IDualPackage* p, std::vector<ea::IDualPackage*>& hijos) {
            estampar(*p);
            ea::CollectionPtr paquetes = p->Packages();
            if (!paquetes) return;
            const std::int32_t n = paquetes->Count();
            for (std::int32_t i = 0; i < n; ++i)
                if (auto hijo = com::queryInterface<ea::IDualPackage>(paquetes->GetAt(i))) {
                    vivos.push_back(hijo);
                    hijos.push_back(hijo.get());
                }
        },
        [](ea::IDualPackage*) { return true; });
}

void TOrvex::mostrarVersionDiagramas(model::ModeloDeClases* modelo) {
    // Only a model in the PendienteEjecucion state, with an open repository and a root package,
    // gets stamps.
    if (!modelo || modelo->EstadoModelo != model::PendienteEjecucion || !connections_.IobjRepositorio ||
        !modelo->PaqueteRaiz)
        return;
    // The stamp is the validation text, a comma, and the compiled version.
    const std::string sello = TMensaje::ValidadoporOrvex(modelo->Validado, modelo->rigurosidadValidacion) +
                              ", " + TMensaje::Version(true, modelo->versioncompilacion);
    if (ea::PackagePtr raiz = connections_.IobjRepositorio->GetPackageByID(modelo->PaqueteRaiz->IdNodo))
        estamparDiagramasPaquete(*raiz, sello, true);
}

// A space stamps two packages, its root and its sequences package, each without descending into
// subpackages. Its version is the model's compilation version.
void TOrvex::mostrarVersionDiagramas(space::EspacioObjetos* Espacio) {
    if (!Espacio || !Espacio->Modelo || !connections_.IobjRepositorio) return;
    const std::string sello = TMensaje::ValidadoporOrvex(Espacio->Validado, Espacio->rigurosidadValidacion) +
                              ", " + TMensaje::Version(false, Espacio->Modelo->versioncompilacion);
    if (Espacio->PaqueteRaiz)
        if (ea::PackagePtr raiz = connections_.IobjRepositorio->GetPackageByID(Espacio->PaqueteRaiz->IdNodo))
            estamparDiagramasPaquete(*raiz, sello, false);
    if (Espacio->PaqueteSecuencias)
        if (ea::PackagePtr secuencias =
                connections_.IobjRepositorio->GetPackageByID(Espacio->PaqueteSecuencias->IdNodo))
            estamparDiagramasPaquete(*secuencias, sello, false);
}

// Only spaces with an active diagram are marked as not validated and stamped again.
void TOrvex::invalidarEspacios(model::ModeloDeClases* Modelo) {
    if (!Modelo) return;
    for (const auto& espacio : Modelo->Espacios) {
        if (!espacio->Diagramaactivo) continue;
        espacio->Validado = false;
        mostrarVersionDiagramas(espacio.get());
    }
}

} // namespace orvex::addin
