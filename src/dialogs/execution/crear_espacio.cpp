/*
 * Runs the space creation dialog: a space name, a host package picked in the package explorer, and
 * one of that package's diagrams or a new diagram name. Every control change goes through
 * refrescarBotones, which enables the diagram controls only once a package is held in PaqueteNuevo
 * and enables Aceptar only when there is also a name and a real diagram entry. listarDiagramas
 * fills the combo and keeps each entry's Nodo alive in nodosDiagrama_. Aceptar first gets the host
 * diagram id from the controller, then asks it for the space; only when a space comes back does it
 * notify botonokapretado, refresh the start-execution dialog and close.
 */
#include "dialogs/execution/crear_espacio.hpp"

#include "dialogs/execution/explorador_paquetes.hpp"
#include "dialogs/execution/nuevo_diagrama.hpp"
#include "dialogs/model/teclado.hpp"
#include "messages/resource_strings.hpp"
#include "platform/toolkit/driver.hpp"
#include "space/espacio_objetos.hpp"

namespace orvex::dialogs {

using messages::Recurso;
using messages::resourceString;

TcrearEspacio::TcrearEspacio(IControladorEjecucion& controlador)
    : Form({}, "TcrearEspacio"), lblNombre(Add<toolkit::Label>("")),
      NombreEspacio(Add<toolkit::Edit>("NombreEspacio")), lblPaquete(Add<toolkit::Label>("")),
      PaqueteRaizEspacio(Add<toolkit::Edit>("PaqueteRaizEspacio")),
      Examinar(Add<toolkit::Button>("Examinar", "")), lblDiagrama(Add<toolkit::Label>("")),
      diagramas(Add<toolkit::ComboBox>("diagramas")),
      NuevoDiagrama(Add<toolkit::Button>("NuevoDiagrama", "")), Aceptar(Add<toolkit::Button>("Aceptar", "")),
      Cancelar(Add<toolkit::Button>("Cancelar", "")), Ayuda(Add<toolkit::Button>("Ayuda", "")),
      controlador_(controlador) {
    leerTextos();
    lblNombre.SetName("lblNombre");
    lblPaquete.SetName("lblPaquete");
    lblDiagrama.SetName("lblDiagrama");
    lblPaquete.SetFocusControl(&PaqueteRaizEspacio);
    // The package path is only ever written by elegirPaquete; the diagram combo and the
    // new-diagram button wait for a package and are re-enabled by refrescarBotones.
    PaqueteRaizEspacio.SetEnabled(false);
    diagramas.SetEnabled(false);
    NuevoDiagrama.SetEnabled(false);
    Aceptar.SetDefault(true);
    Aceptar.SetEnabled(false);
    Cancelar.SetCancel(true);

    // Each showing starts without a package and with an empty diagram list, so a reused dialog
    // never keeps the previous package or diagram.
    OnShow = [this](toolkit::Form&) {
        PaqueteNuevo.reset();
        PaqueteRaizEspacio.SetTextQuietly("");
        diagramas.Clear();
        refrescarBotones();
    };
    NombreEspacio.OnChange = [this](toolkit::Edit&) { refrescarBotones(); };
    diagramas.OnChange = [this](toolkit::ComboBox&) { refrescarBotones(); };
    Examinar.OnClick = [this](toolkit::Button&) { elegirPaquete(); };
    NuevoDiagrama.OnClick = [this](toolkit::Button&) { abrirNuevoDiagrama(); };
    Aceptar.OnClick = [this](toolkit::Button&) {
        if (!PaqueteNuevo) return;
        const int i = diagramas.ItemIndex();
        const model::Nodo* diagrama = nullptr;
        // Entry 0 ("--SELECCIONAR--") and entries typed in the new-diagram dialog carry no Nodo*,
        // so the cast fails and diagrama stays null; the controller then creates a diagram named
        // after the combo text.
        if (const auto* dato = std::any_cast<model::Nodo*>(&diagramas.ItemData(i))) diagrama = *dato;
        idDiagrama = controlador_.AgregarPAqueteyDiagramaEA(diagramas.Text(), PaqueteRaizEspacio.Text(),
                                                            *PaqueteNuevo, diagrama);
        // A diagram just created is an existing one from now on (a name clash keeps the dialog open).
        if (!diagrama) {
            // When no listed diagram has idDiagrama's id, the selection stays on entry 0 as set by
            // listarDiagramas.
            listarDiagramas();
            for (int k = 0; k < diagramas.Count(); ++k)
                if (const auto* d = std::any_cast<model::Nodo*>(&diagramas.ItemData(k));
                    d && (*d)->IdNodo == idDiagrama)
                    diagramas.SetItemIndex(k);
        }
        // With mostrarMensaje set, a taken name is reported and null comes back; the dialog then
        // stays open with its package and diagram.
        space::EspacioObjetos* espacio =
            controlador_.agregarespacio(NombreEspacio.Text(), PaqueteNuevo->IdNodo, idDiagrama, true);
        if (!espacio) return;
        // The owner hears of the new space before Ejecutar(true) refreshes the start-execution
        // dialog with the last created space, and only then does the dialog close.
        if (botonokapretado) botonokapretado(*this);
        controlador_.Ejecutar(true);
        Close();
    };
    Cancelar.OnClick = [this](toolkit::Button&) {
        // Closing comes before the cancel callback, the reverse of Aceptar's order.
        Close();
        if (botoncancelarAPretado) botoncancelarAPretado(*this);
    };
    Ayuda.OnClick = [this](toolkit::Button&) { controlador_.MostrarAyuda("iniciodeejecución.htm"); };
    instalarTeclado(*this, Aceptar, Cancelar);
}

TcrearEspacio::~TcrearEspacio() = default;

void TcrearEspacio::elegirPaquete() {
    // The form stays disabled while the modal explorer runs; every exit path below enables it
    // again.
    SetEnabled(false);
    try {
        ea::IDualRepository* repo = controlador_.MiRepositorio();
        // No open repository counts as a failure to read packages.
        if (!repo) throw ea::HostError("No hay repositorio abierto");
        TfrmPackageExplorer explorador(*repo);
        // A cancelled explorer or one with no selected node keeps the previous package and diagram
        // list.
        if (explorador.ShowModal() == toolkit::ModalResult::Ok && explorador.tvPackages.Selected()) {
            const toolkit::TreeNode& nodo = *explorador.tvPackages.Selected();
            PaqueteNuevo = std::make_unique<model::Nodo>();
            PaqueteNuevo->IdNodo = TfrmPackageExplorer::idDe(nodo);
            PaqueteNuevo->Nombre = nodo.Text();
            std::unique_ptr<model::Paquete> ruta =
                model::Paquete::Crear(nullptr, PaqueteNuevo->Nombre, PaqueteNuevo->IdNodo);
            // The path comes from a parentless Paquete built on the chosen id, which ArmarRuta
            // resolves through the repository.
            PaqueteRaizEspacio.SetTextQuietly(ruta->ArmarRuta(false, repo));
            listarDiagramas();
        }
    } catch (const toolkit::DialogLeftOpen&) {
        SetEnabled(true);
        throw;
    } catch (const std::exception&) {
        toolkit::MessageDlg(resourceString(Recurso::TcrearEspacio_ErrorPaquetes), toolkit::MsgDlgType::Error,
                            {toolkit::MsgDlgBtn::Ok});
    }
    SetEnabled(true);
    refrescarBotones();
}

void TcrearEspacio::listarDiagramas() {
    // The combo is emptied before the owning vector, so no entry is left pointing at a freed Nodo.
    diagramas.Clear();
    nodosDiagrama_.clear();
    diagramas.AddItem(resourceString(Recurso::Comboseleccionar));
    // Without a repository or a package only the placeholder entry is listed.
    if (ea::IDualRepository* repo = controlador_.MiRepositorio(); repo && PaqueteNuevo) {
        ea::PackagePtr paquete = repo->GetPackageByID(PaqueteNuevo->IdNodo);
        ea::CollectionPtr lista = paquete->Diagrams();
        const std::int32_t n = lista->Count();
        for (std::int32_t i = 0; i < n; ++i) {
            auto diagrama = com::queryInterface<ea::IDualDiagram>(lista->GetAt(i));
            // Collection items that are not diagrams are skipped.
            if (!diagrama) continue;
            auto nodo = std::make_unique<model::Nodo>();
            nodo->Nombre = diagrama->Name();
            nodo->IdNodo = diagrama->DiagramID();
            // The entry keeps the raw pointer; moving the unique_ptr into the vector does not move
            // the Nodo, so the pointer stays valid until the next listing.
            diagramas.AddItem(nodo->Nombre, nodo.get());
            nodosDiagrama_.push_back(std::move(nodo));
        }
    }
    // Selecting the placeholder keeps Aceptar disabled until a diagram is chosen.
    diagramas.SetItemIndex(0);
    refrescarBotones();
}

void TcrearEspacio::AgregarDiagramaNuevo(const std::string& NombreDiagrama) {
    // This runs while the new-diagram dialog is modal and this form is disabled, so it enables the
    // form itself.
    SetEnabled(true);
    // The entry has no data, which marks it as a diagram still to be created; a later listing
    // drops it.
    diagramas.AddItem(NombreDiagrama);
    diagramas.SetItemIndex(diagramas.Count() - 1);
    refrescarBotones();
}

void TcrearEspacio::abrirNuevoDiagrama() {
    SetEnabled(false);
    TForm6 dialogo;
    dialogo.AceptarApretado = [this](toolkit::Form&, const std::string& nombre, model::Nodo*) {
        AgregarDiagramaNuevo(nombre);
    };
    // Both callbacks and the code after ShowModal enable the form; an exception from the modal
    // dialog also enables it before going on.
    dialogo.CancelarApretado = [this](toolkit::Form&) { SetEnabled(true); };
    try {
        dialogo.ShowModal();
    } catch (...) {
        SetEnabled(true);
        throw;
    }
    SetEnabled(true);
}

void TcrearEspacio::refrescarBotones() {
    const bool hayPaquete = PaqueteNuevo != nullptr;
    diagramas.SetEnabled(hayPaquete);
    NuevoDiagrama.SetEnabled(hayPaquete);
    // For example, with the name "E1" and a package chosen, Aceptar stays disabled while index 0
    // is selected and becomes enabled at index 1 or above.
    Aceptar.SetEnabled(!NombreEspacio.Text().empty() && diagramas.ItemIndex() > 0 && hayPaquete);
}

void TcrearEspacio::leerTextos() {
    SetCaption(resourceString(Recurso::TcrearEspacio_Caption));
    lblNombre.SetCaption(resourceString(Recurso::TcrearEspacio_lblNombre));
    lblPaquete.SetCaption(resourceString(Recurso::TcrearEspacio_lblPaquete));
    Examinar.SetCaption(resourceString(Recurso::TcrearEspacio_Examinar));
    lblDiagrama.SetCaption(resourceString(Recurso::TcrearEspacio_lblDiagrama));
    NuevoDiagrama.SetCaption(resourceString(Recurso::TcrearEspacio_Nuevo));
    Aceptar.SetCaption(resourceString(Recurso::TcrearEspacio_Aceptar));
    Cancelar.SetCaption(resourceString(Recurso::TcrearEspacio_Cancelar));
    Ayuda.SetCaption(resourceString(Recurso::TcrearEspacio_Ayuda));
}

} // namespace orvex::dialogs
