#pragma once
// Deleting surplus links: the links of the object whose other end plays the wrong role are listed with check
// boxes; "Resolver" (enabled for 1 up to the surplus count of checked rows) deletes the checked ones.
#include "dialogs/analysis/dialogo_resolucion.hpp"

#include <cstdint>
#include <string>

namespace orvex::dialogs {

inline constexpr const char* kAyudaEnlacesSobrantes =
    "SolucionesdeInconsistencias.htm#Eliminarenlacesobrante";

class Ttresenlacesobr : public TDialogoEnlaces {
public:
    Ttresenlacesobr(space::TObjeto* objeto, model::Asociacion* asociacion, space::Tactividad* actividad,
                    std::int32_t maximo, IControladorResolucion* controlador, const std::string& rol);

    std::int32_t MAximo;

protected:
    void resolver() override;
    void leerTextosPropios() override;

private:
    void recontar();
};

} // namespace orvex::dialogs
