// The session as the toolkit's driver: a modal dialog performs the gestures that follow until it closes;
// message boxes, popups and pickers take their answer from the next gesture; the observers echo dialogs,
// boxes and keys into the transcript.
#include "captions.hpp"
#include "platform/toolkit/application.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/gestures.hpp"
#include "platform/toolkit/lookup.hpp"
#include "platform/toolkit/popup_menu.hpp"
#include "session.hpp"
#include "session_impl.hpp"

#include <algorithm>

namespace orvex::app {

namespace {
// Formats a form as its quoted caption followed by its class name in parentheses, for example
// "Settings" (TSettingsForm), the way the refusals and the ended event name a dialog.
std::string dialogName(const toolkit_relay::Dialog& form) {
    return "\"" + form.caption() + "\" (" + form.className() + ")";
}
} // namespace

void Session::installDialogs() {
    // With forwarded dialogs or a separate add-in process, the session's driver object wraps this
    // session as its DialogHost and also serves as `forms`, so topDialog asks it for the dialog on
    // top.
    if (options_.forwardedDialogs || !options_.addinProcess.empty()) {
        // The add-in's process installs a forwarding driver to the session's driver object (offered to it
        // with the session's services); with --forwarded-dialogs alone that process is this one, reaching the
        // session only through the driver object too.
        impl_->dialogDriver =
            std::make_shared<toolkit_relay::SessionDriver>(static_cast<toolkit_relay::DialogHost&>(*this));
        impl_->forms = impl_->dialogDriver;
        // The forwarding side is installed here only when no separate add-in process exists to
        // install it.
        if (options_.addinProcess.empty()) impl_->forwarding.emplace(impl_->dialogDriver);
        return;
    }
    // Otherwise forms are this process's own: the local driver must be emplaced before the two
    // scopes that take it, and those scopes keep it installed as the toolkit's driver and observer
    // for as long as impl_ holds them.
    impl_->forms = toolkit_relay::localForms();
    impl_->localDriver.emplace(static_cast<toolkit_relay::DialogHost&>(*this));
    impl_->driverScope.emplace(*impl_->localDriver);
    impl_->observerScope.emplace(*impl_->localDriver);
}

// Null until installDialogs has set `forms`.
std::shared_ptr<toolkit_relay::Dialog> Session::topDialog() {
    return impl_->forms ? impl_->forms->top() : nullptr;
}

// DialogLeftOpen unwinds the add-in's code out of the dialog; perform reports it as a refusal only
// when the session is not already stopped.
void Session::unwind(const toolkit_relay::Dialog& form) {
    throw toolkit::DialogLeftOpen(form.caption(), form.className());
}

// One gesture is performed per pass until the form stops being modal, so a gesture that closes it
// ends the loop. A session already stopped unwinds at once, and input running out goes to
// endInDialog, which never returns.
void Session::runModal(toolkit_relay::Dialog& form) {
    if (stopped_) unwind(form);
    source_.dialogChanged(&form);
    while (form.isModal()) {
        if (source_.peek() == nullptr) endInDialog(form);
        performInDialog(source_.take(), form);
    }
}

void Session::endInDialog(const toolkit_relay::Dialog& form) {
    // The line of the last gesture is cleared before reporting, since running out of input belongs
    // to no gesture.
    currentLine_ = 0;
    // A person who leaves the shell with a dialog open has cancelled it; a script that ends there is wrong.
    if (source_.interactive())
        transcript_.emit(Json{{"event", "ended"},
                              {"text", "the shell ended while the dialog " + dialogName(form) +
                                           " was open: it is closed as Cancel would close it"}});
    else
        refuse("the script ended while the dialog " + dialogName(form) + " is still open");
    // Both paths stop the session, so any later modal form unwinds and any later message box takes
    // its cancel button without reading gestures.
    stopped_ = true;
    unwind(form);
}

void Session::performInDialog(const Gesture& g, toolkit_relay::Dialog& form) {
    currentLine_ = g.line;
    transcript_.gesture(g.line, g.text);
    // In a script the refusal stops the session and the form is unwound; at the keyboard the
    // dialog stays open and the person tries again.
    if (g.family == GestureFamily::Host || g.family == GestureFamily::Panel) {
        refuse("the dialog " + dialogName(form) + " is still open: close it before \"" + g.text + "\"");
        if (stopped_) unwind(form);
        return;
    }
    // Only refusals are caught here; any other exception travels out through the add-in's code to
    // perform's handlers.
    try {
        if (g.family == GestureFamily::Dialog)
            performDialog(g, &form);
        else if (g.family == GestureFamily::Reply)
            performReply(g, &form);
        else
            performShow(g);
    } catch (const toolkit::GestureRefused& e) {
        refuse(e.what());
    }
    if (stopped_) unwind(form);
    // The source is told the dialog now on top, which may be another form the gesture opened.
    source_.dialogChanged(topDialog().get());
}

toolkit::MsgDlgBtn Session::messageBox(const toolkit::MessageBoxRequest& request) {
    // The fallback is the default button, else the first button, else Ok when the box has no
    // buttons.
    const auto fallback =
        toolkit::defaultButton(request.buttons)
            .value_or(request.buttons.empty() ? toolkit::MsgDlgBtn::Ok : request.buttons.front());
    // A stopped session answers with the cancel button, if the box has one, and consumes no
    // gesture.
    if (stopped_) return toolkit::cancelButton(request.buttons).value_or(fallback);
    // An answer given ahead by performReply is used once and cleared; otherwise the next gesture
    // is taken only if it is an answer. A Yes/No box with default No and neither answer returns
    // No.
    std::optional<std::string> answer = std::move(pendingAnswer_);
    pendingAnswer_.reset();
    if (!answer) {
        const Gesture* next = source_.peek();
        if (next != nullptr && next->kind == GestureKind::Answer) {
            Gesture g = source_.take();
            currentLine_ = g.line;
            transcript_.gesture(g.line, g.text);
            answer = g.args[0];
        }
    }
    if (!answer) return fallback;
    auto button = toolkit::buttonFromCaption(*answer);
    // The answer must name one of the box's buttons: "Retry" on a Yes/No box is refused with the
    // list "Yes", "No"; a script then unwinds through SessionStopped, and the keyboard gets the
    // fallback.
    if (!button ||
        std::find(request.buttons.begin(), request.buttons.end(), *button) == request.buttons.end()) {
        std::vector<std::string> captions;
        for (auto b : request.buttons)
            captions.emplace_back(toolkit::buttonCaption(b));
        refuse("the message box \"" + request.text + "\" has no button \"" + *answer + "\" (it has " +
               joinQuoted(captions) + ")");
        if (stopped_) throw SessionStopped();
        return fallback;
    }
    return *button;
}

// Only visible items are echoed, but the returned index counts all items, hidden ones included:
// with A hidden and B visible, choosing B returns 1.
std::optional<std::size_t> Session::showPopup(const std::vector<toolkit::PopupItemInfo>& all, int, int) {
    std::vector<Transcript::PopupItem> items;
    for (const auto& info : all)
        if (info.visible) items.push_back({info.caption, info.enabled, info.isDefault});
    transcript_.popup(items);
    if (stopped_) return std::nullopt;
    const Gesture* next = source_.peek();
    if (next == nullptr || next->kind != GestureKind::Popup)
        return std::nullopt; // the person clicked elsewhere: the popup closes
    Gesture g = source_.take();
    currentLine_ = g.line;
    transcript_.gesture(g.line, g.text);
    // The "none" form closes the popup without choosing.
    if (g.sub == "none") return std::nullopt;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto& item = all[i];
        // The first visible item whose caption matches is chosen; a disabled match is refused and
        // nothing is chosen.
        if (!item.visible || !captionMatches(item.caption, g.args[0])) continue;
        if (!item.enabled) {
            refuse("the popup item \"" + g.args[0] + "\" is disabled");
            return std::nullopt;
        }
        return i;
    }
    std::vector<std::string> captions;
    for (const auto& it : items)
        captions.push_back(it.caption);
    refuse("the popup menu has no item \"" + g.args[0] + "\" (it has " + joinQuoted(captions) + ")");
    return std::nullopt;
}

