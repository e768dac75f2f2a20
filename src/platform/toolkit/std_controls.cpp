/*
 * Implements the everyday controls. Gesture methods refuse when the control or its form cannot be
 * used, wrap the change in a Form::InputScope, and run a copy of the handler after the state is
 * updated. The combo box keeps its items and a selection index, with -1 for none.
 */
#include "platform/toolkit/std_controls.hpp"

#include "platform/toolkit/lookup.hpp"

#include <stdexcept>

namespace orvex::toolkit {

namespace {

// Whether a person can act on the control now.
bool usable(const Control& control) {
    // All three must hold: a hidden control, a control disabled alone or through its context, or a
    // disabled form each make a gesture refuse.
    return control.IsShowing() && control.IsEnabledInContext() && control.Owner().Enabled();
}

} // namespace

GroupBox::GroupBox(Form& owner, std::string name, std::string caption, GroupBox* parent)
    : Control(owner, std::move(name), std::move(caption), parent) {}

Label::Label(Form& owner, std::string caption, GroupBox* parent)
    : Control(owner, {}, std::move(caption), parent) {}

// An explicit FocusControl wins. Otherwise the form's controls are scanned in stored order for the
// first one after this label that is not a label, group box or picture; null when none follows.
Control* Label::LabelledControl() const {
    if (focusControl_ != nullptr) return focusControl_;
    bool seen = false;
    for (Control* c : Owner().Controls()) {
        if (c == this) {
            seen = true;
            continue;
        }
        if (seen && c->Kind() != ControlKind::Label && c->Kind() != ControlKind::GroupBox &&
            c->Kind() != ControlKind::Picture)
            return c;
    }
    return nullptr;
}

Button::Button(Form& owner, std::string name, std::string caption, GroupBox* parent)
    : Control(owner, std::move(name), std::move(caption), parent) {}

bool Button::Click() {
    if (!usable(*this)) return false;
    Form& form = Owner();
    Form::InputScope scope(form);
    form.notePressed(*this);
    // The modal result is set before OnClick runs, so the handler already sees the form's new
    // result.
    if (modalResult_ != ModalResult::None) form.SetModalResult(modalResult_);
    if (OnClick) {
        // A copy, so that a handler that replaces OnClick does not destroy the running one.
        auto handler = OnClick;
        handler(*this);
    }
    return true;
}

Edit::Edit(Form& owner, std::string name, GroupBox* parent) : Control(owner, std::move(name), {}, parent) {}

void Edit::SetText(std::string text) {
    Form::InputScope scope(Owner());
    text_ = std::move(text);
    if (OnChange) {
        auto handler = OnChange;
        handler(*this);
    }
}

Memo::Memo(Form& owner, std::string name, GroupBox* parent) : Edit(owner, std::move(name), parent) {}

// Splits on newline and drops one trailing carriage return per line. For example, "a\r\nb\n"
// yields {"a", "b", ""}, because a trailing newline leaves an empty last line; empty text yields
// no lines.
std::vector<std::string> Memo::Lines() const {
    std::vector<std::string> lines;
    const std::string& text = Text();
    if (text.empty()) return lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

CheckBox::CheckBox(Form& owner, std::string name, std::string caption, GroupBox* parent)
    : Control(owner, std::move(name), std::move(caption), parent) {}

bool CheckBox::Check(bool checked) {
    // Usability is checked first, so a disabled box refuses even when it already has the wanted
    // mark. A usable box that already has the mark returns true without OnClick.
    if (!usable(*this)) return false;
    if (checked == checked_) return true;
    Form::InputScope scope(Owner());
    checked_ = checked;
    if (OnClick) {
        auto handler = OnClick;
        handler(*this);
    }
    return true;
}

ComboBox::ComboBox(Form& owner, std::string name, GroupBox* parent)
    : Control(owner, std::move(name), {}, parent) {}

void ComboBox::AddItem(std::string text, std::any data) {
    items_.push_back({std::move(text), std::move(data)});
}

void ComboBox::Clear() {
    items_.clear();
    itemIndex_ = -1;
}

const std::string& ComboBox::ItemText(int index) const {
    // at() throws std::out_of_range for any index outside the items, including -1.
    return items_.at(static_cast<std::size_t>(index)).text;
}

const std::any& ComboBox::ItemData(int index) const {
    return items_.at(static_cast<std::size_t>(index)).data;
}

int ComboBox::IndexOf(const std::string& text) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].text == text) return static_cast<int>(i);
    return -1;
}

void ComboBox::SetItemIndex(int index) {
    // Any out-of-range index, not only -1, clears the selection.
    itemIndex_ = (index >= 0 && index < Count()) ? index : -1;
}

std::string ComboBox::Text() const {
    return itemIndex_ >= 0 ? items_[static_cast<std::size_t>(itemIndex_)].text : "";
}

const std::any* ComboBox::SelectedData() const {
    return itemIndex_ >= 0 ? &items_[static_cast<std::size_t>(itemIndex_)].data : nullptr;
}

bool ComboBox::Select(int index) {
    if (!usable(*this) || index < 0 || index >= Count()) return false;
    Form::InputScope scope(Owner());
    itemIndex_ = index;
    if (OnChange) {
        auto handler = OnChange;
        handler(*this);
    }
    return true;
}

// Text is matched first, so with items {"2","x"} the argument "2" picks index 0. Only when no text
// matches is the argument parsed as a 1-based number: "2" with items {"a","b"} picks index 1.
bool ComboBox::Choose(const std::string& textOrNumber) {
    int index = IndexOf(textOrNumber);
    if (index < 0) {
        int number = parseItemNumber(textOrNumber);
        if (number >= 1 && number <= Count()) index = number - 1;
    }
    return index >= 0 && Select(index);
}

} // namespace orvex::toolkit
