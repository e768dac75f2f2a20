#pragma once
// Deleting surplus links: the links of the object whose other end plays the wrong role are listed with check
// boxes; "Resolver" (enabled for 1 up to the surplus count of checked rows) deletes the checked ones.
#include "dialogs/analysis/dialogo_resolucion.hpp"
#include "platform/toolkit/list_view.hpp"

#include <cstdint>
#include <string>

namespace orvex::dialogs {

inline constexpr const char* kAyudaEnlacesSobrantes =
    "SolucionesdeInconsistencias.htm#Eliminarenlacesobrante";

// The far class of a link problem (the class of the end whose role is rol).
const model::Clase* claseLejana(const model::Asociacion& asociacion, const std::string& rol);
// The "Asociación:" field of the link dialogs: the object, its near role, the arrows of the navigable ends,
// the far role and the far class.
std::string textoAsociacion(const space::TObjeto& objeto, const model::Asociacion& asociacion,
                            const std::string& rol);

class Ttresenlacesobr : public TDialogoResolucion {
public:
    Ttresenlacesobr(space::TObjeto* objeto, model::Asociacion* asociacion, space::Tactividad* actividad,
                    std::int32_t maximo, IControladorResolucion* controlador, const std::string& rol);

    toolkit::Label& lblAsociacion;
    toolkit::Edit& Asociacion;
    toolkit::Label& lblEnlaces;
    toolkit::ListView& Enlaces;

    space::TObjeto* Objeto;
    std::int32_t MAximo;
    model::Asociacion* LaAsociacion;
    std::string rolErroneo;

protected:
    void resolver() override;
    void leerTextosPropios() override;

private:
    void recontar();
};

} // namespace orvex::dialogs
