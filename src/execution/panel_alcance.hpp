#pragma once
// The panel's view of a space after one committed activity: which entries leave it one by one, or whether
// it must be emptied and shown again whole.
#include "interfaces/panel.hpp"

namespace orvex::space {
class EspacioObjetos;
}

namespace orvex::execution {

class Alcance;

// Whether the panel must be emptied and shown whole: without a scope or after a change of the space's
// diagrams; and when something leaves it, unless the panel takes entries off one by one and doing so leaves
// exactly what showing it whole would (no other live link shows the same entry as a deleted one, no live
// object has a deleted one's number).
bool panelEntero(const Alcance* alcance, const space::EspacioObjetos& espacio, const panel::EspacioPtr& p);

// Takes off the panel the deleted objects of the scope (with everything under them), or the entries of its
// deleted links; in the order of their numbers. Only when panelEntero answered false.
void quitarObjetos(const Alcance& alcance, const panel::EspacioPtr& p);
void quitarEnlaces(const Alcance& alcance, const panel::EspacioPtr& p);

} // namespace orvex::execution
