/*
 * Turns loaded diagram data into one SVG document. Each element row becomes a Shape with a canvas
 * box; the box gets a default size when stored (nearly) empty and is grown by fitShape. Boxes that
 * hold another are flagged as containers, stacked boxes may be spread apart, and the shapes are
 * sorted back to front. The Scene carries the sorted shapes, an index from element id to shape,
 * and a LabelPlacer that records each drawn text and each non-container box so later labels can
 * find free room. Sequence diagrams go to drawSequence; the others draw their shapes and then
 * their connectors, with the details box last.
 */
#include "platform/render/render.hpp"

#include "platform/render/scene.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace orvex::render {

namespace {

// Compares byte by byte through std::tolower, so "class" matches "Class" but "Classes" does not.
// The cast to unsigned char keeps bytes above 0x7F from reaching std::tolower as negative values.
bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The size a box gets when the stored one is (nearly) empty, as when the host was left to place it.
std::pair<double, double> defaultSize(ShapeKind kind) {
    // Pairs are width then height. Any kind not listed (Note, Text, Boundary, Package and the
    // rest) gets 100 by 50.
    switch (kind) {
    case ShapeKind::Actor:
        return {45, 80};
    case ShapeKind::UseCase:
        return {110, 50};
    case ShapeKind::Class:
        return {120, 70};
    case ShapeKind::Object:
        return {100, 40};
    default:
        return {100, 50};
    }
}

// Lays boxes stored exactly on top of an earlier one side by side, on the first free places to the right
// of the stack (and below it once a row is full).
void spreadStacked(std::vector<Shape>& shapes) {
    // Holds every box placed so far, grown by 10 on each side, so a moved box keeps that gap from
    // the others.
    BoxIndex taken;
    using Key = std::tuple<double, double, double, double>;
    // seen counts how often each exact box has come up. nextSlot keeps, for each stacked place,
    // the slot the search has reached, so the next box of the same stack starts there.
    std::map<Key, int> seen, nextSlot;
    for (auto& s : shapes) {
        const Key key{s.box.left, s.box.top, s.box.right, s.box.bottom};
        // The first box at a place stays where it is, and so does a stacked container; both are
        // still recorded as taken.
        if (seen[key]++ == 0 || s.container) {
            taken.add(s.box.grown(10));
            continue;
        }
        const Box origin = s.box;
        // Room between the boxes for the names at the ends of the links.
        const double stepX = origin.width() + 80, stepY = origin.height() + 70;
        // i is a reference into nextSlot, so the slot reached is kept for the stack. If no slot is
        // found before the bound, the box keeps its stored place.
        for (int& i = nextSlot[key]; i < 1000000; ++i) {
            // Slots run six to a row, starting one step to the right. i = 0 gives column 1 of row
            // 0. i = 5 gives slot 6, which is column 0 of row 1, straight below the stack: (0,
            // 140) for a 120 by 70 box.
            const int slot = i + 1, row = slot / 6, col = slot % 6;
            const Box candidate = origin.moved(col * stepX, row * stepY);
            if (!taken.visit(candidate, [](const Box&) { return true; })) {
                s.box = candidate;
                break;
            }
        }
        // Records the box where it ended up, moved or not, so that later boxes avoid it.
        taken.add(s.box.grown(10));
    }
}

// The box the host shows on a diagram with its details on: the name and the version, where the add-in
// stamps the diagram's status. It goes above everything else, so it covers nothing.
void drawDetails(Scene& scene) {
    const DiagramRow& d = scene.data.diagram;
    const std::string name = cleanLine(d.name), version = cleanLine(d.version);
    TextStyle nameStyle;
    nameStyle.size = 11;
    nameStyle.bold = true;
    TextStyle versionStyle;
    versionStyle.size = 10;
    // Fits the wider of the bold name at size 11 and the version at size 10, plus 6 on each side,
    // held between 120 and 360. For example, estimates of 50 and 80 give 92, which is raised to
    // 120.
    const double width = std::clamp(
        std::max(estimateTextWidth(name, 11, true), estimateTextWidth(version, 10)) + 12, 120.0, 360.0);
    const auto lines = wrapText(version, width - 12, 10, false, 4);
    // The height is 4 of padding above and below, plus one name line and one line for each wrapped
    // version line.
    const double height = 8 + lineHeight(11) + static_cast<double>(lines.size()) * lineHeight(10);
    // The box sits 16 above the top of everything drawn so far, with its left edge on the
    // content's left edge. With nothing drawn, it is placed from a default Box.
    const Box content = scene.svg.empty() ? Box{} : scene.svg.bounds();
    const Box box{content.left, content.top - height - 16, content.left + width, content.top - 16};
    scene.svg.setLayer(SvgWriter::Labels);
    scene.svg.beginGroup("diagram-details", d.id);
    scene.svg.rect(box, "#f7f7f7", {kLineColour, 1, false});
    // The first baseline is 4 below the top plus 0.95 of the font size, roughly the height of the
    // letters above the baseline.
    double y = box.top + 4 + 11 * 0.95;
    scene.text(box.left + 6, y, ellipsize(name, width - 12, 11, true), nameStyle);
    // Steps back by one version line, so that the loop's first step puts the first version
    // baseline one name line below the name.
    y += lineHeight(11) - lineHeight(10);
    for (const auto& l : lines) {
        y += lineHeight(10);
        scene.text(box.left + 6, y, l, versionStyle);
    }
    scene.svg.endGroup();
}

} // namespace

