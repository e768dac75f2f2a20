#pragma once
// Deleting the inconsistent object: "Resolver" (enabled from the start) records its deletion, as an
// association-class instance when it is one.
#include "dialogs/analysis/dialogo_resolucion.hpp"

#include <string>

namespace orvex::dialogs {

inline constexpr const char* kAyudaEliminarObjeto =
    "SolucionesdeInconsistencias.htm#Eliminarobjetoinconsisten";

class TEliminarObjetoDia : public TDialogoResolucion {
public:
    // inconsistencia: the kind of problem shown ("Enlace(s) Faltante(s)", "Atributo(s) Inconsistente(s)").
    TEliminarObjetoDia(space::TObjeto* objeto, space::Tactividad* actividad,
                       const std::string& inconsistencia, IControladorResolucion* controlador = nullptr);

    space::TObjeto* Objeto;

protected:
    void resolver() override;
    void leerTextosPropios() override;
};

} // namespace orvex::dialogs
