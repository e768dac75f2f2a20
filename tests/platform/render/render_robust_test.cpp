// Pictures of awkward rows: names that need escaping or shortening, dangling ids, cycles, both signs of
// stored coordinates, stored colours; files that cannot be read; the text measures the layout relies on.
#include "platform/host/repository_builder.hpp"
#include "render_test_util.hpp"
#include "support/paths.hpp"

#include <fstream>
#include <sstream>

namespace orvex::render::testing {
namespace {

namespace fs = std::filesystem;
using host::SqlValue;

// Returns the first direct child with that tag among the items of every group with class `cls` and
// data-id `id`, or an empty node, which converts to false. A rect in a second layer group is still
// found because groupItems joins all matching groups.
const pugi::xml_node firstOf(const ParsedSvg& svg, const std::string& cls, std::int64_t id, const char* tag) {
    for (const auto& n : svg.groupItems(cls, id))
        if (std::string(n.name()) == tag) return n;
    return {};
}

TEST_F(RenderTest, NamesThatLookLikeMarkupAreEscapedAndReadBackExactly) {
    host::RepositoryBuilder b;
    const auto pkg = b.addPackage("M");
    // Holds every character that XML escapes in text or attributes, so a count of one shows the
    // name survived escaping and parsing back as the identical string.
    const std::string odd = "A<&\"B'>";
    const auto cls = b.addClass(pkg, odd);
    b.addAttribute(cls, "x<y", "T&U");
    const auto other = b.addClass(pkg, "Otra");
    b.addAssociation(cls, other, {.name = "a&b", .source = {.role = "<r>"}, .target = {.role = "\"q\""}});
    const auto note = b.addNote(pkg, "a < b & c");
    // Control characters and bytes that are not UTF-8 never reach the document.
    const auto broken = b.addClass(pkg, std::string("Mal\x01nombre\xFF"));
    const auto d = b.addDiagram(pkg, "D");
    b.addDiagramObject(d, cls, {10, -10, 160, -90});
    b.addDiagramObject(d, other, {400, -10, 520, -90});
    b.addDiagramObject(d, note, {10, -200, 160, -260});
    b.addDiagramObject(d, broken, {400, -200, 560, -260});
    repo = b.repository();
    auto svg = render(d);
    ASSERT_TRUE(svg->ok());
    // The attribute is drawn as a single text joined as "name : type", so "x<y : T&U" must be
    // found whole, not split in two.
    for (const std::string& t : {odd, std::string("x<y : T&U"), std::string("a&b"), std::string("<r>"),
                                 std::string("\"q\""), std::string("a < b & c")})
        EXPECT_EQ(svg->count(t), 1u) << t << "\n" << svgText;
    // The control byte comes back as a space and the trailing invalid byte as the three-byte
    // sequence in the expected string; a count of one also shows the document still parsed.
    EXPECT_EQ(svg->count("Mal nombre\xEF\xBF\xBD"), 1u) << svgText;
}

TEST_F(RenderTest, DanglingIdsAndCyclesStillRender) {
    load(R"FIX(
package M
  class A
  class B
  class C
  class Fuera
  class Asoc
  association A -> B name=ab source(role=desde) target(role=hacia)
  association A -> Fuera name=fuera source(role=r1) target(role=r2)
  association A -> A name=manda source(role=jefe card=0..1) target(role=subordinados card=0..*)
  generalization A -> B
  generalization B -> A
  diagram D
    object A at 20,-20,140,-100
    object B at 320,-20,440,-100
    object C at 20,-240,140,-320
    object Asoc at 320,-240,440,-320
)FIX");
    const auto a = element("M/A"), b = element("M/B"), asoc = element("M/Asoc");
    const auto ab = connector("M/A", "M/B");
    // The association class and its association point at each other; another points at nothing.
    db().run("UPDATE t_object SET NType = 17, PDATA4 = ? WHERE Object_ID = ?",
             {SqlValue(std::to_string(ab)), SqlValue(std::int64_t{asoc})});
    db().run("UPDATE t_connector SET SubType = 'Class', PDATA1 = ? WHERE Connector_ID = ?",
             {SqlValue(std::to_string(asoc)), SqlValue(std::int64_t{ab})});
    // C gets the same NType but a PDATA4 that is not a number, and it must still be drawn: it is
    // counted once below.
    db().run("UPDATE t_object SET NType = 17, PDATA4 = 'nada' WHERE Name = 'C'");
    // A connector to an element that does not exist, a box of an element that does not exist, a link row to a
    // connector that does not exist, a classifier that does not exist.
    db().run("INSERT INTO t_connector (Connector_Type, Start_Object_ID, End_Object_ID, SourceRole) VALUES "
             "('Association', ?, 99998, 'perdido')",
             {SqlValue(std::int64_t{a})});
    db().run("INSERT INTO t_diagramobjects (Diagram_ID, Object_ID, RectLeft, RectTop, RectRight, RectBottom) "
             "VALUES (?, 99997, 0, 0, 50, -50)",
             {SqlValue(std::int64_t{diagram("M/D")})});
    db().run("INSERT INTO t_diagramlinks (DiagramID, ConnectorID, Hidden) VALUES (?, 99996, 0)",
             {SqlValue(std::int64_t{diagram("M/D")})});
    // B must still render while its classifier id resolves to nothing.
    db().run("UPDATE t_object SET Classifier = 99995 WHERE Object_ID = ?", {SqlValue(std::int64_t{b})});
    auto svg = render(diagram("M/D"));
    ASSERT_TRUE(svg->ok());
    // Each name, role and cardinality appears exactly once: the self-association on A and the
    // generalization cycle between A and B do not repeat their labels.
    for (const char* t :
         {"A", "B", "C", "Asoc", "ab", "manda", "desde", "hacia", "jefe", "subordinados", "0..1", "0..*"})
        EXPECT_EQ(svg->count(t), 1u) << t << "\n" << svgText;
    // Fuera has no box on the diagram and "perdido" ends at no element, so neither connector nor
    // any of its labels is drawn.
    for (const char* t : {"fuera", "r1", "r2", "perdido"})
        EXPECT_EQ(svg->count(t), 0u) << t;
    // Asoc, found through the mutual ids, is drawn as an association-class group containing a
    // polyline.
    EXPECT_TRUE(firstOf(*svg, "association-class", asoc, "polyline"));
}

// Arriba is stored with non-negative y, Abajo with negative y, Mixta straddles zero, and Vacia has
// zero width and height.
TEST_F(RenderTest, BothSignConventionsLandInsideTheCanvasInOrder) {
    load(R"FIX(
package M
  class Arriba
  class Abajo
  class Mixta
  class Vacia
  diagram D
    object Arriba at 0,0,100,40
    object Abajo at 0,-200,100,-260
    object Mixta at 300,20,400,-30
    object Vacia at 500,0,500,0
)FIX");
    auto svg = render(diagram("M/D"));
    ASSERT_TRUE(svg->ok());
    // Rebuilds the drawn box in canvas coordinates from the rect's x, y, width and height.
    auto rectOf = [&](const char* path) {
        const auto n = firstOf(*svg, "element", element(path), "rect");
        const double x = n.attribute("x").as_double(), y = n.attribute("y").as_double();
        return Box{x, y, x + n.attribute("width").as_double(), y + n.attribute("height").as_double()};
    };
    for (const char* p : {"M/Arriba", "M/Abajo", "M/Mixta", "M/Vacia"}) {
        const Box r = rectOf(p);
        EXPECT_TRUE(svg->canvas.containsBox(r)) << p;
        // Even Vacia's zero-size stored rectangle must come out with positive width and height.
        EXPECT_GT(r.width(), 0) << p;
        EXPECT_GT(r.height(), 0) << p;
    }
    // Arriba must end above Abajo in the picture, that is, at a smaller y.
    EXPECT_LT(rectOf("M/Arriba").bottom, rectOf("M/Abajo").top);
    EXPECT_EQ(rectOf("M/Arriba").top, 0);
    // Arriba's stored top of 0 stays 0, while Mixta's stored top of 20 comes out as -20.
    EXPECT_EQ(rectOf("M/Mixta").top, -20);
}

TEST_F(RenderTest, StoredColoursAreUsedAndMinusOneMeansTheDefault) {
    load(R"FIX(
package M
  class Roja
  class Normal
  class Fondo
  diagram D
    object Roja at 0,-10,100,-60 style="BCol=255;LCol=65280;BFol=16711680;LWth=2;"
    object Normal at 200,-10,300,-60 style="BCol=-1;LCol=-1;BFol=-1;"
    object Fondo at 400,-10,500,-60
)FIX");
    db().run("UPDATE t_object SET Backcolor = 65535 WHERE Name = 'Fondo'");
    auto svg = render(diagram("M/D"));
    ASSERT_TRUE(svg->ok());
    const auto roja = firstOf(*svg, "element", element("M/Roja"), "rect");
    // The stored integers map to colours with the lowest byte as red: 255 gives #ff0000, 65280
    // gives #00ff00 and 16711680 gives #0000ff. LWth=2 becomes the stroke width, and BFol colours
    // the text.
    EXPECT_EQ(std::string(roja.attribute("fill").as_string()), "#ff0000");
    EXPECT_EQ(std::string(roja.attribute("stroke").as_string()), "#00ff00");
    EXPECT_EQ(std::string(roja.attribute("stroke-width").as_string()), "2");
    EXPECT_EQ(std::string(firstOf(*svg, "element", element("M/Roja"), "text").attribute("fill").as_string()),
              "#0000ff");
    const auto normal = firstOf(*svg, "element", element("M/Normal"), "rect");
    // With -1 in every style slot, the default fill and stroke are used.
    EXPECT_EQ(std::string(normal.attribute("fill").as_string()), "#fff8e5");
    EXPECT_EQ(std::string(normal.attribute("stroke").as_string()), "#444444");
    // Fondo has no style, so the element's Backcolor 65535 (red and green bytes set) gives
    // #ffff00.
    EXPECT_EQ(std::string(firstOf(*svg, "element", element("M/Fondo"), "rect").attribute("fill").as_string()),
              "#ffff00");
}

TEST_F(RenderTest, ADiagramWithItsDetailsShownCarriesItsStatusStampAboveTheContent) {
    load(R"FIX(
package M
  class A
  diagram Sellado version="VALIDADO, Rigurosidad: Alta" showdetails=1
    object A at 20,-20,140,-100
  diagram Simple version="VALIDADO, Rigurosidad: Alta"
    object A at 20,-20,140,-100
)FIX");
    auto shown = render(diagram("M/Sellado"));
    ASSERT_TRUE(shown->ok());
    // The version stamp appears once, and only on the diagram with showdetails=1; the diagram's
    // name is also shown once.
    ASSERT_EQ(shown->count("VALIDADO, Rigurosidad: Alta"), 1u) << svgText;
    ASSERT_EQ(shown->count("Sellado"), 1u);
    const auto rect = firstOf(*shown, "element", element("M/A"), "rect");
    // The stamp's box ends above the top of A's rect, so it sits over the content rather than on
    // it.
    EXPECT_LT(shown->find("VALIDADO, Rigurosidad: Alta")[0]->box.bottom, rect.attribute("y").as_double());
    auto plain = render(diagram("M/Simple"));
    EXPECT_EQ(plain->count("VALIDADO, Rigurosidad: Alta"), 0u);
}

TEST_F(RenderTest, LongNamesAreShortenedInsideTheirBoxes) {
    // The sixty extra characters push each name well past boxes that are 120 and 100 units wide.
    const std::string longName(60, 'x');
    host::RepositoryBuilder b;
    const auto pkg = b.addPackage("M");
    const auto cls = b.addClass(pkg, "Clase" + longName);
    b.addAttribute(cls, "atributo" + longName, "string");
    const auto obj = b.addElement(pkg, "Object", "Objeto" + longName, {.classifier = cls});
    const auto d = b.addDiagram(pkg, "D");
    b.addDiagramObject(d, cls, {10, -10, 130, -90});
    b.addDiagramObject(d, obj, {300, -10, 400, -60});
    repo = b.repository();
    auto svg = render(d);
    ASSERT_TRUE(svg->ok());
    for (auto id : {cls, obj}) {
        const auto r = firstOf(*svg, "element", id, "rect");
        const Box box{r.attribute("x").as_double(), r.attribute("y").as_double(),
                      r.attribute("x").as_double() + r.attribute("width").as_double(),
                      r.attribute("y").as_double() + r.attribute("height").as_double()};
        // Counts this element's texts that end in the three-byte suffix compared below. At least
        // one per element must be shortened, and every text must stay inside the rect.
        std::size_t shortened = 0;
        for (const auto& t : svg->texts) {
            if (t.group != "element" || t.groupId != id) continue;
            EXPECT_TRUE(box.containsBox(t.box)) << t.text;
            // The size > 3 guard leaves out a text made of nothing but the suffix.
            shortened +=
                t.text.size() > 3 && t.text.compare(t.text.size() - 3, 3, "\xE2\x80\xA6") == 0 ? 1 : 0;
        }
        EXPECT_GE(shortened, 1u) << id;
    }
}

TEST_F(RenderTest, UnreadableDiagramsAndFilesAreClearErrors) {
    load("package M\n  diagram D\n");
    // 4242 is not a diagram id in this fixture, which holds only one empty diagram, so
    // renderDiagram must throw.
    EXPECT_THROW(renderDiagram(db(), 4242), RenderError);
    const auto dir = orvex::test::freshTempDir();
    std::ofstream(dir / "texto.qeax") << "not a database at all";
    struct Case {
        fs::path file;
        std::string says;
    };
    // Three unreadable paths: a file that does not exist, a plain text file and a directory. Each
    // error message must contain the expected phrase.
    for (const auto& c :
         {Case{dir / "falta.qeax", "no repository file"}, Case{dir / "texto.qeax", "not a repository file"},
          Case{dir, "not a repository file"}}) {
        try {
            renderDiagramFile(c.file, 1);
            // Reached only if renderDiagramFile returned instead of throwing.
            ADD_FAILURE() << c.file;
        } catch (const RenderError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST_F(RenderTest, ReadingAFileLeavesItByteForByte) {
    const auto file = orvex::test::freshTempDir() / "r.qeax";
    // The fixture is written to disk and its handle closed before the snapshot, so the bytes read
    // are those of the finished file.
    host::importFixture("package M\n  class A\n  diagram D\n    object A at 10,-10,110,-60\n", file)->close();
    auto bytes = [&] {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
    const std::string before = bytes();
    const auto svg = parseSvg(renderDiagramFile(file, 1));
    EXPECT_TRUE(svg->ok());
    EXPECT_EQ(svg->count("A"), 1u);
    EXPECT_EQ(bytes(), before);
    // Rendering must leave the file's bytes unchanged and create no companion file with the
    // "-journal" suffix beside it.
    EXPECT_FALSE(fs::exists(file.string() + "-journal"));
}

TEST(TextMeasure, ShortenedAndWrappedTextsKeepToTheirWidth) {
    struct Case {
        std::string text;
        double width;
        std::size_t lines;
    };
    // Each case gives a width and the most lines allowed. The empty string still yields at most
    // one line, and the run of multibyte characters must wrap into two.
    const std::vector<Case> cases = {
        {"corto", 200, 1},
        {"TrafficLightSystem_modified by Philipp", 90, 3},
        {"una frase bastante larga que no cabe en una sola línea", 120, 2},
        {"ññññññññññññññññññññññññ", 60, 2},
        {"", 50, 1},
    };
    for (const auto& c : cases) {
        // The arguments after the width are size 11, the flag that the last check shows widens the
        // estimate, and the line limit. Every wrapped line and the single ellipsized line must fit
        // the width by the same estimate the renderer uses.
        const auto lines = wrapText(c.text, c.width, 11, true, c.lines);
        EXPECT_LE(lines.size(), c.lines) << c.text;
        for (const auto& l : lines)
            EXPECT_LE(estimateTextWidth(l, 11, true), c.width) << l;
        const auto one = ellipsize(cleanLine(c.text), c.width, 11);
        EXPECT_LE(estimateTextWidth(one, 11), c.width) << one;
    }
    // Camel-case words break at their capitals, snake-case words after the underscore.
    EXPECT_EQ(wrapText("CarTrafficLight45", 80, 12, true, 3)[0], "CarTraffic");
    // Leading and trailing blanks are trimmed, and tabs, newlines and control bytes collapse with
    // the spaces next to them into single spaces.
    EXPECT_EQ(cleanLine(" a\tb\n\x01 c  "), "a b c");
    // Tags are dropped and a closing paragraph becomes a newline. Entities are decoded, with
    // &nbsp; as a space, and a bare "<" that starts no tag is kept.
    EXPECT_EQ(plainNoteText("<p>uno</p><b>dos</b> &amp; &lt;tres&gt;&nbsp;x < y"), "uno\ndos & <tres> x < y");
    EXPECT_GT(estimateTextWidth("WWW", 12), estimateTextWidth("iii", 12));
    EXPECT_GT(estimateTextWidth("abc", 12, true), estimateTextWidth("abc", 12));
}

} // namespace
} // namespace orvex::render::testing
