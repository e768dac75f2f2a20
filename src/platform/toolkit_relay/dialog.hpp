#pragma once
// A dialog as the session drives it, wherever the form lives: its caption and class, whether it is modal,
// one gesture at a time, expectations and a description. The local dialog wraps a form of this process; the
// remote one (remote.hpp) calls a form handle served by the process that runs the add-in. Either way the same
// gesture code (performGesture, expectOn) runs next to the form.
#include "platform/toolkit/describe.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/gestures.hpp"

#include <memory>
#include <string>
#include <vector>

namespace orvex::toolkit_relay {

class Dialog {
public:
    virtual ~Dialog() = default;
    virtual std::string caption() const = 0;
    virtual std::string className() const = 0;
    virtual bool isModal() const = 0;
    // One dialog gesture by its verb (see performGesture); throws toolkit::GestureRefused.
    virtual void perform(const std::string& verb, const std::vector<std::string>& words) = 0;
    // An expectation (see expectOn).
    virtual toolkit::ExpectOutcome expect(const std::string& what,
                                          const std::vector<std::string>& words) const = 0;
    virtual toolkit::FormDescription describe() const = 0;
};

// The forms of the process that shows them, as the session asks about them.
class Forms {
public:
    virtual ~Forms() = default;
    // The dialog on top (toolkit::topForm there); null when none is open.
    virtual std::shared_ptr<Dialog> top() = 0;
};

// A form of this process. Once the form is destroyed every call is refused.
std::shared_ptr<Dialog> localDialog(toolkit::Form& form);
// The forms of this process.
std::shared_ptr<Forms> localForms();

// Performs a dialog gesture on the form:
//   type CONTROL TEXT | click CONTROL | tick CONTROL | untick CONTROL | choose CONTROL ITEM | key NAME |
//   row CONTROL ROW | checkrow CONTROL ROW | uncheckrow CONTROL ROW | dblclick CONTROL ROW |
//   node CONTROL TEXT... | edit TEXT | cell CONTROL ROW TEXT | ellipsis CONTROL ROW |
//   pickdate YYYY-MM-DD (the form's date picker) | close (the window's close box)
// An unknown verb or a wrong number of words is refused like any other gesture.
void performGesture(toolkit::Form& form, const std::string& verb, const std::vector<std::string>& words);
// `what` is "value" (CONTROL TEXT), "row" (CONTROL ROW STATE) or a state ("enabled", "disabled", "checked",
// "unchecked": CONTROL).
toolkit::ExpectOutcome expectOn(const toolkit::Form& form, const std::string& what,
                                const std::vector<std::string>& words);

} // namespace orvex::toolkit_relay
