// Connectors between boxes: the route (stored bend points, else a straight line, parallel lines kept
// apart), the line style and end decorations by connector type, role names and multiplicities at the
// ends, the name in the middle, and the dashed line of an association class.
#include "platform/render/scene.hpp"

#include <algorithm>
#include <cmath>
#include <map>

namespace orvex::render {

namespace {

constexpr double kLabelSize = 11, kEndSize = 10;

enum class Head { None, Open, Triangle, Filled, Diamond, FilledDiamond };

struct Look {
    bool dashed = false;
    Head sourceHead = Head::None, targetHead = Head::None;
    std::string keyword;
};

bool is(const std::string& a, const char* b) {
    return a.size() == std::char_traits<char>::length(b) &&
           std::equal(a.begin(), a.end(), b, [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string guillemets(const std::string& word) {
    return word.empty() ? std::string() : "\xC2\xAB" + cleanLine(word) + "\xC2\xBB";
}

Look lookOf(const ConnectorRow& c) {
    Look l;
    l.keyword = guillemets(c.stereotype);
    const std::string& t = c.type;
    if (is(t, "Generalization") || is(t, "Realisation") || is(t, "Realization")) {
        l.dashed = !is(t, "Generalization");
        l.targetHead = Head::Triangle;
        return l;
    }
    if (is(t, "Dependency") || is(t, "Usage") || is(t, "Abstraction") || is(t, "Package") ||
        is(t, "PackageImport") || is(t, "PackageMerge") || is(t, "InformationFlow") || is(t, "Trace")) {
        l.dashed = true;
        l.targetHead = Head::Open;
        if (l.keyword.empty() && is(t, "Usage")) l.keyword = guillemets("use");
        if (l.keyword.empty() && is(t, "InformationFlow")) l.keyword = guillemets("flow");
        return l;
    }
    if (is(t, "NoteLink")) {
        l.dashed = true;
        return l;
    }
    if (is(t, "UseCase") && !c.stereotype.empty()) { // «extend», «include»
        l.dashed = true;
        l.targetHead = Head::Open;
        return l;
    }
    if (is(t, "Sequence") || is(t, "Collaboration")) {
        l.targetHead = Head::Filled;
        return l;
    }
    // Associations and everything else: diamonds on the whole's end, arrows towards navigable ends.
    auto diamond = [](std::int64_t aggregation) {
        return aggregation == 1 ? Head::Diamond : aggregation == 2 ? Head::FilledDiamond : Head::None;
    };
    l.sourceHead = diamond(c.source.aggregation);
    l.targetHead = diamond(c.target.aggregation);
    if (is(t, "Aggregation") && l.sourceHead == Head::None && l.targetHead == Head::None)
        l.targetHead = is(c.subtype, "Strong") ? Head::FilledDiamond : Head::Diamond;
    const bool toTarget = c.direction == "Source -> Destination" || c.direction == "Bi-Directional";
    const bool toSource = c.direction == "Destination -> Source" || c.direction == "Bi-Directional";
    if (toTarget && l.targetHead == Head::None) l.targetHead = Head::Open;
    if (toSource && l.sourceHead == Head::None) l.sourceHead = Head::Open;
    return l;
}

Point clipShape(const Shape& s, Point inside, Point towards) {
    return s.kind == ShapeKind::UseCase ? clipToEllipse(s.box, inside, towards)
                                        : clipToBox(s.box, inside, towards);
}

// Start and end offsets from the box centres, as the host stores them for a fine-tuned line.
Point endOffset(const ConnectorRow& c, const Box& box, const char* kx, const char* ky) {
    const double x = std::clamp(geometryValue(c.geometry, kx), -box.width() / 2, box.width() / 2);
    const double y = std::clamp(-geometryValue(c.geometry, ky), -box.height() / 2, box.height() / 2);
    return {x, y};
}

std::vector<Point> route(const Shape& a, const Shape& b, const ConnectorRow& c, double spread) {
    if (&a == &b) {
        // A loop over the top right corner, its two ends far enough apart for each end's role and
        // multiplicity to find room.
        const Box& x = a.box;
        const double d = 36 + std::abs(spread);
        const double inset = std::min(40.0, x.width() / 3) + std::abs(spread);
        const double drop = std::min(36.0, x.height() / 2) + std::abs(spread);
        return {{x.right - inset, x.top},
                {x.right - inset, x.top - d},
                {x.right + d, x.top - d},
                {x.right + d, x.top + drop},
                {x.right, x.top + drop}};
    }
    std::vector<Point> pts;
    const auto bends = parsePath(c.path);
    Point from = a.box.centre() + endOffset(c, a.box, "SX", "SY");
    Point to = b.box.centre() + endOffset(c, b.box, "EX", "EY");
    if (bends.empty() && spread != 0) {
        const Point n = normal(unit(to - from)) * spread;
        from = from + n;
        to = to + n;
    }
    pts.push_back(from);
    pts.insert(pts.end(), bends.begin(), bends.end());
    pts.push_back(to);
    // Leave the source box: drop the bends inside it and cut the first segment at its edge.
    std::size_t i = 1;
    while (i + 1 < pts.size() && a.box.contains(pts[i]))
        ++i;
    std::vector<Point> out{clipShape(a, pts[i - 1], pts[i])};
    std::size_t j = pts.size() - 2;
    while (j > i && b.box.contains(pts[j]))
        --j;
    for (std::size_t k = i; k <= j; ++k)
        out.push_back(pts[k]);
    const Point last = out.back();
    out.push_back(clipShape(b, pts.back(), last));
    // Two boxes that overlap leave nothing to draw between them: a straight line from centre to centre.
    if (out.size() == 2 && length(out[1] - out[0]) < 1) return {a.box.centre(), b.box.centre()};
    return out;
}

// Draws a decoration at `tip`, pointing along `dir` (towards the tip); returns its length.
double drawHead(SvgWriter& svg, Head head, Point tip, Point dir, const Stroke& stroke) {
    const Point n = normal(dir);
    const Stroke solid{stroke.colour, stroke.width, false};
    switch (head) {
    case Head::None:
        return 0;
    case Head::Open:
        svg.polyline({tip - dir * 11 + n * 5, tip, tip - dir * 11 - n * 5}, solid);
        return 11;
    case Head::Triangle:
        svg.polygon({tip, tip - dir * 13 + n * 7, tip - dir * 13 - n * 7}, "#ffffff", solid);
        return 13;
    case Head::Filled:
        svg.polygon({tip, tip - dir * 11 + n * 4.5, tip - dir * 11 - n * 4.5}, stroke.colour, solid);
        return 11;
    case Head::Diamond:
    case Head::FilledDiamond:
        svg.polygon({tip, tip - dir * 8 + n * 5.5, tip - dir * 16, tip - dir * 8 - n * 5.5},
                    head == Head::Diamond ? "#ffffff" : stroke.colour, solid);
        return 16;
    }
    return 0;
}

// The anchor (centre x, baseline) of a label of that size put beside point p: `along` further on in
// direction u, and `away` from the line on side `side`.
Point besideLine(Point p, Point u, Point side, double along, double away, double w, double size) {
    const double h = size * 1.2;
    const Point c = p + u * (along + std::abs(u.x) * w / 2 + std::abs(u.y) * h / 2) +
                    side * (std::abs(side.x) * w / 2 + std::abs(side.y) * h / 2 + away);
    return {c.x, c.y + size * 0.35};
}

TextStyle labelStyle(double size) {
    TextStyle t;
    t.size = size;
    t.anchor = Anchor::Middle;
    t.halo = true;
    return t;
}

// The role name on one side of the line near the end, the multiplicity on the other.
void endLabels(Scene& sc, const ConnectorEndRow& end, Point tip, Point u, double decoration) {
    const std::string role = cleanLine(end.role), card = cleanLine(end.card);
    const Point n = normal(u);
    const double steps[] = {decoration + 3, decoration + 14, decoration + 28, decoration + 46,
                            decoration + 66};
    auto candidates = [&](const std::string& text, Point firstSide, double size) {
        std::vector<Point> out;
        const double w = estimateTextWidth(text, size);
        for (double away : {3.0, 14.0})
            for (Point side : {firstSide, firstSide * -1})
                for (double d : steps)
                    out.push_back(besideLine(tip, u, side, d, away, w, size));
        return out;
    };
    Point roleSide = n;
    if (!role.empty()) {
        const auto c = candidates(role, n, kEndSize);
        const Box placed = sc.label(c, role, labelStyle(kEndSize));
        const Point mid = placed.centre() - tip;
        roleSide = (mid.x * n.x + mid.y * n.y) >= 0 ? n : n * -1;
    }
    if (!card.empty()) sc.label(candidates(card, roleSide * -1, kEndSize), card, labelStyle(kEndSize));
}

void middleLabel(Scene& sc, const std::vector<Point>& line, const std::string& text) {
    if (text.empty()) return;
    const double w = estimateTextWidth(text, kLabelSize), h = kLabelSize * 1.2;
    std::vector<Point> anchors;
    // Beside the middle of the line first, then further along it, then further away from it.
    for (double away : {3.0, 16.0, 30.0})
        for (double t : {0.5, 0.4, 0.6, 0.3, 0.7, 0.2, 0.8}) {
            Point dir;
            const Point p = pointAlong(line, t, &dir);
            for (Point side : {normal(dir), normal(dir) * -1}) {
                const Point c = p + side * (std::abs(side.x) * w / 2 + std::abs(side.y) * h / 2 + away);
                anchors.push_back({c.x, c.y + kLabelSize * 0.35});
            }
        }
    sc.label(anchors, text, labelStyle(kLabelSize));
}

bool drawable(const Scene& sc, const ConnectorRow& c) {
    if (c.hidden || !sc.shapeOf(c.source.element) || !sc.shapeOf(c.target.element)) return false;
    // A message belongs to its own diagram, though its lifelines may show on others.
    if (is(c.type, "Sequence") || is(c.type, "Collaboration"))
        return c.diagramId == sc.data.diagram.id || c.hasLink;
    return true;
}

// Marks a drawn line as something labels had better not sit on.
void avoidLine(Scene& sc, const std::vector<Point>& line) {
    for (std::size_t i = 1; i < line.size(); ++i) {
        const double len = length(line[i] - line[i - 1]);
        for (double d = 0; d <= len; d += 6) {
            const Point p = line[i - 1] + unit(line[i] - line[i - 1]) * d;
            sc.labels.addBox({p.x - 1, p.y - 1, p.x + 1, p.y + 1});
        }
    }
}

struct Drawn {
    const ConnectorRow* row = nullptr;
    std::vector<Point> line;
    Look look;
    double sourceHead = 0, targetHead = 0;
};

} // namespace

void drawConnectors(Scene& sc) {
    std::vector<const ConnectorRow*> shown;
    for (const auto& c : sc.data.connectors)
        if (drawable(sc, c)) shown.push_back(&c);
    // Straight connectors between the same two elements are drawn side by side.
    std::map<std::pair<std::int64_t, std::int64_t>, std::vector<const ConnectorRow*>> pairs;
    for (const auto* c : shown)
        if (parsePath(c->path).empty()) pairs[std::minmax(c->source.element, c->target.element)].push_back(c);

    // Every line first, so that no label is put on any of them.
    sc.svg.setLayer(SvgWriter::Lines);
    std::vector<Drawn> drawn;
    std::map<std::int64_t, std::size_t> byId;
    for (const auto* c : shown) {
        double spread = 0;
        if (auto it = pairs.find(std::minmax(c->source.element, c->target.element)); it != pairs.end()) {
            const auto& group = it->second;
            const auto k = static_cast<double>(std::find(group.begin(), group.end(), c) - group.begin());
            spread = (k - static_cast<double>(group.size() - 1) / 2) * 18;
            if (c->source.element > c->target.element) spread = -spread; // the same side either way
        }
        Drawn d{c, route(*sc.shapeOf(c->source.element), *sc.shapeOf(c->target.element), *c, spread),
                lookOf(*c)};
        const Stroke stroke{colourOr(c->colour, kLineColour), 1, d.look.dashed};
        sc.svg.beginGroup("connector", c->id, cleanLine(c->name));
        sc.svg.polyline(d.line, stroke);
        const auto& l = d.line;
        d.sourceHead = drawHead(sc.svg, d.look.sourceHead, l.front(), unit(l[0] - l[1]), stroke);
        d.targetHead =
            drawHead(sc.svg, d.look.targetHead, l.back(), unit(l.back() - l[l.size() - 2]), stroke);
        sc.svg.endGroup();
        avoidLine(sc, d.line);
        byId[c->id] = drawn.size();
        drawn.push_back(std::move(d));
    }
    // An association class hangs from the middle of its association by a dashed line.
    for (const auto& s : sc.shapes) {
        if (s.row->ntype != 17 || s.kind != ShapeKind::Class || sc.shapeOf(s.row->id) != &s) continue;
        std::int64_t association = 0;
        try {
            association = std::stoll(s.row->pdata4);
        } catch (const std::exception&) {
            continue;
        }
        auto it = byId.find(association);
        if (it == byId.end()) continue;
        const Point from = pointAlong(drawn[it->second].line, 0.5);
        if (s.box.contains(from)) continue;
        const Point to = clipToBox(s.box, s.box.centre(), from);
        sc.svg.beginGroup("association-class", s.row->id);
        sc.svg.line(from, to, {kLineColour, 1, true});
        sc.svg.endGroup();
        avoidLine(sc, {from, to});
    }

    sc.svg.setLayer(SvgWriter::Labels);
    for (const auto& d : drawn) {
        const auto& l = d.line;
        sc.svg.beginGroup("connector-labels", d.row->id);
        endLabels(sc, d.row->source, l.front(), unit(l[1] - l[0]), d.sourceHead);
        endLabels(sc, d.row->target, l.back(), unit(l[l.size() - 2] - l.back()), d.targetHead);
        std::string mid = d.look.keyword;
        if (!d.row->name.empty()) mid += (mid.empty() ? "" : " ") + cleanLine(d.row->name);
        middleLabel(sc, l, mid);
        sc.svg.endGroup();
    }
}

} // namespace orvex::render
