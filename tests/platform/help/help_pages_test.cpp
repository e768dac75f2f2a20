// The help file shipped with the add-in: every topic the add-in asks for resolves to a page (and anchor) of
// the folder, names are compared as the compiled help viewer compares them, and the viewer never leaves the
// folder.
#include "platform/help/help_pages.hpp"
#include "platform/help/help_viewer.hpp"
#include "platform/help/markup.hpp"
#include "support/paths.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace orvex::help {
namespace {

// The folder in the source tree is itself named like a compiled help file, and it is the directory
// that resolveHelpTopic searches.
std::filesystem::path helpFolder() {
    return orvex::test::sourceDir() / "resources" / "help" / "Orvex.chm";
}

// One request site: a label used only in failure traces, and the topic string handed to
// helpTarget.
struct Topic {
    const char* where;
    const char* topic;
};

// Where the add-in asks for help, and the topic it asks for, exactly as the add-in's topic table writes them.
const Topic kTopics[] = {
    {"main menu item \"Ayuda...\"", ""},
    {"panel event 21, message list", "mensajesdecompilación.htm"},
    {"compile dialog", "compilación.htm"},
    {"compiler options dialog", "opcionesdecompilación.htm"},
    {"class details dialog", "propiedadesdeclases.htm#Propiedadesdeclase"},
    {"enumeration details dialog", "propiedadesdeclases.htm#Propiedadesdeenumerador"},
    {"model properties dialog", "propiedadesdeclases.htm"},
    {"object space creation dialog and start-execution dialog", "iniciodeejecución.htm"},
    {"execution options dialog", "opcionesdeejecución.htm"},
    {"object space properties dialog", "propiedadesespacioobjetos.htm"},
    {"object attribute editor", "modificacióndeatributo.htm"},
    {"problem resolution dialog", "DiagnosticodeInconsistencias.htm"},
    {"delete surplus links dialog", "SolucionesdeInconsistencias.htm#Eliminarenlacesobrante"},
    {"delete inconsistent object dialog", "SolucionesdeInconsistencias.htm#Eliminarobjetoinconsisten"},
    {"create missing link dialog", "solucionesdeinconsistencias.htm#Crearenlacefaltante"},
    {"modify inconsistent attribute dialog",
     "SolucionesdeInconsistencias.htm#Modificaratributoinconsistente"},
    {"choose objects dialog", "CreacióndeInstanciadelacl.htm"},
    {"activity log dialog", "resolucióndeinconsistencias.htm"},
    {"snapshot data dialog", "FotosdeEjecución.htm"},
    {"sequence diagram confirmation and generation dialogs", "DiagramadeSecuenciadeEjecu.htm"},
    {"documentation validation window", "dialogodevalidacióndeespec.htm"},
};

// Goes through the same page reader that the help code uses; a page that cannot be read gives an
// empty string, so comparisons against it fail instead of dereferencing an empty optional.
std::string fileText(const std::filesystem::path& p) {
    return readHelpPage(p).value_or("");
}

// Parent directories are created first so that nested page paths can be written into a fresh
// temporary folder, and binary mode writes the text byte for byte.
void writeFile(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

TEST(HelpPages, EveryTopicOfTheAddinResolvesToAPageAndItsAnchor) {
    const std::string chm = helpFolder().string();
    for (const auto& t : kTopics) {
        SCOPED_TRACE(t.where);
        const std::string topic = t.topic;
        // What the add-in hands the viewer, and what the viewer opens.
        const auto page = resolveHelpTarget(helpTarget(chm, topic));
        ASSERT_TRUE(page.has_value()) << topic;
        EXPECT_TRUE(std::filesystem::is_regular_file(page->file));
        // relative names the page below the folder's parent, for example
        // Orvex.chm/compilación.htm; for the shipped pages it is always exactly one level down.
        EXPECT_EQ(page->relative, "Orvex.chm/" + page->file.filename().string());

        // The topic splits at its first '#': "propiedadesdeclases.htm#Propiedadesdeclase" gives
        // the name propiedadesdeclases.htm and the anchor Propiedadesdeclase, and a topic without
        // '#' has an empty anchor.
        const auto hash = topic.find('#');
        const std::string name = topic.substr(0, hash);
        const std::string anchor = hash == std::string::npos ? "" : topic.substr(hash + 1);
        // The file found may differ from the topic only in letter case, hence sameHelpName rather
        // than string equality; the main menu's empty topic must land on index.htm.
        EXPECT_TRUE(sameHelpName(page->file.filename().string(), name.empty() ? "index.htm" : name));
        EXPECT_EQ(page->anchor, anchor);
        if (!anchor.empty()) {
            // The anchor must exist as an id in the page itself, not merely be echoed back by the
            // resolver.
            EXPECT_TRUE(hasElementWithId(fileText(page->file), anchor)) << anchor;
        }
    }
}

TEST(HelpPages, OnePageFileForEachPageHoweverTheTopicsSpellIt) {
    std::set<std::string> files;
    for (const auto& t : kTopics) {
        // The leading slash is the form that helpTarget places after the double colon.
        const auto page = resolveHelpTopic(helpFolder(), std::string("/") + t.topic);
        ASSERT_TRUE(page.has_value()) << t.topic;
        files.insert(page->file.filename().string());
    }
    // The two spellings of the solutions page name one file.
    EXPECT_EQ(files.count("SolucionesdeInconsistencias.htm"), 1u);
    EXPECT_EQ(files.count("solucionesdeinconsistencias.htm"), 0u);
    // No two files of the folder differ only in letter case.
    std::vector<std::string> names;
    // Every unordered pair is compared once; a case-only clash would make the case-folding lookup
    // ambiguous.
    for (const auto& e : std::filesystem::directory_iterator(helpFolder()))
        names.push_back(e.path().filename().string());
    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::size_t j = i + 1; j < names.size(); ++j)
            EXPECT_FALSE(sameHelpName(names[i], names[j])) << names[i] << " / " << names[j];
}

TEST(HelpPages, NamesIgnoreLetterCaseButNotAccentsAndAnchorsAreExact) {
    struct Case {
        const char* topic;
        const char* page; // file name expected, or null for none
    };
    // Anchors are compared exactly, so a wrong-case or truncated anchor yields no page at all,
    // while an empty anchor after '#' is accepted. An empty topic, a bare slash or an anchor alone
    // fall back to the start page, and a topic without the leading slash is still resolved.
    const Case cases[] = {
        {"/COMPILACIÓN.HTM", "compilación.htm"},
        {"/Compilación.Htm", "compilación.htm"},
        {"/compilacion.htm", nullptr}, // an accent is a different letter
        {"/compilaciön.htm", nullptr},
        {"/CREACIÓNDEINSTANCIADELACL.HTM", "CreacióndeInstanciadelacl.htm"},
        {"/propiedadesdeclases.htm#Propiedadesdeclase", "propiedadesdeclases.htm"},
        {"/PROPIEDADESDECLASES.HTM#Propiedadesdeclase", "propiedadesdeclases.htm"},
        {"/propiedadesdeclases.htm#propiedadesdeclase", nullptr},
        {"/propiedadesdeclases.htm#PROPIEDADESDECLASE", nullptr},
        {"/propiedadesdeclases.htm#Propiedadesdeclas", nullptr},
        {"/propiedadesdeclases.htm#", "propiedadesdeclases.htm"},
        {"/nohay.htm", nullptr},
        {"", "index.htm"},
        {"/", "index.htm"},
        {"#contenido", "index.htm"},
        {"compilación.htm", "compilación.htm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.topic);
        const auto page = resolveHelpTopic(helpFolder(), c.topic);
        // A null expected page means the lookup must report nothing rather than pick a near match.
        if (c.page == nullptr) {
            EXPECT_FALSE(page.has_value());
        } else {
            ASSERT_TRUE(page.has_value());
            EXPECT_EQ(page->file.filename().string(), c.page);
        }
    }
}

TEST(HelpPages, TheAnchorIsPassedOnUnchanged) {
    const std::string topic = "solucionesdeinconsistencias.htm#Crearenlacefaltante";
    // helpTarget joins the file and topic with "::/", and splitHelpTarget returns the topic with
    // that slash, so the anchor survives both steps unchanged.
    const std::string target = helpTarget("/x/Orvex.chm", topic);
    EXPECT_EQ(target, "/x/Orvex.chm::/" + topic);
    EXPECT_EQ(splitHelpTarget(target).topic, "/" + topic);
    const auto page = resolveHelpTopic(helpFolder(), "/" + topic);
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->anchor, "Crearenlacefaltante");
    // The file part takes the folder's own spelling, not the lowercase spelling used in the topic.
    EXPECT_EQ(page->relative, "Orvex.chm/SolucionesdeInconsistencias.htm");
}

TEST(HelpPages, LatinOneLettersFoldAndNothingElseDoes) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // Only Latin-1 letters fold. ß has no capital inside Latin-1 and so matches only itself, and o
    // and ó stay distinct because an accent is never stripped.
    const Case cases[] = {
        {"Ayuda.HTM", "ayuda.htm", true},
        {"ÁÉÍÓÚÑÜ", "áéíóúñü", true},
        {"ÀÂÃÄÅÆÇÈÊËÌÎÏÐÒÔÕÖØÙÛÝÞ", "àâãäåæçèêëìîïðòôõöøùûýþ", true},
        {"×", "÷", false}, // the multiplication and division signs are not letters
        {"o", "ó", false},
        {"n", "ñ", false},
        {"Ÿ", "ÿ", false}, // outside Latin-1
        {"ß", "ß", true},
        {"compilaci\xF3n.htm", "compilación.htm", false}, // a stray byte is no letter
        {"abc", "abcd", false},
        {"", "", true},
        {"a/b", "A/B", true},
    };
    for (const auto& c : cases) {
        // Each pair is checked in both orders, so the comparison must be symmetric.
        EXPECT_EQ(sameHelpName(c.a, c.b), c.same) << c.a << " vs " << c.b;
        EXPECT_EQ(sameHelpName(c.b, c.a), c.same) << c.b << " vs " << c.a;
    }
}

