#include "platform/toolkit/form.hpp"

#include "platform/toolkit/driver.hpp"
#include "platform/toolkit/std_controls.hpp"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace orvex::toolkit {

namespace {

struct FormRegistry {
    std::vector<Form*> open;                    // z-order, oldest first
    std::vector<std::unique_ptr<Form>> adopted; // modeless forms the toolkit frees
    ~FormRegistry() {
        // Adopted forms unregister themselves while the list is still alive.
        while (!adopted.empty()) {
            auto last = std::move(adopted.back());
            adopted.pop_back();
        }
    }
};

FormRegistry& registry() {
    static FormRegistry instance;
    return instance;
}

void unregisterForm(Form* form) {
    auto& open = registry().open;
    open.erase(std::remove(open.begin(), open.end(), form), open.end());
}

void raiseForm(Form* form) {
    unregisterForm(form);
    registry().open.push_back(form);
}

void destroyAdopted(Form* form) {
    auto& adopted = registry().adopted;
    auto it = std::find_if(adopted.begin(), adopted.end(), [form](const auto& p) { return p.get() == form; });
    if (it == adopted.end()) return;
    std::unique_ptr<Form> doomed = std::move(*it);
    adopted.erase(it);
    doomed.reset();
}

} // namespace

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
    if (open_) unregisterForm(this);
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
    position = std::min(position, controls_.size());
    controls_.insert(controls_.begin() + static_cast<std::ptrdiff_t>(position), std::move(moved));
}

void Form::focusMoved(Control* control) {
    if (focused_ == control) return;
    Control* previous = focused_;
    focused_ = control;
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

Button* Form::DefaultButton() const {
    for (const auto& c : controls_)
        if (c->Kind() == ControlKind::Button) {
            auto* b = static_cast<Button*>(c.get());
            if (b->Default() && b->IsShowing()) return b;
        }
    return nullptr;
}

Button* Form::CancelButton() const {
    for (const auto& c : controls_)
        if (c->Kind() == ControlKind::Button) {
            auto* b = static_cast<Button*>(c.get());
            if (b->Cancel() && b->IsShowing()) return b;
        }
    return nullptr;
}

ModalResult Form::ShowModal() {
    if (open_)
        throw std::logic_error("the form \"" + caption_ + "\" (" + className_ + ") is already showing");
    if (!hasDriver())
        throw NoDriverError("no dialog driver is installed to show \"" + caption_ + "\" (" + className_ +
                            ")");
    Driver& driver = activeDriver();
    open_ = true;
    modal_ = true;
    visible_ = true;
    modalResult_ = ModalResult::None;
    raiseForm(this);
    if (focused_ == nullptr || !focused_->CanFocus()) SelectFirst();
    detail::notifyFormOpened(*this);
    {
        InputScope scope(*this);
        if (OnShow) OnShow(*this);
    }
    if (IsModal()) {
        auto abandon = [this] {
            open_ = false;
            modal_ = false;
            visible_ = false;
            unregisterForm(this);
        };
        try {
            driver.runModal(*this);
        } catch (...) {
            if (IsModal()) abandon();
            throw;
        }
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
    if (open_) {
        visible_ = true;
        raiseForm(this);
        return;
    }
    open_ = true;
    modal_ = false;
    visible_ = true;
    modalResult_ = ModalResult::None;
    raiseForm(this);
    if (focused_ == nullptr || !focused_->CanFocus()) SelectFirst();
    detail::notifyFormOpened(*this);
    InputScope scope(*this); // painted when the scope ends
    if (OnShow) OnShow(*this);
}

void Form::Close() {
    if (!open_) return;
    if (modal_) {
        SetModalResult(ModalResult::Cancel);
        return;
    }
    closeModeless();
}

void Form::Hide() {
    visible_ = false;
    if (open_ && !modal_) finishClose(modalResult_);
}

void Form::SetModalResult(ModalResult result) {
    modalResult_ = result;
    if (IsModal() && result != ModalResult::None && inputDepth_ == 0 && !closing_) closeModal();
}

void Form::closeModal() {
    closing_ = true;
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(*this, canClose);
    CloseAction action = CloseAction::Hide;
    if (canClose && OnClose) OnClose(*this, action);
    closing_ = false;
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
    if (action == CloseAction::Free && ownedByToolkit_) {
        freePending_ = true;
        if (inputDepth_ == 0) destroyAdopted(this); // nothing of this form may be touched after this
    }
}

void Form::finishClose(ModalResult result) {
    open_ = false;
    modal_ = false;
    visible_ = false;
    unregisterForm(this);
    detail::notifyFormClosed(*this, result);
}

void Form::Paint() {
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
    if (IsModal() && modalResult_ != ModalResult::None && !closing_) closeModal();
    if (open_ && !freePending_) Paint();
    if (freePending_ && inputDepth_ == 0) destroyAdopted(this); // last: the form may be gone after this
}

Form::InputScope::InputScope(Form& form) : form_(form), uncaught_(std::uncaught_exceptions()) {
    ++form_.inputDepth_;
}

Form::InputScope::~InputScope() {
    if (--form_.inputDepth_ == 0 && std::uncaught_exceptions() == uncaught_) form_.afterInput();
}

void Form::notePressed(const Button& button) {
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
    keyTracking_ = 1;
    keyReported_ = false;
    trackedKey_ = key;
    keyPressed_.reset();

    KeyCode k = key;
    if (keyPreview_ && OnKeyDown) OnKeyDown(*this, k);
    if (k == KeyCode::None) {
        outcome.handled = true;
    } else if ((k == KeyCode::Enter || k == KeyCode::Escape) && focused_ != nullptr &&
               focused_->editingKey(k)) {
        outcome.handled = true;
    } else if (k == KeyCode::Enter) {
        Button* target = nullptr;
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
    if (!keyReported_) detail::notifyKey(*this, key, std::nullopt);
    outcome.pressed = keyPressed_;

    keyTracking_ = savedTracking;
    keyReported_ = savedReported;
    trackedKey_ = savedKey;
    keyPressed_ = std::move(savedPressed);
    return outcome;
}

std::vector<Form*> openForms() {
    return registry().open;
}

Form* topForm() {
    const auto& open = registry().open;
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->IsModal()) return *it;
    return open.empty() ? nullptr : open.back();
}

Form* findOpenForm(const std::string& captionOrClassName) {
    const auto& open = registry().open;
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->Caption() == captionOrClassName || (*it)->ClassName() == captionOrClassName) return *it;
    return nullptr;
}

void adoptForm(std::unique_ptr<Form> form) {
    if (!form) return;
    form->ownedByToolkit_ = true;
    Form* raw = form.get();
    registry().adopted.push_back(std::move(form));
    raw->Show();
}

} // namespace orvex::toolkit
