#pragma once
// The start-execution dialog: the model, its spaces to choose from, "Nuevo..." to create one, and
// "Ejecutar" to start the chosen space (optionally keeping it as the model's default space).
#include "dialogs/execution/controlador_ejecucion.hpp"
#include "dialogs/model/textos_dialogo.hpp"
#include "model/records.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/std_controls.hpp"

#include <string>

namespace orvex::dialogs {

inline constexpr const char* kAyudaEjecucion = "iniciodeejecución.htm";

class TcrearEspacio;

class TEjecutar : public toolkit::Form, public IConTextos {
public:
    explicit TEjecutar(IControladorEjecucion& controlador);
    ~TEjecutar() override;

    // Fills the model fields and leaves only "--SELECCIONAR--" (selected) in the space list.
    void AsignarDetalles(const std::string& NombreModeloTexto, const std::string& NombrePaqueteRAiz);
    // Adds a space and selects it (the last one added stays selected).
    void AgregarEspacio(const std::string& Nombre, space::EspacioObjetos* EspacioAgregado);
    void IndiceEspacio(int Indice);
    // After a child dialog: selects the last entry (the space just created), re-reads the selection,
    // unticks the default box and enables the form again.
    void Activar();
    // Enables "Ejecutar" and the check box from the selection.
    void refrescarBotones();
    void leerTextos() override;

    toolkit::GroupBox& grpModelo;
    toolkit::Label& lblNombreModelo;
    toolkit::Edit& NombreModelo;
    toolkit::Label& lblPaqueteRaiz;
    toolkit::Edit& PaqueteRaiz;
    toolkit::GroupBox& grpEspacio;
    toolkit::Label& lblEspacio;
    toolkit::ComboBox& Espacios;
    toolkit::Button& Nuevo;
    toolkit::CheckBox& chkPredeterminado;
    toolkit::Button& btnEjecutar;
    toolkit::Button& Cancelar;
    toolkit::Button& Ayuda;

    space::EspacioObjetos* Espacio = nullptr;
    model::Nodo* Paquete = nullptr;
    model::Nodo* Diagrama = nullptr;
    space::EspacioObjetos* Predeterminado = nullptr;

private:
    void seleccionCambiada();
    IControladorEjecucion& controlador_;
    TcrearEspacio* crearEspacio_ = nullptr; // the creation dialog while it is open
};

} // namespace orvex::dialogs
