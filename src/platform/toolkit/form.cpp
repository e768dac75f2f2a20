/*
 * Handles form lifetime, focus and keys, and the registry of open forms. FormRegistry keeps open
 * forms in z-order and owns the modeless forms the toolkit adopted. Each form points back to the
 * registry it is open in and to the one that adopted it, and ScopedFormRegistry swaps in a fresh
 * registry so each scope starts empty. ShowModal hands control to the active driver and throws if
 * the form is still open when the driver returns; Show opens a form modeless. Input runs inside
 * InputScope, and when the outermost scope ends, afterInput closes a modal form with a pending
 * result, repaints, and frees a form whose close asked for it.
 */
#include "platform/toolkit/form.hpp"

#include "platform/toolkit/driver.hpp"
#include "platform/toolkit/std_controls.hpp"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace orvex::toolkit {

class FormRegistry {
public:
    // These pointers are not owned; a form leaves this list on close through unlist, or in its
    // destructor.
    std::vector<Form*> open;                    // z-order, oldest first
    std::vector<std::unique_ptr<Form>> adopted; // modeless forms the toolkit frees

    FormRegistry() = default;
    FormRegistry(const FormRegistry&) = delete;
    FormRegistry& operator=(const FormRegistry&) = delete;
    ~FormRegistry() {
        // Adopted forms unregister themselves while the list is still alive.
        while (!adopted.empty()) {
            // The pointer is moved out and popped before it is destroyed at the end of the
            // iteration, so the vector no longer holds it while its destructor runs.
            auto last = std::move(adopted.back());
            adopted.pop_back();
        }
        // Forms that outlive the registry are detached, so a later unlist finds no registry and
        // does nothing.
        for (Form* form : open)
            form->openIn_ = nullptr;
    }

    static FormRegistry*& current() {
        static FormRegistry* actual = nullptr;
        return actual;
    }
    static FormRegistry& inUse() {
        static FormRegistry processRegistry;
        // The process registry is used whenever no ScopedFormRegistry is active.
        return current() ? *current() : processRegistry;
    }

    static void unlist(Form* form) {
        FormRegistry* r = form->openIn_;
        if (r == nullptr) return;
        r->open.erase(std::remove(r->open.begin(), r->open.end(), form), r->open.end());
        form->openIn_ = nullptr;
    }
    // On top of the registry it is open in; a form opening goes to its adopter's, else to the one in use.
    static void raise(Form* form) {
        // A form that is already open keeps its registry, so raising it again only moves it to the
        // top. An unopened adopted form opens in the registry that adopted it, even if another
        // registry is now in use.
        FormRegistry& r = form->openIn_ ? *form->openIn_ : form->adoptedBy_ ? *form->adoptedBy_ : inUse();
        unlist(form);
        form->openIn_ = &r;
        r.open.push_back(form);
    }
    static void adopt(std::unique_ptr<Form> form) {
        FormRegistry& r = inUse();
        form->adoptedBy_ = &r;
        r.adopted.push_back(std::move(form));
    }
    static void destroyAdopted(Form* form) {
        FormRegistry* r = form->adoptedBy_;
        if (r == nullptr) return;
        auto& adopted = r->adopted;
        auto it =
            std::find_if(adopted.begin(), adopted.end(), [form](const auto& p) { return p.get() == form; });
        if (it == adopted.end()) return;
        // The form is moved out and erased before reset, so it is off the adopted list when its
        // destructor runs.
        std::unique_ptr<Form> doomed = std::move(*it);
        adopted.erase(it);
        doomed.reset();
    }
};

ScopedFormRegistry::ScopedFormRegistry()
    : registry_(std::make_unique<FormRegistry>()), previous_(FormRegistry::current()) {
    FormRegistry::current() = registry_.get();
}

ScopedFormRegistry::~ScopedFormRegistry() {
    // The pointer is restored before reset, so the registry being destroyed is no longer current
    // while its forms are torn down.
    FormRegistry::current() = previous_;
    registry_.reset();
}

const char* keyName(KeyCode key) {
    switch (key) {
    case KeyCode::Enter:
        return "Enter";
    case KeyCode::Tab:
        return "Tab";
    case KeyCode::Escape:
        return "Escape";
    case KeyCode::None:
        break;
    }
    return "";
}

