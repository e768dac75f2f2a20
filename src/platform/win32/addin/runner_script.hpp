#pragma once
// The dialog gestures a runner hands the DLL, one per line, played by the toolkit's scripted driver on the
// dialogs the next events open (the driver and the dialogs live in this module's own copy of the toolkit):
//   type CONTROL TEXT | click CONTROL | tick CONTROL | untick CONTROL | choose CONTROL ITEM | close
//   in CAPTION | answer BUTTON | key NAME (Enter, Escape, Tab)
// A word with spaces is written in double quotes (\" and \\ inside); empty lines and lines starting with #
// are skipped.
#include "platform/toolkit/scripted_driver.hpp"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::win32 {

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The words of one line; throws ScriptError for an unclosed quote.
std::vector<std::string> scriptWords(std::string_view line);
// Queues every gesture of `script` on `driver`, in order; nothing is queued when a line is wrong
// (ScriptError naming the line and what is wrong with it).
void queueGestures(toolkit::ScriptedDriver& driver, std::string_view script);

} // namespace orvex::win32
