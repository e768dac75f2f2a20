#pragma once
// The connecting end of the relay: a connection to a relay server and the proxies of the server's objects.
// A proxy is a com::IDispatch: GetIDsOfNames asks the server once per name (the answer is kept by the
// proxy), Invoke sends the arguments and writes by-reference results back into the caller's slots, and
// objects coming back become proxies in turn. When the last reference to a proxy goes, the server is told
// to let go of the object. A lost connection makes every later call fail with DISP_E_EXCEPTION and a text
// that says so.
//
// The connection works both ways (connection.hpp): the client may offer a root of its own and pass its
// objects in calls; the server calls them back while the client waits for an answer, or while serve()
// runs.
#include "platform/com/dispatch.hpp"
#include "platform/host_relay/connection.hpp"
#include "platform/host_relay/server.hpp"

#include <functional>
#include <memory>
#include <string>

namespace orvex::host_relay {

class Client {
public:
    // Makes the objects the server asks this side to create (a tab's control by its ProgID).
    using Factory = std::function<std::shared_ptr<com::IUnknown>(const std::string& progId)>;

    // Connects to the server at `endpoint` and presents its token; RelayError when the server cannot be
    // reached or does not admit the token.
    static std::shared_ptr<Client> connect(const Endpoint& endpoint,
                                           std::shared_ptr<com::IDispatch> root = {});
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // The proxy of the server's root object.
    std::shared_ptr<com::IDispatch> root();
    void setFactory(Factory factory);
    // Serves the server's calls until it closes the connection (an end whose root is called, not calling);
    // RelayError when the server breaks the protocol or the connection fails.
    void serve();
    // Closes the connection; the server's serve() returns. Later calls through proxies fail.
    void close();
    Connection& connection() { return *connection_; }

private:
    Client();
    std::shared_ptr<Connection> connection_;
    std::shared_ptr<com::IDispatch> root_;
};

} // namespace orvex::host_relay
