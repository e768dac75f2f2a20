// Snapshots of a running object space: a locked copy of its object diagram in the space's sequence package.
#include "addin/controller/orvex.hpp"
#include "dialogs/outputs/datos_diagrama.hpp"
#include "model/modelo.hpp"
#include "space/actividad.hpp"
#include "space/espacio_objetos.hpp"

namespace orvex::addin {

// Looks for a compiled model whose root id is the menu's model id. If one exists, the space comes
// from that model by the menu's space name, and may be null. Only when no model has that root does
// it fall back to the running model's active space, which is null when nothing runs.
space::EspacioObjetos* TOrvex::espacioDeLaSeleccion() {
    if (model::ModeloDeClases* modelo = model::ModeloDeClases::BuscarporRaiz(context_.intIdModeloMenu))
        return modelo->BuscarEspacioNombre(context_.strNombreEspacioMenu);
    return context_.objModeloEnEjecucion ? context_.objModeloEnEjecucion->EspacioActivo : nullptr;
}

void TOrvex::sacarfoto() {
    space::EspacioObjetos* espacio = espacioDeLaSeleccion();
    // A missing space, a stopped space, a space with no sequence package or no repository
    // connection ends the snapshot before any dialog opens or anything is written.
    if (!espacio || !espacio->EstaEjecutandose || !espacio->PaqueteSecuencias ||
        !connections_.IobjRepositorio)
        return;
    ea::IDualRepository& repo = *connections_.IobjRepositorio;
    ea::PackagePtr secuencias = repo.GetPackageByID(espacio->PaqueteSecuencias->IdNodo);
    std::int32_t id = 0;
    {
        dialogs::Tdatosfoto datos(*this);
        // Cancelling the dialog returns before the host is touched, so no empty diagram is left
        // behind. The dialog lives only inside this block; just the new diagram id outlives it.
        if (datos.ShowModal() != toolkit::ModalResult::Ok) return;
        ea::CollectionPtr diagramas = secuencias->Diagrams();
        auto diagrama = com::queryInterface<ea::IDualDiagram>(diagramas->AddNew(datos.Nombre(), "Object"));
        if (!diagrama) throw ea::HostError("The host did not make an object diagram");
        diagrama->SetNotes(datos.descripcion());
        diagrama->Update();
        id = diagrama->DiagramID();
    }
    // Every live object and link of the space, drawn afresh on the new diagram, at the active diagram's
    // places.
    BorrarRelacionesEnDiagramaEa(espacio->Modelo, espacio, id, false);
    BorrarObjetosEnDiagramaEa(espacio->Modelo, espacio, id, false);
    // Clearing removes links before objects, and drawing places objects before links.
    CrearObjetosEnEA(espacio->Modelo, espacio, id, false, false, true);
    CrearRelacionesenEA(espacio->Modelo, espacio, true, id, false, false);
    // Moves every box to its place on the space's active diagram, and deletes boxes whose element
    // is not shown there.
    copiardiagrama(id);

    auto foto = std::make_unique<space::TinfoFoto>();
    foto->iddiagrama = id;
    // The reference stays valid after the move below, because moving a unique_ptr leaves the
    // pointed-to record at the same address. It is filled with the visible links at the end.
    space::TinfoFoto& registro = *foto;
    espacio->historialfotos.push_back(std::move(foto));
    // Tags the session's last action with this diagram, so that crearenlacessecuencia later adds a
    // note naming the snapshot next to that action's message.
    if (espacio->sesionactiva && !espacio->sesionactiva->acciones.empty())
        espacio->sesionactiva->acciones.back()->idDiagramaFoto = id;
    mostrarVersionDiagramas(espacio);

    // Read again: the stamps were written through other copies of the diagram.
    ea::DiagramPtr diagrama = repo.GetDiagramByID(id);
    diagrama->SetIsLocked(true);
    diagrama->Update();
    repo.ReloadDiagram(id);
    ea::CollectionPtr enlaces = diagrama->DiagramLinks();
    enlaces->Refresh();
    // Records the ConnectorID of each link left on the locked diagram. Items that are not diagram
    // links are skipped.
    for (std::int32_t i = 0; i < enlaces->Count(); ++i)
        if (auto l = com::queryInterface<ea::IDualDiagramLink>(enlaces->GetAt(i)))
            registro.enlacesvisibles.push_back(l->ConnectorID());
}

// Uses the same space lookup as sacarfoto, and changes nothing when that space has no active
// diagram.
void TOrvex::copiardiagrama(std::int32_t iddiagrama) {
    space::EspacioObjetos* espacio = espacioDeLaSeleccion();
    if (!espacio || !espacio->Diagramaactivo || !connections_.IobjRepositorio) return;
    ea::IDualRepository& repo = *connections_.IobjRepositorio;
    ea::DiagramPtr activo = repo.GetDiagramByID(espacio->Diagramaactivo->IdNodo);
    ea::DiagramPtr destino = repo.GetDiagramByID(iddiagrama);
    ea::CollectionPtr origenes = activo->DiagramObjects();
    ea::CollectionPtr objetos = destino->DiagramObjects();
    // Delete leaves the collection as it was until the refresh below, so the indexes stay valid.
    for (std::int32_t i = 0; i < objetos->Count(); ++i) {
        auto caja = com::queryInterface<ea::IDualDiagramObject>(objetos->GetAt(i));
        if (!caja) continue;
        bool hallada = false;
        // The loop does not stop at the first match. If the active diagram shows the element more
        // than once, the last box found sets the position.
        for (std::int32_t j = 0; j < origenes->Count(); ++j) {
            auto original = com::queryInterface<ea::IDualDiagramObject>(origenes->GetAt(j));
            if (!original || original->ElementID() != caja->ElementID()) continue;
            hallada = true;
            caja->Setleft(original->left());
            caja->Setright(original->right());
            caja->Settop(original->top());
            caja->Setbottom(original->bottom());
            caja->Update();
        }
        if (!hallada) objetos->Delete(i);
    }
    // Both collections are refreshed so the deletions take effect. The diagram is then updated and
    // reloaded so the host shows the new placement.
    destino->DiagramLinks()->Refresh();
    objetos->Refresh();
    destino->Update();
    repo.ReloadDiagram(iddiagrama);
}

} // namespace orvex::addin
