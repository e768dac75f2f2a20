#pragma once
// The help file's pages: on this platform the help file "Orvex.chm" is a folder of HTML pages. A viewer
// target ("file::/topic", "file::" + a topic that starts with "/", or the file alone for the start page)
// resolves to one page of that folder and an anchor inside it, as the compiled help viewer does: page names
// are compared without regard to letter case (ASCII and Latin-1 letters), anchors exactly.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orvex::help {

// The page shown when no topic is asked for.
inline constexpr std::string_view kHelpStartPage = "index.htm";

struct HelpPage {
    std::filesystem::path file; // the page on disk
    // The page relative to the folder that holds the help file, with the names as they are on disk:
    // "Orvex.chm/SolucionesdeInconsistencias.htm" for the topic "solucionesdeinconsistencias.htm#...".
    std::string relative;
    std::string anchor; // the part after '#', exactly as asked; empty when there is none
};

// Whether two UTF-8 names are equal when the case of ASCII and Latin-1 letters is ignored ("Ó" and "ó"
// match, "o" and "ó" do not).
bool sameHelpName(std::string_view a, std::string_view b);

// The page a topic of the help file names; topic as it follows "::" ("/compilación.htm#x"), empty for the
// start page. None when the help file is not a folder, a name is not found, the topic leaves the folder
// ("..", "."), the page is not a file, or the anchor names no element of the page.
std::optional<HelpPage> resolveHelpTopic(const std::filesystem::path& helpFile, std::string_view topic);

// resolveHelpTopic on a whole viewer target, split at its first "::".
std::optional<HelpPage> resolveHelpTarget(std::string_view target);

// The page's file as text; none when it cannot be read.
std::optional<std::string> readHelpPage(const std::filesystem::path& file);

// A page as plain text for a terminal (see markupToText); none when it cannot be read.
std::optional<std::string> helpPageText(const HelpPage& page);

} // namespace orvex::help
