#include "installation.hpp"

#include "addin/controller/registro.hpp"
#include "platform/com/registry.hpp"
#include "platform/help/language_module.hpp"

#include <cstdlib>
#include <memory>

namespace orvex::app {

namespace {

constexpr const char* kServerFileName = "Orvex_Addin.dll";

// The registry file of this run: --registry, else ORVEX_REGISTRY, else the per-user file; empty when none
// can be named (no HOME), and the registry then lives in memory only.
std::filesystem::path registryFileFor(const SessionOptions& options, bool& chosen) {
    chosen = false;
    if (options.registry) {
        chosen = true;
        return *options.registry;
    }
    if (const char* env = std::getenv("ORVEX_REGISTRY"); env != nullptr && *env != '\0') return env;
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return std::filesystem::path(home) / ".config" / "orvex" / "registry";
    return {};
}

void useRegistryFile(const std::filesystem::path& file, bool chosen) {
    if (file.empty()) return;
    std::error_code ec;
    // The per-user folder is made on first use; a file named on the command line must have its folder.
    if (!chosen) std::filesystem::create_directories(file.parent_path(), ec);
    try {
        com::setRegistry(std::make_shared<com::FileRegistry>(file));
    } catch (const std::exception&) {
        com::setRegistry(std::make_shared<com::MemoryRegistry>());
    }
}

void registerServer(const std::filesystem::path& server) {
    try {
        addin::registrarServidor(server.string());
    } catch (const std::exception&) {
        // The registry file could not be saved (a full disk, a read-only folder, ...): this run goes on with
        // the registry in memory, and the file stays as it was.
        auto& current = com::registry();
        auto* kept = dynamic_cast<com::MemoryRegistry*>(&current);
        com::setRegistry(kept != nullptr ? std::make_shared<com::MemoryRegistry>(*kept)
                                         : std::make_shared<com::MemoryRegistry>());
        addin::registrarServidor(server.string());
    }
}

} // namespace

std::filesystem::path serverPathFor(const std::string& written) {
    if (written.empty()) throw UserError("--server needs the path of the add-in's server, not an empty text");
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(written, ec);
    if (ec) throw UserError("--server \"" + written + "\" cannot be made an absolute path: " + ec.message());
    path = path.lexically_normal();
    if (std::filesystem::is_directory(path, ec)) return path / kServerFileName;
    if (!path.has_filename())
        throw UserError("--server \"" + written + "\" names a folder that does not exist");
    return path;
}

void checkRegistryFile(const std::filesystem::path& file) {
    const std::string shown = "--registry \"" + file.string() + "\"";
    if (file.empty()) throw UserError("--registry needs a file name, not an empty text");
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        const auto folder = std::filesystem::absolute(file, ec).parent_path();
        if (!std::filesystem::is_directory(folder, ec))
            throw UserError(shown + ": no folder \"" + folder.string() + "\" to keep the registry in");
        return;
    }
    if (!std::filesystem::is_regular_file(file, ec))
        throw UserError(shown + " is not a regular file (a folder, device, pipe or socket)");
    try {
        com::FileRegistry probe(file);
    } catch (const com::RegistryError& e) {
        throw UserError(shown + " cannot be used: " + e.what());
    }
}

AddinInstallation::AddinInstallation(const SessionOptions& options) {
    bool chosen = false;
    useRegistryFile(registryFileFor(options, chosen), chosen);
    if (options.server) {
        previousModulePath_ = help::modulePath();
        help::setModulePath(*options.server);
    }
    registerServer(help::modulePath());
}

AddinInstallation::~AddinInstallation() {
    if (previousModulePath_) help::setModulePath(*previousModulePath_);
}

} // namespace orvex::app
