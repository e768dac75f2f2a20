#pragma once
// Where a compiler diagnostic points in the repository: the element, connector or package it is about, by
// its path from the top of the project tree and its host id, so that a person can find it even when several
// messages read alike or the element has no name.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace orvex::host {
class Repository;
}

namespace orvex::app {

struct DiagnosticPlace {
    std::string item;    // "element", "connector", "package"; empty when the diagnostic is about the model
    std::string path;    // from the top of the tree, parts separated by '/'; a connector as "FROM -> TO"
    std::int32_t id = 0; // the host id of the item, 0 when none
};

// Places the diagnostics of the loaded models. Each model's records are looked through once, on its first
// diagnostic, so that placing every diagnostic of a model costs in proportion to the model, not to the model
// times its diagnostics; element paths are kept once found.
class DiagnosticPlaces {
public:
    explicit DiagnosticPlaces(host::Repository& repo);
    ~DiagnosticPlaces();
    DiagnosticPlaces(const DiagnosticPlaces&) = delete;
    DiagnosticPlaces& operator=(const DiagnosticPlaces&) = delete;

    // The place of message number `message` of the model whose root package is `model`, as the panel
    // numbered it; an empty place when the model or the message is unknown.
    DiagnosticPlace place(std::int32_t model, std::int32_t message);

private:
    struct Keepers;
    const Keepers& keepersOf(std::int32_t model);
    std::string elementPath(std::int32_t id);
    std::string connectorPath(std::int32_t id);

    host::Repository& repo_;
    std::unordered_map<std::int32_t, std::unique_ptr<Keepers>> models_;
    std::unordered_map<std::int32_t, std::string> elementPaths_;
};

// "PATH [#ID]" for the command line; the fallback when the place is empty.
std::string describePlace(const DiagnosticPlace& place, const std::string& fallback);

} // namespace orvex::app
