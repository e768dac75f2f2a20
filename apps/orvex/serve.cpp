// `orvex serve FILE`: one repository, one session, one page. The server listens on the loopback address
// unless told otherwise, and answers only requests that carry the token it printed: the page, its script and
// style, the state, the live updates (server-sent events), the gestures, and the recorded script.
#include "serve.hpp"

#include "platform/help/language_module.hpp"
#include "platform/host_relay/socket.hpp"
#include "serve_assets.hpp"
#include "serve_files.hpp"
#include "serve_session.hpp"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <httplib.h>
#include <optional>
#include <ostream>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace orvex::app {

std::string randomToken() {
    return host_relay::randomHex(16);
}

bool tokenMatches(const std::string& text, const std::string& token) {
    return host_relay::tokensMatch(text, token);
}

namespace {

bool isLoopback(const std::string& address) {
    return address == "127.0.0.1" || address == "::1" || address == "localhost";
}

// Texts that are not UTF-8 (a file name on disk may be anything) are sent with replacement characters.
void sendJson(httplib::Response& res, const Json& j) {
    res.set_content(j.dump(-1, ' ', false, Json::error_handler_t::replace),
                    "application/json; charset=utf-8");
}

// The page, with the token written into its links.
std::string pageText(const std::string& token) {
    const WebAsset* page = findWebAsset("index.html");
    std::string text(page->data);
    const std::string mark = "@TOKEN@";
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + token.size()))
        text.replace(at, mark.size(), token);
    return text;
}

std::string cookieValue(const std::string& header, const std::string& name) {
    std::size_t at = 0;
    while (at < header.size()) {
        const std::size_t end = std::min(header.find(';', at), header.size());
        std::string part = header.substr(at, end - at);
        part.erase(0, part.find_first_not_of(' '));
        if (part.rfind(name + "=", 0) == 0) return part.substr(name.size() + 1);
        at = end + 1;
    }
    return {};
}

// The help file inside the help folder that a relative path names; nothing for anything outside it.
std::optional<std::filesystem::path> helpFile(const std::string& relative) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(help::modulePath().parent_path() / "Orvex.chm", ec);
    if (ec) return std::nullopt;
    const fs::path file = fs::weakly_canonical(base.parent_path() / fs::u8path(relative), ec);
    if (ec || !fs::is_regular_file(file, ec)) return std::nullopt;
    const auto [end, inside] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    if (end != base.end()) return std::nullopt;
    return file;
}

// A picture the dialogs show (the about box's banner): an image file beside the add-in, named without a
// folder.
std::optional<std::filesystem::path> pictureFile(const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path file(name);
    if (name.empty() || file != file.filename() || name[0] == '.') return std::nullopt;
    const std::string ext = file.extension().string();
    if (ext != ".svg" && ext != ".png" && ext != ".jpg" && ext != ".jpeg" && ext != ".gif")
        return std::nullopt;
    std::error_code ec;
    const fs::path full = help::modulePath().parent_path() / file;
    if (!fs::is_regular_file(full, ec)) return std::nullopt;
    return full;
}

std::string readWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string contentTypeOf(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".htm" || ext == ".html") return "text/html; charset=utf-8";
    if (ext == ".css") return "text/css";
    if (ext == ".svg") return "image/svg+xml";
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".gif") return "image/gif";
    return "application/octet-stream";
}

// A file's bytes with its type; 404 with the text `missing` when there is no file.
void sendFile(httplib::Response& res, const std::optional<std::filesystem::path>& file, const char* missing) {
    if (!file) {
        res.status = 404;
        res.set_content(missing, "text/plain");
        return;
    }
    res.set_content(readWhole(*file), contentTypeOf(*file).c_str());
}

// Opens the page in the desktop's browser, without a shell between.
void openInBrowser(const std::string& url, std::ostream& err) {
    pid_t pid = 0;
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        err << "orvex: could not start xdg-open; open the address above in a browser\n";
        return;
    }
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
}

} // namespace

