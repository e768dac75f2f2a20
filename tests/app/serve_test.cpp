// The web page's session and its token: gestures performed as lines, what the page is shown after each, the
// script recorded, refusals and malformed lines.
#include "app_test_support.hpp"
#include "serve.hpp"
#include "serve_session.hpp"

#include <gtest/gtest.h>

namespace orvex::app {
namespace {

using testing::AppTest;
using testing::kCompileTienda;
using testing::lines;

TEST(ServeToken, IsThirtyTwoHexDigitsAndNeverRepeats) {
    const std::string a = randomToken(), b = randomToken();
    ASSERT_EQ(a.size(), 32u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos) << a;
    EXPECT_NE(a, b);
}

TEST(ServeToken, MatchesOnlyTheWholeToken) {
    const std::string token = "0123456789abcdef0123456789abcdef";
    struct Case {
        std::string text;
        bool matches;
    };
    const Case cases[] = {{token, true},
                          {"", false},
                          {token.substr(0, 31), false},
                          {token + "0", false},
                          {"1123456789abcdef0123456789abcdef", false},
                          {"0123456789abcdef0123456789abcdee", false},
                          {"0123456789ABCDEF0123456789ABCDEF", false}};
    for (const auto& c : cases)
        EXPECT_EQ(tokenMatches(c.text, token), c.matches) << c.text;
}

class WebSessionTest : public AppTest {
protected:
    Json state(WebSession& web) { return Json::parse(web.state().second); }
    static Json ofKind(const Json& events, const std::string& kind) {
        for (const auto& e : events)
            if (e["event"] == kind) return e;
        return nullptr;
    }
};

TEST_F(WebSessionTest, GesturesAreRecordedAndTheDialogShown) {
    WebSession web(SessionOptions{}, repo);
    web.start();
    const auto first = state(web);
    EXPECT_EQ(first["tree"][0]["path"], "Tienda");
    EXPECT_TRUE(first["dialogs"].empty());

    auto r = web.perform("menustate TreeView Orvexia");
    ASSERT_TRUE(r["ok"]) << r.dump();
    const auto menu = ofKind(r["events"], "menu");
    ASSERT_FALSE(menu.is_null()) << r.dump();
    EXPECT_EQ(menu["items"][0]["caption"], "-&Compilación");

    // A malformed line is answered, performs nothing and is not recorded.
    r = web.perform("tickle Compilar");
    EXPECT_FALSE(r["ok"]);
    EXPECT_NE(r["error"].get<std::string>().find("tickle"), std::string::npos) << r.dump();
    r = web.perform("select package Tienda\nselect package Tienda");
    EXPECT_FALSE(r["ok"]);

    // A refused gesture stays in the script as a comment, so that line numbers keep matching.
    r = web.perform("select package Nowhere");
    EXPECT_TRUE(r["ok"]);
    EXPECT_FALSE(ofKind(r["events"], "refused").is_null()) << r.dump();

    ASSERT_TRUE(web.perform("select package Tienda")["ok"]);
    r = web.perform("menu TreeView Orvexia Compilación \"Nueva Compilacion...\"");
    ASSERT_TRUE(r["ok"]) << r.dump();
    // The gesture's answer comes while the dialog waits for the person.
    auto s = state(web);
    ASSERT_EQ(s["dialogs"].size(), 1u) << s.dump();
    const auto& dialog = s["dialogs"][0];
    EXPECT_EQ(dialog["form"], "TCompilar");
    EXPECT_TRUE(dialog["modal"]);
    EXPECT_TRUE(dialog["top"]);
    auto control = [&](const Json& d, const std::string& name) {
        for (const auto& c : d["controls"])
            if (c["name"] == name) return c;
        return Json(nullptr);
    };
    EXPECT_FALSE(control(dialog, "Compilar")["enabled"]);
    EXPECT_TRUE(control(dialog, "Compilar")["isDefault"]);

    ASSERT_TRUE(web.perform("type nombreModelo Tienda")["ok"]);
    EXPECT_TRUE(control(state(web)["dialogs"][0], "Compilar")["enabled"]);
    r = web.perform("click Compilar");
    ASSERT_TRUE(r["ok"]);
    EXPECT_FALSE(ofKind(r["events"], "message").is_null()) << r.dump();
    s = state(web);
    EXPECT_TRUE(s["dialogs"].empty());
    EXPECT_FALSE(s["messages"].empty());
    ASSERT_EQ(s["panel"].size(), 1u);
    EXPECT_EQ(s["panel"][0]["name"], "Tienda");

    EXPECT_EQ(web.script(), "menustate TreeView Orvexia\n"
                            "# refused: select package Nowhere\n"
                            "select package Tienda\n"
                            "menu TreeView Orvexia Compilación \"Nueva Compilacion...\"\n"
                            "type nombreModelo Tienda\n"
                            "click Compilar\n");
    EXPECT_NE(web.transcriptText().find("click Compilar"), std::string::npos);
    web.stop();
    EXPECT_TRUE(web.ended());
    EXPECT_FALSE(web.perform("select package Tienda")["ok"]);
}

TEST_F(WebSessionTest, APopupWaitsForThePersonAndIsShownAsPending) {
    WebSession web(SessionOptions{}, repo);
    web.start();
    for (const auto& line : lines(kCompileTienda))
        ASSERT_TRUE(web.perform(line)["ok"]) << line;
    auto r = web.perform("panel rightclick model Tienda");
    ASSERT_TRUE(r["ok"]) << r.dump();
    auto pending = state(web)["pending"];
    ASSERT_EQ(pending["kind"], "popup") << pending.dump();
    bool properties = false;
    for (const auto& item : pending["items"])
        properties = properties || item["caption"] == "Propiedades";
    EXPECT_TRUE(properties) << pending.dump();
    ASSERT_TRUE(web.perform("popup none")["ok"]);
    EXPECT_TRUE(state(web)["pending"].is_null());
    // A diagram put on show is drawn in every state after.
    r = web.view(1);
    ASSERT_TRUE(r["ok"]);
    const auto diagram = state(web)["diagram"];
    ASSERT_FALSE(diagram.is_null());
    EXPECT_EQ(diagram["path"], "Tienda/Catalogo/Catalogo");
    EXPECT_NE(diagram["svg"].get<std::string>().find("<svg"), std::string::npos);
}

TEST_F(WebSessionTest, AFileThatCannotBeUsedIsAUserError) {
    WebSession web(SessionOptions{}, dir / "missing.qeax");
    EXPECT_THROW(web.start(), UserError);
    EXPECT_TRUE(web.ended());
}

} // namespace
} // namespace orvex::app