KeyCode keyFromName(const std::string& name) {
    if (name == "Enter") return KeyCode::Enter;
    if (name == "Tab") return KeyCode::Tab;
    if (name == "Escape") return KeyCode::Escape;
    return KeyCode::None;
}

Form::Form(std::string caption, std::string className)
    : caption_(std::move(caption)), className_(std::move(className)) {}

Form::~Form() {
    // An open form removes itself, so the registry keeps no pointer to a destroyed form.
    if (open_) FormRegistry::unlist(this);
}

void Form::adopt(std::unique_ptr<Control> control) {
    controls_.push_back(std::move(control));
}

std::vector<Control*> Form::Controls() const {
    std::vector<Control*> result;
    result.reserve(controls_.size());
    for (const auto& c : controls_)
        result.push_back(c.get());
    return result;
}

void Form::SetTabOrder(Control& control, std::size_t position) {
    auto it =
        std::find_if(controls_.begin(), controls_.end(), [&](const auto& p) { return p.get() == &control; });
    if (it == controls_.end()) return;
    std::unique_ptr<Control> moved = std::move(*it);
    controls_.erase(it);
    // The control is removed first, so position counts among the others, and positions past the
    // end clamp: with 3 controls, SetTabOrder(c, 10) puts c at index 2.
    position = std::min(position, controls_.size());
    controls_.insert(controls_.begin() + static_cast<std::ptrdiff_t>(position), std::move(moved));
}

void Form::focusMoved(Control* control) {
    if (focused_ == control) return;
    Control* previous = focused_;
    focused_ = control;
    // focusLost runs only after focused_ already names the new control, so a handler that asks for
    // the focus sees the new one.
    if (previous != nullptr) previous->focusLost();
}

void Form::SelectFirst() {
    for (const auto& c : controls_) {
        if (c->IsTabTarget()) {
            focusMoved(c.get());
            return;
        }
    }
}

void Form::SelectNext() {
    const std::size_t n = controls_.size();
    if (n == 0) return;
    // With nothing focused, start is the last index and the search begins at 0. With 3 controls
    // and index 2 focused, the order tried is 0, 1, then 2 itself.
    std::size_t start = n - 1;
    for (std::size_t i = 0; i < n; ++i)
        if (controls_[i].get() == focused_) start = i;
    for (std::size_t step = 1; step <= n; ++step) {
        Control* candidate = controls_[(start + step) % n].get();
        if (candidate->IsTabTarget()) {
            focusMoved(candidate);
            return;
        }
    }
}

Button* Form::showingButton(bool (Button::*role)() const) const {
    for (const auto& c : controls_)
        if (c->Kind() == ControlKind::Button) {
            auto* b = static_cast<Button*>(c.get());
            // The first matching button in tab order that is showing wins; a hidden default or
            // cancel button is skipped.
            if ((b->*role)() && b->IsShowing()) return b;
        }
    return nullptr;
}

Button* Form::DefaultButton() const {
    return showingButton(&Button::Default);
}

Button* Form::CancelButton() const {
    return showingButton(&Button::Cancel);
}

ModalResult Form::ShowModal() {
    if (open_)
        throw std::logic_error("the form \"" + caption_ + "\" (" + className_ + ") is already showing");
    // This check comes before any state changes, so the failure leaves the form closed.
    if (!hasDriver())
        throw NoDriverError("no dialog driver is installed to show \"" + caption_ + "\" (" + className_ +
                            ")");
    Driver& driver = activeDriver();
    open_ = true;
    modal_ = true;
    visible_ = true;
    modalResult_ = ModalResult::None;
    FormRegistry::raise(this);
    // Earlier focus is kept if that control can still take it; otherwise focus moves to the first
    // tab target.
    if (focused_ == nullptr || !focused_->CanFocus()) SelectFirst();
    detail::notifyFormOpened(*this);
    {
        // OnShow runs inside an input scope, so a modal result it sets is acted on only when the
        // scope ends, through afterInput.
        InputScope scope(*this);
        if (OnShow) OnShow(*this);
    }
    // The form may already have closed during OnShow, in which case the driver is not run.
    if (IsModal()) {
        auto abandon = [this] {
            open_ = false;
            modal_ = false;
            visible_ = false;
            FormRegistry::unlist(this);
        };
        try {
            driver.runModal(*this);
        } catch (...) {
            if (IsModal()) abandon();
            throw;
        }
        // The driver returned while the form is still modal, meaning it ran out of input.
        if (IsModal()) {
            abandon();
            throw DialogLeftOpen(caption_, className_);
        }
    }
    return modalResult_;
}

