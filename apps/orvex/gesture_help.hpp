#pragma once
// What each gesture does, with an example: `help GESTURE` in the shell and `orvex run --help-gestures`.
#include <string>

namespace orvex::app {

// Every gesture: its forms, what it does and an example.
std::string allGesturesHelp();
// One gesture by its first word ("menu", "panel", ...); an unknown word gets the nearest words.
// Returns false (and the refusal in text) when the word is no gesture.
bool gestureHelp(const std::string& word, std::string& text);

} // namespace orvex::app
