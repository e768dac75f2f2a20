/*
 * Walks the open forms and has each one that implements IConTextos set its captions again.
 */
#include "dialogs/model/textos_dialogo.hpp"

#include "platform/toolkit/form.hpp"

namespace orvex::dialogs {

void releerTextosFormulariosAbiertos() {
    for (toolkit::Form* form : toolkit::openForms())
        if (auto* conTextos = dynamic_cast<IConTextos*>(form)) conTextos->leerTextos();
}

} // namespace orvex::dialogs
