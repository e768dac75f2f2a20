#pragma once
// One end of a relay connection, the same at both ends: each end publishes its own objects (its root, and
// whatever it hands over in calls) and calls the other end's objects through proxies.
//
// Calls are synchronous and nested on one thread: while an end waits for the answer to its call, the calls
// the other end makes meanwhile (a callback from inside the call) are served first, to any depth, and the
// answer that arrives next always belongs to the innermost call waiting. An end that is not calling serves
// nothing until serve() is called or it makes a call of its own.
//
// Objects travel as handles: a side (the listening end's table or the connecting end's) and a number. Each
// time an end sends one of its objects it counts one more reference the other end holds; the other end
// keeps one proxy per handle and, when that proxy goes, gives back every reference it received in one
// Release. An object is dropped from its table when every reference is given back, so a handle sent again
// while a Release is on its way stays valid. The root is handle 1 of each side.
//
// A lost connection fails every later call with DISP_E_EXCEPTION and a text that says so; a peer that
// breaks the protocol (a frame over the limit, an unknown message, a handle it does not hold) is lost too.
#include "platform/com/dispatch.hpp"
#include "platform/host_relay/protocol.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace orvex::host_relay {

class Connection : public std::enable_shared_from_this<Connection> {
public:
    // Makes the objects the other end asks this end to create by ProgID (a tab's control).
    using Factory = std::function<std::shared_ptr<com::IUnknown>(const std::string& progId)>;

    // The end of `socket`, after the handshake: `mine` is this end's side (Server for the end that listened),
    // `root` the object this end offers as handle 1 (may be null: calls on it then fail).
    static std::shared_ptr<Connection> open(Socket socket, Side mine, std::shared_ptr<com::IDispatch> root);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The proxy of the other end's root.
    std::shared_ptr<com::IDispatch> peerRoot();
    // Serves the other end's calls until it closes the connection. RelayError when it breaks the protocol or
    // the connection fails.
    void serve();
    // Serves the other end's calls until `done` answers true after one of them (the other end's setup calls,
    // ended by one that says it is ready). RelayError when the other end closes first, breaks the protocol,
    // or sends nothing for `wait`.
    void serveUntil(const std::function<bool()>& done, std::chrono::milliseconds wait);
    // Asks the other end to create the object of `progId` on its side; null when it cannot.
    std::shared_ptr<com::IDispatch> createOnPeer(const std::string& progId);
    void setFactory(Factory factory);
    // Ends the connection (the other end's serve() returns, its calls fail) and lets go of every object the
    // other end held.
    void close();

    // Why the connection is gone; empty while it works.
    std::string lostReason() const;
    bool lost() const { return !lostReason().empty(); }
    // Objects of this end (the root included) the other end has not given back.
    std::size_t liveHandles() const { return live_; }
    Side side() const { return mine_; }

    // For the proxies (connection.cpp).
    struct Access;

private:
    Connection(Socket socket, Side mine, std::shared_ptr<com::IDispatch> root);

    struct Export {
        std::shared_ptr<com::IDispatch> object;
        std::uint32_t refs = 0;
    };
    class Proxy;

    ObjectRef put(const std::shared_ptr<com::IDispatch>& d);
    std::shared_ptr<com::IDispatch> get(ObjectRef o);
    void send(const Writer& w);
    // Sends a request and waits for its answer, serving the other end's requests meanwhile.
    Reader call(const Writer& request, Op answer);
    // Serves one request; false when the frame is not one.
    bool serveRequest(Reader& r, Op op);
    void names(Reader& r);
    void invoke(Reader& r);
    void create(Reader& r);
    void release(Reader& r);
    void lose(const std::string& why);
    // A proxy went: its references go back to the other end (at once, or with this end's next message when
    // another thread is using the connection).
    void proxyGone(const Proxy* proxy, std::uint32_t handle, std::uint32_t refs);
    void flushReleases();

    Side mine_;
    Side peer_;
    Socket socket_;
    Factory factory_;
    // Held by the thread that sends and reads; re-entered by the calls served inside a call.
    mutable std::recursive_mutex mutex_;
    std::string lost_;
    std::map<std::uint32_t, Export> exports_;
    std::map<const com::IDispatch*, std::uint32_t> exportedAs_;
    std::uint32_t nextHandle_ = 2;
    std::atomic<std::size_t> live_{0};
    int depth_ = 0;

    // The proxies alive, by handle, and the releases not sent yet; proxies may go on any thread.
    mutable std::mutex importsMutex_;
    std::map<std::uint32_t, std::pair<const Proxy*, std::weak_ptr<Proxy>>> imports_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pendingReleases_;
};

// How deep calls may nest (a callback inside a call inside a callback ...) before the innermost one fails.
constexpr int kMaxCallDepth = 200;

} // namespace orvex::host_relay