int runServe(const ServeRequest& request, const SessionOptions& options, std::ostream& out,
             std::ostream& err) {
    if (request.port < 0 || request.port > 65535)
        throw UserError("--port takes a number from 0 to 65535, not " + std::to_string(request.port));
    // SIGINT and SIGTERM end the server; they are taken by one thread, and every thread started from here on
    // leaves them to it.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigset_t previousMask;
    pthread_sigmask(SIG_BLOCK, &stopSignals, &previousMask);
    struct RestoreMask {
        sigset_t mask;
        ~RestoreMask() { pthread_sigmask(SIG_SETMASK, &mask, nullptr); }
    } restore{previousMask};

    WebSession session(options, request.repo);
    session.start();

    const std::string token = randomToken();
    httplib::Server server;
    // Answers are small and the page waits for each: no waiting for more bytes to fill a packet.
    server.set_tcp_nodelay(true);
    server.set_pre_routing_handler([&](const httplib::Request& req, httplib::Response& res) {
        bool tokenOk = req.has_param("token") && tokenMatches(req.get_param_value("token"), token);
        // The help pages link to one another without the token: the page's cookie (sent by the browser only
        // to the help pages, and never from another site's page) carries it there.
        if (!tokenOk && req.path.rfind("/help/", 0) == 0)
            tokenOk = tokenMatches(cookieValue(req.get_header_value("Cookie"), "orvex_token"), token);
        // A page of another site may not use this one: a request that says where it comes from must come
        // from this server's own page.
        bool sameOrigin = true;
        if (req.has_header("Origin"))
            sameOrigin = req.get_header_value("Origin") == "http://" + req.get_header_value("Host");
        if (tokenOk && sameOrigin) return httplib::Server::HandlerResponse::Unhandled;
        res.status = 403;
        res.set_content("forbidden: this address needs the token orvex serve printed\n", "text/plain");
        return httplib::Server::HandlerResponse::Handled;
    });
    server.Get("/", [&](const httplib::Request&, httplib::Response& res) {
        res.set_header("Set-Cookie", "orvex_token=" + token + "; Path=/help/; HttpOnly; SameSite=Strict");
        res.set_content(pageText(token), "text/html; charset=utf-8");
    });
    // The shipped help pages, as the add-in's help requests name them ("Orvex.chm/compilación.htm"): only
    // files inside the help folder beside the add-in.
    server.Get(R"(/help/(.+))", [](const httplib::Request& req, httplib::Response& res) {
        sendFile(res, helpFile(req.matches[1]), "no such help page\n");
    });
    // The pictures the dialogs show, from beside the add-in.
    server.Get(R"(/picture/([^/]+))", [](const httplib::Request& req, httplib::Response& res) {
        sendFile(res, pictureFile(req.matches[1]), "no such picture\n");
    });
    for (const char* name : {"app.js", "style.css"}) {
        const WebAsset* asset = findWebAsset(name);
        server.Get(std::string("/") + name, [asset](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(asset->data), std::string(asset->type).c_str());
        });
    }
    server.Get("/api/state", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(session.state().second, "application/json; charset=utf-8");
    });
    server.Get("/api/events", [&](const httplib::Request&, httplib::Response& res) {
        res.set_header("Cache-Control", "no-store");
        auto sent = std::make_shared<std::uint64_t>(0);
        res.set_chunked_content_provider("text/event-stream",
                                         [&session, sent](std::size_t, httplib::DataSink& sink) {
                                             if (!sink.is_writable()) return false;
                                             std::string chunk;
                                             if (session.waitState(*sent, std::chrono::seconds(10))) {
                                                 auto [version, text] = session.state();
                                                 *sent = version;
                                                 chunk = "data: " + text + "\n\n";
                                             } else {
                                                 chunk = ": waiting\n\n";
                                             }
                                             if (!sink.write(chunk.data(), chunk.size())) return false;
                                             if (session.ended() && chunk[0] == 'd') {
                                                 sink.done();
                                             }
                                             return true;
                                         });
    });
    // The answer carries the state that followed the gesture, so that the page draws it without asking again.
    auto withState = [&session](const Json& answer, httplib::Response& res) {
        auto [version, text] = session.state();
        std::string body = pageJson(answer);
        if (answer.value("version", std::uint64_t{0}) != 0 &&
            version >= answer["version"].get<std::uint64_t>())
            body = body.substr(0, body.size() - 1) + ",\"state\":" + text + "}";
        res.set_content(body, "application/json; charset=utf-8");
    };
    server.Post("/api/gesture", [&](const httplib::Request& req, httplib::Response& res) {
        withState(session.perform(req.body), res);
    });
    server.Post("/api/view", [&](const httplib::Request& req, httplib::Response& res) {
        std::int32_t id = 0;
        try {
            id = req.has_param("diagram") ? std::stoi(req.get_param_value("diagram")) : 0;
        } catch (const std::exception&) {
            res.status = 400;
            sendJson(res, Json{{"ok", false}, {"error", "diagram takes a number"}});
            return;
        }
        withState(session.view(id), res);
    });
    // The file chooser's folders, read only while the add-in's file chooser waits for the person.
    server.Get("/api/files", [&](const httplib::Request& req, httplib::Response& res) {
        const Json chooser = session.fileChooser();
        if (chooser.is_null()) {
            res.status = 409;
            sendJson(res, Json{{"error", "no file chooser is open"}});
            return;
        }
        std::error_code ec;
        sendJson(res, chooserView(std::filesystem::absolute(request.repo, ec).parent_path(),
                                  std::filesystem::path(chooser.value("initialDir", "")),
                                  req.get_param_value("dir"), req.get_param_value("name")));
    });
    server.Get("/api/script", [&](const httplib::Request&, httplib::Response& res) {
        res.set_header("Content-Disposition", "attachment; filename=\"session.orvexs\"");
        res.set_content(session.script(), "text/plain; charset=utf-8");
    });
    server.Get("/api/transcript", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(session.transcriptText(), "text/plain; charset=utf-8");
    });

    const int port = request.port == 0
                         ? server.bind_to_any_port(request.listen)
                         : (server.bind_to_port(request.listen, request.port) ? request.port : -1);
    if (port <= 0) {
        session.stop();
        throw UserError("cannot listen on " + request.listen + " port " + std::to_string(request.port));
    }
    const std::string host =
        request.listen.find(':') != std::string::npos ? "[" + request.listen + "]" : request.listen;
    const std::string url = "http://" + host + ":" + std::to_string(port) + "/?token=" + token;
    out << "orvex serves " << request.repo.string() << " at " << url << "\n";
    if (!isLoopback(request.listen))
        out << "warning: listening on " << request.listen
            << ", not only on this computer: anyone with the address above can use the file\n";
    out << "Ctrl-C stops it.\n";
    out.flush();
    if (request.open) openInBrowser(url, err);

    std::atomic<bool> signalled{false};
    std::thread stopper([&server, &session, &signalled, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        signalled = true;
        // The session first (a dialog open in the page is cancelled, the file closed), which also ends the
        // live updates the server waits for.
        session.stop();
        server.stop();
    });
    server.listen_after_bind();
    // When the server ended by itself, the thread still waits for its signal: send it one.
    if (!signalled) pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    session.stop();
    out << "orvex: the session on " << request.repo.string() << " is closed\n";
    return kExitOk;
}

} // namespace orvex::app
