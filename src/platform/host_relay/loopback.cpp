/*
 * Runs a Server on its own thread, accepting one authenticated connection from a fresh Listener,
 * and connects a Client from the constructing thread. The server thread keeps any exception's text
 * in failure_; finish() closes the client so serve() returns, then joins.
 */
#include "platform/host_relay/loopback.hpp"

namespace orvex::host_relay {

LoopbackRelay::LoopbackRelay(std::shared_ptr<com::IDispatch> root, std::shared_ptr<com::IDispatch> clientRoot)
    : server_(std::move(root)) {
    auto listener = std::make_shared<Listener>();
    const Endpoint endpoint = listener->endpoint();
    // The lambda holds its own copy of listener, so the listener outlives the constructor.
    thread_ = std::thread([this, listener] {
        try {
            server_.serve(listener->acceptAuthenticated(std::chrono::seconds(30)));
        } catch (const std::exception& e) {
            failure_ = e.what();
        }
    });
    try {
        client_ = Client::connect(endpoint, std::move(clientRoot));
    } catch (...) {
        // The listener gives up after its wait; the thread ends then.
        thread_.join();
        throw;
    }
}

LoopbackRelay::~LoopbackRelay() {
    finish();
}

std::string LoopbackRelay::finish() {
    // Closing the client first is what lets the server's serve() return, so the join does not wait
    // forever.
    if (client_) client_->close();
    if (thread_.joinable()) thread_.join();
    return failure_;
}

} // namespace orvex::host_relay
