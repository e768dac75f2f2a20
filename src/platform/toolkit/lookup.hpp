#pragma once
// Finding controls, rows and nodes the way a person (or a gesture script) names them, shared by the front
// ends and the tests:
// - a control by its name ("nombreModelo"), by the caption of its button, check box or group, or by the
// caption
//   of a label (which names its FocusControl, else the next control in tab order);
// - a repeated caption qualified by the caption of its group: "Resolución:/Tipo:" (nested groups may be
//   chained, outermost first: "Outer/Inner/Tipo:").
#include "platform/toolkit/control.hpp"
#include "platform/toolkit/form.hpp"

#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::toolkit {

// A gesture that cannot be performed: unknown control, row or node, disabled button, read-only field, ...
// The text says why.
class GestureRefused : public std::runtime_error {
public:
    explicit GestureRefused(const std::string& why) : std::runtime_error(why) {}
};

// The control named by ref, or null (with the reason in *why when given: unknown, or ambiguous).
Control* findControl(const Form& form, const std::string& ref, std::string* why = nullptr);
// The same; throws GestureRefused when there is none.
Control& requireControl(const Form& form, const std::string& ref);

// The control named by ref, which must be of type T (e.g. Edit, which Memo also is).
template <class T> T& requireControlAs(const Form& form, const std::string& ref, const char* what) {
    Control& control = requireControl(form, ref);
    if (auto* typed = dynamic_cast<T*>(&control)) return *typed;
    throw GestureRefused("\"" + ref + "\" is a " + kindName(control.Kind()) + ", not " + what);
}

// How a control is called in messages: its caption, else its name, else its kind.
std::string displayName(const Control& control);

// A positive decimal number written with digits only, else -1.
int parseItemNumber(const std::string& text);

} // namespace orvex::toolkit
