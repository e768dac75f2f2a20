// Snapshots of a running object space: a locked copy of its object diagram in the space's sequence package.
#include "addin/controller/orvex.hpp"
#include "model/modelo.hpp"
#include "space/espacio_objetos.hpp"

namespace orvex::addin {

space::EspacioObjetos* TOrvex::espacioDeLaSeleccion() {
    EstadoGlobal& g = global_;
    if (model::ModeloDeClases* modelo = model::ModeloDeClases::BuscarporRaiz(g.intIdModeloMenu))
        return modelo->BuscarEspacioNombre(g.strNombreEspacioMenu);
    return g.objModeloEnEjecucion ? g.objModeloEnEjecucion->EspacioActivo : nullptr;
}

void TOrvex::copiardiagrama(std::int32_t iddiagrama) {
    space::EspacioObjetos* espacio = espacioDeLaSeleccion();
    if (!espacio || !espacio->Diagramaactivo || !global_.IobjRepositorio) return;
    ea::IDualRepository& repo = *global_.IobjRepositorio;
    ea::DiagramPtr activo = repo.GetDiagramByID(espacio->Diagramaactivo->IdNodo);
    ea::DiagramPtr destino = repo.GetDiagramByID(iddiagrama);
    ea::CollectionPtr origenes = activo->DiagramObjects();
    ea::CollectionPtr objetos = destino->DiagramObjects();
    // Delete leaves the collection as it was until the refresh below, so the indexes stay valid.
    for (std::int32_t i = 0; i < objetos->Count(); ++i) {
        auto caja = com::queryInterface<ea::IDualDiagramObject>(objetos->GetAt(i));
        if (!caja) continue;
        bool hallada = false;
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
    destino->DiagramLinks()->Refresh();
    objetos->Refresh();
    destino->Update();
    repo.ReloadDiagram(iddiagrama);
}

} // namespace orvex::addin
