#pragma once
// Forms: a caption, a class name, the controls in tab order (owned by the form), the focused control, default
// and cancel buttons, modal and modeless showing. A modal form is handed to the active driver (driver.hpp),
// which plays the user until the form closes.
//
// Closing follows the toolkit's usual rule: setting ModalResult on a modal form closes it. When the result is
// set while the form is handling input (a click, a key, typed text...), the form closes once that input has
// been handled, so a click handler may still reset ModalResult to None to keep the form open.
#include "platform/toolkit/application.hpp"
#include "platform/toolkit/control.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvex::toolkit {

class Button;

// "Enter", "Tab", "Escape" ("" for None); keyFromName answers None for an unknown name.
const char* keyName(KeyCode key);
KeyCode keyFromName(const std::string& name);

// What a key press did: whether something handled it, and the caption of the button it pressed, if any.
struct KeyOutcome {
    bool handled = false;
    std::optional<std::string> pressed;
};

enum class CloseAction { None, Hide, Free };

class Form;
class FormRegistry;
// A reference to a form that turns null once the form is destroyed (for forms that free themselves).
class FormRef {
public:
    FormRef() = default;
    Form* get() const { return alive_.expired() ? nullptr : form_; }
    explicit operator bool() const { return get() != nullptr; }

private:
    friend class Form;
    FormRef(Form* form, std::weak_ptr<void> alive) : form_(form), alive_(std::move(alive)) {}
    Form* form_ = nullptr;
    std::weak_ptr<void> alive_;
};

class Form {
public:
    explicit Form(std::string caption = {}, std::string className = "TForm");
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& ClassName() const { return className_; }
    void SetClassName(std::string className) { className_ = std::move(className); }
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption) { caption_ = std::move(caption); }

    // Creates a control owned by this form and appends it to the tab order. T's constructor takes the form
    // first, then args (every control takes an optional GroupBox* last).
    template <class T, class... Args> T& Add(Args&&... args) {
        auto control = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T& ref = *control;
        adopt(std::move(control));
        return ref;
    }
    // Every control in tab order.
    std::vector<Control*> Controls() const;
    // Moves a control to the given 0-based position of the tab order.
    void SetTabOrder(Control& control, std::size_t position);

    Control* FocusedControl() const { return focused_; }
    // Gives the focus to the first control the Tab key may land on.
    void SelectFirst();
    // Moves the focus to the next control the Tab key may land on, wrapping around.
    void SelectNext();

    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool preview) { keyPreview_ = preview; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Visible() const { return visible_; }

    // The button Enter presses (the first visible one marked Default) and the one Escape presses.
    Button* DefaultButton() const;
    Button* CancelButton() const;

    // Shows the form modally and returns its modal result once it has closed.
    ModalResult ShowModal();
    // Shows the form without waiting; showing an open form brings it to the top.
    void Show();
    // Modal form: sets ModalResult to Cancel (it closes). Modeless form: asks OnCloseQuery, runs OnClose,
    // hides.
    void Close();
    // Makes the form invisible. A modeless form is closed by it; a modal form stays open until its result is
    // set.
    void Hide();
    ModalResult GetModalResult() const { return modalResult_; }
    void SetModalResult(ModalResult result);

    bool IsOpen() const { return open_; }
    bool IsModal() const { return open_ && modal_; }

    // A person's key press. With KeyPreview, OnKeyDown sees it first and consumes it by setting it to None.
    // Then a control editing in place takes Enter and Escape; then Enter presses the focused button, else the
    // default button when it is enabled; Escape presses the cancel button; Tab moves the focus. A disabled
    // form takes no keys.
    KeyOutcome Key(KeyCode key);

    // Draws the form: runs the drawing hooks of its showing controls (ListView::OnDrawItem,
    // TreeView::OnDrawNode,
    // ...), where dialogs refresh icons and texts from their data. An open form is painted when it is shown
    // and after every input it handled, so what a front end reads afterwards is up to date.
    void Paint();

    std::function<void(Form&)> OnShow;
    std::function<void(Form&, bool& canClose)> OnCloseQuery;
    std::function<void(Form&, CloseAction& action)> OnClose;
    std::function<void(Form&, KeyCode& key)> OnKeyDown;

    FormRef Ref() { return FormRef(this, alive_); }

    // Marks that input is being handled; a result set meanwhile closes the form when the outermost scope
    // ends. Every control gesture opens one; front ends need not. A scope left by an exception closes and
    // paints nothing (no handler runs while the error travels).
    class InputScope {
    public:
        explicit InputScope(Form& form);
        ~InputScope();
        InputScope(const InputScope&) = delete;
        InputScope& operator=(const InputScope&) = delete;

    private:
        Form& form_;
        int uncaught_;
    };

private:
    friend class Button;
    friend class Control;
    friend class FormRegistry;
    friend void adoptForm(std::unique_ptr<Form> form);
    void adopt(std::unique_ptr<Control> control);
    void focusMoved(Control* control);
    void notePressed(const Button& button);
    // The first showing button of the form that has the role (Default, Cancel).
    Button* showingButton(bool (Button::*role)() const) const;
    void closeModal();
    void closeModeless();
    void finishClose(ModalResult result);
    void afterInput();

    std::string caption_;
    std::string className_;
    std::vector<std::unique_ptr<Control>> controls_;
    Control* focused_ = nullptr;
    bool keyPreview_ = false;
    bool enabled_ = true;
    bool visible_ = false;
    bool open_ = false;
    bool modal_ = false;
    bool ownedByToolkit_ = false;
    bool closing_ = false;
    bool painting_ = false;
    bool freePending_ = false;
    int inputDepth_ = 0;
    ModalResult modalResult_ = ModalResult::None;
    // Key press in progress: whether its button was reported yet.
    int keyTracking_ = 0;
    bool keyReported_ = false;
    KeyCode trackedKey_ = KeyCode::None;
    std::optional<std::string> keyPressed_;
    std::shared_ptr<void> alive_ = std::make_shared<int>(0);
    FormRegistry* openIn_ = nullptr;    // the registry that lists it while it is open
    FormRegistry* adoptedBy_ = nullptr; // the registry that frees it (a form handed to adoptForm)
};

// Open forms in z-order, oldest first.
std::vector<Form*> openForms();
// The dialog on top: the newest modal form still open, else the newest modeless one; null when none is open.
Form* topForm();
// The newest open form whose caption or class name is the given text.
Form* findOpenForm(const std::string& captionOrClassName);

// The forms on screen and the modeless forms the toolkit frees are kept in one registry per process, unless a
// ScopedFormRegistry makes a fresh one current while it lives (tests: the forms of one test are not seen by
// another). A form stays in the registry it was opened in; forms still adopted when the scope ends are
// destroyed with it.
class ScopedFormRegistry {
public:
    ScopedFormRegistry();
    ~ScopedFormRegistry();
    ScopedFormRegistry(const ScopedFormRegistry&) = delete;
    ScopedFormRegistry& operator=(const ScopedFormRegistry&) = delete;

private:
    std::unique_ptr<FormRegistry> registry_;
    FormRegistry* previous_;
};

// Hands a modeless form to the toolkit, which shows it and destroys it once it closes with CloseAction::Free
// (after the input that closed it has been handled). Use Ref() before handing it over to keep a reference.
void adoptForm(std::unique_ptr<Form> form);

} // namespace orvex::toolkit
