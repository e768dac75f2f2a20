// Element boxes: classes with their compartments, objects, actors, use cases, notes, boundaries,
// packages, requirements, parts, and a keyword box for every other type.
#include "platform/render/scene.hpp"

#include <algorithm>
#include <cmath>

namespace orvex::render {

namespace {

// Inner padding between a box edge and its text, used both when drawing and when fitShape computes
// a class's height.
constexpr double kPad = 4;
constexpr double kKeywordSize = 10, kNameSize = 12, kBodySize = 11;

// Uses the style's line colour, or the default line colour if none is set, and a width of 1 unless
// the style gives one.
Stroke strokeOf(const Shape& s, bool dashed = false) {
    return {colourOr(s.row->style.line, kLineColour), s.row->style.lineWidth.value_or(1), dashed};
}
std::string fillOf(const Shape& s, const char* fallback) {
    return colourOr(s.row->style.fill, fallback);
}
TextStyle styleOf(const Shape& s, double size, Anchor anchor = Anchor::Middle, bool bold = false) {
    TextStyle t;
    t.size = size;
    t.anchor = anchor;
    t.bold = bold;
    t.colour = colourOr(s.row->style.font, kTextColour);
    return t;
}
// The word is always wrapped, so an empty word still produces the two marks.
std::string guillemets(const std::string& word) {
    return "\xC2\xAB" + cleanLine(word) + "\xC2\xBB";
}
// The baseline of a line whose top is at y.
double baselineBelow(double y, double size) {
    // Example: a line whose top is at y = 10 with size 12 gets its baseline at 10 + 11.4 + 1 =
    // 22.4.
    return y + size * 0.95 + 1;
}
std::size_t linesThatFit(double height, double size) {
    // Rounds down, so a partial line does not count; zero or negative height fits no lines.
    return height <= 0 ? 0 : static_cast<std::size_t>(std::floor(height / lineHeight(size)));
}

// ---- classes ---------------------------------------------------------------------------------------

std::string classKeyword(const ElementRow& row) {
    // A stereotype overrides the keyword that would otherwise come from the element type.
    if (!row.stereotype.empty()) return guillemets(row.stereotype);
    const std::string& t = row.type;
    if (t == "Interface") return guillemets("interface");
    if (t == "Enumeration") return guillemets("enumeration");
    if (t == "DataType") return guillemets("dataType");
    if (t == "Signal") return guillemets("signal");
    if (t == "PrimitiveType") return guillemets("primitive");
    return {};
}

// Each of the four known scopes follows its own hidden flag. Any other scope string, including an
// empty one, follows showAttributes.
bool scopeShown(const BoxStyle& style, const std::string& scope) {
    static const char* names[4] = {"Public", "Private", "Protected", "Package"};
    for (int i = 0; i < 4; ++i)
        if (scope == names[i]) return !style.hiddenScopes[i];
    return style.showAttributes;
}

std::vector<std::string> attributeLines(const ElementRow& row) {
    std::vector<std::string> out;
    if (!row.style.showAttributes) return out;
    for (const auto& a : row.attributes) {
        if (!scopeShown(row.style, a.scope)) continue;
        const std::string name = cleanLine(a.name), type = cleanLine(a.type);
        // Produces "name : type", or just the name when the type is empty.
        out.push_back(type.empty() ? name : name + " : " + type);
    }
    return out;
}

// Top pad, an optional keyword line, the name lines, then the bottom pad. drawClass places the
// compartment divider at this height.
double classHeaderHeight(const ElementRow& row, std::size_t nameLines) {
    return kPad + (classKeyword(row).empty() ? 0 : lineHeight(kKeywordSize)) +
           static_cast<double>(nameLines) * lineHeight(kNameSize) + kPad;
}

void drawClass(Scene& sc, const Shape& s) {
    const Box& b = s.box;
    const ElementRow& row = *s.row;
    // Either the element type or the stereotype can mark an enumeration, which changes the default
    // fill.
    const bool enumeration = row.type == "Enumeration" || cleanLine(row.stereotype) == "enumeration";
    sc.svg.rect(b, fillOf(s, enumeration ? "#f1f8e9" : "#fff8e5"), strokeOf(s));
    const auto attributes = attributeLines(row);
    const bool compartment = row.style.showAttributes;
    const double inner = b.width() - 2 * kPad;
    const std::string keyword = classKeyword(row);
    std::size_t maxName = 1;
    // With an attribute compartment the name stays on one line (maxName = 1). Without one, the
    // name may wrap to as many lines as the box height allows, capped at three.
    if (!compartment) {
        const double room = b.height() - 2 * kPad - (keyword.empty() ? 0 : lineHeight(kKeywordSize));
        // The clamp keeps at least one name line even when the box leaves no room.
        maxName = std::clamp<std::size_t>(linesThatFit(room, kNameSize), 1, 3);
    }
    auto nameStyle = styleOf(s, kNameSize, Anchor::Middle, true);
    nameStyle.italic = row.isAbstract;
    const auto nameLines = wrapText(row.name, inner, kNameSize, true, maxName);
    const double header = classHeaderHeight(row, nameLines.size());
    // With a compartment the header starts at the top of the box. Otherwise the header is centred
    // vertically, but never above the top.
    double y = compartment ? b.top + kPad : b.top + std::max(0.0, (b.height() - header) / 2) + kPad;
    const double cx = b.centre().x;
    if (!keyword.empty()) {
        sc.text(cx, baselineBelow(y, kKeywordSize), ellipsize(keyword, inner, kKeywordSize),
                styleOf(s, kKeywordSize));
        y += lineHeight(kKeywordSize);
    }
    for (const auto& l : nameLines) {
        sc.text(cx, baselineBelow(y, kNameSize), l, nameStyle);
        y += lineHeight(kNameSize);
    }
    if (!compartment) return;
    // nameLines has at most one line here, so this divider matches the header height that fitShape
    // reserved.
    const double line = b.top + header;
    sc.svg.line({b.left, line}, {b.right, line}, strokeOf(s));
    y = line + kPad;
    const auto bodyStyle = styleOf(s, kBodySize, Anchor::Start);
    for (const auto& a : attributes) {
        // Stops at the first attribute that would cross the bottom edge by more than half a unit,
        // so later attributes are not drawn.
        if (y + lineHeight(kBodySize) > b.bottom + 0.5) break;
        sc.text(b.left + kPad + 1, baselineBelow(y, kBodySize), ellipsize(a, inner - 2, kBodySize),
                bodyStyle);
        y += lineHeight(kBodySize);
    }
}

// ---- instances -------------------------------------------------------------------------------------

// "name : Class" on one line, or on two ("name", ": Class") when it does not fit.
std::vector<std::string> instanceLines(const ElementRow& row, double inner, double size) {
    const std::string whole = instanceLabel(row);
    const std::string name = cleanLine(row.name), type = cleanLine(row.classifierName);
    // A single line is used when the whole label fits, or when either part is empty and there is
    // nothing to split. Otherwise the name and ": Class" each get their own ellipsized line.
    if (estimateTextWidth(whole, size) <= inner || name.empty() || type.empty())
        return {ellipsize(whole, inner, size)};
    return {ellipsize(name, inner, size), ellipsize(": " + type, inner, size)};
}

void centredLines(Scene& sc, const std::vector<std::string>& lines, double cx, double top,
                  const TextStyle& st) {
    double y = top;
    for (const auto& l : lines) {
        sc.text(cx, baselineBelow(y, st.size), l, st);
        y += lineHeight(st.size);
    }
}

void drawObject(Scene& sc, const Shape& s) {
    const Box& b = s.box;
    sc.svg.rect(b, fillOf(s, "#eaf1fb"), strokeOf(s));
    auto st = styleOf(s, kNameSize);
    st.underline = true;
    const auto lines = instanceLines(*s.row, b.width() - 2 * kPad, kNameSize);
    // Centres the block of lines vertically inside the box.
    centredLines(sc, lines, b.centre().x,
                 b.top + (b.height() - static_cast<double>(lines.size()) * lineHeight(kNameSize)) / 2, st);
}

void drawPart(Scene& sc, const Shape& s) {
    const Box& b = s.box;
    sc.svg.rect(b, fillOf(s, "#ffffff"), strokeOf(s));
    const auto lines = instanceLines(*s.row, b.width() - 2 * kPad, kBodySize);
    const double height = static_cast<double>(lines.size()) * lineHeight(kBodySize);
    // A container part puts its text just below the top edge; other parts centre it vertically.
    centredLines(sc, lines, b.centre().x, s.container ? b.top + kPad : b.top + (b.height() - height) / 2,
                 styleOf(s, kBodySize));
}

// ---- figures ---------------------------------------------------------------------------------------

void drawActor(Scene& sc, const Shape& s) {
    const Box& b = s.box;
    const Stroke st = strokeOf(s);
    const double w = b.width(), h = b.height(), cx = b.centre().x;
    // The head radius is the smaller of 22% of the width and 12% of the height, with a minimum of
    // 3. Example: w = 40, h = 80 gives min(8.8, 9.6) = 8.8.
    const double r = std::max(3.0, std::min(w * 0.22, h * 0.12));
    // The neck sits just under the head circle and the hips at 62% of the height; the arms are
    // drawn a tenth of the height below the neck.
    const double neck = b.top + 2 * r + 1, hip = b.top + h * 0.62;
    sc.svg.circle({cx, b.top + r + 1}, r, fillOf(s, "#ffffff"), st);
    sc.svg.line({cx, neck}, {cx, hip}, st);
    sc.svg.line({cx - w * 0.42, neck + h * 0.1}, {cx + w * 0.42, neck + h * 0.1}, st);
    sc.svg.line({cx, hip}, {cx - w * 0.38, b.bottom}, st);
    sc.svg.line({cx, hip}, {cx + w * 0.38, b.bottom}, st);
    // An anonymous actor lifeline shows its classifier.
    const std::string shown = cleanLine(s.row->name.empty() ? s.row->classifierName : s.row->name);
    // The name may be much wider than the figure: at least 120 units, or three times the figure
    // width.
    const std::string name = ellipsize(shown, std::max(120.0, w * 3), kBodySize);
    // Three anchors are offered to the label placer in order: below the feet, above the head, then
    // further below.
    sc.label({{cx, b.bottom + 13}, {cx, b.top - 5}, {cx, b.bottom + 26}}, name, styleOf(s, kBodySize));
}

void drawUseCase(Scene& sc, const Shape& s) {
    const Box& b = s.box;
    sc.svg.ellipse(b, fillOf(s, "#eef4ff"), strokeOf(s));
    // Text is wrapped to 78% of the ellipse width, and the line count is limited to what 78% of
    // its height holds.
    const double inner = b.width() * 0.78;
    const std::size_t room = std::max<std::size_t>(1, linesThatFit(b.height() * 0.78, kBodySize));
    auto lines = wrapText(s.row->name, inner, kBodySize, false, room);
    // The stereotype is added only when the name left a line free. It is sized as a keyword but
    // spaced with the body line height.
    if (!s.row->stereotype.empty() && lines.size() < room)
        lines.insert(lines.begin(), ellipsize(guillemets(s.row->stereotype), inner, kKeywordSize));
    double y = b.top + (b.height() - static_cast<double>(lines.size()) * lineHeight(kBodySize)) / 2;
    for (const auto& l : lines) {
        sc.text(b.centre().x, baselineBelow(y, kBodySize), l, styleOf(s, kBodySize));
        y += lineHeight(kBodySize);
    }
}

void drawNoteText(Scene& sc, const Shape& s, const Box& area) {
    // Notes text, made plain, is preferred; the element name is shown only when there are no
    // notes.
    const std::string text = s.row->notes.empty() ? s.row->name : plainNoteText(s.row->notes);
    const auto lines =
        wrapText(text, area.width(), kKeywordSize, false, linesThatFit(area.height(), kKeywordSize));
    double y = area.top;
    for (const auto& l : lines) {
        sc.text(area.left, baselineBelow(y, kKeywordSize), l, styleOf(s, kKeywordSize, Anchor::Start));
        y += lineHeight(kKeywordSize);
    }
}

void drawNote(Scene& sc, const Shape& s) {
    const Box& b = s.box;
    // The folded corner is 10 units, or a third of the smaller side for small notes.
    const double fold = std::min({10.0, b.width() / 3, b.height() / 3});
    const Stroke st = strokeOf(s);
    sc.svg.polygon({{b.left, b.top},
                    {b.right - fold, b.top},
                    {b.right, b.top + fold},
                    {b.right, b.bottom},
                    {b.left, b.bottom}},
                   fillOf(s, "#fffbcc"), st);
    sc.svg.polyline({{b.right - fold, b.top}, {b.right - fold, b.top + fold}, {b.right, b.top + fold}}, st);
    // The text area stops short of the fold column, so wrapped lines do not run under the folded
    // corner.
    drawNoteText(sc, s, {b.left + 5, b.top + 4, b.right - fold - 1, b.bottom - 3});
}

void drawBoundary(Scene& sc, const Shape& s) {
    const Box& b = s.box;
    // Rounded corners of radius 6. With no fill in the style, the fill is "none".
    sc.svg.rect(b, fillOf(s, "none"), strokeOf(s), 6);
    sc.text(b.centre().x, baselineBelow(b.top + kPad, kNameSize),
            ellipsize(cleanLine(s.row->name), b.width() - 2 * kPad, kNameSize, true),
            styleOf(s, kNameSize, Anchor::Middle, true));
}

void drawPackage(Scene& sc, const Shape& s) {
    const Box& b = s.box;
    const std::string name = cleanLine(s.row->name);
    // The tab is at most 18 tall, or a third of the box height.
    const double tabH = std::min(18.0, b.height() / 3);
    // The tab is wide enough for the bold name plus 14, but at least min(40, width) and never
    // wider than the box.
    const double tabW =
        std::clamp(estimateTextWidth(name, kBodySize, true) + 14, std::min(40.0, b.width()), b.width());
    const Stroke st = strokeOf(s);
    const std::string fill = fillOf(s, s.container ? "none" : "#f2f2f2");
    sc.svg.rect({b.left, b.top, b.left + tabW, b.top + tabH}, fill, st);
    sc.svg.rect({b.left, b.top + tabH, b.right, b.bottom}, fill, st);
    // Containers and short packages show the name in the tab. Other packages centre a larger bold
    // name in the body below the tab.
    if (s.container || b.height() < 3 * lineHeight(kBodySize)) {
        sc.text(b.left + 6, b.top + tabH - 4, ellipsize(name, tabW - 10, kBodySize, true),
                styleOf(s, kBodySize, Anchor::Start, true));
        return;
    }
    const double y = b.top + tabH + (b.height() - tabH - lineHeight(kNameSize)) / 2;
    sc.text(b.centre().x, baselineBelow(y, kNameSize), ellipsize(name, b.width() - 2 * kPad, kNameSize, true),
            styleOf(s, kNameSize, Anchor::Middle, true));
}

// A box with a keyword line above the name, the keyword left out when the name needs the room.
void drawKeywordBox(Scene& sc, const Shape& s, const std::string& keyword, const char* fill) {
    const Box& b = s.box;
    sc.svg.rect(b, fillOf(s, fill), strokeOf(s), 5);
    const double inner = b.width() - 2 * kPad, room = b.height() - 2 * kPad;
    // The high line limit is there so the name's full wrapped height can be measured.
    const auto all = wrapText(s.row->name, inner, kBodySize, true, 1000);
    // The keyword is kept only when every name line plus the keyword line fits inside the padded
    // height.
    const bool withKeyword =
        static_cast<double>(all.size()) * lineHeight(kBodySize) + lineHeight(kKeywordSize) <= room;
    const auto lines = withKeyword ? all
                                   : wrapText(s.row->name, inner, kBodySize, true,
                                              std::max<std::size_t>(1, linesThatFit(room, kBodySize)));
    const double height = static_cast<double>(lines.size()) * lineHeight(kBodySize) +
                          (withKeyword ? lineHeight(kKeywordSize) : 0);
    // The block is centred vertically, but starts at least kPad below the top.
    double y = b.top + std::max(kPad, (b.height() - height) / 2);
    if (withKeyword) {
        sc.text(b.centre().x, baselineBelow(y, kKeywordSize), ellipsize(keyword, inner, kKeywordSize),
                styleOf(s, kKeywordSize));
        y += lineHeight(kKeywordSize);
    }
    for (const auto& l : lines) {
        sc.text(b.centre().x, baselineBelow(y, kBodySize), l, styleOf(s, kBodySize, Anchor::Middle, true));
        y += lineHeight(kBodySize);
    }
}

} // namespace

// Only classes that show an attribute compartment are resized, and only by moving the bottom down,
// so a box never shrinks. The required height is a one-line header, two paddings, and room for the
// attributes (at least one line even when there are none), matching what drawClass lays out.
void fitShape(Shape& s) {
    if (s.kind != ShapeKind::Class || !s.row->style.showAttributes) return;
    // The box grows to show every attribute: a compartment cut short would hide part of the model.
    const double needed =
        classHeaderHeight(*s.row, 1) + 2 * kPad +
        static_cast<double>(std::max<std::size_t>(attributeLines(*s.row).size(), 1)) * lineHeight(kBodySize);
    if (s.box.height() < needed) s.box.bottom = s.box.top + needed;
}

void drawShape(Scene& sc, const Shape& s) {
    const ElementRow& row = *s.row;
    // Notes get no name on their group, since their text comes from the notes rather than the
    // name.
    sc.svg.beginGroup("element", row.id, s.kind == ShapeKind::Note ? std::string() : cleanLine(row.name));
    switch (s.kind) {
    case ShapeKind::Class:
        drawClass(sc, s);
        break;
    case ShapeKind::Object:
        drawObject(sc, s);
        break;
    case ShapeKind::Part:
        drawPart(sc, s);
        break;
    case ShapeKind::Actor:
        drawActor(sc, s);
        break;
    case ShapeKind::UseCase:
        drawUseCase(sc, s);
        break;
    case ShapeKind::Note:
        drawNote(sc, s);
        break;
    case ShapeKind::Text:
        // A text element draws only its wrapped text across the whole box, with no frame.
        drawNoteText(sc, s, s.box);
        break;
    case ShapeKind::Boundary:
        drawBoundary(sc, s);
        break;
    case ShapeKind::Package:
        drawPackage(sc, s);
        break;
    case ShapeKind::Requirement:
        drawKeywordBox(sc, s, guillemets(row.stereotype.empty() ? "requirement" : row.stereotype), "#f7eefa");
        break;
    case ShapeKind::Generic:
        // Any other type shows its stereotype as the keyword, or else its raw type name.
        drawKeywordBox(sc, s, guillemets(row.stereotype.empty() ? row.type : row.stereotype), "#f4f4f4");
        break;
    }
    sc.svg.endGroup();
}

} // namespace orvex::render
