#pragma once
// The space creation dialog: a name, a host package chosen in the package chooser, and one of its
// diagrams or a new one; "Aceptar" creates the space through the controller.
#include "dialogs/execution/controlador_ejecucion.hpp"
#include "dialogs/model/textos_dialogo.hpp"
#include "model/records.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/std_controls.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace orvex::dialogs {

class TcrearEspacio : public toolkit::Form, public IConTextos {
public:
    explicit TcrearEspacio(IControladorEjecucion& controlador);
    ~TcrearEspacio() override;

    // The new-diagram dialog's acceptance: the typed name becomes a diagram entry (created on "Aceptar").
    void AgregarDiagramaNuevo(const std::string& NombreDiagrama);
    // Lists the chosen package's diagrams after "--SELECCIONAR--".
    void listarDiagramas();
    void refrescarBotones();
    void leerTextos() override;

    toolkit::Label& lblNombre;
    toolkit::Edit& NombreEspacio;
    toolkit::Label& lblPaquete;
    toolkit::Edit& PaqueteRaizEspacio;
    toolkit::Button& Examinar;
    toolkit::Label& lblDiagrama;
    toolkit::ComboBox& diagramas;
    toolkit::Button& NuevoDiagrama;
    toolkit::Button& Aceptar;
    toolkit::Button& Cancelar;
    toolkit::Button& Ayuda;

    std::unique_ptr<model::Nodo> PaqueteNuevo;
    std::function<void(toolkit::Form&)> botonokapretado;
    std::function<void(toolkit::Form&)> botoncancelarAPretado;
    std::int32_t idDiagrama = 0;

private:
    void elegirPaquete();
    void abrirNuevoDiagrama();
    IControladorEjecucion& controlador_;
    // Diagram entries own their Nodo here; an entry's data points at it (none for a new diagram).
    std::vector<std::unique_ptr<model::Nodo>> nodosDiagrama_;
};

} // namespace orvex::dialogs
