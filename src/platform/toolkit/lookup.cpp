/*
 * Resolves a person's reference to a control on a form: findControl tries control names, then
 * captions, then group-qualified captions, and explains an unknown or ambiguous reference;
 * requireControl turns that failure into a GestureRefused. namedByCaption maps a caption's holder
 * to the control it names, so a label's caption finds its labelled control while a button, check
 * box, link or group finds itself. displayName and parseItemNumber serve messages and row numbers
 * for other lookups.
 */
#include "platform/toolkit/lookup.hpp"

#include "base/nearest.hpp"
#include "platform/toolkit/std_controls.hpp"

#include <algorithm>

namespace orvex::toolkit {

namespace {

// The control a caption names when it is written on `holder`, or null when the holder's caption names
// nothing.
Control* namedByCaption(Control* holder) {
    switch (holder->Kind()) {
    case ControlKind::Label:
        return static_cast<Label*>(holder)->LabelledControl();
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::LinkLabel: // a link is written on itself, like a button
    case ControlKind::GroupBox:
        return holder;
    // Any other kind names nothing, so its caption never produces a match.
    default:
        return nullptr;
    }
}

// Captions of the groups around a control, innermost first.
std::vector<std::string> groupCaptions(const Control& control) {
    std::vector<std::string> captions;
    for (GroupBox* g = control.Parent(); g != nullptr; g = g->Parent())
        captions.push_back(g->Caption());
    return captions;
}

// Whether "A/B/C" names a chain of consecutive groups around the control (outermost written first).
bool groupPathMatches(const Control& holder, const std::string& path) {
    const std::vector<std::string> inner = groupCaptions(holder);
    // Each start index builds chains growing outward from that group, so the chain need not begin
    // at the innermost group: for a control in Inner inside Outer, inner is {Inner, Outer} and the
    // texts tried are "Inner", "Outer/Inner", then "Outer".
    for (std::size_t first = 0; first < inner.size(); ++first) {
        std::string joined;
        for (std::size_t last = first; last < inner.size(); ++last) {
            joined = last == first ? inner[last] : inner[last] + "/" + joined;
            if (joined == path) return true;
        }
    }
    return false;
}

void addUnique(std::vector<Control*>& list, Control* c) {
    if (c != nullptr && std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
}

} // namespace

std::string displayName(const Control& control) {
    if (!control.Caption().empty()) return control.Caption();
    if (!control.Name().empty()) return control.Name();
    return kindName(control.Kind());
}

int parseItemNumber(const std::string& text) {
    // At most nine digits keep the value below 1,000,000,000, inside int, so stoi cannot overflow;
    // "0" gives -1, "007" gives 7.
    if (text.empty() || text.size() > 9) return -1;
    for (char c : text)
        if (c < '0' || c > '9') return -1;
    int n = std::stoi(text);
    return n >= 1 ? n : -1;
}

Control* findControl(const Form& form, const std::string& ref, std::string* why) {
    const std::vector<Control*> controls = form.Controls();
    // A name match returns at once, before any caption is looked at.
    for (Control* c : controls)
        if (!c->Name().empty() && c->Name() == ref) return c;

    std::vector<Control*> matches;
    // addUnique drops nulls and repeats, so a label and the button it labels, both captioned ref,
    // count as one match.
    for (Control* c : controls)
        if (c->Caption() == ref) addUnique(matches, namedByCaption(c));
    if (matches.empty()) {
        // Qualifiers are tried only when the bare caption matched nothing, and every '/' is tried
        // as the split because captions may hold '/': "A/B/C" tries path "A" with caption "B/C",
        // then path "A/B" with caption "C", pooling the matches.
        for (std::size_t slash = ref.find('/'); slash != std::string::npos;
             slash = ref.find('/', slash + 1)) {
            const std::string path = ref.substr(0, slash);
            const std::string caption = ref.substr(slash + 1);
            for (Control* c : controls)
                if (c->Caption() == caption && groupPathMatches(*c, path))
                    addUnique(matches, namedByCaption(c));
        }
    }
    if (matches.size() == 1) return matches.front();
    if (why != nullptr) {
        if (matches.empty()) {
            // The nearest names and captions, then every control a person can name.
            std::vector<std::string> names;
            std::vector<std::pair<const Control*, std::string>> labelled; // a control and the label naming it
            for (Control* c : controls) {
                if (!c->Name().empty()) names.push_back(c->Name());
                if (c->Caption().empty()) continue;
                names.push_back(c->Caption());
                const Control* named = namedByCaption(c);
                if (named != nullptr && named != c) labelled.emplace_back(named, c->Caption());
            }
            // Only named controls are listed; one without its own caption shows the caption of the
            // first label naming it.
            std::string list;
            for (Control* c : controls) {
                if (c->Name().empty()) continue;
                std::string caption = c->Caption();
                for (const auto& [control, label] : labelled)
                    if (caption.empty() && control == c) caption = label;
                list += (list.empty() ? "" : ", ") + c->Name();
                if (!caption.empty()) list += " \"" + caption + "\"";
            }
            *why = "no control \"" + ref + "\" in the dialog \"" + form.Caption() + "\"" +
                   base::didYouMean(ref, names);
            if (!list.empty()) *why += "; its controls: " + list;
        } else
            *why = "\"" + ref + "\" names " + std::to_string(matches.size()) + " controls in the dialog \"" +
                   form.Caption() + "\"; qualify it with its group's caption (\"Group:/Caption\")";
    }
    return nullptr;
}

Control& requireControl(const Form& form, const std::string& ref) {
    std::string why;
    Control* c = findControl(form, ref, &why);
    if (c == nullptr) throw GestureRefused(why);
    return *c;
}

} // namespace orvex::toolkit
