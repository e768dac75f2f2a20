/*
 * Finds and parses the language module that overrides resource strings for a locale.
 * loadLanguageModuleFor maps a Windows locale id to a three-letter abbreviation, and
 * loadLanguageModule derives candidate file names by swapping the extension of the add-in's module
 * path. It returns the first candidate that exists, reads and parses, and parseLanguageModule
 * fills the strings map from key=value text. The module path lives in one function-local static,
 * set from the running program on first use, so setModulePath must come before the lookups it
 * should affect.
 */
#include "platform/help/language_module.hpp"

#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace orvex::help {

std::optional<std::string> LanguageModule::find(std::string_view key) const {
    // Builds a std::string because the map's default comparator does not look up by string_view.
    const auto it = strings.find(std::string(key));
    if (it == strings.end()) return std::nullopt;
    return it->second;
}

std::string localeAbbreviation(std::uint32_t lcid) {
    switch (lcid) {
    case 1033:
        return "ENU"; // English (United States)
    case 2057:
        return "ENG"; // English (United Kingdom)
    case 3082:
        return "ESN"; // Spanish (modern sort)
    case 1034:
        return "ESP"; // Spanish (traditional sort)
    case 2058:
        return "ESM"; // Spanish (Mexico)
    case 1036:
        return "FRA";
    case 1031:
        return "DEU";
    case 1040:
        return "ITA";
    case 1046:
        return "PTB";
    case 2070:
        return "PTG";
    // An empty abbreviation makes loadLanguageModule try nothing and report that the locale has no
    // language name.
    default:
        return {};
    }
}

std::filesystem::path languageModulePath(const std::filesystem::path& modulePath,
                                         std::string_view abbreviation) {
    if (abbreviation.empty()) return {};
    // Work on the text, so that a path written with either separator keeps its directories untouched.
    const std::string text = modulePath.string();
    // Either separator counts, so the file name is found the same way in Windows and POSIX-style
    // paths.
    const auto sep = text.find_last_of("/\\");
    const std::size_t nameStart = sep == std::string::npos ? 0 : sep + 1;
    const auto dot = text.rfind('.');
    // "C:\dir.v2\Orvex_Addin.dll" with "ENU" becomes "C:\dir.v2\Orvex_Addin.ENU";
    // "C:\dir.v2\Orvex" has its only dot before the name, so the result is empty.
    if (dot == std::string::npos || dot < nameStart) return {};
    return std::filesystem::path(text.substr(0, dot + 1) + std::string(abbreviation));
}

std::optional<LanguageModule> parseLanguageModule(std::string_view text, std::string* problem) {
    const auto fail = [&](std::size_t line, const std::string& why) -> std::optional<LanguageModule> {
        if (problem) *problem = "line " + std::to_string(line) + ": " + why;
        return std::nullopt;
    };
    // Skips a UTF-8 byte-order mark so the first key does not start with those three bytes.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    LanguageModule module;
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const auto eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        // With no newline left, the rest is the last line, so a file without a final line feed
        // still has its last line parsed.
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        // Drops the '\r' of a CRLF ending so it does not end up in the value.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto first = line.find_first_not_of(" \t");
        // Only a '#' as the first non-blank character makes a comment; a '#' after the '=' stays
        // part of the value.
        if (first == std::string_view::npos || line[first] == '#') continue;
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) return fail(number, "expected key=value");
        std::string_view key = line.substr(0, eq);
        const auto kb = key.find_first_not_of(" \t");
        if (kb == std::string_view::npos) return fail(number, "empty key");
        // Trims blanks on both sides; kb was found, so the key has at least one character. " a b
        // =x" gives the key "a b".
        key = key.substr(kb, key.find_last_not_of(" \t") - kb + 1);
        const std::string_view raw = line.substr(eq + 1);
        std::string value;
        value.reserve(raw.size());
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '\\') {
                value.push_back(raw[i]);
                continue;
            }
            // A value "x\" ends in a lone backslash and fails, rather than being read past its
            // end.
            if (i + 1 >= raw.size()) return fail(number, "a lone '\\' at the end of the value");
            switch (raw[++i]) {
            case 'n':
                value.push_back('\n');
                break;
            case 'r':
                value.push_back('\r');
                break;
            case 't':
                value.push_back('\t');
                break;
            case 's':
                value.push_back(' ');
                break;
            case '\\':
                value.push_back('\\');
                break;
            default:
                return fail(number, std::string("unknown escape \\") + raw[i]);
            }
        }
        // Assignment rather than insert, so a repeated key keeps its last value.
        module.strings[std::string(key)] = std::move(value);
    }
    if (problem) problem->clear();
    return module;
}

std::optional<LanguageModule> loadLanguageModule(const std::filesystem::path& modulePath,
                                                 std::string_view abbreviation, std::string* problem) {
    std::string report;
    const auto note = [&](const std::string& s) {
        if (!report.empty()) report += "; ";
        report += s;
    };
    std::vector<std::string> tries;
    if (!abbreviation.empty()) tries.emplace_back(abbreviation);
    // "ENU" is tried, then "EN"; an abbreviation of one or two letters gives only one try.
    if (abbreviation.size() > 2) tries.emplace_back(abbreviation.substr(0, 2));
    bool any = false;
    for (const auto& abbrev : tries) {
        const auto file = languageModulePath(modulePath, abbrev);
        // The abbreviation is not empty here, so an empty path means the module path has no
        // extension and any later try would fail the same way.
        if (file.empty()) break;
        any = true;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            note(file.string() + ": not found");
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        // Catches a file that could not be opened; the reason is recorded and the next candidate
        // is tried.
        if (!in) {
            note(file.string() + ": cannot be read");
            continue;
        }
        std::string why;
        auto module = parseLanguageModule(content.str(), &why);
        if (!module) {
            note(file.string() + ": " + why);
            continue;
        }
        module->file = file;
        if (problem) problem->clear();
        return module;
    }
    // any stays false only when no candidate path could be made at all: an empty abbreviation or a
    // module path without an extension.
    if (!any)
        note(abbreviation.empty() ? "no language name for this locale" : "the module path has no extension");
    // Notes are joined by "; ", for example ".../Orvex_Addin.ENU: not found; .../Orvex_Addin.EN:
    // not found".
    if (problem) *problem = report;
    return std::nullopt;
}

namespace {

std::filesystem::path defaultModulePath() {
    std::error_code ec;
    // Uses the Linux /proc link to the running program; when it cannot be read, the current
    // directory is used instead.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto dir = ec ? std::filesystem::current_path(ec) : exe.parent_path();
    return dir / "Orvex_Addin.dll";
}

std::filesystem::path& currentModulePath() {
    // Initialized once, on first use, from defaultModulePath.
    static std::filesystem::path p = defaultModulePath();
    return p;
}

} // namespace

std::filesystem::path modulePath() {
    return currentModulePath();
}

std::optional<LanguageModule> loadLanguageModuleFor(std::uint32_t lcid, std::string* problem) {
    return loadLanguageModule(modulePath(), localeAbbreviation(lcid), problem);
}

void setModulePath(std::filesystem::path path) {
    currentModulePath() = std::move(path);
}

} // namespace orvex::help
