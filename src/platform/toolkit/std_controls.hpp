#pragma once
// The everyday controls: Label, GroupBox, Button, Edit, Memo, CheckBox, ComboBox.
//
// Rule for events: the methods named after what a person does (Click, SetText, Check, Select) run the same
// handlers as that person's input would; the plain property setters (SetChecked, SetItemIndex,
// SetTextQuietly, ...) are for the program filling a form and run no handler.
#include "platform/toolkit/control.hpp"
#include "platform/toolkit/form.hpp"

#include <any>
#include <functional>
#include <string>
#include <vector>

namespace orvex::toolkit {

class GroupBox : public Control {
public:
    GroupBox(Form& owner, std::string name, std::string caption, GroupBox* parent = nullptr);
    ControlKind Kind() const override { return ControlKind::GroupBox; }
    // Creates a control of the form inside this group.
    template <class T, class... Args> T& Add(Args&&... args) {
        return Owner().template Add<T>(std::forward<Args>(args)..., this);
    }

protected:
    bool focusable() const override { return false; }
};

class Label : public Control {
public:
    Label(Form& owner, std::string caption, GroupBox* parent = nullptr);
    ControlKind Kind() const override { return ControlKind::Label; }
    // The control this label names; when none is set, the label names the next control in tab order.
    Control* FocusControl() const { return focusControl_; }
    void SetFocusControl(Control* control) { focusControl_ = control; }
    // The control the label names: FocusControl, else the next control after it that is not a label or group.
    Control* LabelledControl() const;

protected:
    bool focusable() const override { return false; }

private:
    Control* focusControl_ = nullptr;
};

class Button : public Control {
public:
    Button(Form& owner, std::string name, std::string caption, GroupBox* parent = nullptr);
    ControlKind Kind() const override { return ControlKind::Button; }

    bool Default() const { return default_; }
    void SetDefault(bool value) { default_ = value; }
    bool Cancel() const { return cancel_; }
    void SetCancel(bool value) { cancel_ = value; }
    // Pressing the button sets the form's ModalResult to this (when not None) before OnClick runs.
    ModalResult GetModalResult() const { return modalResult_; }
    void SetModalResult(ModalResult result) { modalResult_ = result; }

    // A person's press. Refused (false, nothing happens) when the button is disabled or hidden, or its form
    // is disabled.
    bool Click();

    std::function<void(Button&)> OnClick;

private:
    bool default_ = false;
    bool cancel_ = false;
    ModalResult modalResult_ = ModalResult::None;
};

class Edit : public Control {
public:
    Edit(Form& owner, std::string name, GroupBox* parent = nullptr);
    ControlKind Kind() const override { return ControlKind::Edit; }

    const std::string& Text() const { return text_; }
    // Replaces the text and runs OnChange, even when the text ends up the same (as a person's typing does).
    // The program may set the text of a read-only field this way too.
    void SetText(std::string text);
    // Replaces the text without running OnChange.
    void SetTextQuietly(std::string text) { text_ = std::move(text); }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }

    std::string ValueText() const override { return text_; }

    std::function<void(Edit&)> OnChange;

private:
    std::string text_;
    bool readOnly_ = false;
};

// A multi-line edit; lines are separated by "\n" in Text.
class Memo : public Edit {
public:
    Memo(Form& owner, std::string name, GroupBox* parent = nullptr);
    ControlKind Kind() const override { return ControlKind::Memo; }
    std::vector<std::string> Lines() const;
};

class CheckBox : public Control {
public:
    CheckBox(Form& owner, std::string name, std::string caption, GroupBox* parent = nullptr);
    ControlKind Kind() const override { return ControlKind::CheckBox; }

    bool Checked() const { return checked_; }
    // Sets the mark without running OnClick.
    void SetChecked(bool checked) { checked_ = checked; }
    // A person's click that leaves the box ticked or unticked: runs OnClick when the mark changes. Refused
    // (false) when the box is disabled or hidden.
    bool Check(bool checked);
    // A person's click: toggles the mark and runs OnClick.
    bool Click() { return Check(!checked_); }

    std::string ValueText() const override { return checked_ ? "checked" : "unchecked"; }

    std::function<void(CheckBox&)> OnClick;

private:
    bool checked_ = false;
};

struct ComboItem {
    std::string text;
    std::any data;
};

// A drop-down list (the person chooses one of the items; there is no free text).
class ComboBox : public Control {
public:
    ComboBox(Form& owner, std::string name, GroupBox* parent = nullptr);
    ControlKind Kind() const override { return ControlKind::ComboBox; }

    void AddItem(std::string text, std::any data = {});
    void Clear();
    int Count() const { return static_cast<int>(items_.size()); }
    const std::vector<ComboItem>& Items() const { return items_; }
    const std::string& ItemText(int index) const;
    const std::any& ItemData(int index) const;
    // Index of the first item with exactly this text, -1 when none.
    int IndexOf(const std::string& text) const;

    // -1 when nothing is selected.
    int ItemIndex() const { return itemIndex_; }
    // Selects without running OnChange (-1 selects nothing).
    void SetItemIndex(int index);
    // The selected item's text, "" when nothing is selected.
    std::string Text() const;
    const std::any* SelectedData() const;

    // A person's choice of an item (0-based): runs OnChange, also when it was already selected. Refused
    // (false) when the index is out of range or the list is disabled or hidden.
    bool Select(int index);
    // Chooses by exact item text, else by 1-based number (items like "1" are matched by text first).
    bool Choose(const std::string& textOrNumber);

    std::string ValueText() const override { return Text(); }

    std::function<void(ComboBox&)> OnChange;

private:
    std::vector<ComboItem> items_;
    int itemIndex_ = -1;
};

} // namespace orvex::toolkit
