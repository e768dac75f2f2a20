#include "shell_terminal.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <readline/readline.h>
#include <sys/select.h>
#include <unistd.h>

namespace orvex::app {

namespace {

volatile std::sig_atomic_t interrupted = 0;
struct sigaction previousHandler {};

void onInterrupt(int) {
    interrupted = 1;
}

// The line readline handed over (callback interface), and whether one arrived.
std::optional<std::string> finished;
bool ended = false;

void lineHandler(char* raw) {
    if (raw == nullptr) {
        ended = true;
    } else {
        finished = std::string(raw);
        std::free(raw);
    }
    // Remove the handler now, so that readline does not print the prompt again before the line is performed.
    ::rl_callback_handler_remove();
}

} // namespace

InterruptGuard::InterruptGuard() {
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a Ctrl-C wakes the wait for the keyboard
    ::sigaction(SIGINT, &action, &previousHandler);
    ::rl_catch_signals = 0;
}

InterruptGuard::~InterruptGuard() {
    ::sigaction(SIGINT, &previousHandler, nullptr);
}

TerminalLine readTerminalLine(const std::string& prompt) {
    // Ctrl-C stays blocked except while waiting for the keyboard, so that it cannot slip in between the check
    // of the flag and the wait.
    sigset_t interrupt, previous;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    ::sigprocmask(SIG_BLOCK, &interrupt, &previous);
    sigset_t waiting = previous;
    sigdelset(&waiting, SIGINT);
    // A Ctrl-C pressed while the last gesture ran is forgotten.
    sigset_t pending;
    sigemptyset(&pending);
    if (::sigpending(&pending) == 0 && sigismember(&pending, SIGINT)) {
        const timespec now{0, 0};
        ::sigtimedwait(&interrupt, nullptr, &now);
    }
    interrupted = 0;

    finished.reset();
    ended = false;
    TerminalLine line;
    ::rl_callback_handler_install(prompt.c_str(), lineHandler);
    while (!finished && !ended) {
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(STDIN_FILENO, &fds);
        const int ready = ::pselect(STDIN_FILENO + 1, &fds, nullptr, nullptr, nullptr, &waiting);
        if (interrupted) {
            interrupted = 0;
            line.kind = TerminalLine::Kind::Interrupted;
            line.text = ::rl_line_buffer != nullptr ? ::rl_line_buffer : "";
            // Drop what was typed, show ^C and start a fresh prompt, as bash does.
            ::rl_free_line_state();
            ::rl_replace_line("", 0);
            ::rl_callback_handler_remove();
            std::fputs("^C\n", stdout);
            std::fflush(stdout);
            ::sigprocmask(SIG_SETMASK, &previous, nullptr);
            return line;
        }
        if (ready < 0 && errno != EINTR) {
            ended = true;
            break;
        }
        if (ready > 0) ::rl_callback_read_char();
    }
    if (finished) {
        line.kind = TerminalLine::Kind::Line;
        line.text = *finished;
    } else {
        ::rl_callback_handler_remove();
        line.kind = TerminalLine::Kind::End;
    }
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    return line;
}

} // namespace orvex::app
