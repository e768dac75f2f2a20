#pragma once
// The keyboard rule of the dialogs whose form previews the keys: Enter presses the accepting button when it
// is enabled, Tab moves to the next control, Escape presses the cancelling button. Each of these keys is
// consumed by the form, so a focused button never takes Enter for itself.
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/std_controls.hpp"

namespace orvex::dialogs {

void instalarTeclado(toolkit::Form& form, toolkit::Button& aceptar, toolkit::Button& cancelar);

} // namespace orvex::dialogs