// ---- the scene --------------------------------------------------------------------------------------

bool LabelPlacer::clearOfTexts(const Box& box) const {
    // Growing by 1 makes texts that only touch, or come within one unit, count as covered.
    return !texts_.visit(box.grown(1), [](const Box&) { return true; });
}

bool LabelPlacer::clearOfBoxes(const Box& box) const {
    return !boxes_.visit(box, [](const Box&) { return true; });
}

double LabelPlacer::textOverlap(const Box& box) const {
    double area = 0;
    const Box padded = box.grown(1);
    texts_.visit(padded, [&](const Box& t) {
        // Adds the area where each text met meets the padded box. The callback returns false so
        // that every text met is counted.
        area += (std::min(t.right, padded.right) - std::max(t.left, padded.left)) *
                (std::min(t.bottom, padded.bottom) - std::max(t.top, padded.top));
        return false;
    });
    return area;
}

// With no candidates this returns 0; Scene::label returns before calling it when there are no
// anchors.
std::size_t LabelPlacer::choose(const std::vector<Box>& candidates) const {
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (clearOfTexts(candidates[i]) && clearOfBoxes(candidates[i])) return i;
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (clearOfTexts(candidates[i])) return i;
    // Nowhere clear: the place that covers the least text.
    std::size_t best = 0;
    // The overlap is measured anew for each comparison. On a tie the earlier candidate stays,
    // because the test is strictly less.
    for (std::size_t i = 1; i < candidates.size(); ++i)
        if (textOverlap(candidates[i]) < textOverlap(candidates[best])) best = i;
    return best;
}

const Shape* Scene::shapeOf(std::int64_t elementId) const {
    auto it = byElement.find(elementId);
    // The pointer points into shapes, so it stays valid only while that vector is not resized.
    return it == byElement.end() ? nullptr : &shapes[it->second];
}

Box Scene::text(double x, double baseline, const std::string& line, const TextStyle& style) {
    const Box b = svg.text(x, baseline, line, style);
    // An empty line writes nothing and is not recorded, so it blocks no later label.
    if (!line.empty()) labels.addText(b);
    return b;
}

Box Scene::label(const std::vector<Point>& anchors, const std::string& line, const TextStyle& style) {
    if (anchors.empty() || line.empty()) return {};
    std::vector<Box> candidates;
    // Candidate i is the box the text would cover at anchor i, so the index from choose maps
    // straight back to an anchor.
    for (const auto& a : anchors)
        candidates.push_back(textBox(a.x, a.y, style.anchor, style.size, style.bold, line));
    const Point at = anchors[labels.choose(candidates)];
    return text(at.x, at.y, line, style);
}

ShapeKind shapeKindOf(const ElementRow& row) {
    const std::string& t = row.type;
    // Every classifier-like type, in any letter case, gets the class box.
    for (const char* c : {"Class", "Interface", "Enumeration", "DataType", "Signal", "PrimitiveType"})
        if (sameText(t, c)) return ShapeKind::Class;
    if (sameText(t, "Object") || sameText(t, "Sequence")) return ShapeKind::Object;
    if (sameText(t, "Actor")) return ShapeKind::Actor;
    if (sameText(t, "UseCase")) return ShapeKind::UseCase;
    if (sameText(t, "Note")) return ShapeKind::Note;
    if (sameText(t, "Text")) return ShapeKind::Text;
    if (sameText(t, "Boundary")) return ShapeKind::Boundary;
    if (sameText(t, "Package")) return ShapeKind::Package;
    if (sameText(t, "Requirement")) return ShapeKind::Requirement;
    if (sameText(t, "Part") || sameText(t, "Property") || sameText(t, "Port")) return ShapeKind::Part;
    return ShapeKind::Generic;
}

