/*
 * Carries the session's dialog calls to forms of this process. LocalDialog passes caption, class,
 * modality, gestures, expectations and description on to the form it refers to, and LocalForms
 * wraps whichever form is on top. performGesture maps a verb through a fixed table to one toolkit
 * gesture after checking its word count; expectOn picks an expectation by what. Refusals from this
 * code are toolkit::GestureRefused.
 */
#include "platform/toolkit_relay/dialog.hpp"

#include "platform/toolkit/date.hpp"
#include "platform/toolkit/lookup.hpp"

#include <map>

namespace orvex::toolkit_relay {

namespace {

void requireWords(const std::string& verb, const std::vector<std::string>& words, std::size_t count,
                  bool orMore = false) {
    // Exactly count words are needed, or at least count when orMore is set: with count 1 and
    // orMore, ["Tree", "Parts", "Bolts"] passes but an empty list does not.
    if (words.size() == count || (orMore && words.size() > count)) return;
    // For "cell" given two words this reads: "cell" takes 3 word(s), not 2.
    throw toolkit::GestureRefused("\"" + verb + "\" takes " + std::to_string(count) +
                                  (orMore ? " or more" : "") + " word(s), not " +
                                  std::to_string(words.size()));
}

class LocalDialog : public Dialog {
public:
    // A FormRef is kept rather than the form itself, so each call can tell whether the form still
    // exists.
    explicit LocalDialog(toolkit::Form& form) : ref_(form.Ref()) {}
    std::string caption() const override { return form().Caption(); }
    std::string className() const override { return form().ClassName(); }
    bool isModal() const override { return form().IsModal(); }
    void perform(const std::string& verb, const std::vector<std::string>& words) override {
        performGesture(form(), verb, words);
    }
    toolkit::ExpectOutcome expect(const std::string& what,
                                  const std::vector<std::string>& words) const override {
        return expectOn(form(), what, words);
    }
    toolkit::FormDescription describe() const override { return toolkit::describe(form()); }

private:
    // Every member goes through here, so once the FormRef answers null each call throws
    // GestureRefused before reaching the form.
    toolkit::Form& form() const {
        toolkit::Form* f = ref_.get();
        if (f == nullptr) throw toolkit::GestureRefused("the dialog is no longer open");
        return *f;
    }
    toolkit::FormRef ref_;
};

class LocalForms : public Forms {
public:
    std::shared_ptr<Dialog> top() override {
        toolkit::Form* form = toolkit::topForm();
        // A new LocalDialog is made on each call; null when no form is on top.
        return form != nullptr ? localDialog(*form) : nullptr;
    }
};

} // namespace

std::shared_ptr<Dialog> localDialog(toolkit::Form& form) {
    return std::make_shared<LocalDialog>(form);
}

std::shared_ptr<Forms> localForms() {
    return std::make_shared<LocalForms>();
}

void performGesture(toolkit::Form& form, const std::string& verb, const std::vector<std::string>& w) {
    using Body = void (*)(toolkit::Form&, const std::vector<std::string>&);
    struct Verb {
        std::size_t words;
        bool orMore;
        Body body;
    };
    // Built once, on first use. Each entry holds the word count, whether more words are allowed,
    // and a lambda without captures, which converts to the plain function pointer Body.
    static const std::map<std::string, Verb> verbs = {
        {"type", {2, false, [](auto& f, auto& a) { toolkit::typeText(f, a[0], a[1]); }}},
        {"click", {1, false, [](auto& f, auto& a) { toolkit::clickControl(f, a[0]); }}},
        {"tick", {1, false, [](auto& f, auto& a) { toolkit::setTick(f, a[0], true); }}},
        {"untick", {1, false, [](auto& f, auto& a) { toolkit::setTick(f, a[0], false); }}},
        {"choose", {2, false, [](auto& f, auto& a) { toolkit::chooseItem(f, a[0], a[1]); }}},
        {"key", {1, false, [](auto& f, auto& a) { toolkit::pressKey(f, toolkit::keyFromName(a[0])); }}},
        {"row", {2, false, [](auto& f, auto& a) { toolkit::selectRow(f, a[0], a[1]); }}},
        {"checkrow", {2, false, [](auto& f, auto& a) { toolkit::checkRow(f, a[0], a[1], true); }}},
        {"uncheckrow", {2, false, [](auto& f, auto& a) { toolkit::checkRow(f, a[0], a[1], false); }}},
        {"dblclick", {2, false, [](auto& f, auto& a) { toolkit::dblClickRow(f, a[0], a[1]); }}},
        {"node",
         {1, true,
          [](auto& f, auto& a) {
              // Every word after the control name is one step of the node path from the top level:
              // "node Tree Parts Bolts" selects Bolts under Parts.
              toolkit::selectNode(f, a[0], std::vector<std::string>(a.begin() + 1, a.end()));
          }}},
        {"edit", {1, false, [](auto& f, auto& a) { toolkit::editInPlace(f, a[0]); }}},
        {"cell", {3, false, [](auto& f, auto& a) { toolkit::setCell(f, a[0], a[1], a[2]); }}},
        {"ellipsis", {2, false, [](auto& f, auto& a) { toolkit::pressEllipsis(f, a[0], a[1]); }}},
        {"pickdate",
         {1, false,
          [](auto& f, auto& a) {
              // The date is parsed before the form is touched, so a malformed one is refused
              // without opening the date picker.
              const auto date = toolkit::parseIsoDate(a[0]);
              if (!date) throw toolkit::GestureRefused("\"" + a[0] + "\" is not a date (YYYY-MM-DD)");
              toolkit::pickDateOnForm(f, *date);
          }}},
        {"close", {0, false, [](auto& f, auto&) { f.Close(); }}},
    };
    const auto it = verbs.find(verb);
    if (it == verbs.end()) throw toolkit::GestureRefused("no dialog gesture \"" + verb + "\"");
    // The count is checked before the body runs, so the lambdas read a[0] up to a[count-1] without
    // bounds checks of their own; close takes none.
    requireWords(verb, w, it->second.words, it->second.orMore);
    it->second.body(form, w);
}

toolkit::ExpectOutcome expectOn(const toolkit::Form& form, const std::string& what,
                                const std::vector<std::string>& w) {
    if (what == "value") {
        requireWords("expect value", w, 2);
        return toolkit::expectValue(form, w[0], w[1]);
    }
    if (what == "row") {
        requireWords("expect row", w, 3);
        return toolkit::expectRowState(form, w[0], w[1], w[2]);
    }
    // Any other what is passed to expectState as the state name, with exactly one word, the
    // control; judging the state name is left to expectState.
    requireWords("expect", w, 1);
    return toolkit::expectState(form, w[0], what);
}

} // namespace orvex::toolkit_relay
