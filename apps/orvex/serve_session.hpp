#pragma once
// A session played from a web page. The session runs on one worker thread of its own; the page's gestures
// arrive as lines of the gesture language (so that every gesture made in the browser is also a line of a
// script that `orvex run` replays), and after each one the page's state is published: the project tree, the
// panel and its messages, the open dialogs as data, what waits for an answer (a message box, a popup, a
// picker), and the diagram on show as SVG.
//
// Every public method may be called from any thread; the session itself is only touched by the worker.
#include "cli.hpp"
#include "transcript.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

namespace orvex::app {

// JSON text for the page; texts that are not UTF-8 get replacement characters instead of failing.
std::string pageJson(const Json& j);

class WebSession {
public:
    WebSession(const SessionOptions& options, std::filesystem::path repo);
    ~WebSession();
    WebSession(const WebSession&) = delete;
    WebSession& operator=(const WebSession&) = delete;

    // Starts the worker and waits until the repository is open and the add-in loaded, or failed to load.
    // Throws UserError when the file cannot be used.
    void start();
    // Performs one line of the gesture language and waits until the session waits for input again. The
    // result: {"ok", "error" (a malformed line, or the session has ended), "events" (what the gesture caused,
    // as the transcript's JSON events), "version" (of the state that followed)}.
    Json perform(const std::string& line);
    // Shows a diagram in the page: what the person looks at, no gesture.
    Json view(std::int32_t diagramId);
    // The latest state as JSON text, and its version (1 after start, one more after each change).
    std::pair<std::uint64_t, std::string> state() const;
    // Waits until a state newer than `after` is published, the session ends, or the time passes; true when a
    // newer state is there.
    bool waitState(std::uint64_t after, std::chrono::milliseconds timeout) const;
    // The gestures performed so far as a script; refused and malformed lines are kept as comments so that the
    // line numbers stay those of the transcript.
    std::string script() const;
    // The transcript so far, as `orvex run` prints it.
    std::string transcriptText() const;
    // The file chooser that waits for the person's answer ({"title", "initialDir", "filter", "fileName"}),
    // null when none does.
    Json fileChooser() const;
    bool ended() const;
    // Ends the session (EA_FileClose, EA_Disconnect) and the worker; safe to call twice.
    void stop();

private:
    struct Shared;
    struct Worker;
    std::unique_ptr<Shared> shared_;
};

} // namespace orvex::app
