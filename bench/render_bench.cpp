// Time to draw generated diagrams as SVG: an object diagram of N objects with a link (two roles) between
// neighbours, laid out in a grid or all stacked at one place, and a sequence diagram of N messages between
// ten lifelines.
//
//   render_bench [N…]   (default 100 1000 3000)
#include "platform/host/repository_builder.hpp"
#include "platform/host/store.hpp"
#include "platform/render/render.hpp"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace orvex;

// Measures wall-clock time with the monotonic steady clock, so clock adjustments during the run do
// not skew it, and counts everything f does, including any allocation inside it.
double seconds(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void objectDiagram(int n, bool stacked) {
    host::RepositoryBuilder b;
    const auto pkg = b.addPackage("Espacio");
    const auto cls = b.addClass(pkg, "Cliente");
    const auto d = b.addDiagram(pkg, "Objetos", "Object");
    std::vector<std::int32_t> objects;
    // In the grid, object i goes to column i % 40 and row i / 40; for example, i = 85 lands in
    // column 5, row 2, at x = 1000, y = 300, with the rectangle {1000, -300, 1100, -350}.
    const int columns = 40;
    {
        // Every addition is made inside one gesture scope of the repository. The scope ends at the
        // closing brace, before the render is timed.
        host::GestureScope gesture(*b.repository());
        for (int i = 0; i < n; ++i) {
            const auto o =
                b.addElement(pkg, "Object", "Cliente" + std::to_string(i + 1), {.classifier = cls});
            // Stacked: every object where the add-in puts a new one, for the picture to lay out.
            const int x = stacked ? 1 : (i % columns) * 200, y = stacked ? 1 : (i / columns) * 150;
            // Rows are given as negative y values, so each row of 150 lies further down than the
            // one before, and each box is 100 wide by 50 high.
            b.addDiagramObject(d, o, {x, -y, x + 100, -y - 50});
            // Only neighbours in creation order are linked, so n objects get n - 1 associations.
            if (!objects.empty())
                b.addAssociation(objects.back(), o,
                                 {.source = {.role = "antes"}, .target = {.role = "despues"}});
            objects.push_back(o);
        }
    }
    std::size_t bytes = 0;
    const double t = seconds([&] { bytes = render::renderDiagram(b.repository()->store()->db(), d).size(); });
    std::printf("object diagram%s %6d objects  %8.3f s  %8zu bytes\n", stacked ? " (stacked)" : "          ",
                n, t, bytes);
}

void sequenceDiagram(int n) {
    host::RepositoryBuilder b;
    const auto pkg = b.addPackage("Secuencias");
    const auto cls = b.addClass(pkg, "Pedido");
    const auto d = b.addDiagram(pkg, "Sesion", "Sequence");
    std::vector<std::int32_t> lifelines;
    {
        host::GestureScope gesture(*b.repository());
        for (int i = 0; i < 10; ++i) {
            const auto o = b.addElement(pkg, "Object", "Pedido" + std::to_string(i + 1), {.classifier = cls});
            b.addDiagramObject(d, o, {150 * (i + 1), 0, 150 * (i + 1) + 100, 40});
            lifelines.push_back(o);
        }
        for (int i = 0; i < n; ++i) {
            // The sender is lifeline i % 10 and the receiver is (7i + 3) % 10. For example, i = 0
            // sends 0 to 3, i = 1 sends 1 to 0, and i = 2 sends 2 to 7. Since 6i + 3 is always
            // odd, no message goes from a lifeline to itself.
            const auto c = b.addConnector("Sequence", lifelines[static_cast<std::size_t>(i % 10)],
                                          lifelines[static_cast<std::size_t>((i * 7 + 3) % 10)],
                                          {.name = "vincular(Pedido1,rol)", .sequenceNo = i + 1});
            b.addDiagramLink(d, c);
        }
    }
    std::size_t bytes = 0;
    // Only the render is timed, not the building; bytes is the size of the rendered result.
    const double t = seconds([&] { bytes = render::renderDiagram(b.repository()->store()->db(), d).size(); });
    std::printf("sequence diagram            %6d messages %8.3f s  %8zu bytes\n", n, t, bytes);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::stoi(argv[i]));
    if (sizes.empty()) sizes = {100, 1000, 3000};
    // Each size runs three diagrams in turn: the grid, the stacked layout, and the sequence.
    for (int n : sizes) {
        objectDiagram(n, false);
        objectDiagram(n, true);
        sequenceDiagram(n);
    }
}
