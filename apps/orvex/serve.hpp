#pragma once
// `orvex serve FILE`: the host, the panel, the dialogs and the diagrams on a local web page.
#include "cli.hpp"

#include <filesystem>
#include <iosfwd>
#include <string>

namespace orvex::app {

struct ServeRequest {
    std::filesystem::path repo;
    int port = 0;                     // 0: a free port the system picks
    std::string listen = "127.0.0.1"; // the address to listen on; anything but loopback only when asked
    bool open = false;                // open the page in the desktop's browser
};

// Serves the page until interrupted (SIGINT or SIGTERM), then closes the session as the host does. Prints
// the page's URL, with its token, on out.
int runServe(const ServeRequest& request, const SessionOptions& options, std::ostream& out,
             std::ostream& err);

// A token of 128 random bits from the system's random source, as 32 hex digits.
std::string randomToken();
// Whether the text equals the token, in a time that does not depend on where they differ.
bool tokenMatches(const std::string& text, const std::string& token);

} // namespace orvex::app