std::string instanceLabel(const ElementRow& row) {
    const std::string name = cleanLine(row.name), type = cleanLine(row.classifierName);
    if (type.empty()) return name;
    // Gives "name : Class", or ": Class" when the name is empty, or just the name when there is no
    // classifier.
    return name.empty() ? ": " + type : name + " : " + type;
}

bool isSequenceDiagram(const DiagramData& data) {
    return sameText(data.diagram.type, "Sequence");
}

// ---- rendering -----------------------------------------------------------------------------------

std::string renderSvg(const DiagramData& data, const RenderOptions& options) {
    // The Scene holds references to data and options, so both must outlive it.
    Scene scene(data, options);
    for (const auto& row : data.elements) {
        Shape s;
        s.row = &row;
        s.kind = shapeKindOf(row);
        s.box = canvasBox(row.left, row.top, row.right, row.bottom);
        const auto [w, h] = defaultSize(s.kind);
        // For example, an Actor stored with zero width becomes 45 wide, measured from its stored
        // left edge; each side is checked on its own.
        if (s.box.width() < 8) s.box.right = s.box.left + w;
        if (s.box.height() < 8) s.box.bottom = s.box.top + h;
        fitShape(s);
        scene.shapes.push_back(s);
    }
    // Containers: boxes that hold another box whole. They are drawn first, the biggest furthest back.
    BoxIndex all; // each place once: boxes stacked on one another hold nothing of each other
    std::set<std::tuple<double, double, double, double>> places;
    for (const auto& s : scene.shapes)
        if (places.insert({s.box.left, s.box.top, s.box.right, s.box.bottom}).second) all.add(s.box);
    for (auto& s : scene.shapes)
        s.container = all.visit(s.box, [&](const Box& other) {
            return s.box.containsBox(other) &&
                   (s.box.width() > other.width() || s.box.height() > other.height());
        });
    const bool sequence = isSequenceDiagram(data);
    // Spreading comes after containers are found, so the container flags reflect the stored
    // positions, and spreadStacked leaves containers in place.
    if (options.spreadStacked && !sequence) spreadStacked(scene.shapes);
    std::stable_sort(scene.shapes.begin(), scene.shapes.end(), [](const Shape& a, const Shape& b) {
        auto key = [](const Shape& s) {
            // The sort order is containers before other shapes, then larger containers first (the
            // area is negated), then higher zOrder first, then lower instance. stable_sort keeps
            // the element order on ties.
            return std::make_tuple(s.container ? 0 : 1, s.container ? -s.box.width() * s.box.height() : 0.0,
                                   -s.row->zOrder, s.row->instance);
        };
        return key(a) < key(b);
    });
    for (std::size_t i = 0; i < scene.shapes.size(); ++i) {
        const auto& s = scene.shapes[i];
        // Filled after sorting, because it stores indexes into the sorted vector. When an element
        // has several shapes, the one with the lowest instance wins.
        auto it = scene.byElement.find(s.row->id);
        if (it == scene.byElement.end() || scene.shapes[it->second].row->instance > s.row->instance)
            scene.byElement[s.row->id] = i;
        if (!s.container) scene.labels.addBox(s.box);
    }

    if (sequence) {
        drawSequence(scene);
    } else {
        // Containers at the back; lines under the other boxes (which they only touch), labels on top.
        for (const auto& s : scene.shapes) {
            scene.svg.setLayer(s.container ? SvgWriter::Back : SvgWriter::Shapes);
            drawShape(scene, s);
        }
        drawConnectors(scene);
    }
    // Drawn after everything else, because its place is worked out from the bounds of the whole
    // drawing.
    if (data.diagram.showDetails) drawDetails(scene);
    std::string title = cleanLine(data.diagram.name);
    // For example, "Orders (Class)"; the bracket part is left off when the type is empty.
    if (!data.diagram.type.empty()) title += " (" + cleanLine(data.diagram.type) + ")";
    return scene.svg.finish(options.margin, title, options.fontFamily);
}

std::string renderDiagram(host::Database& db, std::int64_t diagramId, const RenderOptions& options) {
    return renderSvg(loadDiagram(db, diagramId), options);
}

std::string renderDiagramFile(const std::filesystem::path& file, std::int64_t diagramId,
                              const RenderOptions& options) {
    // The connection is local, so it lasts only for this one render.
    auto db = openRepositoryReadOnly(file);
    return renderDiagram(db, diagramId, options);
}

} // namespace orvex::render
