/*
 * Tests how a language text module is found, loaded and parsed. Its path is the add-in module path
 * with the extension replaced by a locale abbreviation. Loading tries the three-letter
 * abbreviation and then its two-letter prefix, and each file is parsed as key=value lines with
 * backslash escapes. Failures are described through the problem string, which lists every file
 * tried. The module path setting is shared state, so tests that change it put the earlier value
 * back.
 */
#include "platform/help/language_module.hpp"
#include "support/paths.hpp"

#include <fstream>
#include <gtest/gtest.h>

namespace orvex::help {
namespace {

// Binary mode keeps line endings as written, and no directories are created, so the caller must
// create them first.
void write(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

TEST(LanguageModulePath, OnlyTheFileNamesExtensionIsReplaced) {
    struct Case {
        const char* module;
        const char* abbreviation;
        const char* expected;
    };
    // Only the file name's last dot counts: the dot in orvex.v1.2 belongs to the directory, and
    // Orvex.Addin.dll keeps Orvex.Addin. An abbreviation of any length is inserted verbatim, and
    // an empty one gives an empty path.
    const Case cases[] = {
        {"/opt/orvex.v1.2/Orvex_Addin.dll", "ENU", "/opt/orvex.v1.2/Orvex_Addin.ENU"},
        {"/opt/orvex.v1.2/Orvex_Addin.dll", "EN", "/opt/orvex.v1.2/Orvex_Addin.EN"},
        {"C:\\Program Files\\Orvex 1.0\\Orvex_Addin.dll", "ENU",
         "C:\\Program Files\\Orvex 1.0\\Orvex_Addin.ENU"},
        {"/opt/orvex.v1.2/Orvex_Addin", "ENU", ""}, // no extension: the directory's dot is not one
        {"/opt/orvex/Orvex_Addin.dll", "", ""},
        {"Orvex.Addin.dll", "ENU", "Orvex.Addin.ENU"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(languageModulePath(c.module, c.abbreviation).string(), c.expected) << c.module;
    }
    // Known locale identifiers map to three-letter names; an unknown one gives an empty name.
    EXPECT_EQ(localeAbbreviation(1033), "ENU");
    EXPECT_EQ(localeAbbreviation(3082), "ESN");
    EXPECT_EQ(localeAbbreviation(9999), "");
}

TEST(LanguageModuleLoad, TheThreeLetterModuleWinsOverTheTwoLetterOne) {
    const auto dir = orvex::test::freshTempDir() / "orvex.v1.2";
    std::filesystem::create_directories(dir);
    // At first only the two-letter file exists, so ENU falls back to EN.
    write(dir / "Orvex_Addin.EN", "txtPanelControl=EN panel\n");
    std::string problem;
    auto m = loadLanguageModule(dir / "Orvex_Addin.dll", "ENU", &problem);
    ASSERT_TRUE(m) << problem;
    EXPECT_EQ(m->file, dir / "Orvex_Addin.EN");
    EXPECT_EQ(m->find("txtPanelControl"), "EN panel");

    // Once the three-letter file appears, the same call picks it instead.
    write(dir / "Orvex_Addin.ENU", "txtPanelControl=ORVEX Control Panel\n");
    m = loadLanguageModule(dir / "Orvex_Addin.dll", "ENU", &problem);
    ASSERT_TRUE(m) << problem;
    EXPECT_EQ(m->file, dir / "Orvex_Addin.ENU");
    EXPECT_EQ(m->find("txtPanelControl"), "ORVEX Control Panel");
    // An absent key gives nullopt, which keeps it distinct from a key whose value is empty.
    EXPECT_EQ(m->find("missing"), std::nullopt);
}

TEST(LanguageModuleLoad, AMissingModuleLoadsNothingAndSaysWhatWasTried) {
    const auto dir = orvex::test::freshTempDir();
    std::string problem;
    EXPECT_FALSE(loadLanguageModule(dir / "Orvex_Addin.dll", "ENU", &problem));
    // The problems from each attempt are joined with "; " in the order the files were tried.
    EXPECT_EQ(problem, (dir / "Orvex_Addin.ENU").string() + ": not found; " +
                           (dir / "Orvex_Addin.EN").string() + ": not found");
    // A path without an extension and an empty abbreviation are both refused before any file is
    // tried.
    EXPECT_FALSE(loadLanguageModule(dir / "Orvex_Addin", "ENU", &problem));
    EXPECT_EQ(problem, "the module path has no extension");
    EXPECT_FALSE(loadLanguageModule(dir / "Orvex_Addin.dll", "", &problem));
    EXPECT_EQ(problem, "no language name for this locale");
}

TEST(LanguageModuleLoad, AnUnreadableThreeLetterModuleFallsBackToTheTwoLetterOne) {
    const auto dir = orvex::test::freshTempDir();
    // A file that exists but fails to parse counts as one failed attempt; the search still goes on
    // to the two-letter file.
    write(dir / "Orvex_Addin.ENU", "no equals sign here\n");
    write(dir / "Orvex_Addin.EN", "a=b\n");
    std::string problem;
    auto m = loadLanguageModule(dir / "Orvex_Addin.dll", "ENU", &problem);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->file, dir / "Orvex_Addin.EN");
    std::filesystem::remove(dir / "Orvex_Addin.EN");
    EXPECT_FALSE(loadLanguageModule(dir / "Orvex_Addin.dll", "ENU", &problem));
    EXPECT_EQ(problem, (dir / "Orvex_Addin.ENU").string() + ": line 1: expected key=value; " +
                           (dir / "Orvex_Addin.EN").string() + ": not found");
}

TEST(LanguageModuleParse, ValuesKeepTheirBlanksAndEscapes) {
    // CRLF endings, blank lines and lines starting with '#' are skipped. Keys lose surrounding
    // blanks but values keep theirs, so HeredaA keeps the blank after '=' and gains a trailing
    // space from \s. Only the first '=' splits, a later duplicate key replaces an earlier one, and
    // a last line without a newline still counts.
    const std::string text = "\xEF\xBB\xBF# English texts\r\n"
                             "\r\n"
                             "  HeredaA = Inherits from\\s\r\n"
                             "multi=first\\nsecond\\ttab \\\\ back\n"
                             "equals=a=b\n"
                             "dup=1\n"
                             "dup=2\n"
                             "acento=Compilación\n"
                             "empty=";
    std::string problem;
    auto m = parseLanguageModule(text, &problem);
    ASSERT_TRUE(m) << problem;
    const std::map<std::string, std::string> expected = {{"HeredaA", " Inherits from "},
                                                         {"multi", "first\nsecond\ttab \\ back"},
                                                         {"equals", "a=b"},
                                                         {"dup", "2"},
                                                         {"acento", "Compilación"},
                                                         {"empty", ""}};
    EXPECT_EQ(m->strings, expected);
}

TEST(LanguageModuleParse, MalformedLinesAreReported) {
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {"a=1\nno equals\n", "line 2: expected key=value"},
        {" =value\n", "line 1: empty key"},
        {"a=bad \\q escape\n", "line 1: unknown escape \\q"},
        {"a=ends with \\", "line 1: a lone '\\' at the end of the value"},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_FALSE(parseLanguageModule(c.text, &problem)) << c.text;
        EXPECT_EQ(problem, c.problem) << c.text;
    }
}

TEST(LanguageModuleLoad, ByLocaleBesideTheSetModulePath) {
    const auto dir = orvex::test::freshTempDir() / "a.b";
    std::filesystem::create_directories(dir);
    write(dir / "Orvex_Addin.ENU", "k=v\n");
    const auto before = modulePath();
    setModulePath(dir / "Orvex_Addin.dll");
    auto m = loadLanguageModuleFor(1033);
    // The path is restored before the asserts, so a failing assertion cannot leave it changed for
    // later tests.
    setModulePath(before);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->find("k"), "v");
}

TEST(ModulePathSetting, DefaultsBesideTheProgramAndCanBeSet) {
    const auto before = modulePath();
    EXPECT_EQ(before.filename(), "Orvex_Addin.dll");
    setModulePath("/srv/orvex.1/Orvex_Addin.dll");
    EXPECT_EQ(modulePath(), std::filesystem::path("/srv/orvex.1/Orvex_Addin.dll"));
    // Restored so that later tests see the default path.
    setModulePath(before);
}

} // namespace
} // namespace orvex::help
