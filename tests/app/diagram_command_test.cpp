// `orvex diagram` and `show diagram PATH --svg FILE`.
#include "app_test_support.hpp"

namespace orvex::app::testing {
namespace {

namespace fs = std::filesystem;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The named diagram goes to standard output as an SVG document; with `-o` the same bytes go to the
// file instead, and the repository file stays byte for byte as it was.
TEST_F(AppTest, DiagramDrawsTheNamedDiagramAsSvg) {
    const std::string before = readAll(repo);
    auto r = cli({"diagram", repo.string(), "Tienda/Catalogo/Catalogo"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // `rfind` from position 0 only tries offset 0, so this holds only when the output starts with
    // the XML declaration.
    EXPECT_EQ(r.out.rfind("<?xml", 0), 0u);
    for (const char* part : {"<svg ", ">Producto</text>", ">codigo : int</text>", ">EstadoProducto</text>",
                             ">productos</text>", ">categoria</text>", "</svg>"})
        EXPECT_TRUE(contains(r.out, part)) << part;

    // The same picture written to a file.
    const auto out = dir / "catalogo.svg";
    auto w = cli({"diagram", repo.string(), "Tienda/Catalogo/Catalogo", "-o", out.string()});
    ASSERT_EQ(w.code, 0) << w.err;
    EXPECT_EQ(w.out, "");
    // The file must equal the first run's standard output, so `-o` changes only where the picture
    // goes, not what it contains.
    EXPECT_EQ(readAll(out), r.out);
    // `before` was read before either command ran, so this one check covers both the printing run
    // and the writing run.
    EXPECT_EQ(readAll(repo), before) << "the repository file was written";
}

TEST_F(AppTest, DiagramTakesAHostIdAsScriptsDo) {
    auto byPath = cli({"diagram", repo.string(), "Tienda/Ventas/Ventas"});
    ASSERT_EQ(byPath.code, 0) << byPath.err;
    // The diagram's id, as the session's show event gives it.
    auto shown = run("show diagram Tienda/Ventas/Ventas\n", {"--json"});
    ASSERT_EQ(shown.code, 0) << shown.err;
    // The id is the run of digits right after the five characters `"id":`. For example, `"id":12,`
    // puts `at + 5` on the '1', the first non-digit is the ',', and the length comes out as 2,
    // giving "12".
    const auto at = shown.out.find("\"id\":");
    ASSERT_NE(at, std::string::npos) << shown.out;
    const std::string id =
        shown.out.substr(at + 5, shown.out.find_first_not_of("0123456789", at + 5) - at - 5);
    auto byId = cli({"diagram", repo.string(), "#" + id});
    ASSERT_EQ(byId.code, 0) << byId.err;
    // Naming the diagram by `#id` must draw exactly the same picture as naming it by path.
    EXPECT_EQ(byId.out, byPath.out);
}

TEST_F(AppTest, DiagramRefusesWhatItCannotDrawAndLeavesTheFileAlone) {
    const std::string before = readAll(repo);
    const auto text = writeFile(dir / "texto.qeax", "no es un repositorio");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // Every refusal prints one exact line on standard error. An id that does not exist (`#99999`)
    // and one that is not a number (`#abc`) are both reported as "no diagram".
    const std::vector<Case> cases = {
        {{"diagram", repo.string(), "Tienda/Nada"},
         "orvex: no diagram \"Tienda/Nada\" in \"" + repo.string() + "\"\n"},
        {{"diagram", repo.string(), "#99999"}, "orvex: no diagram \"#99999\" in \"" + repo.string() + "\"\n"},
        {{"diagram", repo.string(), "#abc"}, "orvex: no diagram \"#abc\" in \"" + repo.string() + "\"\n"},
        {{"diagram", (dir / "falta.qeax").string(), "Tienda/Catalogo/Catalogo"},
         "orvex: no repository file \"" + (dir / "falta.qeax").string() + "\"\n"},
        {{"diagram", repo.string(), "Tienda/Catalogo/Catalogo", "-o", repo.string()},
         "orvex: \"" + repo.string() +
             "\" is the repository file itself; choose another file for the picture\n"},
        {{"diagram", repo.string(), "Tienda/Catalogo/Catalogo", "-o", (dir / "no/such/dir.svg").string()},
         "orvex: cannot write the picture to \"" + (dir / "no/such/dir.svg").string() + "\"\n"},
    };
    for (const auto& c : cases) {
        auto r = cli(c.args);
        // `c.args[2]` is the path or id argument, which every case has; it labels the failing
        // case.
        EXPECT_EQ(r.code, kExitRefused) << c.args[2];
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
    // A file that exists but is not a repository is checked only for this phrase, not for the
    // whole message.
    auto bad = cli({"diagram", text.string(), "Tienda/Catalogo/Catalogo"});
    EXPECT_EQ(bad.code, kExitRefused);
    EXPECT_TRUE(contains(bad.err, "is not a usable repository")) << bad.err;
    EXPECT_EQ(readAll(repo), before);
    // The refused file is left with the text it was written with.
    EXPECT_EQ(readAll(text), "no es un repositorio");
}

TEST_F(AppTest, ShowDiagramWritesThePictureOfWhatTheSessionHasDone) {
    const auto svg = dir / "ventas.svg";
    // The placed box is drawn with the sign of its vertical coordinate flipped, so -320 becomes
    // `y="320"`, and `width="140"` is 640 minus 500.
    auto r = run("place Tienda/Ventas/Ventas Tienda/Ventas/Valoracion 500 -320 640 -400\n"
                 "show diagram Tienda/Ventas/Ventas --svg " +
                 svg.string() + "\n");
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_TRUE(contains(r.out, "Ventas")) << r.out;
    const std::string picture = readAll(svg);
    EXPECT_EQ(picture.rfind("<?xml", 0), 0u);
    for (const char* part : {">Cliente</text>", ">Valoracion</text>", ">pedidos</text>"})
        EXPECT_TRUE(contains(picture, part)) << part;
    // The box just moved is drawn where the session put it.
    EXPECT_TRUE(contains(picture, "<rect x=\"500\" y=\"320\" width=\"140\"")) << picture;

    // A picture that cannot be written refuses the gesture, as any other failure of a script does.
    auto refused =
        run("show diagram Tienda/Ventas/Ventas --svg " + (dir / "no/such/dir.svg").string() + "\n");
    // The failure message is searched in both streams together, so it may be reported on either
    // one.
    EXPECT_EQ(refused.code, kExitRefused);
    EXPECT_TRUE(contains(refused.out + refused.err, "cannot write the picture"))
        << refused.out << refused.err;
    // An unknown diagram path in a script is refused the same way.
    auto unknown = run("show diagram Tienda/Nada --svg " + svg.string() + "\n");
    EXPECT_EQ(unknown.code, kExitRefused);
}

} // namespace
} // namespace orvex::app::testing
