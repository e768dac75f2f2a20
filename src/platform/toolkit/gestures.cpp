/*
 * Carries out a person's gestures on a form, each in the same order: requireUsableForm refuses
 * first, the named control is found through the lookup helpers (requireControl, requireControlAs),
 * requireUsable checks it, and then the control's own gesture method acts and runs the handlers.
 * Every refusal is a GestureRefused whose message quotes the control, row or item as the caller
 * named it. Row gestures resolve their row through requireRow or requireGridRow before acting, so
 * an unknown row refuses before any handler runs. The expect functions only read state and skip
 * both usability checks.
 */
#include "platform/toolkit/gestures.hpp"

#include "platform/toolkit/list_view.hpp"
#include "platform/toolkit/pickers.hpp"
#include "platform/toolkit/picture_link.hpp"
#include "platform/toolkit/std_controls.hpp"
#include "platform/toolkit/tree_view.hpp"
#include "platform/toolkit/value_grid.hpp"

namespace orvex::toolkit {

namespace {

// Adds plain double quotes around the text for messages; quotes inside the text are left as they
// are.
std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

} // namespace

// The open check comes first, so a closed form that is also disabled is reported as not open.
void requireUsableForm(const Form& form) {
    if (!form.IsOpen()) throw GestureRefused("the dialog " + quoted(form.Caption()) + " is not open");
    if (!form.Enabled()) throw GestureRefused("the dialog " + quoted(form.Caption()) + " is disabled");
}

// The form is checked before the control, and hidden before disabled, so a control that is hidden
// and disabled reports only that it is hidden.
void requireUsable(const Control& control) {
    requireUsableForm(control.Owner());
    if (!control.IsShowing()) throw GestureRefused(quoted(displayName(control)) + " is hidden");
    if (!control.IsEnabledInContext()) throw GestureRefused(quoted(displayName(control)) + " is disabled");
}

// The form is checked before the lookup, so naming an unknown control on a closed form refuses
// with the form's reason; read-only is checked only once the edit is usable.
void typeText(Form& form, const std::string& control, const std::string& text) {
    requireUsableForm(form);
    Edit& edit = requireControlAs<Edit>(form, control, "an edit or memo");
    requireUsable(edit);
    if (edit.ReadOnly()) throw GestureRefused(quoted(control) + " is read-only");
    edit.SetText(text);
}

// Only buttons, check boxes and link labels take a click; the static casts rely on Kind() matching
// the control's class. The boolean results of Button::Click and LinkLabel::Click turn into
// refusals, while CheckBox::Click's result is not read.
void clickControl(Form& form, const std::string& control) {
    requireUsableForm(form);
    Control& c = requireControl(form, control);
    requireUsable(c);
    if (c.Kind() == ControlKind::Button) {
        if (!static_cast<Button&>(c).Click())
            throw GestureRefused("the button " + quoted(control) + " is disabled");
    } else if (c.Kind() == ControlKind::CheckBox) {
        static_cast<CheckBox&>(c).Click();
    } else if (c.Kind() == ControlKind::LinkLabel) {
        if (!static_cast<LinkLabel&>(c).Click())
            throw GestureRefused("the link " + quoted(control) + " is disabled");
    } else {
        throw GestureRefused(quoted(control) + " is a " + kindName(c.Kind()) + ", not a button");
    }
}

void setTick(Form& form, const std::string& control, bool ticked) {
    requireUsableForm(form);
    CheckBox& box = requireControlAs<CheckBox>(form, control, "a check box");
    requireUsable(box);
    box.Check(ticked);
}

// The ComboBox cast is tried first, so a control that casts to both classes is handled as a combo
// box; a false result from Choose means the item was not found.
void chooseItem(Form& form, const std::string& control, const std::string& item) {
    requireUsableForm(form);
    Control& c = requireControl(form, control);
    requireUsable(c);
    if (auto* combo = dynamic_cast<ComboBox*>(&c)) {
        if (!combo->Choose(item)) throw GestureRefused("no item " + quoted(item) + " in " + quoted(control));
        return;
    }
    if (auto* colors = dynamic_cast<ColorBox*>(&c)) {
        if (!colors->Choose(item))
            throw GestureRefused("no colour " + quoted(item) + " in " + quoted(control));
        return;
    }
    throw GestureRefused(quoted(control) + " is a " + kindName(c.Kind()) + ", not a drop-down list");
}

// Takes the first showing date picker in tab order and skips hidden ones; a showing picker that is
// disabled refuses through requireUsable instead of letting a later picker be tried.
void pickDateOnForm(Form& form, const Date& date) {
    requireUsableForm(form);
    for (Control* c : form.Controls()) {
        if (c->Kind() != ControlKind::DatePicker || !c->IsShowing()) continue;
        requireUsable(*c);
        if (!static_cast<DatePicker*>(c)->Pick(date)) throw GestureRefused("no such date: " + isoDate(date));
        return;
    }
    throw GestureRefused("no date picker is open in the dialog " + quoted(form.Caption()));
}

namespace {

// Turns FindRow's null into a refusal, so callers get a row they can use without checking; the row
// may be a 1-based number or text.
ListItem& requireRow(const ListView& list, const std::string& control, const std::string& row) {
    ListItem* item = list.FindRow(row);
    if (item == nullptr) throw GestureRefused("no row " + quoted(row) + " in " + quoted(control));
    return *item;
}

// A negative index from the grid's FindRow means no row matched.
int requireGridRow(const ValueGrid& grid, const std::string& control, const std::string& row) {
    const int index = grid.FindRow(row);
    if (index < 0) throw GestureRefused("no row " + quoted(row) + " in " + quoted(control));
    return index;
}

} // namespace

// A grid may still refuse the selection; its explanation in why becomes the refusal message word
// for word.
void selectRow(Form& form, const std::string& control, const std::string& row) {
    requireUsableForm(form);
    Control& c = requireControl(form, control);
    requireUsable(c);
    if (auto* list = dynamic_cast<ListView*>(&c)) {
        list->Select(requireRow(*list, control, row));
        return;
    }
    if (auto* grid = dynamic_cast<ValueGrid*>(&c)) {
        std::string why;
        if (!grid->SelectRow(requireGridRow(*grid, control, row), &why)) throw GestureRefused(why);
        return;
    }
    throw GestureRefused(quoted(control) + " is a " + kindName(c.Kind()) + ", not a list");
}

// Rows without check boxes are refused here; CheckItem's own result is not read after these
// checks.
void checkRow(Form& form, const std::string& control, const std::string& row, bool checked) {
    requireUsableForm(form);
    ListView& list = requireControlAs<ListView>(form, control, "a list");
    requireUsable(list);
    if (!list.CheckBoxes()) throw GestureRefused(quoted(control) + " has no check boxes");
    list.CheckItem(requireRow(list, control, row), checked);
}

void dblClickRow(Form& form, const std::string& control, const std::string& row) {
    requireUsableForm(form);
    ListView& list = requireControlAs<ListView>(form, control, "a list");
    requireUsable(list);
    list.DblClick(requireRow(list, control, row));
}

// A missing node is reported with its path joined by slashes, e.g. {"Root", "Child#2"} gives
// "Root/Child#2".
void selectNode(Form& form, const std::string& control, const std::vector<std::string>& path) {
    requireUsableForm(form);
    TreeView& tree = requireControlAs<TreeView>(form, control, "a tree");
    requireUsable(tree);
    TreeNode* node = tree.FindPath(path);
    if (node == nullptr) {
        std::string joined;
        for (const std::string& p : path)
            joined += (joined.empty() ? "" : "/") + p;
        throw GestureRefused("no node " + quoted(joined) + " in " + quoted(control));
    }
    tree.Select(*node);
}

// The focused control is tried first and then every control in tab order, so it appears twice in
// the list; the first editing tree or list wins. Only the form's usability is checked, not the
// control's.
void editInPlace(Form& form, const std::string& text) {
    requireUsableForm(form);
    std::vector<Control*> candidates;
    if (form.FocusedControl() != nullptr) candidates.push_back(form.FocusedControl());
    for (Control* c : form.Controls())
        candidates.push_back(c);
    for (Control* c : candidates) {
        if (auto* tree = dynamic_cast<TreeView*>(c); tree != nullptr && tree->IsEditing()) {
            tree->SetEditText(text);
            return;
        }
        if (auto* list = dynamic_cast<ListView*>(c); list != nullptr && list->IsEditing()) {
            list->SetEditText(text);
            return;
        }
    }
    throw GestureRefused("nothing is being edited in place in the dialog " + quoted(form.Caption()));
}

// For a list, a row already being edited skips Select and BeginEdit, so the text replaces the edit
// in progress; otherwise the row is selected and its edit begun, and either step refusing rejects
// the gesture. EndEdit(true) accepts the edit as Enter would. Any other control falls through to
// the grid lookup, whose refusal names both kinds.
void setCell(Form& form, const std::string& control, const std::string& row, const std::string& text) {
    requireUsableForm(form);
    if (auto* list = dynamic_cast<ListView*>(&requireControl(form, control))) {
        // A list edited in place: its rows' first column is the one a person edits.
        requireUsable(*list);
        if (list->ReadOnly()) throw GestureRefused(quoted(control) + " cannot be edited in place");
        ListItem& item = requireRow(*list, control, row);
        const bool editingIt = list->EditingItem() == &item;
        if (!editingIt && (!list->Select(item) || !list->BeginEdit(item)))
            throw GestureRefused("row " + quoted(row) + " of " + quoted(control) +
                                 " cannot be edited in place");
        list->SetEditText(text);
        list->EndEdit(true);
        return;
    }
    ValueGrid& grid = requireControlAs<ValueGrid>(form, control, "a grid or a list edited in place");
    requireUsable(grid);
    std::string why;
    if (!grid.SetCell(requireGridRow(grid, control, row), text, &why)) throw GestureRefused(why);
}

void pressEllipsis(Form& form, const std::string& control, const std::string& row) {
    requireUsableForm(form);
    ValueGrid& grid = requireControlAs<ValueGrid>(form, control, "a grid");
    requireUsable(grid);
    std::string why;
    if (!grid.PressEllipsis(requireGridRow(grid, control, row), &why)) throw GestureRefused(why);
}

// KeyCode::None is what keyFromName gives for an unknown name, so it is refused instead of being
// handed to Form::Key.
KeyOutcome pressKey(Form& form, KeyCode key) {
    requireUsableForm(form);
    if (key == KeyCode::None) throw GestureRefused("unknown key");
    return form.Key(key);
}

// enabled/disabled applies to any control, while checked/unchecked needs a CheckBox. ok compares
// the reading with the word asked for: asking "disabled" of an enabled control gives actual
// "enabled" and ok false. Any other word is refused.
ExpectOutcome expectState(const Form& form, const std::string& control, const std::string& state) {
    const Control& c = requireControl(form, control);
    ExpectOutcome out;
    if (state == "enabled" || state == "disabled") {
        out.actual = c.IsEnabledInContext() ? "enabled" : "disabled";
    } else if (state == "checked" || state == "unchecked") {
        const auto* box = dynamic_cast<const CheckBox*>(&c);
        if (box == nullptr) throw GestureRefused(quoted(control) + " has no check mark");
        out.actual = box->Checked() ? "checked" : "unchecked";
    } else {
        throw GestureRefused("unknown state " + quoted(state));
    }
    out.ok = out.actual == state;
    return out;
}

// Compares the control's ValueText exactly; for a list view this is the selected row's first text
// column, or "" when nothing is selected.
ExpectOutcome expectValue(const Form& form, const std::string& control, const std::string& text) {
    const Control& c = requireControl(form, control);
    ExpectOutcome out;
    out.actual = c.ValueText();
    out.ok = out.actual == text;
    return out;
}

// The state word is validated before the control is looked up, so a bad word is refused even when
// the control is unknown.
ExpectOutcome expectRowState(const Form& form, const std::string& control, const std::string& row,
                             const std::string& state) {
    if (state != "checked" && state != "unchecked") throw GestureRefused("unknown state " + quoted(state));
    const ListView& list = requireControlAs<ListView>(form, control, "a list");
    if (!list.CheckBoxes()) throw GestureRefused(quoted(control) + " has no check boxes");
    ExpectOutcome out;
    out.actual = requireRow(list, control, row).Checked() ? "checked" : "unchecked";
    out.ok = out.actual == state;
    return out;
}

} // namespace orvex::toolkit
