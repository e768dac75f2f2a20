/*
 * Plays a queue of scripted steps against the toolkit's Driver hooks so tests can run dialogs
 * without a person. Builder calls append Steps to one deque. runModal pops and plays them while
 * its form stays modal. The message box, popup, date and file hooks take their answer only from
 * the front of that same queue, so an answer must come right after the step that opens its prompt.
 * A refused gesture or an answer that does not match goes into refusals_ and the run continues,
 * while a prompt with no step to answer it throws DialogLeftOpen.
 */
#include "platform/toolkit/scripted_driver.hpp"

#include "platform/toolkit/gestures.hpp"
#include "platform/toolkit/popup_menu.hpp"

#include <algorithm>

namespace orvex::toolkit {

ScriptedDriver& ScriptedDriver::push(Step step) {
    steps_.push_back(std::move(step));
    return *this;
}

ScriptedDriver& ScriptedDriver::then(Action action, std::string description) {
    Step step;
    step.action = std::move(action);
    step.text = std::move(description);
    return push(std::move(step));
}

// A match on either the caption or the class name passes. A mismatch throws GestureRefused, which
// actOnTop records as a refusal.
ScriptedDriver& ScriptedDriver::in(const std::string& captionOrClassName) {
    return then(
        [captionOrClassName](Form& top) {
            if (top.Caption() != captionOrClassName && top.ClassName() != captionOrClassName)
                throw GestureRefused("the dialog on top is \"" + top.Caption() + "\" (" + top.ClassName() +
                                     "), not \"" + captionOrClassName + "\"");
        },
        "in " + captionOrClassName);
}

ScriptedDriver& ScriptedDriver::type(const std::string& control, const std::string& text) {
    return then([=](Form& f) { typeText(f, control, text); }, "type " + control);
}

ScriptedDriver& ScriptedDriver::click(const std::string& control) {
    return then([=](Form& f) { clickControl(f, control); }, "click " + control);
}

ScriptedDriver& ScriptedDriver::tick(const std::string& control) {
    return then([=](Form& f) { setTick(f, control, true); }, "tick " + control);
}

ScriptedDriver& ScriptedDriver::untick(const std::string& control) {
    return then([=](Form& f) { setTick(f, control, false); }, "untick " + control);
}

ScriptedDriver& ScriptedDriver::choose(const std::string& control, const std::string& item) {
    return then([=](Form& f) { chooseItem(f, control, item); }, "choose " + control);
}

// Captures this so that, when played, the outcome is logged into keys_; a key that pressed no
// button is logged with an empty caption.
ScriptedDriver& ScriptedDriver::key(KeyCode code) {
    return then(
        [this, code](Form& f) {
            KeyOutcome outcome = pressKey(f, code);
            keys_.emplace_back(code, outcome.pressed.value_or(""));
        },
        std::string("key ") + keyName(code));
}

ScriptedDriver& ScriptedDriver::close() {
    return then([](Form& f) { f.Close(); }, "close");
}

ScriptedDriver& ScriptedDriver::row(const std::string& control, const std::string& rowRef) {
    return then([=](Form& f) { selectRow(f, control, rowRef); }, "row " + control);
}

ScriptedDriver& ScriptedDriver::checkRow(const std::string& control, const std::string& rowRef) {
    return then([=](Form& f) { toolkit::checkRow(f, control, rowRef, true); }, "checkrow " + control);
}

ScriptedDriver& ScriptedDriver::uncheckRow(const std::string& control, const std::string& rowRef) {
    return then([=](Form& f) { toolkit::checkRow(f, control, rowRef, false); }, "uncheckrow " + control);
}

ScriptedDriver& ScriptedDriver::dblClick(const std::string& control, const std::string& rowRef) {
    return then([=](Form& f) { dblClickRow(f, control, rowRef); }, "dblclick " + control);
}

ScriptedDriver& ScriptedDriver::node(const std::string& control, std::vector<std::string> path) {
    return then([control, path = std::move(path)](Form& f) { selectNode(f, control, path); },
                "node " + control);
}

ScriptedDriver& ScriptedDriver::edit(const std::string& text) {
    return then([=](Form& f) { editInPlace(f, text); }, "edit");
}

ScriptedDriver& ScriptedDriver::cell(const std::string& control, const std::string& rowRef,
                                     const std::string& text) {
    return then([=](Form& f) { setCell(f, control, rowRef, text); }, "cell " + control);
}

ScriptedDriver& ScriptedDriver::ellipsis(const std::string& control, const std::string& rowRef) {
    return then([=](Form& f) { pressEllipsis(f, control, rowRef); }, "ellipsis " + control);
}

ScriptedDriver& ScriptedDriver::answer(const std::string& buttonCaption) {
    return push({StepKind::Answer, {}, buttonCaption, {}});
}

ScriptedDriver& ScriptedDriver::popup(const std::string& itemCaption) {
    return push({StepKind::PopupChoice, {}, itemCaption, {}});
}

ScriptedDriver& ScriptedDriver::popupNone() {
    return push({StepKind::PopupNone, {}, {}, {}});
}

ScriptedDriver& ScriptedDriver::pickDate(const Date& date) {
    return push({StepKind::PickDate, {}, {}, date});
}

ScriptedDriver& ScriptedDriver::pickFile(const std::string& path) {
    return push({StepKind::PickFile, {}, path, {}});
}

ScriptedDriver& ScriptedDriver::cancelPick() {
    return push({StepKind::CancelPick, {}, {}, {}});
}

// Deliveries form a queue of their own, separate from steps; a negative skip count is clamped to
// 0, so the action arrives on the next call.
ScriptedDriver& ScriptedDriver::duringProcessMessages(Action action, int skipCalls) {
    deliveries_.push_back({std::move(action), std::max(0, skipCalls)});
    return *this;
}

// With no form on top, the action is dropped and a refusal is logged. Only GestureRefused is
// caught; any other exception propagates out of runModal.
void ScriptedDriver::actOnTop(const Action& action) {
    Form* top = topForm();
    if (top == nullptr) {
        refusals_.push_back("no dialog is open");
        return;
    }
    try {
        action(*top);
    } catch (const GestureRefused& refused) {
        refusals_.push_back(refused.what());
    }
}

// An Answer step reached here is stored for the next message box. Popup and file answers reached
// here have no prompt to answer, so they only add a refusal. Date answers and cancels act on a
// date-picker form on top.
void ScriptedDriver::play(Step& step) {
    switch (step.kind) {
    case StepKind::Action:
        actOnTop(step.action);
        return;
    case StepKind::Answer:
        pendingAnswer_ = step.text;
        return;
    case StepKind::PopupChoice:
    case StepKind::PopupNone:
        refusals_.push_back("no popup menu is shown");
        return;
    case StepKind::PickFile:
        refusals_.push_back("no file chooser is open");
        return;
    case StepKind::PickDate:
        actOnTop([&step](Form& top) { pickDateOnForm(top, step.date); });
        return;
    case StepKind::CancelPick:
        actOnTop([](Form& top) { top.Close(); });
        return;
    }
}

// The step is popped before it plays, so if its action opens another modal form, that form's
// runModal plays the following steps until it stops being modal, and only then does this loop
// resume.
void ScriptedDriver::runModal(Form& form) {
    dialogsRun_.push_back(form.Caption());
    while (form.IsModal()) {
        if (steps_.empty()) throw DialogLeftOpen(form.Caption(), form.ClassName());
        Step step = std::move(steps_.front());
        steps_.pop_front();
        play(step);
    }
}

// An answer stored by a played Answer step wins; otherwise an Answer step at the front of the
// queue is taken. Either one is consumed, so one answer serves one box.
MsgDlgBtn ScriptedDriver::messageBox(const MessageBoxRequest& request) {
    std::optional<std::string> answer = std::move(pendingAnswer_);
    pendingAnswer_.reset();
    if (!answer && !steps_.empty() && steps_.front().kind == StepKind::Answer) {
        answer = steps_.front().text;
        steps_.pop_front();
    }
    // With no answer, or a refused one, the request's default button is pressed, or Ok when it
    // names none.
    const MsgDlgBtn fallback = defaultButton(request.buttons).value_or(MsgDlgBtn::Ok);
    MsgDlgBtn pressed = fallback;
    if (answer) {
        std::optional<MsgDlgBtn> named = buttonFromCaption(*answer);
        // Help is never accepted, and a caption naming a button outside request.buttons is
        // refused, so the fallback stays pressed.
        const bool offered =
            named && *named != MsgDlgBtn::Help &&
            std::find(request.buttons.begin(), request.buttons.end(), *named) != request.buttons.end();
        if (offered)
            pressed = *named;
        else
            refusals_.push_back("the message box \"" + request.text + "\" has no button \"" + *answer + "\"");
    }
    messageBoxes_.push_back({request.title, request.text, request.type, request.buttons,
                             buttonCaption(pressed), resultOf(pressed)});
    return pressed;
}

// Only a PopupNone or PopupChoice step at the front is consumed. Any other front step leaves the
// queue alone, and the menu closes with no choice while still being logged.
std::optional<std::size_t> ScriptedDriver::showPopup(const PopupMenu& menu, int x, int y) {
    PopupRecord record;
    record.x = x;
    record.y = y;
    record.items = menu.Describe();
    std::optional<std::size_t> choice;
    if (!steps_.empty() && steps_.front().kind == StepKind::PopupNone) {
        steps_.pop_front();
    } else if (!steps_.empty() && steps_.front().kind == StepKind::PopupChoice) {
        const std::string caption = steps_.front().text;
        steps_.pop_front();
        const auto& items = menu.Items();
        // The first visible item whose caption matches, either exactly or after stripAccessKeys,
        // wins; the loop stops once choice is set.
        for (std::size_t i = 0; i < items.size() && !choice; ++i)
            if (items[i]->Visible() &&
                (items[i]->Caption() == caption || stripAccessKeys(items[i]->Caption()) == caption))
                choice = i;
        if (!choice)
            refusals_.push_back("no item \"" + caption + "\" in the popup menu");
        else if (!items[*choice]->Enabled()) {
            refusals_.push_back("the popup item \"" + caption + "\" is disabled");
            choice.reset();
        } else {
            record.chosen = items[*choice]->Caption();
        }
    }
    popups_.push_back(std::move(record));
    return choice;
}

std::optional<Date> ScriptedDriver::pickDate(const DatePickRequest& request) {
    if (!steps_.empty() && steps_.front().kind == StepKind::PickDate) {
        Date date = steps_.front().date;
        steps_.pop_front();
        return date;
    }
    if (!steps_.empty() && steps_.front().kind == StepKind::CancelPick) {
        steps_.pop_front();
        return std::nullopt;
    }
    // Reached when the front step is neither PickDate nor CancelPick, or the queue is empty; the
    // request title is used, or a fixed title when it is empty.
    throw DialogLeftOpen(request.title.empty() ? "Seleccionar Fecha" : request.title, "date picker");
}

std::optional<std::string> ScriptedDriver::pickFile(const FilePickRequest& request) {
    if (!steps_.empty() && steps_.front().kind == StepKind::PickFile) {
        std::string path = steps_.front().text;
        steps_.pop_front();
        return path;
    }
    if (!steps_.empty() && steps_.front().kind == StepKind::CancelPick) {
        steps_.pop_front();
        return std::nullopt;
    }
    throw DialogLeftOpen(request.title.empty() ? "Abrir" : request.title, "file chooser");
}

// Every call is counted, even when nothing is delivered. The front delivery waits out its skip
// count one call at a time, so a skip of 2 delivers on the third call. Only one delivery runs per
// call, and it is popped before it acts.
void ScriptedDriver::processMessages() {
    ++processMessagesCalls_;
    if (deliveries_.empty()) return;
    if (deliveries_.front().skip > 0) {
        --deliveries_.front().skip;
        return;
    }
    Action action = std::move(deliveries_.front().action);
    deliveries_.pop_front();
    actOnTop(action);
}

} // namespace orvex::toolkit
