// Dialog gestures: typing, clicking, ticking, choosing, rows, nodes, cells and expectations on the dialog on
// top, and the replies (answer, pickdate, cancelpick) given ahead of the box or picker they answer.
#include "platform/toolkit/application.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/gestures.hpp"
#include "platform/toolkit/lookup.hpp"
#include "session.hpp"
#include "session_impl.hpp"

namespace orvex::app {

toolkit::Form* Session::dialogFor(const Gesture& g, toolkit::Form* modal) {
    toolkit::Form* top = toolkit::topForm();
    if (top == nullptr) top = modal;
    if (top == nullptr) throw toolkit::GestureRefused("no dialog is open");
    if (!g.dialog.empty() && top->Caption() != g.dialog && top->ClassName() != g.dialog)
        throw toolkit::GestureRefused("the dialog on top is \"" + top->Caption() + "\" (" + top->ClassName() +
                                      "), not \"" + g.dialog + "\"");
    return top;
}

void Session::performDialog(const Gesture& g, toolkit::Form* modal) {
    toolkit::Form& form = *dialogFor(g, modal);
    switch (g.kind) {
    case GestureKind::Type:
        toolkit::typeText(form, g.args[0], g.args[1]);
        break;
    case GestureKind::Click:
        toolkit::clickControl(form, g.args[0]);
        break;
    case GestureKind::Tick:
    case GestureKind::Untick:
        toolkit::setTick(form, g.args[0], g.kind == GestureKind::Tick);
        break;
    case GestureKind::Choose:
        toolkit::chooseItem(form, g.args[0], g.args[1]);
        break;
    case GestureKind::Key:
        toolkit::pressKey(form, toolkit::keyFromName(g.args[0]));
        break;
    case GestureKind::Expect:
        checkExpectation(form, g);
        break;
    case GestureKind::Row:
        toolkit::selectRow(form, g.args[0], g.args[1]);
        break;
    case GestureKind::CheckRow:
    case GestureKind::UncheckRow:
        toolkit::checkRow(form, g.args[0], g.args[1], g.kind == GestureKind::CheckRow);
        break;
    case GestureKind::DblClick:
        toolkit::dblClickRow(form, g.args[0], g.args[1]);
        break;
    case GestureKind::Node:
        toolkit::selectNode(form, g.args[0], std::vector<std::string>(g.args.begin() + 1, g.args.end()));
        break;
    case GestureKind::Edit:
        toolkit::editInPlace(form, g.args[0]);
        break;
    case GestureKind::Cell:
        toolkit::setCell(form, g.args[0], g.args[1], g.args[2]);
        break;
    case GestureKind::Ellipsis:
        toolkit::pressEllipsis(form, g.args[0], g.args[1]);
        break;
    default:
        break;
    }
}

// An expectation is reported, pass or fail; a failed one is a problem but does not end the run.
void Session::checkExpectation(const toolkit::Form& form, const Gesture& g) {
    const auto outcome = g.sub == "value" ? toolkit::expectValue(form, g.args[0], g.args[1])
                         : g.sub == "row" ? toolkit::expectRowState(form, g.args[0], g.args[1], g.args[2])
                                          : toolkit::expectState(form, g.args[0], g.sub);
    transcript_.expect(g.args[0], outcome.ok, outcome.actual);
    if (!outcome.ok) noteProblem("expect " + g.args[0] + " failed: actual \"" + outcome.actual + "\"");
}

void Session::performReply(const Gesture& g, toolkit::Form* modal) {
    switch (g.kind) {
    case GestureKind::Answer:
        pendingAnswer_ = g.args[0];
        return;
    case GestureKind::PickDate:
    case GestureKind::CancelPick: {
        // A date picker shown as a form is answered on its form.
        toolkit::Form* top = toolkit::topForm();
        if (top == nullptr) top = modal;
        if (top != nullptr) {
            if (g.kind == GestureKind::CancelPick) {
                top->Close();
            } else {
                auto d = toolkit::parseIsoDate(g.args[0]);
                toolkit::pickDateOnForm(*top, *d);
            }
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