TEST(HelpPages, TheViewerNeverLeavesTheHelpFolder) {
    // The fixture holds a page outside the help folder, a subfolder and a directory whose name
    // ends in .htm, so each kind of escape can be probed.
    const auto dir = orvex::test::freshTempDir();
    writeFile(dir / "secreto.htm", "<p id=\"x\">fuera</p>");
    writeFile(dir / "Orvex.chm" / "index.htm", "<p>inicio</p>");
    writeFile(dir / "Orvex.chm" / "Sub" / "Pagina.htm", "<h1 id=\"arriba\">sub</h1>");
    std::filesystem::create_directories(dir / "Orvex.chm" / "carpeta.htm");
    const auto chm = dir / "Orvex.chm";
    // Every one is refused: any "." or ".." segment (even "/./index.htm", which would stay
    // inside), empty segments, a trailing slash, backslashes, a directory ending in .htm, and a
    // bare directory.
    for (const char* topic :
         {"/../secreto.htm", "../secreto.htm", "/sub/../../secreto.htm", "/./index.htm", "/sub//pagina.htm",
          "/index.htm/", "/sub\\pagina.htm", "/carpeta.htm", "/sub"}) {
        EXPECT_FALSE(resolveHelpTopic(chm, topic).has_value()) << topic;
    }
    // Case folding applies to every segment, directories included, so SUB/PAGINA.htm finds
    // Sub/Pagina.htm.
    const auto page = resolveHelpTopic(chm, "/SUB/PAGINA.htm#arriba");
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->relative, "Orvex.chm/Sub/Pagina.htm");
    EXPECT_EQ(page->anchor, "arriba");
}

