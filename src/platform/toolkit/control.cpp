/*
 * Implements the behaviour shared by every control: its kind name, its visibility and enablement
 * as seen through the chain of enclosing groups, and focus. Focus lives on the owning form, which
 * a control asks through FocusedControl and tells through focusMoved, so a control only decides
 * whether it may hold it.
 */
#include "platform/toolkit/control.hpp"

#include "platform/toolkit/form.hpp"
#include "platform/toolkit/std_controls.hpp"

namespace orvex::toolkit {

const char* kindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::Label:
        return "label";
    case ControlKind::Button:
        return "button";
    case ControlKind::Edit:
        return "edit";
    case ControlKind::Memo:
        return "memo";
    case ControlKind::CheckBox:
        return "checkbox";
    case ControlKind::ComboBox:
        return "combobox";
    case ControlKind::GroupBox:
        return "groupbox";
    case ControlKind::ListView:
        return "listview";
    case ControlKind::TreeView:
        return "treeview";
    case ControlKind::ValueGrid:
        return "grid";
    case ControlKind::DatePicker:
        return "datepicker";
    case ControlKind::ColorBox:
        return "colorbox";
    case ControlKind::Picture:
        return "picture";
    case ControlKind::LinkLabel:
        return "link";
    }
    // Reached only for a value outside the enumerators.
    return "control";
}

Control::Control(Form& owner, std::string name, std::string caption, GroupBox* parent)
    : owner_(&owner), parent_(parent), name_(std::move(name)), caption_(std::move(caption)) {}

void Control::SetVisible(bool visible) {
    visible_ = visible;
    // Hiding the focused control clears the form's focus; showing a control again never gives the
    // focus back.
    if (!visible && Focused()) owner_->focusMoved(nullptr);
}

bool Control::IsEnabledInContext() const {
    // Walks from this control up through every enclosing group; one disabled level disables
    // everything inside it.
    for (const Control* c = this; c != nullptr; c = c->parent_)
        if (!c->enabled_) return false;
    return true;
}

bool Control::IsShowing() const {
    for (const Control* c = this; c != nullptr; c = c->parent_)
        if (!c->visible_) return false;
    return true;
}

bool Control::CanFocus() const {
    // The kind's focusable() comes first, so labels and groups are refused whatever their state.
    return focusable() && IsShowing() && IsEnabledInContext();
}

void Control::SetFocus() {
    // When the control cannot take the focus the call does nothing and the focus stays where it
    // was.
    if (CanFocus()) owner_->focusMoved(this);
}

bool Control::Focused() const {
    // The form holds a single focused control, compared here by address.
    return owner_->FocusedControl() == this;
}

} // namespace orvex::toolkit
