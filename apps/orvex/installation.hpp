#pragma once
// How a session installs the add-in, the way its setup would: the registry it registers in (the per-user
// file, ORVEX_REGISTRY, or --registry FILE) and the server path registered there (the program's folder, or
// --server PATH). The help file and the language modules are looked for beside the registered server.
#include "cli.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace orvex::app {

// The server path --server names: a relative path is made absolute, and an existing folder stands for the
// server "Orvex_Addin.dll" inside it. Throws UserError for an empty path.
std::filesystem::path serverPathFor(const std::string& written);

// Checks a --registry file before anything is opened: it may be missing (an empty registry, created on the
// first registration) but then its folder must exist; when present it must be a regular file that reads as
// a registry. Throws UserError saying why not.
void checkRegistryFile(const std::filesystem::path& file);

// Installs the registry and registers the server while it lives; the module path it changed is given back
// when it goes, so that sessions run one after another in one process do not see each other's server.
class AddinInstallation {
public:
    explicit AddinInstallation(const SessionOptions& options);
    ~AddinInstallation();
    AddinInstallation(const AddinInstallation&) = delete;
    AddinInstallation& operator=(const AddinInstallation&) = delete;

private:
    std::optional<std::filesystem::path> previousModulePath_;
};

} // namespace orvex::app