TEST(HelpPages, AMissingOrPlainHelpFileHasNoPages) {
    const auto dir = orvex::test::freshTempDir();
    // A plain file carrying the help file's name is not a folder, so it has no pages.
    writeFile(dir / "Orvex.chm", "not a folder");
    EXPECT_FALSE(resolveHelpTopic(dir / "Orvex.chm", "/index.htm").has_value());
    EXPECT_FALSE(resolveHelpTopic(dir / "otro" / "Orvex.chm", "").has_value());
    // An empty folder path, and a target whose help file does not exist, both yield nothing.
    EXPECT_FALSE(resolveHelpTopic({}, "").has_value());
    EXPECT_FALSE(resolveHelpTarget((dir / "nada.chm::/index.htm").string()).has_value());
}

TEST(HelpPages, TheExactNameWinsOverOneThatDiffersInCase) {
    const auto dir = orvex::test::freshTempDir();
    writeFile(dir / "h.chm" / "Pagina.htm", "A");
    writeFile(dir / "h.chm" / "pagina.htm", "B");
    writeFile(dir / "h.chm" / "PAGINA.htm", "C");
    // With three case variants present, an exact match is preferred. In byte order PAGINA.htm
    // sorts before Pagina.htm and pagina.htm, because capital letters come first, so a topic that
    // matches none of them exactly gets "C".
    EXPECT_EQ(fileText(resolveHelpTopic(dir / "h.chm", "/pagina.htm")->file), "B");
    EXPECT_EQ(fileText(resolveHelpTopic(dir / "h.chm", "/Pagina.htm")->file), "A");
    // No exact name: the first in name order.
    EXPECT_EQ(fileText(resolveHelpTopic(dir / "h.chm", "/pAGINA.htm")->file), "C");
}

