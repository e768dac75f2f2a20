// `orvex shell`: the gestures of a script typed at a prompt (with line editing and history on a terminal),
// each dialog drawn whenever it opens or changes.
#include "cli.hpp"
#include "gesture_help.hpp"
#include "platform/toolkit/form.hpp"
#include "session.hpp"
#include "shell_terminal.hpp"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <readline/history.h>
#include <readline/readline.h>
#include <unistd.h>

namespace orvex::app {

namespace {

class ShellSource : public GestureSource {
public:
    ShellSource(std::ostream& out, std::ostream& err, std::istream& in, bool terminal)
        : out_(out), err_(err), in_(in), terminal_(terminal) {}

    void attach(Session* session) { session_ = session; }
    bool quitRequested() const { return quit_; }
    int typingMistakes() const { return typingMistakes_; }

    const Gesture* peek() override {
        while (!pending_ && !quit_) {
            std::string line;
            if (!readLine(line)) {
                quit_ = true;
                break;
            }
            ++lineNo_;
            const std::string text = gestureText(line);
            if (text.empty()) continue;
            if (text == "quit" || text == "exit") {
                quit_ = true;
                break;
            }
            if (text.rfind("help ", 0) == 0) {
                std::string about;
                if (gestureHelp(gestureText(text.substr(5)), about))
                    out_ << about;
                else {
                    ++typingMistakes_;
                    err_ << about << "\n";
                }
                continue;
            }
            if (text == "help") {
                out_ << "Gestures:\n";
                for (const auto& g : gestureSummary())
                    out_ << "  " << g << "\n";
                out_ << "  help | quit\n";
                continue;
            }
            try {
                pending_ = parseGesture(line, lineNo_);
            } catch (const ScriptError& e) {
                ++typingMistakes_;
                err_ << "error: " << e.what() << "\n";
                err_.flush();
            }
        }
        return pending_ ? &*pending_ : nullptr;
    }

    Gesture take() override {
        Gesture g = std::move(*pending_);
        pending_.reset();
        return g;
    }

    bool interactive() const override { return true; }

    // Draws the dialog on top whenever what it shows changed.
    void dialogChanged(const toolkit_relay::Dialog* top) override {
        if (session_ == nullptr) return;
        std::string drawing;
        if (top != nullptr) {
            Json ev{{"event", "show"}, {"what", "dialog"}};
            const Json state = session_->describeDialog(top);
            for (const auto& [k, v] : state.items())
                ev[k] = v;
            drawing = renderText(ev);
            // "  show dialog" is the transcript's heading; the shell frames the dialog instead.
            const auto nl = drawing.find('\n');
            const std::string title = "[ " + top->caption() + " ]  (" + top->className() + ")";
            drawing = title + (nl == std::string::npos ? std::string() : drawing.substr(nl));
        }
        if (drawing == lastDrawing_) return;
        lastDrawing_ = drawing;
        if (!drawing.empty()) out_ << drawing << "\n";
        out_.flush();
        caption_ = top ? top->caption() : "";
    }

private:
    bool readLine(std::string& line) {
        const std::string prompt = (caption_.empty() ? std::string("orvex") : caption_) + "> ";
        if (!terminal_) return static_cast<bool>(std::getline(in_, line));
        while (true) {
            const TerminalLine got = readTerminalLine(prompt);
            if (got.kind == TerminalLine::Kind::End) {
                out_ << "\n";
                return false;
            }
            if (got.kind == TerminalLine::Kind::Line) {
                line = got.text;
                if (!gestureText(line).empty()) ::add_history(line.c_str());
                return true;
            }
            // Ctrl-C: the line typed so far is dropped. On an empty line with a dialog open, the dialog is
            // closed as Escape closes it, which ends the gesture in progress.
            if (got.text.empty() && !caption_.empty()) {
                line = "key Escape";
                return true;
            }
        }
    }

    std::ostream& out_;
    std::ostream& err_;
    std::istream& in_;
    bool terminal_;
    Session* session_ = nullptr;
    std::optional<Gesture> pending_;
    int lineNo_ = 0;
    int typingMistakes_ = 0;
    bool quit_ = false;
    std::string lastDrawing_;
    std::string caption_;
};

} // namespace

int runShell(const std::filesystem::path& repo, const SessionOptions& options, std::ostream& out,
             std::ostream& err, std::istream& in) {
    const bool terminal = &in == &std::cin && ::isatty(STDIN_FILENO) != 0;
    Transcript transcript(out, options.json ? TranscriptFormat::Json : TranscriptFormat::Text);
    transcript.echoGestures = false;
    ShellSource source(out, err, in, terminal);
    Session session(options, transcript, source);
    source.attach(&session);
    session.open(repo);
    if (terminal)
        out << "orvex shell on " << repo.string()
            << ": type help for the gestures, help GESTURE for one, quit to leave.\n";
    std::optional<InterruptGuard> interrupts;
    if (terminal) interrupts.emplace();
    while (!source.quitRequested()) {
        if (source.peek() == nullptr) break;
        session.perform(source.take());
    }
    session.close();
    transcript.expectationSummary();
    // At a terminal the person saw every refusal; piped gestures end with the code a script would.
    // Leaving with a dialog open cancels it and is no failure.
    if (terminal) return kExitOk;
    if (transcript.refusedCount > 0 || source.typingMistakes() > 0) return kExitRefused;
    if (transcript.errorCount > 0) return kExitToolFailed;
    if (transcript.failedExpectCount > 0) return kExitExpectFailed;
    return kExitOk;
}

} // namespace orvex::app
