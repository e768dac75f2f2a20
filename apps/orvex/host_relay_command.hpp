#pragma once
// The host reached through the relay: `orvex host-relay FILE --ready-file PATH` serves a repository file to
// one client in another process (a Windows build of the add-in under Wine), and `orvex run --relayed` puts
// the same relay between the add-in and the host inside one process.
#include "platform/host/repository.hpp"
#include "platform/host_relay/loopback.hpp"

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>

namespace orvex::app {

// Opens a repository file as every command does; UserError when it is missing, a folder or unusable.
std::shared_ptr<host::Repository> openRepositoryFile(const std::filesystem::path& file);

struct HostRelayRequest {
    std::filesystem::path repo;
    // Where the port and the token are written for the client (a file only its owner may read).
    std::filesystem::path readyFile;
    int waitSeconds = 120; // how long to wait for the client
    std::optional<int> libraryVersion;
};

// Serves the repository until the client closes the connection; the ready file is removed at the end.
int runHostRelay(const HostRelayRequest& request, std::ostream& err);

// The repository published on a relay inside this process; the tab controls the host makes are created on
// the client's side (the add-in's), from the class factory, as a host makes them in the add-in's process.
std::unique_ptr<host_relay::LoopbackRelay> relayInProcess(const std::shared_ptr<host::Repository>& repo);

} // namespace orvex::app
