/*
 * Drives the start-execution form: the constructor wires each button to the execution controller,
 * and every change of the space list (a user pick, AgregarEspacio, IndiceEspacio or Activar) goes
 * through seleccionCambiada, which derives Espacio, Paquete and Diagrama from the selected item
 * and then calls refrescarBotones. Entry 0 is the "select" entry and yields no space, so Ejecutar
 * and the default box stay disabled until a real space is picked. "Nuevo" disables this form and
 * shows the creation dialog modally. That dialog's OK and cancel callbacks both call Activar,
 * which selects the last entry and enables the form again.
 */
#include "dialogs/execution/ejecutar.hpp"

#include "dialogs/execution/crear_espacio.hpp"
#include "dialogs/model/teclado.hpp"
#include "messages/resource_strings.hpp"
#include "platform/toolkit/driver.hpp"
#include "space/espacio_objetos.hpp"

#include <memory>

namespace orvex::dialogs {

using messages::Recurso;
using messages::resourceString;

TEjecutar::TEjecutar(IControladorEjecucion& controlador)
    : Form({}, "TEjecutar"), grpModelo(Add<toolkit::GroupBox>("grpModelo", "")),
      lblNombreModelo(grpModelo.Add<toolkit::Label>("")),
      NombreModelo(grpModelo.Add<toolkit::Edit>("NombreModelo")),
      lblPaqueteRaiz(grpModelo.Add<toolkit::Label>("")),
      PaqueteRaiz(grpModelo.Add<toolkit::Edit>("PaqueteRaiz")),
      grpEspacio(Add<toolkit::GroupBox>("grpEspacio", "")), lblEspacio(grpEspacio.Add<toolkit::Label>("")),
      Espacios(grpEspacio.Add<toolkit::ComboBox>("Espacios")),
      Nuevo(grpEspacio.Add<toolkit::Button>("Nuevo", "")),
      chkPredeterminado(grpEspacio.Add<toolkit::CheckBox>("chkPredeterminado", "")),
      btnEjecutar(Add<toolkit::Button>("Ejecutar", "")), Cancelar(Add<toolkit::Button>("Cancelar", "")),
      Ayuda(Add<toolkit::Button>("Ayuda", "")), controlador_(controlador) {
    leerTextos();
    lblNombreModelo.SetName("lblNombreModelo");
    lblPaqueteRaiz.SetName("lblPaqueteRaiz");
    lblEspacio.SetName("lblEspacio");
    PaqueteRaiz.SetReadOnly(true);
    btnEjecutar.SetDefault(true);
    // Starts disabled; refrescarBotones enables it only once a real space is selected.
    btnEjecutar.SetEnabled(false);
    Cancelar.SetCancel(true);

    Espacios.OnChange = [this](toolkit::ComboBox&) { seleccionCambiada(); };
    // Each showing enables the form again, which "Nuevo" may have left disabled, and unticks the
    // default box.
    OnShow = [this](toolkit::Form&) {
        SetEnabled(true);
        chkPredeterminado.SetChecked(false);
        refrescarBotones();
    };
    btnEjecutar.OnClick = [this](toolkit::Button&) {
        // With no space selected nothing starts; the check box decides whether the chosen space
        // becomes the model's default.
        if (Espacio) controlador_.IniciarEjecucion(Espacio, chkPredeterminado.Checked());
    };
    Nuevo.OnClick = [this](toolkit::Button&) {
        // The form stays disabled while the creation dialog is up; Activar enables it again from
        // either of that dialog's buttons.
        SetEnabled(false);
        try {
            TcrearEspacio dialogo(controlador_);
            dialogo.botonokapretado = [this](toolkit::Form&) { Activar(); };
            dialogo.botoncancelarAPretado = [this](toolkit::Form&) { Activar(); };
            // crearEspacio_ points at a local object, so it is reset on every way out below;
            // Cancelar reads it to close the dialog if it is still open.
            crearEspacio_ = &dialogo;
            dialogo.ShowModal();
            crearEspacio_ = nullptr;
        } catch (const toolkit::DialogLeftOpen&) {
            crearEspacio_ = nullptr;
            throw;
        } catch (const std::exception&) {
            crearEspacio_ = nullptr;
            toolkit::MessageDlg(resourceString(Recurso::TEjecutar_ErrorCrearPaquete),
                                toolkit::MsgDlgType::Error, {toolkit::MsgDlgBtn::Ok});
            SetEnabled(true);
        }
    };
    Cancelar.OnClick = [this](toolkit::Button&) {
        // Stops the controller with the compiled-state text, then closes a still-open creation
        // dialog before this form.
        controlador_.detener(resourceString(Recurso::txtEstadoCompilado));
        if (crearEspacio_ && crearEspacio_->IsOpen()) crearEspacio_->Close();
        Close();
    };
    Ayuda.OnClick = [this](toolkit::Button&) { controlador_.MostrarAyuda(kAyudaEjecucion); };
    instalarTeclado(*this, btnEjecutar, Cancelar);
}

TEjecutar::~TEjecutar() = default;

void TEjecutar::AsignarDetalles(const std::string& NombreModeloTexto, const std::string& NombrePaqueteRAiz) {
    // Setting the text quietly keeps the edits' change handlers from firing.
    NombreModelo.SetTextQuietly(NombreModeloTexto);
    PaqueteRaiz.SetTextQuietly(NombrePaqueteRAiz);
    Espacios.Clear();
    // After the reset, index 0 is the only entry, so the seleccionCambiada call below sets Espacio
    // to null.
    Espacios.AddItem(resourceString(Recurso::Comboseleccionar));
    Espacios.SetItemIndex(0);
    seleccionCambiada();
}

void TEjecutar::AgregarEspacio(const std::string& Nombre, space::EspacioObjetos* EspacioAgregado) {
    // The space pointer is stored as the item's data, which seleccionCambiada reads back with
    // any_cast.
    Espacios.AddItem(Nombre, EspacioAgregado);
    Espacios.SetItemIndex(Espacios.Count() - 1);
    seleccionCambiada();
}

void TEjecutar::IndiceEspacio(int Indice) {
    Espacios.SetItemIndex(Indice);
    seleccionCambiada();
}

// Index 0 (the select entry) or -1 (nothing) leaves all three null, and so does an item whose data
// is not an EspacioObjetos pointer. For example, with the list [select, A, B] and index 2, Espacio
// is B, Paquete is B's root package and Diagrama is B's active diagram.
void TEjecutar::seleccionCambiada() {
    Espacio = nullptr;
    Paquete = nullptr;
    Diagrama = nullptr;
    const int i = Espacios.ItemIndex();
    if (i > 0) {
        if (const auto* dato = std::any_cast<space::EspacioObjetos*>(&Espacios.ItemData(i))) Espacio = *dato;
    }
    if (Espacio) {
        Paquete = Espacio->PaqueteRaiz.get();
        Diagrama = Espacio->Diagramaactivo.get();
    }
    refrescarBotones();
}

void TEjecutar::refrescarBotones() {
    btnEjecutar.SetEnabled(Espacio != nullptr);
    chkPredeterminado.SetEnabled(Espacio != nullptr);
}

void TEjecutar::Activar() {
    // This takes the newly created space to be the last entry; with only the select entry in the
    // list, it selects index 0 and Espacio becomes null.
    IndiceEspacio(Espacios.Count() - 1);
    chkPredeterminado.SetChecked(false);
    refrescarBotones();
    SetEnabled(true);
}

void TEjecutar::leerTextos() {
    SetCaption(resourceString(Recurso::TEjecutar_Caption));
    grpModelo.SetCaption(resourceString(Recurso::TEjecutar_grpModelo));
    lblNombreModelo.SetCaption(resourceString(Recurso::TEjecutar_lblNombreModelo));
    lblPaqueteRaiz.SetCaption(resourceString(Recurso::TEjecutar_lblPaqueteRaiz));
    grpEspacio.SetCaption(resourceString(Recurso::TEjecutar_grpEspacio));
    lblEspacio.SetCaption(resourceString(Recurso::TEjecutar_lblEspacio));
    Nuevo.SetCaption(resourceString(Recurso::TEjecutar_Nuevo));
    chkPredeterminado.SetCaption(resourceString(Recurso::TEjecutar_chkPredeterminado));
    btnEjecutar.SetCaption(resourceString(Recurso::TEjecutar_Ejecutar));
    Cancelar.SetCaption(resourceString(Recurso::TEjecutar_Cancelar));
    Ayuda.SetCaption(resourceString(Recurso::TEjecutar_Ayuda));
}

} // namespace orvex::dialogs
