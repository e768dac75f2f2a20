/*
 * Admits one authenticated client to the relay and serves its calls. Listener binds a loopback
 * socket and makes a random token, which writeEndpointFile publishes. acceptAuthenticated then
 * admits the first client whose Hello frame carries that token and answers it with Welcome.
 * Server::serve wraps the admitted socket in a Connection bound to the root object and records it
 * under a mutex so other threads can reach it. It then blocks until the peer is done;
 * createOnClient, clientRoot and liveHandles all act on that recorded connection.
 */
#include "platform/host_relay/server.hpp"

#include "platform/host_relay/connection.hpp"
#include "platform/host_relay/protocol.hpp"

#include <charconv>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

namespace orvex::host_relay {

namespace {

// 32 random bytes give a 64-character hex token.
constexpr std::size_t kTokenBytes = 32;
// Each accepted connection gets this long to send its Hello, counted apart from the caller's
// overall wait.
constexpr std::chrono::milliseconds kHelloWait{5000};

} // namespace

std::string endpointText(const Endpoint& e) {
    // Port 5123 with token ab12 becomes "5123\nab12\n", which readEndpointFile reads back line by
    // line.
    return std::to_string(e.port) + "\n" + e.token + "\n";
}

Endpoint readEndpointFile(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw RelayError("cannot read the relay's endpoint file \"" + path.string() + "\"");
    std::string portLine, token;
    std::getline(f, portLine);
    std::getline(f, token);
    // Trailing carriage returns and spaces are trimmed, so a file saved with Windows line ends
    // ("5123\r") still parses.
    for (std::string* s : {&portLine, &token})
        while (!s->empty() && (s->back() == '\r' || s->back() == ' '))
            s->pop_back();
    Endpoint e;
    unsigned port = 0;
    // from_chars must consume the whole line, so "5123x" or an empty line fails; port 0, ports
    // above 65535 and an empty token are refused as well.
    auto [at, ec] = std::from_chars(portLine.data(), portLine.data() + portLine.size(), port);
    if (ec != std::errc() || at != portLine.data() + portLine.size() || port == 0 || port > 65535 ||
        token.empty())
        throw RelayError("\"" + path.string() + "\" is not a relay endpoint file");
    e.port = static_cast<std::uint16_t>(port);
    e.token = token;
    return e;
}

Listener::Listener() : socket_(Socket::listenLoopback()) {
    endpoint_.port = socket_.localPort();
    // Made once per listener; every client must present exactly this value.
    endpoint_.token = randomHex(kTokenBytes);
}

void Listener::writeEndpointFile(const std::filesystem::path& path) const {
    writePrivateFile(path, endpointText(endpoint_));
}

Socket Listener::acceptAuthenticated(std::chrono::milliseconds wait) {
    // One deadline covers every connection tried, so clients that fail the handshake use up the
    // caller's wait instead of restarting it.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // With no time left, an invalid socket stands in for the accept call, so the throw below
        // fires.
        Socket c = left.count() > 0 ? socket_.accept(left) : Socket();
        if (!c.valid())
            throw RelayError("no client connected within " +
                             std::to_string(std::chrono::duration_cast<std::chrono::seconds>(wait).count()) +
                             " s");
        try {
            std::string frame;
            // kMaxHelloFrame bounds what an unproven peer can make the server allocate: the op
            // byte, a four-byte count and 64 UTF-16 units come to 133 bytes, under 256. A peer
            // that stays silent or closes is skipped, and leaving the loop body destroys c, which
            // closes it.
            if (!c.readable(kHelloWait) || !readFrame(c, frame, kMaxHelloFrame)) continue;
            Reader r(std::move(frame));
            if (r.op() != Op::Hello) continue;
            const std::string token = r.text();
            // Trailing bytes after the token also disqualify the Hello, and tokensMatch compares
            // without stopping early.
            if (!r.atEnd() || !tokensMatch(token, endpoint_.token)) continue;
            sendFrame(c, Writer(Op::Welcome));
            return c;
        } catch (const RelayError&) {
            // A peer that does not speak the protocol is dropped like one with a wrong token.
        }
    }
}

struct Server::State {
    std::shared_ptr<com::IDispatch> root;
    // The connection being served; read by other threads (liveHandles), hence the lock.
    mutable std::mutex mutex;
    std::shared_ptr<Connection> connection;

    // Returns a copy of the pointer, so the caller keeps the connection alive after the lock is
    // released.
    std::shared_ptr<Connection> current() const {
        std::lock_guard lock(mutex);
        return connection;
    }
};

Server::Server(std::shared_ptr<com::IDispatch> root) : state_(std::make_unique<State>()) {
    state_->root = std::move(root);
}

Server::~Server() = default;

void Server::serve(Socket connection) {
    auto c = Connection::open(std::move(connection), Side::Server, state_->root);
    {
        std::lock_guard lock(state_->mutex);
        // Recorded before serve() runs so that createOnClient and clientRoot work during the calls
        // it serves.
        state_->connection = c;
    }
    // Closes the connection however serve() ends, whether by return or by exception.
    struct Done {
        std::shared_ptr<Connection>& c;
        ~Done() { c->close(); }
    } done{c};
    c->serve();
}

std::shared_ptr<com::IDispatch> Server::createOnClient(const std::string& progId) {
    auto c = state_->current();
    // Null when nothing is being served or the connection is lost, rather than sending on a dead
    // socket.
    if (!c || c->lost()) return nullptr;
    return c->createOnPeer(progId);
}

std::shared_ptr<com::IDispatch> Server::clientRoot() {
    auto c = state_->current();
    return c && !c->lost() ? c->peerRoot() : nullptr;
}

std::size_t Server::liveHandles() const {
    auto c = state_->current();
    return c ? c->liveHandles() : 0;
}

} // namespace orvex::host_relay