void Form::Show() {
    if (open_ && modal_)
        throw std::logic_error("the modal form \"" + caption_ + "\" cannot be shown modeless");
    // An open modeless form is only made visible and raised to the top; OnShow does not run again.
    if (open_) {
        visible_ = true;
        FormRegistry::raise(this);
        return;
    }
    open_ = true;
    modal_ = false;
    visible_ = true;
    modalResult_ = ModalResult::None;
    FormRegistry::raise(this);
    if (focused_ == nullptr || !focused_->CanFocus()) SelectFirst();
    detail::notifyFormOpened(*this);
    InputScope scope(*this); // painted when the scope ends
    if (OnShow) OnShow(*this);
}

void Form::Close() {
    if (!open_) return;
    if (modal_) {
        // Closing a modal form sets a Cancel result, and the close then goes through
        // SetModalResult.
        SetModalResult(ModalResult::Cancel);
        return;
    }
    closeModeless();
}

void Form::Hide() {
    visible_ = false;
    // Hiding an open modeless form closes it without OnCloseQuery or OnClose; a modal form is only
    // marked invisible.
    if (open_ && !modal_) finishClose(modalResult_);
}

void Form::SetModalResult(ModalResult result) {
    modalResult_ = result;
    // While input is being handled (inputDepth_ above 0), the close waits for afterInput; during
    // OnCloseQuery or OnClose, closing_ blocks a re-entrant close.
    if (IsModal() && result != ModalResult::None && inputDepth_ == 0 && !closing_) closeModal();
}

void Form::closeModal() {
    closing_ = true;
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(*this, canClose);
    CloseAction action = CloseAction::Hide;
    if (canClose && OnClose) OnClose(*this, action);
    closing_ = false;
    // A refused close resets the result to None, so the modal form stays open and afterInput does
    // not retry it.
    if (!canClose || action == CloseAction::None) {
        modalResult_ = ModalResult::None;
        return;
    }
    finishClose(modalResult_);
}

void Form::closeModeless() {
    if (closing_) return;
    closing_ = true;
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(*this, canClose);
    CloseAction action = CloseAction::Hide;
    if (canClose && OnClose) OnClose(*this, action);
    closing_ = false;
    if (!canClose || action == CloseAction::None) return;
    finishClose(modalResult_);
    // Only toolkit-adopted forms are freed; while input is being handled, freeing waits for
    // afterInput.
    if (action == CloseAction::Free && ownedByToolkit_) {
        freePending_ = true;
        if (inputDepth_ == 0)
            FormRegistry::destroyAdopted(this); // nothing of this form may be touched after this
    }
}

void Form::finishClose(ModalResult result) {
    open_ = false;
    modal_ = false;
    visible_ = false;
    FormRegistry::unlist(this);
    // Observers are told after the form is off the list, so openForms no longer includes it.
    detail::notifyFormClosed(*this, result);
}

void Form::Paint() {
    // A re-entrant paint is ignored, and the Reset guard clears the flag even when a paint throws.
    if (painting_) return;
    painting_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{painting_};
    for (Control* c : Controls())
        if (c->IsShowing()) c->paint();
}

void Form::afterInput() {
    // The order matters: a pending modal result closes first, painting is skipped once the form is
    // closed or waiting to be freed, and freeing comes last.
    if (IsModal() && modalResult_ != ModalResult::None && !closing_) closeModal();
    if (open_ && !freePending_) Paint();
    if (freePending_ && inputDepth_ == 0)
        FormRegistry::destroyAdopted(this); // last: the form may be gone after this
}

