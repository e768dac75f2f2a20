#pragma once
// The documentation validation window: the model's name and root package, its object spaces to include, the
// level of rigour, and the notes found missing, each of which can be located in the host's project tree. It
// does not block the host: the person can write notes there and validate again. It frees itself on closing.
#include "analysis/validacion.hpp"
#include "dialogs/model/textos_dialogo.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/list_view.hpp"
#include "platform/toolkit/std_controls.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::model {
class ModeloDeClases;
}
namespace orvex::space {
class EspacioObjetos;
}

namespace orvex::dialogs {

inline constexpr const char* kAyudaValidarDoc = "dialogodevalidacióndeespec.htm";

// What the window asks of the controller that opened it.
class IControladorValidacion {
public:
    virtual ~IControladorValidacion() = default;
    // The model whose root package is idPaquete, or none. The window's handlers run outside the host's
    // calls, so the controller makes its own state current in each of these.
    virtual model::ModeloDeClases* modeloPorRaiz(std::int32_t idPaquete) = 0;
    virtual analysis::ListaFaltantes validar(model::ModeloDeClases* modelo, std::int32_t rigurosidad) = 0;
    virtual analysis::ListaFaltantes validar(space::EspacioObjetos* espacio, std::int32_t rigurosidad) = 0;
    // Shows the item in the host's project tree.
    virtual void ubicarenelarbol(const ea::DispatchPtr& objetoaubicar) = 0;
    virtual void MostrarAyuda(const std::string& pagina) = 0;
    virtual ea::IDualRepository* MiRepositorio() = 0;
};

class TfrmValidarDoc : public toolkit::Form, public IConTextos {
public:
    // Stores the controller and looks the model up by its root package.
    TfrmValidarDoc(IControladorValidacion& InterfazOrvex, std::int32_t idPaquete);

    // Fills the model's fields and the space list, and selects the lowest level.
    void MostrarDetalles();
    // The level's description, and Validar enabled exactly when a level is chosen.
    void CambioRigurosidad();
    // Validates each ticked space, then the model, and lists what is missing.
    void Validar();
    void Ubicar();

    void leerTextos() override;

    model::ModeloDeClases* modeloaValidar = nullptr;

    toolkit::GroupBox& grpModelo;
    toolkit::Label& lblNombre;
    toolkit::Edit& Nombre;
    toolkit::Label& lblPaqueteRaiz;
    toolkit::Edit& PaqueteRaiz;
    toolkit::Label& lblEspacios;
    toolkit::ListView& Espacios;
    toolkit::GroupBox& grpValidacion;
    toolkit::Label& lblRigurosidad;
    toolkit::ComboBox& Rigurosidad;
    toolkit::Label& Descripcion;
    toolkit::Label& lblFaltantes;
    toolkit::ListView& Faltantes;
    toolkit::Button& btnUbicar;
    toolkit::Button& btnValidar;
    toolkit::Button& Cerrar;
    toolkit::Button& Ayuda;

private:
    IControladorValidacion& InterfazOrvex_;
    std::int32_t idPaquete_ = 0;
    // The lists of the last validation: the rows point into them.
    std::vector<analysis::ListaFaltantes> resultados_;
};

} // namespace orvex::dialogs
