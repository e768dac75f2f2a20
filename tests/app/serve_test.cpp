// The web page's session and its token: gestures performed as lines, what the page is shown after each, the
// script recorded, refusals and malformed lines.
#include "app_test_support.hpp"
#include "platform/toolkit/pickers.hpp"
#include "serve.hpp"
#include "serve_files.hpp"
#include "serve_session.hpp"
#include "serve_state.hpp"

#include <gtest/gtest.h>

namespace orvex::app {
namespace {

using testing::AppTest;
using testing::kCompileTienda;
using testing::kIniciarEspacio1;
using testing::kProductoEnlazado;
using testing::kProductoSinCategoria;
using testing::lines;
using testing::writeFile;

// A token is 32 lowercase hex digits. Two calls in a row must give different tokens.
TEST(ServeToken, IsThirtyTwoHexDigitsAndNeverRepeats) {
    const std::string a = randomToken(), b = randomToken();
    ASSERT_EQ(a.size(), 32u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos) << a;
    EXPECT_NE(a, b);
}

// `tokenMatches` accepts only the exact token. It rejects the empty string, a prefix one character
// short, one character too many, a change in the first or last digit, and the same digits in upper
// case.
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

// The fixture reads `web.state()`, whose second member is the page state as JSON text. `ofKind`
// returns the first event of a kind from a gesture's answer, or JSON null.
class WebSessionTest : public AppTest {
protected:
    Json state(WebSession& web) { return Json::parse(web.state().second); }
    static Json ofKind(const Json& events, const std::string& kind) {
        for (const auto& e : events)
            if (e["event"] == kind) return e;
        return nullptr;
    }
};

// A WebSession performs one script line per `perform` and answers with ok, events or error.
// `state()` snapshots the tree, open dialogs, messages and panel. `script()` accumulates the lines
// that were accepted.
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
    // One `perform` takes exactly one line. Two lines joined by a newline are rejected even though
    // each is valid.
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
    // Compilar starts disabled but is already the default button. It becomes enabled once the
    // model name is typed.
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

