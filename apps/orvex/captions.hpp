#pragma once
// Captions as a script writes them: menu and popup captions matched without their marks, lists of captions
// quoted for messages, and the nearest offered caption for a "did you mean".
#include <string>
#include <vector>

namespace orvex::app {

// A caption as a person may write it: without the submenu mark '-' and the access-key '&'.
std::string plainCaption(const std::string& caption);
// Whether the written caption names the offered one, as it stands or without its marks.
bool captionMatches(const std::string& offered, const std::string& written);
// "a", "b", "c": each item in double quotes.
std::string joinQuoted(const std::vector<std::string>& items);
// " (did you mean ...?)" among the offered captions, written as a script writes them.
std::string nearestCaption(const std::string& written, const std::vector<std::string>& offered);

} // namespace orvex::app