Form::InputScope::InputScope(Form& form) : form_(form), uncaught_(std::uncaught_exceptions()) {
    ++form_.inputDepth_;
}

Form::InputScope::~InputScope() {
    // afterInput runs only when the outermost scope ends with no new exception in flight, so a
    // handler that throws triggers no close, paint or free.
    if (--form_.inputDepth_ == 0 && std::uncaught_exceptions() == uncaught_) form_.afterInput();
}

void Form::notePressed(const Button& button) {
    // Only the first button press during a tracked key is reported; a click that leads to another
    // click reports the first one.
    if (keyTracking_ > 0 && !keyReported_) {
        keyReported_ = true;
        keyPressed_ = button.Caption();
        detail::notifyKey(*this, trackedKey_, keyPressed_);
    }
}

KeyOutcome Form::Key(KeyCode key) {
    KeyOutcome outcome;
    if (!enabled_ || key == KeyCode::None) return outcome;
    InputScope scope(*this);
    // A key pressed from a handler of another key is reported on its own.
    const int savedTracking = keyTracking_;
    const bool savedReported = keyReported_;
    const KeyCode savedKey = trackedKey_;
    auto savedPressed = std::move(keyPressed_);
    // Tracking is reset so that notePressed attributes presses to this key; the saved state is put
    // back before returning.
    keyTracking_ = 1;
    keyReported_ = false;
    trackedKey_ = key;
    keyPressed_.reset();

    KeyCode k = key;
    // With key preview on, OnKeyDown may change the key, or set it to None to consume it.
    if (keyPreview_ && OnKeyDown) OnKeyDown(*this, k);
    if (k == KeyCode::None) {
        outcome.handled = true;
    } else if ((k == KeyCode::Enter || k == KeyCode::Escape) && focused_ != nullptr &&
               focused_->editingKey(k)) {
        outcome.handled = true;
    } else if (k == KeyCode::Enter) {
        Button* target = nullptr;
        // Enter clicks the focused button if it can take focus, otherwise the default button; a
        // disabled target leaves the key unhandled.
        if (focused_ != nullptr && focused_->Kind() == ControlKind::Button && focused_->CanFocus())
            target = static_cast<Button*>(focused_);
        else
            target = DefaultButton();
        if (target != nullptr && target->IsEnabledInContext()) outcome.handled = target->Click();
    } else if (k == KeyCode::Escape) {
        Button* target = CancelButton();
        if (target != nullptr && target->IsEnabledInContext()) outcome.handled = target->Click();
    } else if (k == KeyCode::Tab) {
        SelectNext();
        outcome.handled = true;
    }
    // Each key that passes the early return is reported once: with the pressed caption through
    // notePressed, or here with none.
    if (!keyReported_) detail::notifyKey(*this, key, std::nullopt);
    outcome.pressed = keyPressed_;

    keyTracking_ = savedTracking;
    keyReported_ = savedReported;
    trackedKey_ = savedKey;
    keyPressed_ = std::move(savedPressed);
    return outcome;
}

std::vector<Form*> openForms() {
    return FormRegistry::inUse().open;
}

Form* topForm() {
    const auto& open = FormRegistry::inUse().open;
    // A modal form counts as the top even below later modeless ones; with no modal form open, the
    // last raised form is the top.
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->IsModal()) return *it;
    return open.empty() ? nullptr : open.back();
}

Form* findOpenForm(const std::string& captionOrClassName) {
    const auto& open = FormRegistry::inUse().open;
    // The search runs from the top, so the most recently raised match wins; captions and class
    // names are compared exactly.
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->Caption() == captionOrClassName || (*it)->ClassName() == captionOrClassName) return *it;
    return nullptr;
}

void adoptForm(std::unique_ptr<Form> form) {
    if (!form) return;
    // The flag is set before Show, so a Free close action during OnShow or later can destroy the
    // form.
    form->ownedByToolkit_ = true;
    Form* raw = form.get();
    FormRegistry::adopt(std::move(form));
    // The registry now owns the form, and it may be destroyed inside Show if it closes with Free,
    // so raw is not used afterwards.
    raw->Show();
}

} // namespace orvex::toolkit
