#pragma once
// Language modules: a file beside the add-in whose extension is a locale's abbreviation ("Orvex_Addin.ENU",
// else "Orvex_Addin.EN"), holding resource-string overrides by key.
//
// Format (UTF-8, a byte-order mark is skipped, CRLF or LF): one "key=value" per line. Blank lines and lines
// whose first non-blank character is '#' are ignored. The key is the text before the first '=', without
// surrounding blanks; the value is everything after it, kept exactly (blanks included), with these escapes:
// \n line feed, \r carriage return, \t tab, \s a blank (for a value that must end in one), \\ a backslash.
// Any other escape, a lone '\' at the end, a line without '=' or an empty key makes the module unreadable.
// A key given twice keeps its last value.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace orvex::help {

struct LanguageModule {
    std::filesystem::path file;
    std::map<std::string, std::string> strings;
    // The override for key, if the module has one.
    std::optional<std::string> find(std::string_view key) const;
};

// The three-letter abbreviated language name of a Windows locale id (1033 -> "ENU", 3082 -> "ESN", ...);
// empty for a locale this table does not know.
std::string localeAbbreviation(std::uint32_t lcid);

// modulePath with the extension of its file name replaced by abbreviation; empty when the file name has no
// extension or the abbreviation is empty. Dots in directory names are left alone.
std::filesystem::path languageModulePath(const std::filesystem::path& modulePath,
                                         std::string_view abbreviation);

// Parses a module's text; nullopt (with the reason in *problem) when it is malformed.
std::optional<LanguageModule> parseLanguageModule(std::string_view text, std::string* problem = nullptr);

// Tries modulePath with the abbreviation as extension, then with its first two letters; the first module
// that exists and reads is returned. A missing module is not an error: nullopt, and *problem (when given)
// says what was tried and why nothing loaded.
std::optional<LanguageModule> loadLanguageModule(const std::filesystem::path& modulePath,
                                                 std::string_view abbreviation,
                                                 std::string* problem = nullptr);

// loadLanguageModule for the add-in's module path and a Windows locale id (EA_Connect asks for 1033).
std::optional<LanguageModule> loadLanguageModuleFor(std::uint32_t lcid, std::string* problem = nullptr);

// The add-in's own module path (what the host would report for the add-in DLL). Defaults to
// "Orvex_Addin.dll" in the directory of the running program; front ends and tests may set it.
std::filesystem::path modulePath();
void setModulePath(std::filesystem::path path);

} // namespace orvex::help
