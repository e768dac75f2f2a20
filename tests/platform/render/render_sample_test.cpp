// Every diagram of the project file the host itself wrote (a copy), and of the bundled example, renders,
// parses, and keeps its texts inside the canvas and apart.
#include "render_test_util.hpp"
#include "support/paths.hpp"

#include <fstream>
#include <sstream>

namespace orvex::render::testing {
namespace {

namespace fs = std::filesystem;

TEST(RenderHostSample, EveryDiagramRendersWithoutOverlappingTexts) {
    auto shared = orvex::test::sharedDir();
    // The test skips rather than fails when the shared documents or the sample file are absent.
    if (!shared) GTEST_SKIP() << "the shared documents (host-samples) are not beside the project";
    const auto original = *shared / "host-samples" / "gitsqliteqeax-model.qeax";
    if (!fs::exists(original)) GTEST_SKIP() << "no host sample at " << original;
    const auto copy = orvex::test::freshTempDir() / "model.qeax";
    // The test reads only a copy, given owner read and write permission, so the sample itself is
    // never opened.
    fs::copy_file(original, copy);
    fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write);

    auto db = openRepositoryReadOnly(copy);
    const auto diagrams = listDiagrams(db);
    // The sample holds eight diagrams. The element counter sums boxes over all of them, so an
    // element shown on two diagrams counts twice, and the total must exceed 60.
    ASSERT_EQ(diagrams.size(), 8u);
    std::size_t elements = 0;
    for (const auto& d : diagrams) {
        SCOPED_TRACE(d.name);
        const auto data = loadDiagram(db, d.id);
        const std::string text = renderSvg(data);
        auto svg = parseSvg(text);
        ASSERT_TRUE(svg->ok()) << svg->error;
        for (const auto& t : textsOutsideCanvas(*svg))
            ADD_FAILURE() << "outside the canvas: " << t;
        for (const auto& o : overlappingTexts(*svg))
            ADD_FAILURE() << "texts overlap: " << o;
        // Every box is drawn, and every short name is shown whole.
        for (const auto& e : data.elements) {
            ++elements;
            EXPECT_FALSE(svg->groupItems("element", e.id).empty()) << e.name;
            const std::string name = cleanLine(e.name);
            // Only names of at most eight bytes after cleanLine must appear whole, since longer
            // names may be shortened; Part elements are exempt.
            if (!name.empty() && name.size() <= 8 && e.type != "Part") {
                EXPECT_GE(svg->count(name), 1u) << name;
            }
        }
    }
    EXPECT_GT(elements, 60u);
}

TEST_F(RenderTest, TheExampleDiagramsShowEveryClassAndRole) {
    std::ifstream in(orvex::test::sourceDir() / "examples/tienda/tienda.orvex");
    std::ostringstream text;
    text << in.rdbuf();
    load(text.str());
    for (const char* path : {"Tienda/Catalogo/Catalogo", "Tienda/Ventas/Ventas"}) {
        SCOPED_TRACE(path);
        auto svg = render(diagram(path));
        ASSERT_TRUE(svg->ok());
        // Every element on each example diagram must show its name exactly once.
        for (const auto& e : loadDiagram(db(), diagram(path)).elements)
            EXPECT_EQ(svg->count(e.name), 1u) << e.name;
    }
    // Renders Ventas again, which reruns the canvas and overlap checks, to count its role labels.
    auto ventas = render(diagram("Tienda/Ventas/Ventas"));
    for (const char* role : {"cliente", "pedidos", "lineas", "factura"})
        EXPECT_EQ(ventas->count(role), 1u) << role;
}

} // namespace
} // namespace orvex::render::testing
