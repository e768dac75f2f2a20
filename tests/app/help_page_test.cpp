// The help the add-in opens, as the front end reports it: the help file relative to the server folder, the
// topic as asked, the page it resolves to; and `show help`, the page as text.
#include "app_test_support.hpp"
#include "help_event.hpp"
#include "platform/help/language_module.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace orvex::app::testing {
namespace {

using nlohmann::ordered_json;

// The add-in's server registered in a folder: the shipped help pages beside it, or none.
class HelpPageTest : public AppTest {
protected:
    // The module path is saved here and restored in `TearDown`, so a folder chosen by `serveFrom`
    // does not carry over into later tests.
    void SetUp() override {
        AppTest::SetUp();
        previous = help::modulePath();
    }
    void TearDown() override { help::setModulePath(previous); }
    // Only the folder matters; the file name is just put inside it. The cases in `HelpEvent` show
    // that the help file and its pages are resolved relative to this folder.
    void serveFrom(const std::filesystem::path& folder) { help::setModulePath(folder / "Orvex_Addin.dll"); }
    // Every output line is parsed as JSON, so this must only be given output from a `--json` run;
    // `parse` throws on any other line.
    std::vector<ordered_json> eventsOf(const std::string& out, const std::string& kind) {
        std::vector<ordered_json> found;
        for (const auto& l : lines(out)) {
            auto ev = ordered_json::parse(l);
            if (ev["event"] == kind) found.push_back(ev);
        }
        return found;
    }
    std::filesystem::path previous;
};

TEST_F(HelpPageTest, TheHelpEventNamesTheResolvedPageAndShowHelpPrintsIt) {
    serveFrom(orvex::test::sourceDir() / "resources" / "help");
    auto r = run(std::string(kCompileTienda) + "panel help\n"
                                               "show help\n"
                                               "panel rightclick model Tienda\n"
                                               "popup Propiedades\n"
                                               "click Ayuda\n"
                                               "click Cancelar\n"
                                               "show help\n",
                 {"--json"});
    EXPECT_EQ(r.code, 0) << r.err;
    const auto helps = eventsOf(r.out, "help");
    // There are two help events: one from `panel help` and one from the Ayuda button of the
    // properties dialog.
    ASSERT_EQ(helps.size(), 2u);
    EXPECT_EQ(helps[0],
              ordered_json::parse(R"({"event":"help","file":"Orvex.chm","topic":"mensajesdecompilación.htm",
                                                 "page":"Orvex.chm/mensajesdecompilación.htm"})"));
    EXPECT_EQ(helps[1]["topic"], "propiedadesdeclases.htm");
    EXPECT_EQ(helps[1]["page"], "Orvex.chm/propiedadesdeclases.htm");

    std::vector<ordered_json> shows;
    // Other `show` events may appear in the output, so only those whose `what` is help are kept.
    for (const auto& ev : eventsOf(r.out, "show"))
        if (ev["what"] == "help") shows.push_back(ev);
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_EQ(shows[0]["page"], "Orvex.chm/mensajesdecompilación.htm");
    const auto& first = shows[0]["lines"];
    const auto has = [](const ordered_json& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), ordered_json(line)) != lines.end();
    };
    EXPECT_TRUE(has(first, "Mensajes de compilación y de ejecución"));
    // The first page must contain a table row that starts with "CM0015 | Aviso | ".
    bool listsCM0015 = false;
    for (const auto& l : first)
        listsCM0015 = listsCM0015 || l.get<std::string>().rfind("CM0015 | Aviso | ", 0) == 0;
    EXPECT_TRUE(listsCM0015);
    const auto& second = shows[1]["lines"];
    EXPECT_TRUE(has(second, "Propiedades Modelo de Clases"));
}

// In text mode, a request with no pages beside the server is printed with "(no page)". The same
// request served from the shipped pages is printed with "->" and the page it resolves to.
TEST_F(HelpPageTest, WithoutPagesBesideTheServerThePageIsNull) {
    serveFrom(dir / "servidor.v1.2");
    auto r = run(std::string(kCompileTienda) + "panel help\nshow help\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("  help Orvex.chm::/mensajesdecompilación.htm (no page)\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  show help: no page to show\n"), std::string::npos) << r.out;

    serveFrom(orvex::test::sourceDir() / "resources" / "help");
    r = run(std::string(kCompileTienda) + "panel help\n");
    EXPECT_NE(
        r.out.find("  help Orvex.chm::/mensajesdecompilación.htm -> Orvex.chm/mensajesdecompilación.htm\n"),
        std::string::npos)
        << r.out;
}

// Before any help has been asked for, `show help` still emits one event, with a null page and no
// lines.
TEST_F(HelpPageTest, ShowHelpBeforeAnyHelpShowsNothing) {
    auto r = run("show help\n", {"--json"});
    EXPECT_EQ(r.code, 0) << r.err;
    const auto shows = eventsOf(r.out, "show");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_TRUE(shows[0]["page"].is_null());
    EXPECT_TRUE(shows[0]["lines"].empty());
}

TEST(HelpEvent, TheFileIsRelativeToTheServerFolderAndTheTopicIsAsAsked) {
    const auto folder = orvex::test::sourceDir() / "resources" / "help";
    struct Case {
        std::string target;
        std::filesystem::path server;
        std::string file;
        std::string topic;
        std::optional<std::string> page;
    };
    const std::string chm = (folder / "Orvex.chm").string();
    // The anchor stays in the topic but not in the page. The second case resolves a lowercase
    // topic to the page's own spelling. The third has the same file as the first but a different
    // anchor, and gets no page. A bare file has an empty topic and resolves to index.htm. A file
    // outside the server folder keeps its full path and has no page.
    const std::vector<Case> cases = {
        {chm + "::/propiedadesdeclases.htm#Propiedadesdeenumerador", folder, "Orvex.chm",
         "propiedadesdeclases.htm#Propiedadesdeenumerador", "Orvex.chm/propiedadesdeclases.htm"},
        {chm + "::/solucionesdeinconsistencias.htm#Crearenlacefaltante", folder, "Orvex.chm",
         "solucionesdeinconsistencias.htm#Crearenlacefaltante", "Orvex.chm/SolucionesdeInconsistencias.htm"},
        {chm + "::/propiedadesdeclases.htm#propiedadesdeclase", folder, "Orvex.chm",
         "propiedadesdeclases.htm#propiedadesdeclase", std::nullopt},
        {chm, folder, "Orvex.chm", "", "Orvex.chm/index.htm"},
        {"/otra/carpeta/Orvex.chm::/compilación.htm", folder, "/otra/carpeta/Orvex.chm", "compilación.htm",
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const auto shown = describeHelpRequest(help::splitHelpTarget(c.target), c.server);
        EXPECT_EQ(shown.file, c.file);
        EXPECT_EQ(shown.topic, c.topic);
        // This is an ASSERT so that `shown.page` is only dereferenced below when it holds a value.
        ASSERT_EQ(shown.page.has_value(), c.page.has_value());
        if (c.page) {
            EXPECT_EQ(shown.page->relative, *c.page);
        }
    }
}

} // namespace
} // namespace orvex::app::testing
