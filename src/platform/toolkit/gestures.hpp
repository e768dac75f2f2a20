#pragma once
// The dialog gestures of a person, on a form found by the caller (usually topForm()): each one names its
// control as lookup.hpp describes and either acts, running the handlers a person's input runs, or throws
// GestureRefused saying why (unknown control, disabled, read-only, not in the list, ...).
// Front ends and ScriptedDriver steps both use them.
#include "platform/toolkit/date.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/lookup.hpp"

#include <string>
#include <vector>

namespace orvex::toolkit {

// `type`: replaces the text of an edit or memo (OnChange runs even when the text ends up the same).
void typeText(Form& form, const std::string& control, const std::string& text);
// `click`: presses a button (or toggles a check box).
void clickControl(Form& form, const std::string& control);
// `tick` / `untick`: a check box.
void setTick(Form& form, const std::string& control, bool ticked);
// `choose`: a drop-down item by text or 1-based number; a colour box also takes "#DECIMAL".
void chooseItem(Form& form, const std::string& control, const std::string& item);
// `row CONTROL ROW`: selects a list row (or a grid row); ROW is a 1-based number or the row's text in its
// first text column (a grid row's name).
void selectRow(Form& form, const std::string& control, const std::string& row);
// `checkrow` / `uncheckrow`: a list row's check box.
void checkRow(Form& form, const std::string& control, const std::string& row, bool checked);
// `dblclick CONTROL ROW`: a double click on a list row.
void dblClickRow(Form& form, const std::string& control, const std::string& row);
// `node CONTROL TEXT...`: selects a tree node by the texts on the way down ("TEXT#N": the N-th sibling with
// that text).
void selectNode(Form& form, const std::string& control, const std::vector<std::string>& path);
// `edit TEXT`: types into the tree node or list cell being edited in place (the focused one first); Enter or
// Escape (pressKey) ends the edit.
void editInPlace(Form& form, const std::string& text);
// `cell CONTROL ROW TEXT`: sets the value of a grid row (typed, or chosen from its pick list), or, in a list
// edited in place, selects the row, edits its first column, types TEXT and ends the edit as Enter would.
void setCell(Form& form, const std::string& control, const std::string& row, const std::string& text);
// `ellipsis CONTROL ROW`: presses a grid row's ellipsis button.
void pressEllipsis(Form& form, const std::string& control, const std::string& row);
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
// `expect CONTROL ROW checked|unchecked`: the check mark of a row of a list with check boxes.
ExpectOutcome expectRowState(const Form& form, const std::string& control, const std::string& row,
                             const std::string& state);

// Refuses (GestureRefused) unless a person could act on the form now.
void requireUsableForm(const Form& form);
// Refuses unless a person could act on the control now.
void requireUsable(const Control& control);

} // namespace orvex::toolkit
