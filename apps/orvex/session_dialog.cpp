// Dialog gestures: typing, clicking, ticking, choosing, rows, nodes, cells and expectations on the dialog on
// top, and the replies (answer, pickdate, cancelpick) given ahead of the box or picker they answer.
#include "platform/toolkit/application.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/gestures.hpp"
#include "platform/toolkit/lookup.hpp"
#include "session.hpp"
#include "session_impl.hpp"

namespace orvex::app {

std::shared_ptr<toolkit_relay::Dialog> Session::dialogFor(const Gesture& g, toolkit_relay::Dialog* modal) {
    std::shared_ptr<toolkit_relay::Dialog> top = topDialog();
    if (top == nullptr && modal != nullptr) top = std::shared_ptr<toolkit_relay::Dialog>(top, modal);
    if (top == nullptr) throw toolkit::GestureRefused("no dialog is open");
    if (!g.dialog.empty()) {
        const std::string caption = top->caption(), className = top->className();
        if (caption != g.dialog && className != g.dialog)
            throw toolkit::GestureRefused("the dialog on top is \"" + caption + "\" (" + className +
                                          "), not \"" + g.dialog + "\"");
    }
    return top;
}

namespace {

// The verb a dialog gesture performs on its form (toolkit_relay::performGesture).
const char* verbOf(GestureKind kind) {
    switch (kind) {
    case GestureKind::Type:
        return "type";
    case GestureKind::Click:
        return "click";
    case GestureKind::Tick:
        return "tick";
    case GestureKind::Untick:
        return "untick";
    case GestureKind::Choose:
        return "choose";
    case GestureKind::Key:
        return "key";
    case GestureKind::Row:
        return "row";
    case GestureKind::CheckRow:
        return "checkrow";
    case GestureKind::UncheckRow:
        return "uncheckrow";
    case GestureKind::DblClick:
        return "dblclick";
    case GestureKind::Node:
        return "node";
    case GestureKind::Edit:
        return "edit";
    case GestureKind::Cell:
        return "cell";
    case GestureKind::Ellipsis:
        return "ellipsis";
    default:
        return nullptr;
    }
}

} // namespace

void Session::performDialog(const Gesture& g, toolkit_relay::Dialog* modal) {
    const auto form = dialogFor(g, modal);
    if (g.kind == GestureKind::Expect) {
        checkExpectation(*form, g);
        return;
    }
    if (const char* verb = verbOf(g.kind)) form->perform(verb, g.args);
}

// An expectation is reported, pass or fail; a failed one is a problem but does not end the run.
void Session::checkExpectation(const toolkit_relay::Dialog& form, const Gesture& g) {
    const auto outcome = form.expect(g.sub, g.args);
    transcript_.expect(g.args[0], outcome.ok, outcome.actual);
    if (!outcome.ok) noteProblem("expect " + g.args[0] + " failed: actual \"" + outcome.actual + "\"");
}

void Session::performReply(const Gesture& g, toolkit_relay::Dialog* modal) {
    switch (g.kind) {
    case GestureKind::Answer:
        pendingAnswer_ = g.args[0];
        return;
    case GestureKind::PickDate:
    case GestureKind::CancelPick: {
        // A date picker shown as a form is answered on its form.
        std::shared_ptr<toolkit_relay::Dialog> top = topDialog();
        if (top == nullptr && modal != nullptr) top = std::shared_ptr<toolkit_relay::Dialog>(top, modal);
        if (top != nullptr) {
            if (g.kind == GestureKind::CancelPick)
                top->perform("close", {});
            else
                top->perform("pickdate", {g.args[0]});
            return;
        }
        throw toolkit::GestureRefused("no date picker or file chooser is waiting for an answer");
    }
    case GestureKind::Popup:
        throw toolkit::GestureRefused("no popup menu is showing");
    default:
        throw toolkit::GestureRefused("no file chooser is waiting for an answer");
    }
}

} // namespace orvex::app
