#pragma once
// The object space properties dialog: the space's name (editable), its state, validation and root package,
// and the diagram on which its objects are drawn, chosen among the diagrams of its package or made anew.
// It only shows and collects; the controller reads the result after Guardar and applies it.
#include "dialogs/model/controlador_dialogos.hpp"
#include "dialogs/model/textos_dialogo.hpp"
#include "model/records.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/std_controls.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvex::dialogs {

inline constexpr const char* kAyudaPropiedadesEspacio = "propiedadesespacioobjetos.htm";

class TpropiedadesEspacio : public toolkit::Form, public IConTextos {
public:
    // Makes a diagram with this name in the space's package and answers it (name and host id); a host error
    // is thrown and shown by the dialog.
    using CreadorDiagrama = std::function<std::unique_ptr<model::Nodo>(const std::string& NombreDiagrama)>;

    explicit TpropiedadesEspacio(IControladorDialogos& controlador);

    void leerTextos() override;

    // PAquete: the space's root package; PaqueteRaiz: its host path; Estado: whether the space is running;
    // NombreModelo: the space's name.
    void Asignardetalles(model::Nodo* PAquete, const std::string& PaqueteRaiz, bool Estado,
                         const std::string& NombreModelo, bool Validado);
    // Adds a diagram entry whose object is Diagrama (not owned) and selects it.
    void AsignarDiagrama(toolkit::Form& sender, const std::string& NombreDiagrama, model::Nodo* Diagrama);
    // Adds an entry for a diagram of the package, with a node of its own, without selecting it.
    void AgregarDiagrama(const std::string& NombreDiagrama, std::int32_t DiagramID);
    // The selected entry's diagram, null when nothing is selected.
    model::Nodo* DiagramaSeleccionado() const;

    toolkit::Label& lblNombre;
    toolkit::Edit& Nombre;
    toolkit::Label& lblEstado;
    toolkit::Edit& Estado;
    toolkit::Label& lblValidado;
    toolkit::Edit& validado;
    toolkit::Label& lblPaqueteRaiz;
    toolkit::Edit& PaqueteRaiz;
    toolkit::GroupBox& grpDiagrama;
    toolkit::Label& lblDiagrama;
    toolkit::ComboBox& DiagramaBox;
    toolkit::Button& Nuevo;
    toolkit::Button& Abrir;
    toolkit::Button& Guardar;
    toolkit::Button& Cancelar;
    toolkit::Button& Ayuda;

    model::Nodo* PAquete = nullptr;
    // What "Nuevo..." uses to make the diagram; without one, "Nuevo..." is disabled.
    CreadorDiagrama CrearDiagrama;

private:
    void nuevoDiagrama();
    void abrirDiagrama();

    IControladorDialogos& controlador_;
    std::vector<std::unique_ptr<model::Nodo>> diagramas_; // the nodes of the entries this form made
};

} // namespace orvex::dialogs
