#include "platform/toolkit/gestures.hpp"

#include "platform/toolkit/std_controls.hpp"

namespace orvex::toolkit {

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

} // namespace

void requireUsableForm(const Form& form) {
    if (!form.IsOpen()) throw GestureRefused("the dialog " + quoted(form.Caption()) + " is not open");
    if (!form.Enabled()) throw GestureRefused("the dialog " + quoted(form.Caption()) + " is disabled");
}

void requireUsable(const Control& control) {
    requireUsableForm(control.Owner());
    if (!control.IsShowing()) throw GestureRefused(quoted(displayName(control)) + " is hidden");
    if (!control.IsEnabledInContext()) throw GestureRefused(quoted(displayName(control)) + " is disabled");
}

void typeText(Form& form, const std::string& control, const std::string& text) {
    requireUsableForm(form);
    Edit& edit = requireControlAs<Edit>(form, control, "an edit or memo");
    requireUsable(edit);
    if (edit.ReadOnly()) throw GestureRefused(quoted(control) + " is read-only");
    edit.SetText(text);
}

void clickControl(Form& form, const std::string& control) {
    requireUsableForm(form);
    Control& c = requireControl(form, control);
    requireUsable(c);
    if (c.Kind() == ControlKind::Button) {
        if (!static_cast<Button&>(c).Click()) throw GestureRefused("the button " + quoted(control) + " is disabled");
    } else if (c.Kind() == ControlKind::CheckBox) {
        static_cast<CheckBox&>(c).Click();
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

void chooseItem(Form& form, const std::string& control, const std::string& item) {
    requireUsableForm(form);
    Control& c = requireControl(form, control);
    requireUsable(c);
    if (auto* combo = dynamic_cast<ComboBox*>(&c)) {
        if (!combo->Choose(item)) throw GestureRefused("no item " + quoted(item) + " in " + quoted(control));
        return;
    }
    throw GestureRefused(quoted(control) + " is a " + kindName(c.Kind()) + ", not a drop-down list");
}

void pickDateOnForm(Form& form, const Date& /*date*/) {
    requireUsableForm(form);
    throw GestureRefused("no date picker is open in the dialog \"" + form.Caption() + "\"");
}

KeyOutcome pressKey(Form& form, KeyCode key) {
    requireUsableForm(form);
    if (key == KeyCode::None) throw GestureRefused("unknown key");
    return form.Key(key);
}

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

ExpectOutcome expectValue(const Form& form, const std::string& control, const std::string& text) {
    const Control& c = requireControl(form, control);
    ExpectOutcome out;
    out.actual = c.ValueText();
    out.ok = out.actual == text;
    return out;
}

} // namespace orvex::toolkit
