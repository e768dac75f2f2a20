#pragma once
// The model properties dialog: the model's name (editable), state, compilation version, validation and root
// package. It only collects the new name: the command that opened it renames the model on the OK result.
#include "dialogs/model/controlador_dialogos.hpp"
#include "dialogs/model/textos_dialogo.hpp"
#include "model/modelo.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/std_controls.hpp"

#include <cstdint>
#include <string>

namespace orvex::dialogs {

inline constexpr const char* kAyudaPropiedadesModelo = "propiedadesdeclases.htm";

class TPropiedadesModelo : public toolkit::Form, public IConTextos {
public:
    explicit TPropiedadesModelo(IControladorDialogos& controlador);

    // Fills the fields; the root package is shown by its host path, read through the controller's repository.
    void Asignardetalles(model::TEstadosModelo EstadoModelo, const std::string& NombreModelo,
                         const model::Nodo* PAqueteraiz, std::int32_t Version, bool validado);
    // The same with the root package's path already made.
    void Asignardetalles(model::TEstadosModelo EstadoModelo, const std::string& NombreModelo,
                         const std::string& rutaPaqueteRaiz, std::int32_t Version, bool validado);
    // The state as the dialog shows it: "Erroneo", "En Ejecucion", "Compilado", or empty.
    static std::string textoEstado(model::TEstadosModelo EstadoModelo);

    void leerTextos() override;

    toolkit::Label& lblNombre;
    toolkit::Edit& Nombre;
    toolkit::Label& lblEstado;
    toolkit::Edit& Estado;
    toolkit::Label& lblversion;
    toolkit::Edit& version;
    toolkit::Label& lblvalidado;
    toolkit::Edit& validado;
    toolkit::Label& lblPaqueteRaiz;
    toolkit::Edit& PaqueteRaiz;
    toolkit::Button& Guardar;
    toolkit::Button& Cerrar;
    toolkit::Button& Ayuda;

private:
    IControladorDialogos& controlador_;
};

} // namespace orvex::dialogs