TEST(HelpPages, TheStartPageListsEveryPageOfTheFolder) {
    // kHelpStartPage names the contents page that the folder opens on.
    const std::string index = fileText(helpFolder() / std::string(kHelpStartPage));
    std::set<std::string> linked;
    for (const auto& t : readMarkup(index)) {
        if (t.kind != MarkupToken::Kind::StartTag || t.name != "a") continue;
        // The anchor is cut from each href, so a link to page#section counts as a link to the
        // page.
        for (const auto& [name, value] : t.attributes)
            if (name == "href") linked.insert(value.substr(0, value.find('#')));
    }
    for (const auto& e : std::filesystem::directory_iterator(helpFolder())) {
        const std::string name = e.path().filename().string();
        if (e.path().extension() != ".htm" || name == kHelpStartPage) continue;
        // The set drops duplicates, so a count of 1 means linked at least once; .htm files other
        // than the start page must each appear.
        EXPECT_EQ(linked.count(name), 1u) << name << " is not in the contents";
    }
}

TEST(HelpPages, ThePageTextIsReadableInATerminal) {
    const auto page = resolveHelpTopic(helpFolder(), "/compilación.htm");
    ASSERT_TRUE(page.has_value());
    const auto text = helpPageText(*page);
    ASSERT_TRUE(text.has_value());
    // No tag, no raw '<' and no undecoded &lt; may remain, so this page must also contain no
    // escaped '<' in its text.
    EXPECT_EQ(text->find('<'), std::string::npos);
    EXPECT_EQ(text->find("&lt;"), std::string::npos);
    // Headings and definition terms each come out on a line of their own.
    EXPECT_NE(text->find("\nCompilar Paquete\n"), std::string::npos);
    EXPECT_NE(text->find("\nNombre Modelo:\n"), std::string::npos);
    // Stylesheet references do not leak into the text.
    EXPECT_EQ(text->find("orvex.css"), std::string::npos);
}

} // namespace
} // namespace orvex::help
