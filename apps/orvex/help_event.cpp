/*
 * Turns a help request from the add-in into what the transcript shows: the file relative to the
 * server folder when it lies inside it, the topic without its leading '/', and the page that the
 * topic resolves to. helpPageState renders the last page shown as JSON lines.
 */
#include "help_event.hpp"

#include <sstream>

namespace orvex::app {

HelpShown describeHelpRequest(const help::HelpRequest& request, const std::filesystem::path& serverFolder) {
    HelpShown shown;
    shown.file = request.file;
    if (!serverFolder.empty()) {
        const auto relative = std::filesystem::path(request.file).lexically_relative(serverFolder);
        const std::string text = relative.generic_string();
        // lexically_relative gives "" when no relative path exists, "." for the folder itself and
        // a path starting with ".." outside it; in each of these cases the full file name is kept.
        if (!text.empty() && text != "." && text.rfind("..", 0) != 0) shown.file = text;
    }
    // The viewer is asked for file + "::/" + topic; the add-in's topic is what follows that "/".
    shown.topic = request.topic;
    if (!shown.topic.empty() && shown.topic.front() == '/') shown.topic.erase(0, 1);
    shown.page = help::resolveHelpTopic(std::filesystem::path(request.file), request.topic);
    return shown;
}

Json helpPageState(const std::optional<HelpShown>& last) {
    Json state;
    Json lines = Json::array();
    if (!last || !last->page) {
        state["page"] = nullptr;
        state["lines"] = lines;
        return state;
    }
    state["page"] = last->page->relative;
    if (!last->page->anchor.empty()) state["anchor"] = last->page->anchor;
    // A page whose text cannot be read still reports its page, with an empty list of lines.
    std::istringstream text(help::helpPageText(*last->page).value_or(""));
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    state["lines"] = lines;
    return state;
}

} // namespace orvex::app
