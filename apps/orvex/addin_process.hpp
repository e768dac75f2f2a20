#pragma once
// The add-in in a process of its own, reached over the relay (platform/host_relay/addin_services.hpp has the
// sequence both ends follow).
//
// Session side (`orvex run --addin-process "COMMAND WORDS"`): AddinProcess listens on 127.0.0.1, writes the
// port and a fresh token to a ready file only its owner may read, starts COMMAND (split into words, no shell)
// with `--ready-file PATH` appended, and waits for it to connect and set itself up. The session's services
// (session_services::SessionServices) answer the settings and take back what the add-in's process-wide
// services do: help shown, the panel's communicator (which lives in the session, so that the session hears
// every panel call and raises the panel's events through its own connection point), and the objects offered
// by name (the dialogs' driver).
//
// Add-in side (`orvex addin-host --ready-file PATH`): runAddinHost connects, serves the add-in made from the
// class factory as its root, installs the session's settings and forwarders, says it is ready, and serves
// until the session closes the connection.
#include "cli.hpp"
#include "platform/com/dispatch.hpp"
#include "platform/host_relay/connection.hpp"
#include "platform/session_services/attach.hpp"
#include "space/locale_settings.hpp"

#include <chrono>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orvex::app {

// The words of a command line: separated by blanks; a part in double quotes keeps its blanks, and a backslash
// takes the next character as it is (a quote, a blank, a backslash). Throws
// UserError for an unclosed quote or an empty command.
std::vector<std::string> commandWords(const std::string& command);

// The settings a session hands to the add-in's process (after its installation: the server path it
// registered).
std::map<std::string, std::string> addinSettings(const SessionOptions& options,
                                                 const space::LocaleSettings& locale);

class AddinProcess {
public:
    // Starts the process and waits up to `wait` for it to be ready; UserError saying why when it cannot be
    // started, ends before, or does not connect in time (the process is stopped then).
    AddinProcess(const std::string& command, std::shared_ptr<session_services::SessionServices> services,
                 std::chrono::seconds wait);
    ~AddinProcess();
    AddinProcess(const AddinProcess&) = delete;
    AddinProcess& operator=(const AddinProcess&) = delete;

    // The add-in: the proxy of the process's root.
    std::shared_ptr<com::IDispatch> addin() { return connection_->peerRoot(); }
    host_relay::Connection& connection() { return *connection_; }
    // Whether the connection is gone, and why, with how the process ended when it did.
    bool lost() const { return connection_->lost(); }
    std::string lostReason();
    // Closes the connection and waits (briefly) for the process to end; safe to call twice.
    void finish();

private:
    // How the process ended ("exit code 3", "signal 9"); empty while it runs. With `wait`, waits up to that.
    std::string ended(std::chrono::milliseconds wait);
    std::string command_;
    std::shared_ptr<session_services::SessionServices> services_;
    std::shared_ptr<host_relay::Connection> connection_;
    int pid_ = -1;
    std::string status_;
};

// `orvex addin-host --ready-file PATH`.
int runAddinHost(const std::filesystem::path& readyFile, std::ostream& err);

} // namespace orvex::app
