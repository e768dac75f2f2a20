#pragma once
// The shell's keyboard on a terminal: readline's line editing and history, with Ctrl-C dropping the line
// being typed (as bash, python and sqlite3 do) instead of ending the program.
#include <string>

namespace orvex::app {

struct TerminalLine {
    enum class Kind { Line, Interrupted, End };
    Kind kind = Kind::End;
    std::string text; // the line typed; for Interrupted, what had been typed before Ctrl-C
};

// Reads one line at the prompt. End is Ctrl-D on an empty line (or the end of the input).
TerminalLine readTerminalLine(const std::string& prompt);

// While it lives, Ctrl-C (SIGINT) no longer ends the process: it interrupts the line being read. A Ctrl-C
// that arrives while a gesture runs is forgotten once the gesture ends.
class InterruptGuard {
public:
    InterruptGuard();
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;
};

} // namespace orvex::app
