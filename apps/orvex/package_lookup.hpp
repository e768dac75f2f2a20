#pragma once
// Finding a package the way people write its path: parts separated by '/' or '\', a trailing separator
// allowed, or #ID; a name that is not found gets the nearest names as suggestions.
#include "interfaces/host.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::host {
class Repository;
}

namespace orvex::app {

// Opens a repository file for a command; throws UserError when it is missing or unusable.
std::shared_ptr<host::Repository> openRepository(const std::filesystem::path& file);

// The path with '\' read as '/' and trailing separators dropped ("Tienda\Ventas\" -> "Tienda/Ventas").
std::string normalizedPackagePath(std::string_view path);

// The names of the packages under `parent` (0: the top packages), in host order.
std::vector<std::string> childPackageNames(host::Repository& repo, std::int32_t parent);

// The package at PATH or #ID; throws UserError "no package ... in FILE (did you mean ...?)" after calling
// beforeThrow (which closes what the caller holds).
ea::PackagePtr findPackageOrSuggest(host::Repository& repo, const std::string& path,
                                    const std::function<void()>& beforeThrow, const std::string& fileName);

} // namespace orvex::app
