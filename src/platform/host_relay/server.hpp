#pragma once
// The serving end of the relay: a listener on the loopback address that admits only a peer that knows its
// token, and a server that runs the peer's late-bound calls on a root com::IDispatch.
//
// The connection is symmetric (connection.hpp): the root's callers may pass objects of their own, which the
// server's side calls back through proxies while the call that brought them is served.
#include "platform/com/dispatch.hpp"
#include "platform/host_relay/socket.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace orvex::host_relay {

// Where a client finds the server and what it must say first.
struct Endpoint {
    std::uint16_t port = 0;
    std::string token;
};

// The endpoint file: the port on the first line, the token on the second.
std::string endpointText(const Endpoint& e);
// Reads an endpoint file; RelayError when it is missing or malformed.
Endpoint readEndpointFile(const std::filesystem::path& path);

class Listener {
public:
    // Listens on 127.0.0.1 with a port chosen by the system and a fresh random token.
    Listener();
    const Endpoint& endpoint() const { return endpoint_; }
    // Writes the endpoint to `path`, readable by its owner only.
    void writeEndpointFile(const std::filesystem::path& path) const;
    // The first connection whose first message is the token; connections that send anything else, or
    // nothing within a few seconds, are dropped. RelayError when none came within `wait`.
    Socket acceptAuthenticated(std::chrono::milliseconds wait);

private:
    Socket socket_;
    Endpoint endpoint_;
};

class Server {
public:
    explicit Server(std::shared_ptr<com::IDispatch> root);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Serves the calls that arrive on `connection` until the peer closes it. RelayError when the peer
    // breaks the protocol or the connection fails.
    void serve(Socket connection);
    // While a call is being served: asks the peer to create the object of `progId` on its side (the way a
    // host creates a tab's control in the add-in's process). Null when it cannot.
    std::shared_ptr<com::IDispatch> createOnClient(const std::string& progId);
    // While a call is being served: the proxy of the client's root (null when there is no connection).
    std::shared_ptr<com::IDispatch> clientRoot();
    // Objects of the table (the root included) the peer has not released.
    std::size_t liveHandles() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace orvex::host_relay
