#pragma once
// The end picker of an association-class object: one object for the origin role and one for the destination
// role, each from its own check-box list (at most one checked row per list). "Aceptar" is enabled when both
// are chosen and not already linked through the association.
#include "dialogs/analysis/controlador_resolucion.hpp"
#include "dialogs/model/textos_dialogo.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/list_view.hpp"
#include "platform/toolkit/std_controls.hpp"
#include "space/espacio_objetos.hpp"

#include <string>

namespace orvex::dialogs {

inline constexpr const char* kAyudaEscogerObjetos = "CreacióndeInstanciadelacl.htm";

class TEscogerObjetos : public toolkit::Form, public IConTextos {
public:
    TEscogerObjetos(space::EspacioObjetos* espacio, model::Asociacion* asociacion,
                    const std::string& rolOrigen, const std::string& rolDestino,
                    IControladorResolucion* controlador, const std::string& claseAsociativa);

    void leerTextos() override;

    toolkit::Label& lblClaseAsociativa;
    toolkit::Edit& ClaseAsociativa;
    toolkit::Label& lblOrigen;
    toolkit::ListView& ListaOrigen;
    toolkit::Label& lblDestino;
    toolkit::ListView& ListaDestino;
    toolkit::Button& Aceptar;
    toolkit::Button& Cancelar;
    toolkit::Button& Ayuda;

    model::Asociacion* LaAsociacion;
    space::EspacioObjetos* Espacio;
    space::TObjeto* Origen = nullptr;
    space::TObjeto* Destino = nullptr;
    std::string rolorigen;
    std::string roldestino;
    IControladorResolucion* InterfazOrvex;

private:
    void llenar(toolkit::ListView& lista, const std::string& rol);
    void unoSolo(toolkit::ListView& lista, toolkit::ListItem& cambiada);
    void habilitar();
};

} // namespace orvex::dialogs