// The next gesture must be the picker's own answer or cancelpick; anything else, or the end of
// input, is refused and leaves that gesture in place. A stopped session answers none without
// reading.
std::optional<Gesture> Session::takePickAnswer(GestureKind answer, const std::string& refusal) {
    if (stopped_) return std::nullopt;
    const Gesture* next = source_.peek();
    if (next == nullptr || (next->kind != answer && next->kind != GestureKind::CancelPick)) {
        refuse(refusal);
        return std::nullopt;
    }
    Gesture g = source_.take();
    currentLine_ = g.line;
    transcript_.gesture(g.line, g.text);
    if (g.kind == GestureKind::CancelPick) return std::nullopt;
    return g;
}

std::optional<toolkit::Date> Session::pickDate(const toolkit::DatePickRequest& request) {
    auto g = takePickAnswer(GestureKind::PickDate,
                            "the date picker \"" + request.title + "\" waits for pickdate or cancelpick");
    if (!g) return std::nullopt;
    return toolkit::parseIsoDate(g->args[0]);
}

std::optional<std::string> Session::pickFile(const toolkit::FilePickRequest& request) {
    auto g = takePickAnswer(GestureKind::PickFile,
                            "the file chooser \"" + request.title + "\" waits for pickfile or cancelpick");
    if (!g) return std::nullopt;
    return g->args[0];
}

// ---- observers ---------------------------------------------------------------------------------------

void Session::formOpened(const std::string& caption, const std::string& className) {
    // The observers only echo what the toolkit reports into the transcript.
    transcript_.dialogOpened(caption, className);
}

void Session::formClosed(const std::string& caption, const std::string& className,
                         toolkit::ModalResult result) {
    transcript_.dialogClosed(caption, className, toolkit::modalResultName(result));
}

void Session::messageBoxShown(const toolkit::MessageBoxRecord& box) {
    transcript_.msgbox(box.text, box.answer);
}

void Session::keyPressed(const std::string&, const std::string&, toolkit::KeyCode key,
                         const std::optional<std::string>& pressed) {
    transcript_.key(toolkit::keyName(key), pressed);
}

} // namespace orvex::app
