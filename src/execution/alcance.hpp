#pragma once
// What the host mirror must write after one committed activity: the objects and links its actions created,
// deleted or changed (with the links of those objects), and whatever the host has not caught up with yet
// (objects and links without host items, deleted objects whose boxes are still drawn, names not yet
// written). The rest of the space is already in the host as the mirror left it, so the mirror's cost follows
// the activity, not the size of the space. After a change of the space's diagrams everything is included.
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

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
    // Called once the mirror has drawn this scope (its activity committed): remembers what the host has still
    // not caught up with, so that the next activity on the space looks at that instead of at the whole space
    // while nothing else was committed in between.
    void recordar(const space::EspacioObjetos& espacio) const;
    // The space changed outside an activity in a way the host may not have caught up with: the next activity
    // looks at the whole space again.
    static void olvidar(const space::EspacioObjetos& espacio);

    bool incluye(const space::TObjeto& objeto) const;
    bool incluye(const space::TinstanciaRelacion& enlace) const;
    bool completo() const { return completo_; }
    // Whether something included leaves the panel (a deleted object or link).
    bool quitaDelPanel() const { return completo_ || quita_; }
    // What is included, in no particular order.
    const std::unordered_set<const space::TObjeto*>& objetos() const { return objetos_; }
    const std::unordered_set<const space::TinstanciaRelacion*>& enlaces() const { return enlaces_; }
    // What of the space's Objetos (asociaciones) is included, in their order; the whole list without a
    // scope or when everything is included. Found by number where the list is in the order of its numbers
    // (as the space hands them out), else by a walk of the list.
    static std::vector<space::TObjeto*> objetosDe(const Alcance* alcance,
                                                  const space::EspacioObjetos& espacio);
    static std::vector<space::TinstanciaRelacion*> enlacesDe(const Alcance* alcance,
                                                             const space::EspacioObjetos& espacio);

private:
    std::unordered_set<const space::TObjeto*> objetos_;
    std::unordered_set<const space::TinstanciaRelacion*> enlaces_;
    bool completo_ = false;
    bool quita_ = false;
};

} // namespace orvex::execution
