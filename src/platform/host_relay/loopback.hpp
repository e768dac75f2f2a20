#pragma once
// A relay inside one process: the server on a thread of its own and the client on the caller's, connected
// through the loopback address exactly as two processes would be (tests, and `orvex run --relayed`).
#include "platform/host_relay/client.hpp"
#include "platform/host_relay/server.hpp"

#include <memory>
#include <string>
#include <thread>

namespace orvex::host_relay {

class LoopbackRelay {
public:
    // `clientRoot` is what the client offers the server as its own root (none by default).
    explicit LoopbackRelay(std::shared_ptr<com::IDispatch> root,
                           std::shared_ptr<com::IDispatch> clientRoot = {});
    ~LoopbackRelay();
    LoopbackRelay(const LoopbackRelay&) = delete;
    LoopbackRelay& operator=(const LoopbackRelay&) = delete;

    Server& server() { return server_; }
    Client& client() { return *client_; }
    // The client's proxy of the root.
    std::shared_ptr<com::IDispatch> root() { return client_->root(); }
    // Closes the connection and waits for the server's thread; why the server stopped when it failed,
    // empty when it ended because the client closed.
    std::string finish();

private:
    Server server_;
    std::shared_ptr<Client> client_;
    std::thread thread_;
    std::string failure_;
};

} // namespace orvex::host_relay
