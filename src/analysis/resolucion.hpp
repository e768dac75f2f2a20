#pragma once
// What the resolution dialogs compute over the object space: the links that may go for a surplus, the
// objects that may be linked for a shortage, the classes that may fill a role, and a mark on an open activity
// that a cancelled dialog goes back to.
#include "model/records.hpp"
#include "space/actividad.hpp"
#include "space/espacio_objetos.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace orvex::analysis {

// A link of the inconsistent object and the object at its other end.
struct EnlaceSobrante {
    space::TObjeto* otro = nullptr;
    space::TinstanciaRelacion* enlace = nullptr;
};

// The live links of objeto through asociacion in which the other object plays rol, in the object's link
// order.
std::vector<EnlaceSobrante> EnlacesConRol(const space::TObjeto& objeto, const model::Asociacion& asociacion,
                                          const std::string& rol);

// The classes whose objects may fill rol of asociacion: every class of the space's model, in model order,
// that takes part in the association and is that end's class or descends from it.
std::vector<model::Clase*> ClasesParaRol(const space::EspacioObjetos& espacio,
                                         const model::Asociacion& asociacion, const std::string& rol);

// The objects that may be linked to objeto in the far role rol of asociacion, in class then space order: live
// objects of the classes for that role, not already linked to objeto through the association in that role,
// and that would close no containment cycle when an end is a composition. The object itself is one of them
// only when nothing of the above excludes it.
std::vector<space::TObjeto*> CandidatosEnlace(space::EspacioObjetos& espacio, space::TObjeto& objeto,
                                              const model::Asociacion& asociacion, const std::string& rol);

// The number of root actions of an activity when the mark was taken; Restaurar undoes every root action added
// since, newest first, so the activity is as it was.
class MarcaActividad {
public:
    explicit MarcaActividad(space::Tactividad* actividad);
    void Restaurar();
    // Root actions added since the mark.
    std::size_t Agregadas() const;

private:
    space::Tactividad* actividad_;
    std::size_t raices_;
};

std::size_t AccionesRaiz(const space::Tactividad& actividad);

} // namespace orvex::analysis
