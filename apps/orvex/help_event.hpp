#pragma once
// What the transcript says when the add-in opens its help: the help file and the page relative to the
// server folder, the topic exactly as the add-in asked; and the page as text for `show help`.
#include "platform/help/help_pages.hpp"
#include "platform/help/help_viewer.hpp"
#include "transcript.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace orvex::app {

struct HelpShown {
    std::string file;                   // relative to the server folder when it lies inside it
    std::string topic;                  // as the add-in asked: the viewer's "::/" taken off
    std::optional<help::HelpPage> page; // none when the topic names no page of the help file
};

HelpShown describeHelpRequest(const help::HelpRequest& request, const std::filesystem::path& serverFolder);

// The `show help` event: the last page shown, as lines of text.
Json helpPageState(const std::optional<HelpShown>& last);

} // namespace orvex::app
