#pragma once
// How a command ended: the models left in error, and the table of exit codes.
#include "session.hpp"

#include <string>
#include <vector>

namespace orvex::app {

// The names of the panel's models whose state is the error state.
std::vector<std::string> modelsInError(Session& session);

// The panel's state words for a compiled model and for one in error.
std::string stateCompiled();
std::string stateInError();

// The exit codes with their meaning, one line each, as `--help` and the README show them.
std::string exitCodeHelp();

} // namespace orvex::app
