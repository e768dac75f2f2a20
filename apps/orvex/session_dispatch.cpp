// The session's gesture dispatch: the script loop, and one gesture performed in its own transaction with its
// failures reported.
#include "platform/host/repository.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/gestures.hpp"
#include "session.hpp"
#include "session_impl.hpp"

namespace orvex::app {

void Session::run() {
    while (!stopped_) {
        const Gesture* next = source_.peek();
        if (next == nullptr) break;
        perform(source_.take());
    }
}

void Session::perform(const Gesture& g) {
    currentLine_ = g.line;
    transcript_.gesture(g.line, g.text);
    // Everything one gesture writes (a menu click with its whole dialog included) is one transaction.
    std::optional<host::GestureScope> scope;
    if (impl_->repo && impl_->repo->isOpen()) scope.emplace(*impl_->repo);
    try {
        switch (g.family) {
        case GestureFamily::Host:
            performHost(g);
            break;
        case GestureFamily::Panel:
            performPanel(g);
            break;
        case GestureFamily::Dialog:
            performDialog(g, nullptr);
            break;
        case GestureFamily::Reply:
            performReply(g, nullptr);
            break;
        case GestureFamily::Inspection:
            performShow(g);
            break;
        }
    } catch (const SessionStopped&) {
    } catch (const toolkit::DialogLeftOpen& e) {
        if (!stopped_) refuse("the dialog \"" + e.caption() + "\" (" + e.className() + ") was left open");
    } catch (const toolkit::GestureRefused& e) {
        refuse(e.what());
    } catch (const ea::HostError& e) {
        refuse(e.what());
    } catch (const std::exception& e) {
        if (!stopped_) {
            transcript_.error(e.what());
            noteProblem(e.what());
        }
    }
    std::string saveError;
    try {
        if (scope) scope->end();
    } catch (const std::exception& e) {
        saveError = e.what();
    }
    if (impl_->addinProcess && impl_->addinProcess->lost()) addinProcessLost();
    if (saveError.empty() && impl_->repo) saveError = impl_->repo->takeGestureError();
    if (!saveError.empty()) {
        const std::string text = "the repository could not save this gesture: " + saveError;
        transcript_.error(text);
        noteProblem(text);
    }
    // A damaged page or index met during the gesture ends the session: the gesture was rolled back, and
    // nothing more may be written to the file.
    if (impl_->repo && impl_->repo->isOpen() && impl_->repo->damaged()) stopped_ = true;
    if (impl_->addinLost) return;
    try {
        source_.dialogChanged(topDialog().get());
    } catch (const std::exception& e) {
        // Only an add-in in another process that stopped answering fails here.
        if (!stopped_) {
            transcript_.error(e.what());
            noteProblem(e.what());
        }
    }
}

} // namespace orvex::app
