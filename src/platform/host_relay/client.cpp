/*
 * Opens the connecting end of a relay. connect() dials the loopback port, sends a Hello carrying
 * the endpoint's token and waits up to ten seconds for a Welcome, then wraps the socket in a
 * client-side Connection. The other members forward to that Connection.
 */
#include "platform/host_relay/client.hpp"

#include "platform/host_relay/connection.hpp"
#include "platform/host_relay/protocol.hpp"

namespace orvex::host_relay {

Client::Client() = default;

Client::~Client() {
    close();
}

std::shared_ptr<Client> Client::connect(const Endpoint& endpoint, std::shared_ptr<com::IDispatch> root) {
    std::shared_ptr<Client> c(new Client());
    Socket socket = Socket::connectLoopback(endpoint.port);
    Writer hello(Op::Hello);
    hello.text(endpoint.token);
    sendFrame(socket, hello);
    std::string frame;
    bool welcomed = false;
    try {
        // A read that throws during the handshake counts the same as a wrong answer, so every
        // refusal surfaces as the one RelayError that names the port.
        welcomed = socket.readable(std::chrono::seconds(10)) && readFrame(socket, frame) &&
                   Reader(frame).op() == Op::Welcome;
    } catch (const RelayError&) {
        welcomed = false;
    }
    if (!welcomed)
        throw RelayError("the host relay on port " + std::to_string(endpoint.port) +
                         " did not admit this client");
    c->connection_ = Connection::open(std::move(socket), Side::Client, std::move(root));
    c->root_ = c->connection_->peerRoot();
    return c;
}

std::shared_ptr<com::IDispatch> Client::root() {
    return root_;
}

void Client::setFactory(Factory factory) {
    connection_->setFactory(std::move(factory));
}

void Client::serve() {
    connection_->serve();
}

void Client::close() {
    if (connection_) connection_->close();
}

} // namespace orvex::host_relay
