// The page's file chooser: the folders it shows, read on the server.
#include "serve_files.hpp"

#include <algorithm>
#include <cctype>
#include <vector>

namespace orvex::app {

namespace fs = std::filesystem;

namespace {

// A path the person wrote, taken relative to `base` unless it is absolute, without "." and "..".
fs::path resolvedPath(const fs::path& base, const std::string& written) {
    // A relative path is joined onto `base`; an absolute one replaces it.
    fs::path p = fs::path(written);
    if (p.is_relative()) p = base / p;
    std::error_code ec;
    fs::path full = fs::weakly_canonical(p, ec);
    // weakly_canonical follows links in the part that exists; if it fails, lexically_normal still
    // removes "." and ".." without touching the disk.
    return ec ? p.lexically_normal() : full;
}

std::string lowered(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Whether `p` is `root` or lies below it (both already resolved).
bool isWithin(const fs::path& root, const fs::path& p) {
    // lexically_relative gives "." for `root` itself (so it counts as within) and "../x" for a
    // sibling; a first element of exactly ".." means outside, while a name like "..x" does not.
    const fs::path rel = p.lexically_relative(root);
    return !rel.empty() && *rel.begin() != "..";
}

} // namespace

Json chooserView(const fs::path& repositoryFolder, const fs::path& start, const std::string& dir,
                 const std::string& name) {
    std::error_code cwdError;
    const fs::path here = fs::current_path(cwdError);
    const fs::path root = resolvedPath(here, repositoryFolder.string());
    fs::path base = resolvedPath(here, start.string());
    // A start folder outside the repository's folder falls back to that folder.
    if (!isWithin(root, base)) base = root;
    fs::path folder = dir.empty() ? base : resolvedPath(base, dir);
    std::string refused;
    // Records why a path was refused and shows the repository's folder instead.
    const auto outside = [&](const fs::path& p) {
        refused = p.string() + " is outside the repository's folder";
        folder = root;
    };
    if (!isWithin(root, folder)) outside(folder);
    std::error_code ec;
    // A typed name is looked at only when the folder itself was accepted; anything not a
    // directory, including a name that does not exist yet, is returned at once as the chosen file.
    if (!name.empty() && refused.empty()) {
        const fs::path picked = resolvedPath(folder, name);
        if (!isWithin(root, picked))
            outside(picked);
        else if (!fs::is_directory(picked, ec))
            return Json{{"file", picked.string()}};
        else
            folder = picked;
    }
    Json view{{"dir", folder.string()},
              {"parent", folder != root ? Json(folder.parent_path().string()) : Json(nullptr)}};
    if (!refused.empty()) view["error"] = refused;
    struct Entry {
        std::string name;
        bool folder;
    };
    std::vector<Entry> entries;
    bool truncated = false;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    if (ec) {
        view["entries"] = Json::array();
        view["error"] = "the folder " + folder.string() + " cannot be read: " + ec.message();
        return view;
    }
    // An error while advancing ends the loop, keeps what was read, and is reported at the end.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const std::string entry = it->path().filename().string();
        // Hidden entries are skipped before the limit is checked, so they never count towards it.
        if (entry.empty() || entry[0] == '.') continue;
        // The limit is checked before adding: with 5000 entries kept, a 5001st sets `truncated`.
        if (entries.size() == kChooserEntries) {
            truncated = true;
            break;
        }
        std::error_code typeError;
        entries.push_back(Entry{entry, it->is_directory(typeError)});
    }
    // Folders first, then by name ignoring case; names equal but for case, such as "A" and "a",
    // keep byte order, so "A" comes first.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.folder != b.folder) return a.folder;
        const std::string la = lowered(a.name), lb = lowered(b.name);
        return la != lb ? la < lb : a.name < b.name;
    });
    Json list = Json::array();
    for (const auto& e : entries)
        list.push_back(Json{{"name", e.name}, {"folder", e.folder}});
    view["entries"] = std::move(list);
    if (truncated) view["truncated"] = true;
    if (ec)
        view["error"] = "the folder " + folder.string() + " could not be read to the end: " + ec.message();
    return view;
}

} // namespace orvex::app
