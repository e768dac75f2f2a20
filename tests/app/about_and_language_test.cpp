// The about box as a person sees it through the front end, and a whole session with the English language
// module beside the add-in's server.
#include "app_test_support.hpp"
#include "messages/resource_strings.hpp"
#include "platform/help/language_module.hpp"
#include "platform/toolkit/picture_link.hpp"

#include <nlohmann/json.hpp>
#include <regex>
#include <set>

namespace orvex::app::testing {
namespace {

using nlohmann::ordered_json;

TEST_F(AppTest, TheAboutBoxShowsItsBannerStampAndLinks) {
    toolkit::clearOpenedUrls();
    auto r = run("menu MainMenu Orvexia Ayuda \"Acerca de Orvex...\"\n"
                 "show dialog\n"
                 "click \"Sitio web de Orvex\"\n"
                 "show dialog\n"
                 "click Cerrar\n");
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    for (const std::string expected : {
             "  dialog opened \"Acerca de Orvexia\" (TAcercade)\n",
             "    picture Banner \"Orvex: modelos de clases que se ejecutan\" = \"Orvex_Banner.svg\"\n",
             "    label  \"Orvex\"\n",
             "    label  \"for Enterprise Architect\"\n",
             "    label  \"Hecho por el equipo de Orvex\"\n",
             "    link lnkSitio \"Sitio web de Orvex\" = \"https://orvex.example.org/\"\n",
             "    link lnkSitio \"Sitio web de Orvex\" = \"https://orvex.example.org/\" (visited)\n",
             "    link lnkDocumentacion \"Documentación en línea\" = \"https://orvex.example.org/ayuda/\"\n",
             "  dialog closed \"Acerca de Orvexia\" (TAcercade) -> Ok\n",
         })
        EXPECT_NE(r.out.find(expected), std::string::npos) << expected << r.out;
    // The build date (as the compiler writes it, "Mmm dd yyyy") and the build number follow their labels.
    EXPECT_TRUE(std::regex_search(
        r.out, std::regex("    label  \"Fecha:\"\n    label  \"[A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4}\"\n"
                          "    label  \"Compilación:\"\n    label  \"[0-9]+\"\n")))
        << r.out;
    EXPECT_EQ(toolkit::openedUrls(), std::vector<std::string>{"https://orvex.example.org/"});
    toolkit::clearOpenedUrls();
}

// With Orvex_Addin.ENU beside the server, a session reads in English: no text of the string table is left in
// Spanish, while codes, help topics and what the dialogs do are unchanged.
class EnglishModuleTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        previous = help::modulePath();
        const auto server = dir / "servidor.v2.1";
        std::filesystem::create_directories(server);
        const auto source = orvex::test::sourceDir() / "resources";
        std::filesystem::copy_file(source / "lang" / "Orvex_Addin.ENU", server / "Orvex_Addin.ENU");
        std::filesystem::copy(source / "help" / "Orvex.chm", server / "Orvex.chm",
                              std::filesystem::copy_options::recursive);
        help::setModulePath(server / "Orvex_Addin.dll");
    }
    void TearDown() override {
        help::setModulePath(previous);
        messages::clearOverrides();
    }
    std::filesystem::path previous;
};

// Every string in an event, but the names of things the user does not read.
void collectTexts(const ordered_json& j, std::vector<std::string>& out) {
    if (j.is_string()) {
        out.push_back(j.get<std::string>());
    } else if (j.is_array()) {
        for (const auto& e : j)
            collectTexts(e, out);
    } else if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "event" && it.key() != "name" && it.key() != "kind" && it.key() != "form" &&
                it.key() != "what")
                collectTexts(it.value(), out);
    }
}

TEST_F(EnglishModuleTest, NoSpanishTextRemainsAndCodesAndTopicsStay) {
    auto r = run("select package Tienda\n"
                 "menustate TreeView Orvexia Compilation\n"
                 "menu TreeView Orvexia Compilation \"New Compilation...\"\n"
                 "show dialog\n"
                 "type nombreModelo Tienda\n"
                 "click Compile\n"
                 "panel rightclick model Tienda\n"
                 "popup Properties\n"
                 "show dialog\n"
                 "click Help\n"
                 "click Cancel\n"
                 "panel rightclick class Producto in Tienda\n"
                 "popup Properties\n"
                 "show dialog\n"
                 "click Close\n"
                 "menu MainMenu Orvexia Help \"About Orvex...\"\n"
                 "show dialog\n"
                 "click Close\n"
                 "show messages\n",
                 {"--json"});
    ASSERT_EQ(r.code, 0) << r.out << r.err;

    // The Spanish texts of the table that do not read the same in English.
    std::set<std::string> spanish;
    {
        const auto text = readAll(orvex::test::sourceDir() / "resources" / "lang" / "Orvex_Addin.ENU");
        const auto module = help::parseLanguageModule(text);
        ASSERT_TRUE(module.has_value());
        for (const auto& e : messages::resourceTable())
            if (module->find(e.name) != std::string(e.defaultText) && !e.defaultText.empty())
                spanish.emplace(e.defaultText);
    }
    std::vector<ordered_json> events;
    for (const auto& l : lines(r.out))
        events.push_back(ordered_json::parse(l));
    // The example's classes have attributes called "nombre": model data that reads like the sequence
    // diagrams' word for a name, not a text of the add-in.
    const std::string kAttributeName = "nombre";
    std::vector<std::string> leftInSpanish;
    std::size_t shown = 0;
    for (const auto& ev : events) {
        if (ev["event"] == "gesture") continue;
        shown += ev["event"] == "show" ? 1 : 0;
        std::vector<std::string> texts;
        collectTexts(ev, texts);
        for (const auto& t : texts)
            if (spanish.count(t) && t != kAttributeName) leftInSpanish.push_back(t);
    }
    EXPECT_EQ(leftInSpanish, std::vector<std::string>{});
    EXPECT_EQ(shown, 5u);

    // Codes and help topics are those of the Spanish add-in.
    std::vector<std::string> codes, topics;
    std::string firstMessage;
    for (const auto& ev : events) {
        if (ev["event"] == "message") {
            codes.push_back(ev["code"]);
            if (firstMessage.empty()) firstMessage = ev["text"];
        }
        if (ev["event"] == "help") topics.push_back(ev["topic"].get<std::string>() + " " + ev["page"].dump());
    }
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes.front(), "CM0001");
    EXPECT_EQ(firstMessage, "Start of compilation of <Tienda>");
    EXPECT_EQ(topics,
              std::vector<std::string>{"propiedadesdeclases.htm \"Orvex.chm/propiedadesdeclases.htm\""});
    bool tabInEnglish = false;
    for (const auto& ev : events) {
        tabInEnglish = tabInEnglish || (ev["event"] == "host" && ev["caption"] == "ORVEX Control Panel");
    }
    EXPECT_TRUE(tabInEnglish);
}

} // namespace
} // namespace orvex::app::testing
