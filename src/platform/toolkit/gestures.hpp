#pragma once
// The dialog gestures of a person, on a form found by the caller (usually topForm()): each one names its
// control as lookup.hpp describes and either acts, running the handlers a person's input runs, or throws
// GestureRefused saying why (unknown control, disabled, read-only, not in the list, ...).
// Front ends and ScriptedDriver steps both use them.
#include "platform/toolkit/date.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/lookup.hpp"

#include <string>

namespace orvex::toolkit {

// `type`: replaces the text of an edit or memo (OnChange runs even when the text ends up the same).
void typeText(Form& form, const std::string& control, const std::string& text);
// `click`: presses a button (or toggles a check box).
void clickControl(Form& form, const std::string& control);
// `tick` / `untick`: a check box.
void setTick(Form& form, const std::string& control, bool ticked);
// `choose`: a drop-down item by text or 1-based number; a colour box also takes "#DECIMAL".
void chooseItem(Form& form, const std::string& control, const std::string& item);
// `pickdate`: picks a date in the date picker of the form (a picker form such as "Seleccionar Fecha").
void pickDateOnForm(Form& form, const Date& date);
// `key`: a key press, previewed by the form. The outcome says which button it pressed.
KeyOutcome pressKey(Form& form, KeyCode key);

// `expect CONTROL STATE`: state is "enabled", "disabled", "checked" or "unchecked"; `expect CONTROL value
// TEXT` compares ValueText. actual is the control's state (or value) as it is.
struct ExpectOutcome {
    bool ok = false;
    std::string actual;
};
ExpectOutcome expectState(const Form& form, const std::string& control, const std::string& state);
ExpectOutcome expectValue(const Form& form, const std::string& control, const std::string& text);

// Refuses (GestureRefused) unless a person could act on the form now.
void requireUsableForm(const Form& form);
// Refuses unless a person could act on the control now.
void requireUsable(const Control& control);

} // namespace orvex::toolkit
