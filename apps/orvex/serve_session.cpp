// The web page's session: a worker thread plays the session; the page's gestures wait in a queue and the
// worker takes them one by one whenever the session asks for input (between gestures, and while a dialog,
// a message box, a popup or a picker waits for the person).
#include "serve_session.hpp"

#include "platform/host/repository.hpp"
#include "platform/host/store.hpp"
#include "platform/render/render.hpp"
#include "platform/toolkit/form.hpp"
#include "script.hpp"
#include "serve_state.hpp"
#include "session.hpp"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace orvex::app {

namespace {

struct Command {
    bool view = false;
    std::string line;
    std::int32_t diagram = 0;
    std::uint64_t ticket = 0;
};

// How many transcript events the page's log keeps.
constexpr std::size_t kLogEvents = 200;

} // namespace

// Names read from the file or the disk need not be UTF-8: they reach the page with replacement characters.
std::string pageJson(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace {} // namespace

// What the worker and the server's threads share, under one mutex.
struct WebSession::Shared {
    SessionOptions options;
    std::filesystem::path repo;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::deque<Command> queue;
    std::uint64_t nextTicket = 1;
    std::uint64_t doneTicket = 0;
    std::map<std::uint64_t, Json> results;
    std::uint64_t version = 0;
    std::string stateText = "{}";
    Json fileChooser = nullptr;
    std::vector<std::string> scriptLines;
    std::string transcript;
    bool started = false;
    bool stopping = false;
    bool ended = false;
    std::string startError;
    int startErrorCode = 0;
    std::thread thread;

    void runWorker();
};

// The worker's side: the gesture source the session pulls from, and the state it publishes.
struct WebSession::Worker : GestureSource {
    explicit Worker(Shared& shared) : s(shared) {}

    Shared& s;
    std::ostringstream text;
    Transcript transcript{text, TranscriptFormat::Text};
    Session* session = nullptr;
    WaitingDriver* waiting = nullptr;
    std::vector<Json> events;
    std::optional<Gesture> pending;
    std::uint64_t ticket = 0;              // the command being performed
    std::size_t ticketEvents = 0;          // where its events start
    std::optional<std::size_t> ticketLine; // its line in the script
    std::string ticketError;
    std::int32_t diagram = 0; // on show, 0 for none
    Json shown = nullptr;     // the item the add-in last showed in the project tree

    const Gesture* peek() override {
        if (pending) return &*pending;
        while (true) {
            publish();
            Command c;
            {
                std::unique_lock lock(s.mutex);
                s.changed.wait(lock, [&] { return s.stopping || !s.queue.empty(); });
                if (s.queue.empty()) return nullptr;
                c = std::move(s.queue.front());
                s.queue.pop_front();
            }
            ticket = c.ticket;
            ticketEvents = events.size();
            ticketLine.reset();
            ticketError.clear();
            if (c.view) {
                diagram = c.diagram;
                continue;
            }
            if (c.line.find_first_of("\r\n") != std::string::npos) {
                ticketError = "one gesture per line";
                continue;
            }
            std::size_t lineNo = 0;
            {
                std::lock_guard lock(s.mutex);
                lineNo = s.scriptLines.size() + 1;
            }
            try {
                pending = parseGesture(c.line, static_cast<int>(lineNo));
            } catch (const ScriptError& e) {
                ticketError = e.what();
                continue;
            }
            if (!pending) {
                ticketError = "no gesture in \"" + c.line + "\"";
                continue;
            }
            std::lock_guard lock(s.mutex);
            s.scriptLines.push_back(c.line);
            ticketLine = lineNo - 1;
            return &*pending;
        }
    }

    Gesture take() override {
        Gesture g = std::move(*pending);
        pending.reset();
        return g;
    }

    // The page's person sees refusals and tries again, as at the shell.
    bool interactive() const override { return true; }

    void onEvent(const Json& ev) {
        events.push_back(ev);
        if (ev.value("event", "") == "host") {
            const std::string call = ev.value("call", "");
            if ((call == "OpenDiagram" || call == "ReloadDiagram") && ev.contains("id"))
                diagram = ev["id"].get<std::int32_t>();
            if (call == "ShowInProjectView" && ev.contains("id") && ev.contains("type")) {
                const int type = ev["type"].get<int>();
                shown = Json{{"kind", type == 5   ? "package"
                                      : type == 8 ? "diagram"
                                                  : "element"},
                             {"id", ev["id"]}};
            }
        }
    }

    Json diagramJson(const Json& tree) {
        if (diagram == 0 || session == nullptr) return nullptr;
        host::Repository& repo = session->repository();
        Json d{{"id", diagram}, {"path", repo.pathOfDiagram(diagram)}};
        if (Json boxes = diagramBoxes(repo.store()->db(), diagram, tree); !boxes.is_null()) d.update(boxes);
        try {
            d["svg"] = render::renderDiagram(repo.store()->db(), diagram);
        } catch (const std::exception& e) {
            d["svg"] = nullptr;
            d["error"] = e.what();
        }
        return d;
    }

    // The session as the page shows it; what cannot be read is told on the page, and the session goes on.
    Json sessionState() {
        Json state = Json::object();
        if (session == nullptr) return state;
        try {
            state["tree"] = projectTree(session->repository().store()->db());
            state["panel"] = session->describePanel()["models"];
            state["messages"] = session->describeMessages()["messages"];
            Json dialogs = Json::array();
            const toolkit::Form* top = toolkit::topForm();
            for (const toolkit::Form* f : toolkit::openForms()) {
                Json jf = formJson(*f);
                jf["top"] = f == top;
                dialogs.push_back(jf);
            }
            state["dialogs"] = dialogs;
            state["pending"] = waiting ? waiting->pending() : Json(nullptr);
            state["diagram"] = diagramJson(state["tree"]);
            state["shown"] = shown;
        } catch (const std::exception& e) {
            state["error"] = std::string("the page's state could not be read: ") + e.what();
        }
        return state;
    }

    // Builds the page's state, answers the command just performed, and wakes whoever waits.
    void publish() {
        Json state = sessionState();
        Json log = Json::array();
        for (std::size_t i = events.size() > kLogEvents ? events.size() - kLogEvents : 0; i < events.size();
             ++i)
            log.push_back(events[i]);
        state["log"] = log;
        state["file"] = s.repo.filename().string();
        // The file chooser's top: it shows this folder and the folders below it only.
        std::error_code ec;
        state["folder"] = std::filesystem::absolute(s.repo, ec).parent_path().string();
        Json caused = Json::array();
        bool refused = false;
        for (std::size_t i = ticketEvents; i < events.size(); ++i) {
            caused.push_back(events[i]);
            if (events[i].value("event", "") == "refused") refused = true;
        }
        std::lock_guard lock(s.mutex);
        // A refused gesture changed nothing: it stays in the script as a comment, on its own line.
        if (refused && ticketLine) s.scriptLines[*ticketLine] = "# refused: " + s.scriptLines[*ticketLine];
        state["scriptLines"] = s.scriptLines.size();
        state["ended"] = false;
        ++s.version;
        state["version"] = s.version;
        s.stateText = pageJson(state);
        const Json& pending = state.contains("pending") ? state["pending"] : Json(nullptr);
        s.fileChooser = pending.is_object() && pending.value("kind", "") == "file" ? pending : Json(nullptr);
        s.transcript = text.str();
        if (ticket != 0) {
            Json result{{"ok", ticketError.empty()}, {"events", caused}, {"version", s.version}};
            if (!ticketError.empty()) result["error"] = ticketError;
            s.results[ticket] = std::move(result);
            s.doneTicket = ticket;
            ticket = 0;
        }
        s.changed.notify_all();
    }
};

void WebSession::Shared::runWorker() {
    Worker w(*this);
    w.transcript.observer = [&w](const Json& ev) { w.onEvent(ev); };
    std::optional<Session> session;
    try {
        session.emplace(options, w.transcript, w);
        session->open(repo);
    } catch (const UserError& e) {
        std::lock_guard lock(mutex);
        startError = e.what();
        startErrorCode = e.exitCode();
    } catch (const std::exception& e) {
        std::lock_guard lock(mutex);
        startError = e.what();
        startErrorCode = kExitToolFailed;
    }
    {
        std::lock_guard lock(mutex);
        started = true;
        changed.notify_all();
        if (!startError.empty()) {
            ended = true;
            return;
        }
    }
    w.session = &*session;
    {
        // The session stays the driver that takes the person's answers; this one tells the page what waits.
        WaitingDriver waiting(toolkit::activeDriver());
        toolkit::ScopedDriver scope(waiting);
        w.waiting = &waiting;
        while (!session->stopped()) {
            if (w.peek() == nullptr) break;
            session->perform(w.take());
        }
        w.waiting = nullptr;
    }
    // A gesture that ended the session (a damaged file) still gets its answer.
    w.publish();
    session->close();
    std::lock_guard lock(mutex);
    ended = true;
    transcript = w.text.str();
    for (auto& c : queue)
        results[c.ticket] =
            Json{{"ok", false}, {"error", "the session has ended"}, {"events", Json::array()}};
    queue.clear();
    fileChooser = nullptr;
    ++version;
    Json st = Json::parse(stateText);
    st["ended"] = true;
    st["version"] = version;
    stateText = pageJson(st);
    changed.notify_all();
}

WebSession::WebSession(const SessionOptions& options, std::filesystem::path repo)
    : shared_(std::make_unique<Shared>()) {
    shared_->options = options;
    shared_->repo = std::move(repo);
}

WebSession::~WebSession() {
    stop();
}

void WebSession::start() {
    shared_->thread = std::thread([s = shared_.get()] { s->runWorker(); });
    std::unique_lock lock(shared_->mutex);
    shared_->changed.wait(lock, [&] { return shared_->started; });
    if (!shared_->startError.empty()) {
        const std::string why = shared_->startError;
        const int code = shared_->startErrorCode;
        lock.unlock();
        stop();
        throw UserError(why, code);
    }
    // The first state (the file open, the add-in loaded) is published when the worker first waits.
    shared_->changed.wait(lock, [&] { return shared_->version > 0 || shared_->ended; });
}

Json WebSession::perform(const std::string& line) {
    Shared& s = *shared_;
    std::unique_lock lock(s.mutex);
    if (s.ended || s.stopping) return Json{{"ok", false}, {"error", "the session has ended"}};
    const std::uint64_t ticket = s.nextTicket++;
    s.queue.push_back(Command{false, line, 0, ticket});
    s.changed.notify_all();
    s.changed.wait(lock, [&] { return s.results.count(ticket) > 0; });
    Json r = std::move(s.results[ticket]);
    s.results.erase(ticket);
    return r;
}

Json WebSession::view(std::int32_t diagramId) {
    Shared& s = *shared_;
    std::unique_lock lock(s.mutex);
    if (s.ended || s.stopping) return Json{{"ok", false}, {"error", "the session has ended"}};
    const std::uint64_t ticket = s.nextTicket++;
    s.queue.push_back(Command{true, "", diagramId, ticket});
    s.changed.notify_all();
    s.changed.wait(lock, [&] { return s.results.count(ticket) > 0; });
    Json r = std::move(s.results[ticket]);
    s.results.erase(ticket);
    return r;
}

std::pair<std::uint64_t, std::string> WebSession::state() const {
    std::lock_guard lock(shared_->mutex);
    return {shared_->version, shared_->stateText};
}

bool WebSession::waitState(std::uint64_t after, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(shared_->mutex);
    shared_->changed.wait_for(lock, timeout, [&] { return shared_->version > after || shared_->stopping; });
    return shared_->version > after;
}

std::string WebSession::script() const {
    std::lock_guard lock(shared_->mutex);
    std::string out;
    for (const auto& l : shared_->scriptLines)
        out += l + "\n";
    return out;
}

std::string WebSession::transcriptText() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->transcript;
}

Json WebSession::fileChooser() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->fileChooser;
}

bool WebSession::ended() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->ended;
}

void WebSession::stop() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
        shared_->changed.notify_all();
    }
    if (shared_->thread.joinable()) shared_->thread.join();
}

} // namespace orvex::app
