/*
 * Maps a help topic such as "guide/intro.htm#setup" to a page file inside a help folder, matching
 * each name on disk without regard to case. It refuses any topic part that could step outside the
 * folder. resolveHelpTopic splits off the anchor, checks each '/' part and walks the folder one
 * level per part through findEntry; when an anchor is given it reads the page to confirm an
 * element with that id. readHelpPage and helpPageText return a resolved page as raw markup or as
 * text.
 */
#include "help_pages.hpp"

#include "help_viewer.hpp"
#include "markup.hpp"
#include "platform/com/wide.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace orvex::help {

namespace {

// The folder entry of dir whose name matches name: the exact name when there is one, else the first
// (in name order) that matches without regard to case.
std::optional<std::filesystem::path> findEntry(const std::filesystem::path& dir, std::string_view name) {
    std::error_code ec;
    const auto exact = dir / std::filesystem::path(std::string(name));
    // An existence check that reports an error falls through to the folder scan.
    if (std::filesystem::exists(exact, ec)) return exact;
    std::vector<std::filesystem::path> matches;
    std::filesystem::directory_iterator it(dir, ec);
    if (ec) return std::nullopt;
    for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        // An error part way through the listing ends the scan with the matches found so far.
        if (ec) break;
        const std::string entry = it->path().filename().string();
        if (sameHelpName(entry, name)) matches.push_back(it->path());
    }
    if (matches.empty()) return std::nullopt;
    // The smallest path wins, so the choice does not depend on listing order.
    return *std::min_element(matches.begin(), matches.end());
}

} // namespace

bool sameHelpName(std::string_view a, std::string_view b) {
    return com::equalsNoCase(a, b);
}

std::optional<HelpPage> resolveHelpTopic(const std::filesystem::path& helpFile, std::string_view topic) {
    std::error_code ec;
    if (helpFile.empty() || !std::filesystem::is_directory(helpFile, ec)) return std::nullopt;

    HelpPage page;
    std::string_view path = topic;
    // Only the first '#' splits: "a.htm#b#c" gives anchor "b#c".
    if (const auto hash = path.find('#'); hash != std::string_view::npos) {
        page.anchor = std::string(path.substr(hash + 1));
        path = path.substr(0, hash);
    }
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // One leading '/' is dropped; an empty path, as in topic "#top", means the start page.
    if (path.empty()) path = kHelpStartPage;

    // The topic names a page inside the help file, one folder level per '/'; nothing may lead out of it.
    std::vector<std::string_view> names;
    while (true) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        // Empty parts, from a doubled or trailing '/', are refused too.
        if (name.empty() || name == "." || name == ".." || name.find('\\') != std::string_view::npos ||
            name.find('\0') != std::string_view::npos)
            return std::nullopt;
        names.push_back(name);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }

    std::filesystem::path folder = helpFile.lexically_normal();
    // "/x/Help/" has no file name after normalising, so its parent "/x/Help" supplies the folder
    // name.
    if (!folder.has_filename()) folder = folder.parent_path();
    std::filesystem::path current = helpFile;
    page.relative = folder.filename().string();
    for (std::size_t k = 0; k < names.size(); ++k) {
        const auto found = findEntry(current, names[k]);
        if (!found) return std::nullopt;
        const bool last = k + 1 == names.size();
        // Every part but the last must be a folder, the last a regular file.
        if (last ? !std::filesystem::is_regular_file(*found, ec) : !std::filesystem::is_directory(*found, ec))
            return std::nullopt;
        current = *found;
        // Uses names as found on disk, so topic "INTRO.HTM" over a file "intro.htm" gives
        // "Help/intro.htm".
        page.relative += "/" + found->filename().string();
    }
    page.file = current;
    if (!page.anchor.empty()) {
        const auto markup = readHelpPage(page.file);
        // An anchor the page does not define fails the whole lookup, as does a page that cannot be
        // read.
        if (!markup || !hasElementWithId(*markup, page.anchor)) return std::nullopt;
    }
    return page;
}

std::optional<HelpPage> resolveHelpTarget(std::string_view target) {
    const HelpRequest r = splitHelpTarget(target);
    return resolveHelpTopic(std::filesystem::path(r.file), r.topic);
}

std::optional<std::string> readHelpPage(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Binary mode keeps the bytes as stored, CRs included.
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return content.str();
}

std::optional<std::string> helpPageText(const HelpPage& page) {
    const auto markup = readHelpPage(page.file);
    if (!markup) return std::nullopt;
    return markupToText(*markup);
}

} // namespace orvex::help
