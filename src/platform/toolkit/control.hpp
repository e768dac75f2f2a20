#pragma once
// The base of every control placed on a form. A control belongs to exactly one form, which owns it and keeps
// it in tab order (the order in which controls were added). A control may sit inside a GroupBox; it is then
// disabled or hidden whenever the group is.
#include <string>

namespace orvex::toolkit {

class Form;
class GroupBox;

enum class KeyCode { None, Enter, Tab, Escape };

enum class ControlKind {
    Label,
    Button,
    Edit,
    Memo,
    CheckBox,
    ComboBox,
    GroupBox,
    ListView,
    TreeView,
    ValueGrid,
    DatePicker,
    ColorBox,
    Picture,
    LinkLabel
};

// The kind as front ends print it: "label", "button", "edit", "memo", "checkbox", "combobox", "groupbox",
// "listview", "treeview", "grid", "datepicker", "colorbox", "picture", "link".
const char* kindName(ControlKind kind);

// Position and size; kept for renderers only, nothing behaves by them.
struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

class Control {
public:
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    virtual ControlKind Kind() const = 0;
    Form& Owner() const { return *owner_; }
    GroupBox* Parent() const { return parent_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // The text on the control itself (button, check box, label, group); empty for the others.
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption) { caption_ = std::move(caption); }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    // Whether the Tab key stops here (read-only display fields are often left out).
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop) { tabStop_ = tabStop; }

    // Enabled, and so is every group around it: what a person can actually use.
    bool IsEnabledInContext() const;
    // Visible, and so is every group around it.
    bool IsShowing() const;
    // Whether the control can take the focus now (kind, showing, enabled in context).
    bool CanFocus() const;
    // Whether the Tab key may land here.
    bool IsTabTarget() const { return tabStop_ && CanFocus(); }
    void SetFocus();
    bool Focused() const;

    // The control's value as a person reads it (an edit's text, a combo's selected text, "" for a button).
    virtual std::string ValueText() const { return {}; }

    Bounds bounds;

protected:
    Control(Form& owner, std::string name, std::string caption, GroupBox* parent);
    // Labels and groups never take the focus.
    virtual bool focusable() const { return true; }
    // Called when the focus leaves this control (in-place editors end their edit here).
    virtual void focusLost() {}
    // Enter or Escape reaching the focused control before the form's buttons; true when it took the key
    // (an in-place edit ends with it).
    virtual bool editingKey(KeyCode /*key*/) { return false; }
    // Runs the control's drawing hooks (see Form::Paint).
    virtual void paint() {}

private:
    friend class Form;
    Form* owner_;
    GroupBox* parent_;
    std::string name_;
    std::string caption_;
    bool enabled_ = true;
    bool visible_ = true;
    bool tabStop_ = true;
};

} // namespace orvex::toolkit
