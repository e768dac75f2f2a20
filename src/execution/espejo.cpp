// The mirror of an object space in the host: Object elements and their boxes, association connectors and
// their diagram links, boxes removed and links hidden after deletions, and the panel's view of the space.
#include "addin/controller/orvex.hpp"
#include "execution/alcance.hpp"
#include "execution/panel_alcance.hpp"
#include "model/modelo.hpp"
#include "space/espacio_objetos.hpp"

#include <algorithm>

namespace orvex::addin {

namespace {

// Casts a host dispatch item to interface T through queryInterface.
template <class T> std::shared_ptr<T> como(const ea::DispatchPtr& item) {
    return com::queryInterface<T>(item);
}

bool enlaceEliminado(const space::TinstanciaRelacion& e) {
    return e.estado == space::EnlaceEliminado;
}

bool esAsociativo(const space::TinstanciaRelacion& e) {
    return e.ParcheAsociativo && e.ParcheAsociativo->objetoAsociativo != nullptr;
}

// Created and not yet taken off the diagrams; BorrarObjetosEnDiagramaEa sets Eseliminado once an
// object's boxes are removed.
bool vivo(const space::TObjeto& o) {
    return o.Estado == space::ObjetoCreado && !o.Eseliminado;
}

// The diagram lines of a link: those of its connector and, for an association-class instance, of its
// second connector; in diagram order.
std::vector<ea::DiagramLinkPtr> lineasDe(const space::TinstanciaRelacion& enlace, ea::IDualDiagram& diagrama,
                                         bool conSegundo) {
    // The second connector's lines are added only when asked for, when a patch exists and when its
    // id differs from the first, so no line is listed twice. Merged lists are re-sorted by
    // InstanceID; stable_sort keeps ties in the order they were collected.
    std::vector<ea::DiagramLinkPtr> lineas = diagrama.DiagramLinksOfConnector(enlace.IdEA);
    if (conSegundo && enlace.ParcheAsociativo && enlace.ParcheAsociativo->idConector2 != enlace.IdEA) {
        for (auto& l : diagrama.DiagramLinksOfConnector(enlace.ParcheAsociativo->idConector2))
            lineas.push_back(std::move(l));
        std::stable_sort(lineas.begin(), lineas.end(),
                         [](const auto& a, const auto& b) { return a->InstanceID() < b->InstanceID(); });
    }
    return lineas;
}

} // namespace

// Resolves "none" to the executing model and its running space.
struct Destino {
    model::ModeloDeClases* modelo = nullptr;
    space::EspacioObjetos* espacio = nullptr;
};

static Destino resolver(const SelectionContext& contexto, model::ModeloDeClases* modelo,
                        space::EspacioObjetos* espacio) {
    // The model defaults to the executing one, and the space then falls back to that model's
    // active space. A model is taken from the space only when none was resolved. Example:
    // (nullptr, espacio) with a model executing yields that model, not espacio->Modelo.
    Destino d{modelo ? modelo : contexto.objModeloEnEjecucion, espacio};
    if (!d.espacio && d.modelo) d.espacio = d.modelo->EspacioActivo;
    if (d.espacio && !d.modelo) d.modelo = d.espacio->Modelo;
    return d;
}

// Host elements are generated only with a connected repository and with the unit's options either
// absent or enabling generation.
static bool generar(const Connections& conexiones, const model::UnidadModelo& unidad) {
    return conexiones.IobjRepositorio &&
           (!unidad.opcionesEjecucion || unidad.opcionesEjecucion->Generear_Elementos_EA);
}

// ---- Lookups -----------------------------------------------------------------------------------------

ea::DiagramObjectPtr TOrvex::Representacion(const space::TObjeto& objeto, ea::IDualDiagram& diagrama,
                                            bool Crear, bool posicionnocero) {
    // The last box of the element wins.
    std::vector<ea::DiagramObjectPtr> cajas = diagrama.DiagramObjectsOfElement(objeto.IdEA);
    if (!cajas.empty()) return cajas.back();
    // Without Crear, a missing box yields null and the diagram is left untouched.
    if (!Crear) return nullptr;
    ea::CollectionPtr objetos = diagrama.DiagramObjects();
    auto nuevo = como<ea::IDualDiagramObject>(objetos->AddNew("", ""));
    nuevo->SetElementID(objeto.IdEA);
    nuevo->Update();
    diagrama.Update();
    // Spreads new boxes horizontally by the count after adding. Example: as the third object, left
    // 450, right 550, top 0, bottom 40.
    if (posicionnocero) {
        const std::int32_t n = objetos->Count();
        nuevo->Setleft(150 * n);
        nuevo->Setright(150 * n + 100);
        nuevo->Settop(0);
        nuevo->Setbottom(40);
        nuevo->Update();
    }
    objetos->Refresh();
    diagrama.Update();
    return nuevo;
}

ea::DiagramLinkPtr TOrvex::RepresentacionEnlace(const space::TinstanciaRelacion& enlace,
                                                ea::IDualDiagram& diagrama, bool crear) {
    // The last line of either connector wins.
    std::vector<ea::DiagramLinkPtr> lineas = lineasDe(enlace, diagrama, true);
    if (!lineas.empty()) return lineas.back();
    if (!crear) return nullptr;
    auto nuevo = como<ea::IDualDiagramLink>(diagrama.DiagramLinks()->AddNew("", ""));
    // A line added for a deleted link starts hidden, so it never shows.
    if (enlaceEliminado(enlace)) nuevo->SetIsHidden(true);
    nuevo->SetConnectorID(enlace.IdEA);
    nuevo->Update();
    diagrama.Update();
    return nuevo;
}

// ---- Objects -----------------------------------------------------------------------------------------

void TOrvex::CrearObjetosEnEA(model::ModeloDeClases* modelo, space::EspacioObjetos* espacio,
                              std::int32_t iddiagrama, bool actualizarpanel, bool actualizarnoactivos,
                              bool esparafoto, const execution::Alcance* alcance) {
    const Destino d = resolver(context_, modelo, espacio);
    if (!d.espacio) return;
    // Only live objects of the scope are mirrored and shown in the panel.
    std::vector<space::TObjeto*> vivos;
    for (space::TObjeto* o : execution::Alcance::objetosDe(alcance, *d.espacio))
        if (vivo(*o)) vivos.push_back(o);
    // The host side needs a repository, but the panel is updated without one as well.
    if (connections_.IobjRepositorio) {
        ea::IDualRepository& repo = *connections_.IobjRepositorio;
        // Earlier diagrams keep what they show (names follow); a new object is boxed on the active diagram.
        if (actualizarnoactivos)
            for (const auto& anterior : d.espacio->historialDiagramas)
                for (space::TObjeto* o : vivos)
                    if (o->IdEA != 0) CrearObjetoEnEA(d.modelo, d.espacio, o, anterior->IdNodo, esparafoto);
        repo.SaveDiagram(iddiagrama);
        for (space::TObjeto* o : vivos)
            CrearObjetoEnEA(d.modelo, d.espacio, o, iddiagrama, esparafoto);
    }
    if (actualizarpanel && d.modelo)
        if (panel::EspacioPtr p = espacioPanel(*d.modelo, d.espacio->Nombre)) {
            // The incremental branch dereferences alcance, so it relies on panelEntero reporting a
            // full rebuild whenever there is no scope.
            if (execution::panelEntero(alcance, *d.espacio, p)) {
                p->BorrarTodo();
                d.espacio->MostrarObjetos(*p);
            } else {
                // Deleted objects leave; new objects join the end of the list, as Objetos; a shown one takes
                // its new text.
                if (alcance->quitaDelPanel()) execution::quitarObjetos(*alcance, p);
                for (space::TObjeto* o : vivos)
                    d.espacio->MostrarObjeto(*p, *o);
            }
        }
    // Reloads the active diagram so the host shows the boxes and names just written.
    if (connections_.IobjRepositorio)
        connections_.IobjRepositorio->ReloadDiagram(
            connections_.IobjRepositorio->GetDiagramByID(iddiagrama)->DiagramID());
}

// An object already in the host is only renamed. Otherwise a new Object element is added to the
// space's root package, classified by the object's class, and its host id is stored. A box is
// added only when the diagram has none and the element was just created or esparafoto is set.
void TOrvex::CrearObjetoEnEA(model::ModeloDeClases* modelo, space::EspacioObjetos* espacio,
                             space::TObjeto* objObjeto, std::int32_t iddiagrama, bool esparafoto) {
    const Destino d = resolver(context_, modelo, espacio);
    if (!objObjeto || !d.espacio || !generar(connections_, unit_)) return;
    ea::IDualRepository& repo = *connections_.IobjRepositorio;
    bool recienCreado = false;
    if (objObjeto->IdEA != 0) {
        ea::ElementPtr elemento = repo.GetElementByID(objObjeto->IdEA);
        elemento->SetName(objObjeto->Nombre);
        elemento->Update();
        objObjeto->anotarNombreEnEA();
    } else {
        ea::PackagePtr paquete = repo.GetPackageByID(d.espacio->PaqueteRaiz->IdNodo);
        auto elemento = como<ea::IDualElement>(paquete->Elements()->AddNew(objObjeto->Nombre, "Object"));
        if (objObjeto->MiClase) elemento->SetClassfierID(objObjeto->MiClase->IdNodo);
        elemento->Update();
        paquete->Update();
        objObjeto->IdEA = elemento->ElementID();
        objObjeto->anotarNombreEnEA();
        recienCreado = true;
    }
    ea::DiagramPtr diagrama = repo.GetDiagramByID(iddiagrama);
    if (Representacion(*objObjeto, *diagrama, false, false) || !(recienCreado || esparafoto)) return;
    ea::CollectionPtr objetos = diagrama->DiagramObjects();
    auto caja = como<ea::IDualDiagramObject>(objetos->AddNew(objObjeto->Nombre, "Object"));
    caja->SetElementID(objObjeto->IdEA);
    // Gives the new box 90 units of width and 50 of height.
    caja->Settop(-1);
    caja->Setbottom(-51);
    caja->Setleft(1);
    caja->Setright(91);
    // Association-class instances are outlined in the configured colour, or in 0 when the unit has
    // no options.
    if (objObjeto->EsInstanciaAsociativa)
        caja->SetStyle("LCol=" + std::to_string(unit_.opcionesEjecucion
                                                    ? unit_.opcionesEjecucion->ColorClaseAsociativa
                                                    : 0));
    caja->Update();
    diagrama->Update();
}

void TOrvex::Mostraroles(model::ModeloDeClases* modelo, space::EspacioObjetos* Espacio,
                         const execution::Alcance* alcance) {
    // Roles appear only in the panel, so without a panel entry there is nothing to do.
    const Destino d = resolver(context_, modelo, Espacio);
    if (!d.espacio || !d.modelo) return;
    panel::EspacioPtr p = espacioPanel(*d.modelo, d.espacio->Nombre);
    if (!p) return;
    if (execution::panelEntero(alcance, *d.espacio, p)) {
        d.espacio->mostrarroles(*p);
        return;
    }
    for (const space::TObjeto* o : execution::Alcance::objetosDe(alcance, *d.espacio))
        if (o->Estado == space::ObjetoCreado) d.espacio->Mostrarroles(*p, *o);
}

// ---- Links -------------------------------------------------------------------------------------------

void TOrvex::CrearRelacionesenEA(model::ModeloDeClases* modelo, space::EspacioObjetos* espacio,
                                 bool ActualizarDiagrama, std::int32_t iddiagrama, bool actualizarpanel,
                                 bool actualizarnoactivos, const execution::Alcance* alcance) {
    // Writes to the host in order: earlier diagrams, then a save of the active one, then the
    // active diagram and each snapshot for every link. It then reloads the diagram, opens it when
    // asked and refreshes the model view. After that the panel is updated, and finally lines that
    // snapshots should not show are hidden.
    const Destino d = resolver(context_, modelo, espacio);
    if (!d.espacio) return;
    const std::vector<space::TinstanciaRelacion*> enlaces =
        execution::Alcance::enlacesDe(alcance, *d.espacio);
    if (generar(connections_, unit_)) {
        ea::IDualRepository& repo = *connections_.IobjRepositorio;
        if (actualizarnoactivos)
            for (const auto& anterior : d.espacio->historialDiagramas)
                for (space::TinstanciaRelacion* e : enlaces)
                    crearRelacionEnEA(d.modelo, d.espacio, e, anterior->IdNodo, enlaceEliminado(*e));
        if (ActualizarDiagrama) repo.SaveDiagram(iddiagrama);
        for (space::TinstanciaRelacion* e : enlaces) {
            crearRelacionEnEA(d.modelo, d.espacio, e, iddiagrama, enlaceEliminado(*e));
            for (const auto& foto : d.espacio->historialfotos)
                crearRelacionEnEA(d.modelo, d.espacio, e, foto->iddiagrama, enlaceEliminado(*e));
        }
        ea::DiagramPtr diagrama = repo.GetDiagramByID(iddiagrama);
        repo.ReloadDiagram(diagrama->DiagramID());
        // ConfirmarActividad opens the diagram; the attribute editor passes false and leaves it
        // closed.
        if (ActualizarDiagrama) repo.OpenDiagram(diagrama->DiagramID());
        repo.RefreshModelView(d.espacio->PaqueteRaiz->IdNodo);
    }
    if (actualizarpanel && d.modelo)
        if (panel::EspacioPtr p = espacioPanel(*d.modelo, d.espacio->Nombre)) {
            if (execution::panelEntero(alcance, *d.espacio, p)) {
                d.espacio->MostrarAsociaciones(*p);
            } else {
                // Like the object panel update, this dereferences alcance and relies on
                // panelEntero whenever there is no scope.
                if (alcance->quitaDelPanel()) execution::quitarEnlaces(*alcance, p);
                for (const space::TinstanciaRelacion* e : enlaces)
                    d.espacio->MostrarAsociacion(*p, *e);
            }
        }
    // A snapshot keeps showing only the links that were visible when it was taken: the lines added to it
    // above for later links are hidden at once. The locked diagram itself is left as it is and not reloaded:
    // what it shows has not changed.
    if (!connections_.IobjRepositorio) return;
    for (const auto& foto : d.espacio->historialfotos) {
        ea::DiagramPtr diagrama = connections_.IobjRepositorio->GetDiagramByID(foto->iddiagrama);
        const auto& visibles = foto->enlacesvisibles;
        auto ocultar = [&](const ea::DiagramLinkPtr& l) {
            // Hides a line whose connector is not among those the snapshot recorded as visible.
            // Example: with visible ids {12, 15}, the line of connector 20 is hidden.
            if (l && std::find(visibles.begin(), visibles.end(), l->ConnectorID()) == visibles.end()) {
                l->SetIsHidden(true);
                l->Update();
            }
        };
        // Without a scope, or with a complete one, every line of the snapshot is checked.
        if (alcance == nullptr || alcance->completo()) {
            ea::CollectionPtr lineas = diagrama->DiagramLinks();
            for (std::int32_t i = 0; i < lineas->Count(); ++i)
                ocultar(como<ea::IDualDiagramLink>(lineas->GetAt(i)));
        } else {
            // The lines of other links were settled when those links were mirrored.
            for (const space::TinstanciaRelacion* e : enlaces)
                if (e->IdEA != 0)
                    for (const auto& l : lineasDe(*e, *diagrama, true))
                        ocultar(l);
        }
    }
}

void TOrvex::crearRelacionEnEA(model::ModeloDeClases* modelo, space::EspacioObjetos* espacio,
                               space::TinstanciaRelacion* Relacion, std::int32_t iddiagrama, bool eliminada) {
    (void)resolver(context_, modelo, espacio);
    // Links missing an end object, an association or its ends are skipped.
    if (!Relacion || !generar(connections_, unit_) || !Relacion->Origen || !Relacion->Destino ||
        !Relacion->MiRelacion || !Relacion->MiRelacion->tieneTerminos())
        return;
    ea::IDualRepository& repo = *connections_.IobjRepositorio;
    space::TinstanciaRelacion& enlace = *Relacion;
    space::TObjeto* asociativo = esAsociativo(enlace) ? enlace.ParcheAsociativo->objetoAsociativo : nullptr;
    // A link whose objects never reached the host, or one created and deleted before it did, leaves
    // nothing there.
    if (enlace.IdEA == 0 && (enlace.Origen->IdEA == 0 || enlace.Destino->IdEA == 0 ||
                             (asociativo && asociativo->IdEA == 0) || eliminada))
        return;
    ea::DiagramPtr diagrama = repo.GetDiagramByID(iddiagrama);
    // Connectors are created once, on the first diagram that mirrors the link. Later diagrams find
    // IdEA already set and only get a line through RepresentacionEnlace.
    if (enlace.IdEA == 0) {
        const model::Asociacion& asociacion = *enlace.MiRelacion;
        // estaenorden picks which association end belongs to the link's Origen object, so roles
        // and navigability follow the objects, not the association's declared order.
        const bool enOrden = enlace.estaenorden();
        const model::TerminoAsociacion& finOrigen = enOrden ? *asociacion.Origen : *asociacion.Destino;
        const model::TerminoAsociacion& finDestino = enOrden ? *asociacion.Destino : *asociacion.Origen;
        const std::int32_t color =
            unit_.opcionesEjecucion ? unit_.opcionesEjecucion->ColorClaseAsociativa : 0;
        // Both ends navigable gives Unspecified. A navigable destination gives Source ->
        // Destination, but only when conDestino is set. A navigable origin gives Destination ->
        // Source. Otherwise the direction is left unset. Association-class connectors pass false,
        // so a destination-only navigable end leaves them unset.
        auto direccion = [&](ea::IDualConnector& c, bool conDestino) {
            if (finOrigen.EsNavegable && finDestino.EsNavegable)
                c.SetDirection("Unspecified");
            else if (conDestino && finDestino.EsNavegable)
                c.SetDirection("Source -> Destination");
            else if (finOrigen.EsNavegable)
                c.SetDirection("Destination -> Source");
        };
        auto nuevoConector = [&](std::int32_t desde, std::int32_t hasta) {
            ea::ElementPtr elemento = repo.GetElementByID(desde);
            auto c = como<ea::IDualConnector>(elemento->Connectors()->AddNew("", "Association"));
            c->SetSupplierID(hasta);
            return c;
        };
        auto lineaEnDiagrama = [&](std::int32_t idConector, const std::string& nombre,
                                   const std::string& tipo) {
            auto l = como<ea::IDualDiagramLink>(diagrama->DiagramLinks()->AddNew(nombre, tipo));
            l->SetConnectorID(idConector);
            if (eliminada) l->SetIsHidden(true);
            l->Update();
            diagrama->Update();
        };
        // A plain link is one connector from the origin element to the destination element,
        // carrying both roles.
        if (!asociativo) {
            auto c = nuevoConector(enlace.Origen->IdEA, enlace.Destino->IdEA);
            if (!finOrigen.Rol.empty()) c->ClientEnd()->SetRole(finOrigen.Rol);
            if (!finDestino.Rol.empty()) c->SupplierEnd()->SetRole(finDestino.Rol);
            direccion(*c, true);
            c->Update();
            c->ClientEnd()->Update();
            c->SupplierEnd()->Update();
            enlace.IdEA = c->ConnectorID();
            lineaEnDiagrama(enlace.IdEA, "", "");
        } else {
            auto primero = nuevoConector(enlace.Origen->IdEA, asociativo->IdEA);
            if (!finOrigen.Rol.empty()) primero->ClientEnd()->SetRole(finOrigen.Rol);
            direccion(*primero, false);
            primero->SetColor(color);
            primero->Update();
            primero->ClientEnd()->Update();
            enlace.ParcheAsociativo->idConector2 = primero->ConnectorID();
            auto segundo = nuevoConector(asociativo->IdEA, enlace.Destino->IdEA);
            if (!finDestino.Rol.empty()) segundo->SupplierEnd()->SetRole(finDestino.Rol);
            segundo->SetColor(color);
            direccion(*segundo, false);
            segundo->Update();
            segundo->SupplierEnd()->Update();
            enlace.IdEA = segundo->ConnectorID();
            lineaEnDiagrama(enlace.ParcheAsociativo->idConector2, asociacion.Nombre, "Conector");
            lineaEnDiagrama(enlace.IdEA, asociacion.Nombre, "Conector");
        }
    }
    // On the diagram just written this finds the new line. On any other diagram it adds one,
    // hidden when the link is deleted.
    RepresentacionEnlace(enlace, *diagrama, true);
}

// ---- Deletions ---------------------------------------------------------------------------------------

void TOrvex::BorrarRelacionesEnDiagramaEa(model::ModeloDeClases* modelo, space::EspacioObjetos* espacio,
                                          std::int32_t iddiagrama, bool actualizarnoactivos,
                                          const execution::Alcance* alcance) {
    const Destino d = resolver(context_, modelo, espacio);
    // Needs host generation, since the repository is used without a check below.
    if (!d.espacio || !generar(connections_, unit_)) return;
    std::vector<const space::TinstanciaRelacion*> eliminados;
    for (const space::TinstanciaRelacion* e : execution::Alcance::enlacesDe(alcance, *d.espacio))
        if (enlaceEliminado(*e)) eliminados.push_back(e);
    if (actualizarnoactivos)
        for (const auto& anterior : d.espacio->historialDiagramas)
            for (const auto* e : eliminados)
                BorrarenlacenDiagramaObjetosEA(*e, anterior->IdNodo);
    connections_.IobjRepositorio->SaveDiagram(iddiagrama);
    for (const auto* e : eliminados)
        BorrarenlacenDiagramaObjetosEA(*e, iddiagrama);
}

// Lines are hidden rather than deleted, so the connector remains in the host and snapshots keep
// it. The second connector is included only for association-class links with a patch.
void TOrvex::BorrarenlacenDiagramaObjetosEA(const space::TinstanciaRelacion& Enlace,
                                            std::int32_t IDdiagrama) {
    if (Enlace.IdEA == 0 || !connections_.IobjRepositorio) return;
    ea::IDualRepository& repo = *connections_.IobjRepositorio;
    ea::DiagramPtr diagrama = repo.GetDiagramByID(IDdiagrama);
    const bool asociativa =
        Enlace.MiRelacion && Enlace.MiRelacion->esclaseAsociativa && Enlace.ParcheAsociativo;
    for (const auto& l : lineasDe(Enlace, *diagrama, asociativa)) {
        l->SetIsHidden(true);
        l->Update();
    }
    diagrama->Update();
    repo.ReloadDiagram(IDdiagrama);
}

void TOrvex::BorrarObjetosEnDiagramaEa(model::ModeloDeClases* modelo, space::EspacioObjetos* espacio,
                                       std::int32_t iddiagrama, bool actualizarnoactivos,
                                       const execution::Alcance* alcance) {
    // Boxes of deleted objects are removed from earlier diagrams and then from the active one.
    // Eseliminado is set even without a repository, so vivo excludes these objects from later
    // mirrors and their boxes are not recreated.
    const Destino d = resolver(context_, modelo, espacio);
    if (!d.espacio) return;
    std::vector<space::TObjeto*> eliminados;
    for (space::TObjeto* o : execution::Alcance::objetosDe(alcance, *d.espacio))
        if (o->Estado == space::ObjetoEliminado) eliminados.push_back(o);
    if (connections_.IobjRepositorio) {
        if (actualizarnoactivos)
            for (const auto& anterior : d.espacio->historialDiagramas)
                for (space::TObjeto* o : eliminados)
                    BorrarObjetoDiagramaEA(*o, anterior->IdNodo);
        connections_.IobjRepositorio->SaveDiagram(iddiagrama);
    }
    for (space::TObjeto* o : eliminados) {
        BorrarObjetoDiagramaEA(*o, iddiagrama);
        o->Eseliminado = true;
    }
}

void TOrvex::BorrarObjetoDiagramaEA(const space::TObjeto& Objeto, std::int32_t Iddiagrama) {
    if (Objeto.IdEA == 0 || !connections_.IobjRepositorio) return;
    ea::IDualRepository& repo = *connections_.IobjRepositorio;
    ea::DiagramPtr diagrama = repo.GetDiagramByID(Iddiagrama);
    // Removes every box of the element on that diagram; the element itself stays in its package.
    diagrama->DeleteDiagramObjectsOfElement(Objeto.IdEA);
    diagrama->Update();
    repo.ReloadDiagram(Iddiagrama);
}

// Deletes the object's element from its package and resets IdEA to 0 on a match. A HostError on
// lookup, or no element, is treated as already gone, and IdEA is left as it is.
void TOrvex::BorrarObjetoEnEa(space::TObjeto& Objeto) {
    if (Objeto.IdEA == 0 || !connections_.IobjRepositorio) return;
    ea::IDualRepository& repo = *connections_.IobjRepositorio;
    ea::ElementPtr elemento;
    try {
        elemento = repo.GetElementByID(Objeto.IdEA);
    } catch (const ea::HostError&) {
        return; // already gone from the host
    }
    if (!elemento) return;
    ea::PackagePtr paquete = repo.GetPackageByID(elemento->PackageID());
    ea::CollectionPtr elementos = paquete->Elements();
    for (std::int32_t i = 0, n = elementos->Count(); i < n; ++i)
        if (auto e = como<ea::IDualElement>(elementos->GetAt(i)); e && e->ElementID() == Objeto.IdEA) {
            elementos->Delete(i);
            Objeto.IdEA = 0;
        }
    elementos->Refresh();
}

} // namespace orvex::addin
