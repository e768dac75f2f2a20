// Shortening of absurdly long texts in transcript events.
#include "base/shorten.hpp"
#include "transcript.hpp"

namespace orvex::app {

namespace {

// Walks every value depth-first with an explicit stack and returns true at the first string longer
// than base::kLongestShownName. Iterating an object yields its values, so keys are never checked.
bool anyLong(const Json& root) {
    std::vector<const Json*> todo{&root};
    while (!todo.empty()) {
        const Json* j = todo.back();
        todo.pop_back();
        if (j->is_string()) {
            if (j->get_ref<const std::string&>().size() > base::kLongestShownName) return true;
        } else if (j->is_structured()) {
            for (const auto& item : *j)
                todo.push_back(&item);
        }
    }
    return false;
}

} // namespace

// Returns null when no text is long, which tells emit to use the original. Otherwise it copies the
// event and replaces each long string value in place with base::shownText. The stored pointers
// stay valid because only strings are reassigned and no container is resized.
Json shortenedTexts(const Json& event) {
    if (!anyLong(event)) return Json();
    Json copy = event;
    std::vector<Json*> todo{&copy};
    while (!todo.empty()) {
        Json* j = todo.back();
        todo.pop_back();
        if (j->is_string()) {
            const std::string& s = j->get_ref<const std::string&>();
            if (s.size() > base::kLongestShownName) *j = base::shownText(s);
        } else if (j->is_structured()) {
            for (auto& item : *j)
                todo.push_back(&item);
        }
    }
    return copy;
}

} // namespace orvex::app
