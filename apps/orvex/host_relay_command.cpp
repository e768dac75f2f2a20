/*
 * Opens a repository file with errors worded for a person, and publishes it over a relay.
 * runHostRelay serves it to one authenticated client through a listener, while relayInProcess
 * pairs server and client inside one process. In both cases, the repository's control factory is
 * pointed at the relay, so tab controls are created on the client's side. runHostRelay clears that
 * factory and closes the repository when serving ends.
 */
#include "host_relay_command.hpp"

#include "cli.hpp"
#include "platform/com/class_factory.hpp"
#include "platform/host_dispatch/exposer.hpp"

#include <ostream>

namespace orvex::app {

namespace {

// The host asks the relay's client for the controls of its tabs.
void controlsFromClient(host::Repository& repo, host_relay::Server& server) {
    // The lambda holds server by reference, so it is only usable while that server lives.
    // runHostRelay clears the factory before its server goes out of scope.
    repo.setControlFactory([&server](const std::string& progId) -> std::shared_ptr<com::IUnknown> {
        return server.createOnClient(progId);
    });
}

} // namespace

std::shared_ptr<host::Repository> openRepositoryFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) throw UserError("no repository file \"" + file.string() + "\"");
    if (std::filesystem::is_directory(file, ec))
        throw UserError("\"" + file.string() + "\" is a directory, not a repository file");
    try {
        return host::Repository::open(file);
    } catch (const std::exception& e) {
        throw UserError("\"" + file.string() + "\" is not a usable repository: " + e.what());
    }
}

int runHostRelay(const HostRelayRequest& request, std::ostream& err) {
    // Checked before the file is opened, so a bad --wait leaves the repository untouched.
    if (request.waitSeconds <= 0) throw UserError("--wait takes a number of seconds greater than 0");
    std::shared_ptr<host::Repository> repo = openRepositoryFile(request.repo);
    if (request.libraryVersion) repo->setLibraryVersion(*request.libraryVersion);
    host_relay::Server server(host_dispatch::expose(repo));
    controlsFromClient(*repo, server);
    std::optional<host_relay::Listener> listener;
    try {
        listener.emplace();
        listener->writeEndpointFile(request.readyFile);
    } catch (const host_relay::RelayError& e) {
        // No serving follows, so the repository is closed before the error leaves.
        repo->close();
        throw UserError(std::string("host relay: ") + e.what());
    }
    // Declared only after the endpoint file was written, so the ready file is removed on every way
    // out from here, an exception from serving included, but not when writing it failed.
    struct RemoveReadyFile {
        const std::filesystem::path& path;
        ~RemoveReadyFile() {
            std::error_code ec;
            std::filesystem::remove(path, ec);
        }
    } removeReadyFile{request.readyFile};
    int code = kExitOk;
    try {
        server.serve(listener->acceptAuthenticated(std::chrono::seconds(request.waitSeconds)));
    } catch (const host_relay::RelayError& e) {
        err << "orvex: host relay: " << e.what() << "\n";
        // A relay failure is printed and turned into an exit code rather than thrown, so the
        // factory is still cleared and the repository still closed below.
        code = kExitToolFailed;
    }
    repo->setControlFactory(nullptr);
    repo->close();
    return code;
}

std::unique_ptr<host_relay::LoopbackRelay> relayInProcess(const std::shared_ptr<host::Repository>& repo) {
    auto relay = std::make_unique<host_relay::LoopbackRelay>(host_dispatch::expose(repo));
    controlsFromClient(*repo, relay->server());
    relay->client().setFactory([](const std::string& progId) { return com::classFactory().create(progId); });
    return relay;
}

} // namespace orvex::app
