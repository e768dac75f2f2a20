// The session's end of the add-in in another process: the services it offers, and the process started,
// connected and stopped.
#include "addin_process.hpp"

#include "platform/help/language_module.hpp"
#include "platform/host_relay/server.hpp"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Passed to posix_spawnp so that the child starts with this process's environment unchanged.
extern char** environ;

namespace orvex::app {

namespace srv = session_services;

std::vector<std::string> commandWords(const std::string& command) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false, escaped = false;
    for (char c : command) {
        if (escaped) {
            word.push_back(c);
            escaped = false;
        } else if (c == '\\') {
            escaped = true;
            inWord = true;
        } else if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\n')) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word.push_back(c);
            inWord = true;
        }
    }
    if (escaped) word.push_back('\\');
    if (quoted) throw UserError("--addin-process: a quote is not closed in \"" + command + "\"");
    if (inWord) words.push_back(word);
    if (words.empty()) throw UserError("--addin-process needs a command, not an empty text");
    return words;
}

// Every key but kToday is always present. An unset registry is sent as an empty string, and
// absolute() with an error code yields an empty path instead of throwing. The server entry is made
// absolute from help::modulePath().
std::map<std::string, std::string> addinSettings(const SessionOptions& options,
                                                 const space::LocaleSettings& locale) {
    std::map<std::string, std::string> s;
    // Absolute, since the process may start elsewhere.
    std::error_code ec;
    s[srv::kRegistry] = options.registry ? std::filesystem::absolute(*options.registry, ec).string() : "";
    // The server path the session registered (--server, or where the session's program is).
    s[srv::kServer] = std::filesystem::absolute(help::modulePath(), ec).string();
    s[srv::kDecimalSeparator] = std::string(1, locale.decimalSeparator);
    s[srv::kShortDateFormat] = locale.shortDateFormat;
    s[srv::kCenturyWindow] = std::to_string(locale.twoDigitYearCenturyWindow);
    // kToday is sent only when the locale fixes a date, as zero-padded year-month-day: year 7,
    // month 3, day 9 gives "0007-03-09".
    if (locale.today) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", static_cast<int>(locale.today->year),
                      static_cast<int>(locale.today->month), static_cast<int>(locale.today->day));
        s[srv::kToday] = buf;
    }
    return s;
}

namespace {

// A folder only this user may enter, for the ready file; removed with what it holds.
struct PrivateFolder {
    std::filesystem::path path;
    // mkdtemp fills in the XXXXXX in the buffer in place and creates the folder with owner-only
    // permissions, so path holds the name actually made.
    PrivateFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvex-addin-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw UserError("--addin-process: cannot make a private folder for the ready file");
        path = pattern;
    }
    ~PrivateFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// A normal exit with 3 reads "exit code 3"; a process stopped by SIGKILL reads "signal 9".
std::string statusText(int status) {
    if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

} // namespace

AddinProcess::AddinProcess(const std::string& command,
                           std::shared_ptr<session_services::SessionServices> services,
                           std::chrono::seconds wait)
    : command_(command), services_(std::move(services)) {
    // Splitting first means an empty or unclosed command is refused before any folder, listener or
    // process exists.
    std::vector<std::string> words = commandWords(command);
    PrivateFolder folder;
    const auto readyFile = folder.path / "ready";
    host_relay::Listener listener;
    try {
        listener.writeEndpointFile(readyFile);
    } catch (const host_relay::RelayError& e) {
        throw UserError(std::string("--addin-process: ") + e.what());
    }
    words.push_back("--ready-file");
    words.push_back(readyFile.string());
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    // What the process prints goes to the session's standard error, never into the transcript.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, 2, 1);
    pid_t pid = 0;
    // posix_spawnp searches PATH for argv[0] and returns an errno value instead of setting errno,
    // hence strerror(spawned).
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw UserError("--addin-process: cannot start \"" + words[0] + "\": " + std::strerror(spawned),
                        kExitToolFailed);
    pid_ = pid;

    // One deadline covers both connecting and getting ready, so wait bounds the whole start.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // A throwing constructor means the destructor never runs, so fail calls finish itself to stop
    // the child before throwing.
    const auto fail = [&](const std::string& why) {
        finish();
        throw UserError("the add-in process \"" + command_ + "\" " + why, kExitToolFailed);
    };
    host_relay::Socket socket;
    while (!socket.valid()) {
        try {
            // Each RelayError from the 100 ms accept is taken as no connection yet. Between tries,
            // the child's exit is checked without waiting, and then the deadline is checked.
            socket = listener.acceptAuthenticated(std::chrono::milliseconds(100));
        } catch (const host_relay::RelayError&) {
            if (const std::string end = ended(std::chrono::milliseconds(0)); !end.empty())
                fail("ended before it connected (" + end + ")");
            if (std::chrono::steady_clock::now() >= deadline)
                fail("did not connect within " + std::to_string(wait.count()) + " s");
        }
    }
    connection_ = host_relay::Connection::open(std::move(socket), host_relay::Side::Server, services_);
    try {
        // This is the time left after connecting. It is clamped to at least 1 ms so that
        // serveUntil gets a positive timeout even when the deadline has passed.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Serving is needed before ready because the child sets itself up by calling back into
        // services_ (settings, attaching services, named objects).
        connection_->serveUntil([this] { return services_->ready(); },
                                std::max(left, std::chrono::milliseconds(1)));
    } catch (const host_relay::RelayError& e) {
        // Half a second lets a child that broke the connection finish exiting, so that its status
        // joins the message.
        const std::string end = ended(std::chrono::milliseconds(500));
        fail("was not ready: " + std::string(e.what()) + (end.empty() ? "" : " (" + end + ")"));
    }
}

AddinProcess::~AddinProcess() {
    finish();
}

std::string AddinProcess::ended(std::chrono::milliseconds wait) {
    // Once the child is reaped, the saved status_ answers every later call; before any process was
    // started it is empty.
    if (pid_ < 0) return status_;
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        int status = 0;
        // WNOHANG returns 0 while the child runs. Polling every 20 ms until the wait runs out, a
        // wait of 0 checks once. A negative result is recorded as "ended".
        const pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == pid_ || r < 0) {
            pid_ = -1;
            status_ = r < 0 ? "ended" : statusText(status);
            return status_;
        }
        if (std::chrono::steady_clock::now() >= until) return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string AddinProcess::lostReason() {
    std::string why = connection_ ? connection_->lostReason() : "the relay's connection was closed";
    if (const std::string end = ended(std::chrono::milliseconds(500)); !end.empty()) why += " (" + end + ")";
    return why;
}

void AddinProcess::finish() {
    if (connection_) connection_->close();
    // Once the child is reaped, pid_ is below 0, so a second call returns here. A connected child
    // gets 5 s to exit after the close, while one that never connected is checked once.
    if (pid_ < 0) return;
    // The process ends when the connection closes; one that does not (or never connected) is stopped.
    if (ended(connection_ ? std::chrono::milliseconds(5000) : std::chrono::milliseconds(0)).empty()) {
        ::kill(pid_, SIGKILL);
        // After SIGKILL this waits up to 5 s to reap the child, which also sets status_.
        ended(std::chrono::seconds(5));
    }
}

} // namespace orvex::app
