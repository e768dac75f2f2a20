#pragma once
// What the host mirror must write after one committed activity: the objects and links its actions created,
// deleted or changed (with the links of those objects), and whatever the host has not caught up with yet
// (objects and links without host items, deleted objects whose boxes are still drawn, names not yet
// written). The rest of the space is already in the host as the mirror left it, so the mirror's cost follows
// the activity, not the size of the space. After a change of the space's diagrams everything is included.
#include <cstdint>
#include <unordered_set>

namespace orvex::space {
class EspacioObjetos;
class Tactividad;
class TObjeto;
class TinstanciaRelacion;
} // namespace orvex::space

namespace orvex::execution {

class Alcance {
public:
    // Read before the activity is committed (committing hands its actions over to the session). Records on
    // the space the diagrams the mirror is about to draw on.
    static Alcance deActividad(const space::Tactividad& actividad, space::EspacioObjetos& espacio);
    // One more object changed outside any action (a rename in the attribute editor), with its links.
    void agregar(const space::TObjeto* objeto, const space::EspacioObjetos& espacio);

    bool incluye(const space::TObjeto& objeto) const;
    bool incluye(const space::TinstanciaRelacion& enlace) const;
    bool completo() const { return completo_; }
    // Whether something included leaves the panel (a deleted object or link): the panel, which has no way
    // to remove one entry, is then shown again whole.
    bool quitaDelPanel() const { return completo_ || quita_; }

private:
    std::unordered_set<const space::TObjeto*> objetos_;
    std::unordered_set<const space::TinstanciaRelacion*> enlaces_;
    bool completo_ = false;
    bool quita_ = false;
};

} // namespace orvex::execution
