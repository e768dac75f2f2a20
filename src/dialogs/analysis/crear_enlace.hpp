#pragma once
// Creating missing links: the objects that may fill the far role are listed with check boxes; exactly the
// missing count of them must be checked for "Resolver", which links each to the inconsistent object (through
// an association-class object when the association has association classes). "Crear Objeto" makes a new
// object of a class for the far role inside the activity, which the list then offers.
#include "dialogs/analysis/dialogo_resolucion.hpp"

#include <cstdint>
#include <string>

namespace orvex::dialogs {

inline constexpr const char* kAyudaCrearEnlace = "solucionesdeinconsistencias.htm#Crearenlacefaltante";

// What each candidate row carries.
struct PackAsociacion {
    space::TObjeto* Objeto = nullptr;
    model::ClaseAsociativa* LaClaseAsociativa = nullptr;
};

class TCrearEnlaceDia : public TDialogoEnlaces {
public:
    TCrearEnlaceDia(space::TObjeto* objeto, model::Asociacion* asociacion, space::Tactividad* actividad,
                    std::int32_t maximo, IControladorResolucion* controlador, const std::string& rol);

    toolkit::Button& CrearObjeto;

    model::Clase* ClaseAcrear = nullptr;
    std::int32_t Maximo;
    std::string rolorigen;
    std::string roldestino;
    bool composicionorigen = false;
    bool composiciondestino = false;

    // Re-reads the fields and appends the candidates not listed yet.
    void Refrescar();

protected:
    void resolver() override;
    void leerTextosPropios() override;

private:
    void filaCambiada(toolkit::ListItem& fila);
    void actualizarCrearObjeto();
    void crearObjeto();
};

} // namespace orvex::dialogs
