#pragma once
// The page's file chooser: folders are read here, on the server, and only while the add-in's file chooser
// waits for an answer; the page never writes anything through it.
#include "transcript.hpp"

#include <filesystem>
#include <string>

namespace orvex::app {

// What the file chooser shows for a folder, or the file a typed name stands for.
//
// Only `repositoryFolder` and the folders below it are shown or chosen from: a folder or a name that leads
// elsewhere shows the repository's folder with an "error" telling why. `start` is the folder the chooser
// opened in (the repository's folder when it lies elsewhere); `dir` is the folder on show (absolute, or
// relative to `start`; empty for `start` itself); `name` is what the person typed in the name box (empty to
// just look at `dir`), absolute or relative to `dir`. The answer:
//   {"dir": the folder shown, "parent": its parent or null at the repository's folder, "entries": [{"name",
//   "folder"}]
//    (folders first, then files, each by name; hidden entries, whose names start with a dot, left out),
//    "truncated": true when there were more entries than the page lists}
// or, when `name` names something that is not a folder, {"file": its full path}. A folder that cannot be
// read gives {"dir", "parent", "entries": [], "error": why}.
Json chooserView(const std::filesystem::path& repositoryFolder, const std::filesystem::path& start,
                 const std::string& dir, const std::string& name);

// The most entries of one folder the page lists.
inline constexpr std::size_t kChooserEntries = 5000;

} // namespace orvex::app
