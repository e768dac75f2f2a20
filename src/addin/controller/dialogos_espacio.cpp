// The space commands that open dialogs: the execution options and the space properties.
#include "addin/controller/orvex.hpp"
#include "dialogs/execution/opciones_ejecucion.hpp"
#include "dialogs/execution/propiedades_espacio.hpp"
#include "messages/tmensaje.hpp"
#include "model/modelo.hpp"
#include "platform/com/wide.hpp"
#include "platform/toolkit/application.hpp"
#include "space/espacio_objetos.hpp"

#include <memory>

namespace orvex::addin {

using messages::TMensaje;

// Each call builds a new options dialog and puts it in windows_, which frees the previous
// instance, so only the latest one stays alive after it closes.
void TOrvex::opcionesEjecucion() {
    windows_.frmOpcionesEjecucion = std::make_unique<dialogs::TopcionesEjecucion>(*this);
    windows_.frmOpcionesEjecucion->ShowModal();
}

void TOrvex::mostrardetallesEspacio() {
    // A refused new name opens the dialog again, filled from the space as it still is.
    for (;;) {
        // The model and the space are looked up again on every pass, by the menu context's model
        // id and space name. If the model or space is missing, or the space has no root package,
        // the command ends silently.
        model::ModeloDeClases* modelo = model::ModeloDeClases::BuscarporRaiz(context_.intIdModeloMenu);
        if (!modelo) return;
        space::EspacioObjetos* espacio = modelo->BuscarEspacioNombre(context_.strNombreEspacioMenu);
        if (!espacio || !espacio->PaqueteRaiz) return;
        // Null when no repository is open; the diagram list and CrearDiagrama are then left out
        // below.
        ea::IDualRepository* repositorio = connections_.IobjRepositorio.get();

        dialogs::TpropiedadesEspacio dialogo(*this);
        model::Paquete* paquete = espacio->PaqueteRaiz.get();
        dialogo.Asignardetalles(paquete, paquete->ArmarRuta(false, repositorio), espacio->EstaEjecutandose,
                                espacio->Nombre, espacio->Validado);
        // 0 stands for no active diagram. The active diagram is given to the dialog on its own,
        // and the repository listing below skips its id so it is not offered twice.
        const std::int32_t idActivo = espacio->Diagramaactivo ? espacio->Diagramaactivo->IdNodo : 0;
        if (espacio->Diagramaactivo)
            dialogo.AsignarDiagrama(dialogo, espacio->Diagramaactivo->Nombre, espacio->Diagramaactivo.get());
        if (repositorio) {
            // Every other diagram of the space's root package, as the repository lists it, becomes
            // a choice; collection items that are not diagrams are skipped.
            ea::CollectionPtr diagramas = repositorio->GetPackageByID(paquete->IdNodo)->Diagrams();
            for (std::int32_t i = 0; i < diagramas->Count(); ++i) {
                auto diagrama = com::queryInterface<ea::IDualDiagram>(diagramas->GetAt(i));
                if (diagrama && diagrama->DiagramID() != idActivo)
                    dialogo.AgregarDiagrama(diagrama->Name(), diagrama->DiagramID());
            }
            // A new object diagram in the space's package, made as the space creation road makes its own.
            dialogo.CrearDiagrama = [this, repositorio, paquete](const std::string& nombre) {
                // The new diagram's id comes from AgregarPAqueteyDiagramaEA, called with the
                // package's own name and no parent object; its name is then read back from the
                // repository.
                const std::int32_t id = AgregarPAqueteyDiagramaEA(nombre, paquete->Nombre, *paquete, nullptr);
                auto nodo = std::make_unique<model::Nodo>();
                nodo->Nombre = repositorio->GetDiagramByID(id)->Name();
                nodo->IdNodo = id;
                return nodo;
            };
        }
        // When the list has entries, the first one starts selected instead of none.
        if (dialogo.DiagramaBox.Count() > 0) dialogo.DiagramaBox.SetItemIndex(0);

        if (dialogo.ShowModal() != toolkit::ModalResult::Ok) return;

        const std::string nombre = dialogo.Nombre.Text();
        // A name is taken when another space of the same model already has it, ignoring case. The
        // space's own name does not count, so keeping it or changing only its case passes.
        bool tomado = false;
        for (const auto& otro : modelo->Espacios)
            if (otro && otro.get() != espacio && com::equalsNoCase(otro->Nombre, nombre)) tomado = true;
        if (tomado) {
            toolkit::ShowMessage(TMensaje::espacioyaexiste());
            continue;
        }
        // The panel branch is renamed here, while espacio->Nombre still holds the old name it is
        // found by.
        if (IobjComunicadorPanel)
            if (panel::ModeloPtr entrada =
                    IobjComunicadorPanel->BuscarModelo(modelo->Nombre, context_.intIdModeloMenu))
                if (panel::EspacioPtr rama = entrada->BuscarEspacioPorNombre(espacio->Nombre))
                    rama->CambiarNombre(nombre);
        espacio->Nombre = nombre;
        // The menu context follows the rename, so later commands on this space still find it by
        // name.
        context_.strNombreEspacioMenu = nombre;
        // A chosen diagram is copied into a new node, parented to the root package, and handed to
        // the space; with none chosen the object diagram stays as it was.
        if (const model::Nodo* elegido = dialogo.DiagramaSeleccionado()) {
            auto diagrama = std::make_unique<model::Nodo>();
            diagrama->Nombre = elegido->Nombre;
            diagrama->IdNodo = elegido->IdNodo;
            diagrama->Padre = paquete;
            espacio->cambiardiagramaObjetos(std::move(diagrama));
        }
        // A saved space is checked again at the lowest rigour: its validation state and stamps follow.
        validar(espacio, 1);
        return;
    }
}

} // namespace orvex::addin