    // The script holds, in order, every line that parsed: refused ones as comments, malformed ones
    // not at all.
    EXPECT_EQ(web.script(), "menustate TreeView Orvexia\n"
                            "# refused: select package Nowhere\n"
                            "select package Tienda\n"
                            "menu TreeView Orvexia Compilación \"Nueva Compilacion...\"\n"
                            "type nombreModelo Tienda\n"
                            "click Compilar\n");
    EXPECT_NE(web.transcriptText().find("click Compilar"), std::string::npos);
    // After `stop` the session counts as ended, and any further `perform` is answered not ok.
    web.stop();
    EXPECT_TRUE(web.ended());
    EXPECT_FALSE(web.perform("select package Tienda")["ok"]);
}

// Right-clicking the model in the panel opens a popup that waits for the person. The state shows
// it as "pending", with its items, until "popup none" dismisses it.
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

// `start` on a repository file that does not exist throws `UserError`, and the session counts as
// ended.
TEST_F(WebSessionTest, AFileThatCannotBeUsedIsAUserError) {
    WebSession web(SessionOptions{}, dir / "missing.qeax");
    EXPECT_THROW(web.start(), UserError);
    EXPECT_TRUE(web.ended());
}

// The boxes of the diagram on show, as the page drags them: placed, moved and taken off with the host's
// gestures, each box named by the element's path in the project tree.
TEST_F(WebSessionTest, DiagramBoxesFollowThePlaceAndUnplaceGestures) {
    WebSession web(SessionOptions{}, repo);
    web.start();
    ASSERT_TRUE(web.view(1)["ok"]);
    auto boxOf = [&](const std::string& path) {
        const Json now = state(web);
        for (const auto& b : now["diagram"]["boxes"])
            if (b["path"] == path) return b;
        return Json(nullptr);
    };
    const auto diagram = state(web)["diagram"];
    EXPECT_EQ(diagram["type"], "Logical");
    EXPECT_FALSE(diagram["locked"]);
    // Catalogo's diagram starts with five boxes, each found by element path. Producto spans 200 to
    // 340 across and -20 to -160 down, a 140 by 140 box.
    EXPECT_EQ(diagram["boxes"].size(), 5u) << diagram["boxes"].dump();
    const auto producto = boxOf("Tienda/Catalogo/Producto");
    ASSERT_FALSE(producto.is_null()) << diagram["boxes"].dump();
    EXPECT_EQ(producto["left"], 200);
    EXPECT_EQ(producto["top"], -20);
    EXPECT_EQ(producto["right"], 340);
    EXPECT_EQ(producto["bottom"], -160);

    // Moved: the same box at its new place, the drawing with it.
    const std::string before = state(web)["diagram"]["svg"];
    // The place moves Producto 30 right and 30 down (230 -50 370 -190) and keeps its size. The SVG
    // must change with it.
    ASSERT_TRUE(
        web.perform("place Tienda/Catalogo/Catalogo Tienda/Catalogo/Producto 230 -50 370 -190")["ok"]);
    auto moved = boxOf("Tienda/Catalogo/Producto");
    EXPECT_EQ(moved["left"], 230);
    EXPECT_EQ(moved["bottom"], -190);
    EXPECT_NE(state(web)["diagram"]["svg"], before);
    // Taken off, then put on again from the project tree.
    ASSERT_TRUE(web.perform("unplace Tienda/Catalogo/Catalogo Tienda/Catalogo/Producto")["ok"]);
    EXPECT_TRUE(boxOf("Tienda/Catalogo/Producto").is_null());
    EXPECT_EQ(state(web)["diagram"]["boxes"].size(), 4u);
    ASSERT_TRUE(web.perform("place Tienda/Catalogo/Catalogo Tienda/Ventas/Factura 40 -400 150 -460")["ok"]);
    EXPECT_EQ(boxOf("Tienda/Ventas/Factura")["right"], 150);
    // A box that is not there cannot be taken off: refused, and recorded as a comment.
    auto r = web.perform("unplace Tienda/Catalogo/Catalogo Tienda/Catalogo/Producto");
    EXPECT_FALSE(ofKind(r["events"], "refused").is_null()) << r.dump();
    EXPECT_EQ(web.script(), "place Tienda/Catalogo/Catalogo Tienda/Catalogo/Producto 230 -50 370 -190\n"
                            "unplace Tienda/Catalogo/Catalogo Tienda/Catalogo/Producto\n"
                            "place Tienda/Catalogo/Catalogo Tienda/Ventas/Factura 40 -400 150 -460\n"
                            "# refused: unplace Tienda/Catalogo/Catalogo Tienda/Catalogo/Producto\n");
}

// The page's file chooser: what waits is told with the folder it opened in, and the answer is a path.
TEST_F(WebSessionTest, AFileChooserWaitsAndIsAnsweredWithAPath) {
    WebSession web(SessionOptions{}, repo);
    web.start();
    // No chooser waits at first. Opening the attribute grid's ellipsis on the "imagen (file )" row
    // leaves a file chooser pending, with a non-empty starting folder.
    EXPECT_TRUE(web.fileChooser().is_null());
    for (const auto& line :
         lines(std::string(kCompileTienda) + kIniciarEspacio1 + kProductoSinCategoria + kProductoEnlazado +
               "panel rightclick object Producto2 in Espacio1 of Tienda\n"
               "popup Atributos\n"))
        ASSERT_TRUE(web.perform(line)["ok"]) << line;
    auto r = web.perform("ellipsis Propiedades \"imagen (file )\"");
    ASSERT_TRUE(r["ok"]) << r.dump();
    const Json chooser = web.fileChooser();
    ASSERT_FALSE(chooser.is_null()) << state(web)["pending"].dump();
    EXPECT_EQ(chooser["kind"], "file");
    EXPECT_FALSE(chooser["initialDir"].get<std::string>().empty());
    // The state's "folder" is the repository's absolute parent folder, the top the chooser may
    // show.
    EXPECT_EQ(state(web)["folder"], std::filesystem::absolute(repo).parent_path().string());
    // "pickfile" answers the chooser with a path, the chooser is cleared, and the path lands in
    // row 5, column 1 of the Propiedades grid.
    ASSERT_TRUE(web.perform("pickfile /datos/fotos/libro.png")["ok"]);
    EXPECT_TRUE(web.fileChooser().is_null());
    Json grid = nullptr;
    const Json after = state(web);
    for (const auto& d : after["dialogs"])
        for (const auto& c : d["controls"])
            if (c["name"] == "Propiedades") grid = c;
    ASSERT_FALSE(grid.is_null());
    EXPECT_EQ(grid["rows"][5]["cells"][1], "/datos/fotos/libro.png") << grid.dump();
}

// A file name on disk need not be UTF-8: the page gets it with a replacement character, and the answer is
// still sent.
TEST(ServeJson, TextsThatAreNotUtf8AreReplacedNotFatal) {
    // nlohmann's default `dump` throws `type_error` on a byte that is not valid UTF-8. `pageJson`
    // instead replaces it with U+FFFD (bytes EF BF BD), and valid UTF-8 such as "año" passes
    // through unchanged.
    const Json j{{"name", std::string("foto\xff.png")}, {"ok", "año"}};
    EXPECT_THROW((void)j.dump(), Json::type_error);
    EXPECT_EQ(pageJson(j), "{\"name\":\"foto\xef\xbf\xbd.png\",\"ok\":\"año\"}");
}

class ChooserViewTest : public ::testing::Test {
protected:
    // Uses a canonical temp folder so paths compare equal to what the chooser resolves. It makes
    // nested folders, files whose names differ in case, and a hidden folder and file whose names
    // start with ".".
    void SetUp() override {
        dir = std::filesystem::canonical(orvex::test::freshTempDir());
        std::filesystem::create_directories(dir / "Fotos" / "viejas");
        std::filesystem::create_directories(dir / "apuntes");
        std::filesystem::create_directories(dir / ".oculta");
        for (const char* f : {"b.txt", "A.png", "c.PNG", ".perfil", "Fotos/uno.png"})
            writeFile(dir / f, "x");
    }
    static std::vector<std::string> names(const Json& view) {
        std::vector<std::string> out;
        for (const auto& e : view["entries"])
            out.push_back(e["name"].get<std::string>() + (e["folder"] ? "/" : ""));
        return out;
    }
    std::filesystem::path dir;
};

// The chooser lists folders before files, each group ordered ignoring case (apuntes before Fotos;
// A.png, b.txt, c.PNG) and without dot-names. At the repository's folder `parent` is null.
TEST_F(ChooserViewTest, ListsFoldersThenFilesAndLeavesHiddenEntriesOut) {
    const Json view = chooserView(dir, dir, "", "");
    EXPECT_EQ(view["dir"], dir.string());
    // The repository's folder is the top: there is no going up from it.
    EXPECT_TRUE(view["parent"].is_null());
    EXPECT_EQ(names(view), (std::vector<std::string>{"apuntes/", "Fotos/", "A.png", "b.txt", "c.PNG"}));
    EXPECT_FALSE(view.contains("error"));
}

// A relative folder is resolved against the repository's folder, and ".." is collapsed. An
// absolute folder inside it is also accepted. A name that is a folder shows that folder, and any
// other name, existing or not (nueva.png), is chosen as a file in the folder on show.
TEST_F(ChooserViewTest, ResolvesFoldersAndNamesAsAFileDialogDoes) {
    const std::string d = dir.string();
    struct Case {
        std::string dir, name;
        std::string shown; // the folder on show, or "file:PATH" for a file
    };
    const Case cases[] = {
        {"Fotos", "", d + "/Fotos"},
        {"Fotos/viejas/../..", "", d},
        {d + "/Fotos", "", d + "/Fotos"},
        {"", "Fotos", d + "/Fotos"},
        {"Fotos", "..", d},
        {"", "b.txt", "file:" + d + "/b.txt"},
        {"Fotos", "uno.png", "file:" + d + "/Fotos/uno.png"},
        {"Fotos", "nueva.png", "file:" + d + "/Fotos/nueva.png"},
        {"apuntes", "../b.txt", "file:" + d + "/b.txt"},
    };
    for (const auto& c : cases) {
        const Json view = chooserView(dir, dir, c.dir, c.name);
        const std::string shown = view.contains("file") ? "file:" + view["file"].get<std::string>()
                                                        : view["dir"].get<std::string>();
        EXPECT_EQ(shown, c.shown) << c.dir << " | " << c.name;
    }
    // Below the top folder, `parent` is the folder above, here the repository's folder for Fotos.
    EXPECT_EQ(chooserView(dir, dir, "Fotos", "")["parent"], d);
}

// Nothing above the repository's folder is shown or chosen, however the way there is written.
TEST_F(ChooserViewTest, StaysInsideTheRepositorysFolder) {
    const std::string d = dir.string();
    const std::filesystem::path outsideLink = dir / "apuntes" / "afuera";
    std::filesystem::create_directory_symlink(dir.parent_path(), outsideLink);
    struct Case {
        std::filesystem::path start;
        std::string dir, name;
    };
    const Case cases[] = {
        {dir, "/", ""},
        {dir, "..", ""},
        {dir, "Fotos/../..", ""},
        {dir, "apuntes/afuera", ""},
        {dir, "", "/otra/parte/x.txt"},
        {dir, "Fotos", "../../x.txt"},
        {dir, "apuntes", "afuera/x.txt"},
        {dir.parent_path(), "", ""},
    };
    for (const auto& c : cases) {
        const Json view = chooserView(dir, c.start, c.dir, c.name);
        EXPECT_FALSE(view.contains("file")) << c.dir << " | " << c.name << ": " << view.dump();
        EXPECT_EQ(view.value("dir", ""), d) << c.dir << " | " << c.name;
        EXPECT_TRUE(view["parent"].is_null()) << c.dir << " | " << c.name;
    }
    // An absolute "/" also sets an error saying the folder is outside the repository's folder.
    EXPECT_NE(chooserView(dir, dir, "/", "").value("error", "").find("outside the repository's folder"),
              std::string::npos);
}

// A missing folder is still shown as the folder on show, with no entries and a "cannot be read"
// error. Looking must not create it.
TEST_F(ChooserViewTest, AFolderThatCannotBeReadIsToldAndListsNothing) {
    const Json view = chooserView(dir, dir, "no-such-folder", "");
    EXPECT_EQ(view["dir"], (dir / "no-such-folder").string());
    EXPECT_TRUE(view["entries"].empty());
    EXPECT_NE(view.value("error", "").find("cannot be read"), std::string::npos) << view.dump();
    // Nothing was made by looking.
    EXPECT_FALSE(std::filesystem::exists(dir / "no-such-folder"));
}

// A colour box carries each entry's host colour value, so that the page draws its swatch.
TEST(ServeForms, AColourBoxListsDefaultAndTheStandardColoursWithTheirValues) {
    // The box's value is "#" followed by the decimal value of 0x123456, which is 1193046. The
    // colour list has 18 entries: Default first, then the named standard colours, and last the
    // selected value that matches none of them.
    toolkit::Form form("Opciones", "TopcionesEjecucion");
    toolkit::ColorBox& box = form.Add<toolkit::ColorBox>("Color");
    box.SetSelected(0x123456);
    const Json f = formJson(form);
    ASSERT_EQ(f["controls"].size(), 1u);
    const Json& c = f["controls"][0];
    EXPECT_EQ(c["kind"], "colorbox");
    EXPECT_EQ(c["value"], "#1193046");
    const Json& colors = c["colors"];
    ASSERT_EQ(colors.size(), 18u) << colors.dump();
    struct Case {
        std::size_t at;
        std::string name;
        int value;
    };
    // Each case checks the name and host value at one position. Entry 17 is the custom colour,
    // named like the control's value.
    for (const Case& k :
         {Case{0, "Default", toolkit::kDefaultColor}, Case{1, "Black", 0}, Case{10, "Red", 255},
          Case{5, "Navy", 0x800000}, Case{16, "White", 0xFFFFFF}, Case{17, "#1193046", 0x123456}}) {
        EXPECT_EQ(colors[k.at]["name"], k.name) << k.at;
        EXPECT_EQ(colors[k.at]["value"], k.value) << k.at;
    }
}

} // namespace
} // namespace orvex::app
