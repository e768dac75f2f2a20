/*
 * Turns help-viewer targets into recorded requests. helpTarget joins a file and topic,
 * splitHelpTarget splits a target back at its first "::", and RecordingHelpViewer stores each
 * split request before passing it to its listeners. One process-wide viewer, made on first use, is
 * what helpViewer returns until setHelpViewer replaces it.
 */
#include "platform/help/help_viewer.hpp"

namespace orvex::help {

HelpRequest splitHelpTarget(std::string_view text) {
    HelpRequest r;
    r.text = std::string(text);
    const auto sep = text.find("::");
    if (sep == std::string_view::npos) {
        r.file = r.text;
    } else {
        r.file = std::string(text.substr(0, sep));
        r.topic = std::string(text.substr(sep + 2));
    }
    return r;
}

std::string helpTarget(std::string_view helpFile, std::string_view topic) {
    std::string out(helpFile);
    if (topic.empty()) return out;
    out += topic.front() == '/' ? "::" : "::/";
    out += topic;
    return out;
}

void RecordingHelpViewer::display(const std::string& target) {
    requests_.push_back(splitHelpTarget(target));
    // A copy, because a listener that calls display again would push onto requests_ and could
    // reallocate it under a reference.
    const HelpRequest request = requests_.back();
    // Loops over a copy so a listener may add or remove listeners during the call; listeners added
    // then miss this request.
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners) {
        if (listener) listener(request);
    }
}

int RecordingHelpViewer::addListener(std::function<void(const HelpRequest&)> listener) {
    const int id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

bool RecordingHelpViewer::removeListener(int id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        if (it->first == id) {
            listeners_.erase(it);
            return true;
        }
    }
    return false;
}

namespace {
std::shared_ptr<IHelpViewer>& currentViewer() {
    static std::shared_ptr<IHelpViewer> v = std::make_shared<RecordingHelpViewer>();
    return v;
}
} // namespace

IHelpViewer& helpViewer() {
    return *currentViewer();
}

void setHelpViewer(std::shared_ptr<IHelpViewer> viewer) {
    // A null viewer becomes a fresh recorder, so helpViewer never dereferences an empty pointer;
    // earlier recorded requests are dropped with the old viewer.
    currentViewer() = viewer ? std::move(viewer) : std::make_shared<RecordingHelpViewer>();
}

} // namespace orvex::help
