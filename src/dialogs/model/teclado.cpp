/*
 * Gives a form a shared key handler. Enter, Tab and Escape are acted on and then cleared, so the
 * form consumes them. Every other key goes on to the focused control.
 */
#include "dialogs/model/teclado.hpp"

namespace orvex::dialogs {

void instalarTeclado(toolkit::Form& form, toolkit::Button& aceptar, toolkit::Button& cancelar) {
    form.SetKeyPreview(true);
    form.OnKeyDown = [&aceptar, &cancelar](toolkit::Form& f, toolkit::KeyCode& key) {
        switch (key) {
        case toolkit::KeyCode::Enter:
            // Enter is consumed even while the accepting button is disabled, so it does nothing
            // then.
            if (aceptar.IsEnabledInContext()) aceptar.Click();
            break;
        case toolkit::KeyCode::Tab:
            f.SelectNext();
            break;
        case toolkit::KeyCode::Escape:
            cancelar.Click();
            break;
        default:
            // Any other key returns here with its value unchanged, so it still reaches the
            // control.
            return;
        }
        key = toolkit::KeyCode::None;
    };
}

} // namespace orvex::dialogs
