#pragma once
// Where a compiler diagnostic points in the repository: the element, connector or package it is about, by
// its path from the top of the project tree and its host id, so that a person can find it even when several
// messages read alike or the element has no name.
#include <cstdint>
#include <string>

namespace orvex::host {
class Repository;
}

namespace orvex::app {

struct DiagnosticPlace {
    std::string item;    // "element", "connector", "package"; empty when the diagnostic is about the model
    std::string path;    // from the top of the tree, parts separated by '/'; a connector as "FROM -> TO"
    std::int32_t id = 0; // the host id of the item, 0 when none
};

// The place of message number `message` of the model whose root package is `model`, as the panel numbered
// it; an empty place when the model or the message is unknown.
DiagnosticPlace placeOfDiagnostic(host::Repository& repo, std::int32_t model, std::int32_t message);

// "PATH [#ID]" for the command line; the fallback when the place is empty.
std::string describePlace(const DiagnosticPlace& place, const std::string& fallback);

} // namespace orvex::app
