/*
 * Builds the exit-code help text from a fixed table and finds the models the panel shows in error.
 * The state words come from the resource strings, so modelsInError compares each model's state
 * with the same localized word that stateInError returns.
 */
#include "outcome.hpp"

#include "messages/resource_strings.hpp"

namespace orvex::app {

// The rows are built once, on the first call, and kept for the life of the process; exitCodeHelp
// prints them in this order.
const std::vector<ExitCodeRow>& exitCodeTable() {
    static const std::vector<ExitCodeRow> rows = {
        {kExitOk, "success"},
        {kExitToolFailed,
         "the tool failed: an add-in method or the host failed, a file could not be written, "
         "an internal error"},
        {kExitRefused, "bad arguments, a file that cannot be used, a gesture refused or malformed"},
        {kExitExpectFailed, "run: the script ran to the end but an expect failed"},
        {kExitInError, "in error: the model (compile, run --fail-on-error) or the file (repo check)"},
    };
    return rows;
}

std::string exitCodeHelp() {
    std::string text = "Exit codes:\n";
    for (const auto& row : exitCodeTable())
        text += "  " + std::to_string(row.code) + "  " + row.meaning + "\n";
    return text;
}

std::string stateCompiled() {
    return messages::resourceString(messages::Recurso::txtEstadoCompilado);
}

std::string stateInError() {
    return messages::resourceString(messages::Recurso::txtEstadoErroneo);
}

// Each model's "state" is compared with the error-state word, and a missing "state" or "name"
// field reads as an empty string.
std::vector<std::string> modelsInError(Session& session) {
    std::vector<std::string> names;
    const Json panel = session.describePanel();
    const std::string inError = stateInError();
    for (const auto& m : panel["models"])
        if (m.value("state", std::string()) == inError) names.push_back(m.value("name", std::string()));
    return names;
}

} // namespace orvex::app
