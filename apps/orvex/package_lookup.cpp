/*
 * Resolves a package path or #ID, as a user writes it, to a repository package, and builds
 * suggestions when a path is not found. normalizedPackagePath rewrites the separators, and
 * findPackageOrSuggest looks up the result. suggestionFor then walks the path part by part, using
 * childPackageNames, to find where it stops matching.
 */
#include "package_lookup.hpp"

#include "base/nearest.hpp"
#include "cli.hpp"
#include "platform/host/repository.hpp"

#include <charconv>

namespace orvex::app {

std::string normalizedPackagePath(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '\\') c = '/';
    // The size() > 1 test keeps a lone "/" as it is, while "Tienda/Ventas//" becomes
    // "Tienda/Ventas".
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

std::vector<std::string> childPackageNames(host::Repository& repo, std::int32_t parent) {
    std::vector<std::string> names;
    ea::CollectionPtr list;
    // Parent 0 stands for the top level, the repository's models; an unknown id leaves the list
    // null and gives an empty result.
    if (parent == 0) {
        list = repo.Models();
    } else if (auto p = repo.findPackageById(parent)) {
        list = p->Packages();
    }
    if (!list) return names;
    const std::int32_t n = list->Count();
    // Items that do not answer as packages are skipped.
    for (std::int32_t i = 0; i < n; ++i)
        if (auto child = com::queryInterface<ea::IDualPackage>(list->GetAt(i)))
            names.push_back(child->Name());
    return names;
}

namespace {

std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto slash = path.find('/', start);
        // Empty parts are kept: "a//b" splits into "a", "", "b", and an empty path gives one empty
        // part.
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

// The suggestions for a path not found: the part that failed replaced by the nearest names under the
// deepest package that was found.
std::string suggestionFor(host::Repository& repo, const std::string& path) {
    const auto parts = splitPath(path);
    std::string prefix;
    std::int32_t parent = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Each part is tried after the longest prefix found so far. For "Tienda/Vantas/Q",
        // "Tienda" is found, "Vantas" fails, and each suggestion is "Tienda/" plus a near name
        // under Tienda plus "/Q".
        const std::string candidate = prefix.empty() ? parts[i] : prefix + "/" + parts[i];
        if (auto p = repo.findPackage(candidate)) {
            prefix = candidate;
            parent = p->PackageID();
            continue;
        }
        std::vector<std::string> nearest;
        for (const auto& name : base::nearestNames(parts[i], childPackageNames(repo, parent))) {
            std::string full = prefix.empty() ? name : prefix + "/" + name;
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                full += "/" + parts[j];
            nearest.push_back(full);
        }
        return base::suggestionText(nearest);
    }
    // When every part is found one by one, no hint is given.
    return {};
}

} // namespace

ea::PackagePtr findPackageOrSuggest(host::Repository& repo, const std::string& path,
                                    const std::function<void()>& beforeThrow, const std::string& fileName) {
    ea::PackagePtr package;
    std::string hint;
    // A '#' followed by at least one character is read as an id, and the whole rest must be a
    // decimal number; "#12a" finds no package and gets no suggestion.
    if (path.size() > 1 && path[0] == '#') {
        std::int32_t id = 0;
        const char* end = path.data() + path.size();
        auto [p, ec] = std::from_chars(path.data() + 1, end, id);
        if (ec == std::errc() && p == end) package = repo.findPackageById(id);
    } else {
        const std::string normal = normalizedPackagePath(path);
        package = repo.findPackage(normal);
        if (!package) hint = suggestionFor(repo, normal);
    }
    if (package) return package;
    // beforeThrow lets the caller release what it holds, such as the open repository, before the
    // exception leaves.
    if (beforeThrow) beforeThrow();
    throw UserError("no package \"" + path + "\" in \"" + fileName + "\"" + hint);
}

} // namespace orvex::app
