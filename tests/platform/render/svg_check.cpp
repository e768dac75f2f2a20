/*
 * Turns rendered SVG text into a ParsedSvg: pugixml parses it, the viewBox becomes the canvas, and
 * a recursive walk records each text element. Each record gets a box estimated by textBox and is
 * tagged with the class and data-id of its innermost enclosing group. find and count match whole
 * texts, groupItems gathers the children of matching groups, and the two checks report texts that
 * leave the canvas or overlap. parseSvg must succeed first, because on error the text list stays
 * empty.
 */
#include "svg_check.hpp"

#include <sstream>

namespace orvex::render::testing {

namespace {

// Only g children are descended into, and each one replaces the group label. Texts under any other
// element are not collected, and a g without class or data-id labels its texts "" and 0.
void collect(const pugi::xml_node& node, const std::string& group, std::int64_t groupId, ParsedSvg& out) {
    for (auto child : node.children()) {
        const std::string name = child.name();
        if (name == "g") {
            collect(child, child.attribute("class").as_string(), child.attribute("data-id").as_llong(), out);
        } else if (name == "text") {
            SvgText t;
            // text() yields only the first character-data child, so content in nested elements is
            // not included.
            t.text = child.text().as_string();
            t.x = child.attribute("x").as_double();
            t.y = child.attribute("y").as_double();
            t.size = child.attribute("font-size").as_double();
            t.bold = std::string(child.attribute("font-weight").as_string()) == "bold";
            t.italic = std::string(child.attribute("font-style").as_string()) == "italic";
            t.underline = std::string(child.attribute("text-decoration").as_string()) == "underline";
            const std::string anchor = child.attribute("text-anchor").as_string();
            // A missing or unknown text-anchor counts as Start.
            const Anchor a = anchor == "middle" ? Anchor::Middle
                             : anchor == "end"  ? Anchor::End
                                                : Anchor::Start;
            t.box = textBox(t.x, t.y, a, t.size, t.bold, t.text);
            t.group = group;
            t.groupId = groupId;
            out.texts.push_back(t);
        }
    }
}

std::string describe(const SvgText& t) {
    std::ostringstream s;
    s << '"' << t.text << "\" at [" << t.box.left << ", " << t.box.top << " - " << t.box.right << ", "
      << t.box.bottom << "]";
    return s.str();
}

} // namespace

// The pointers refer into texts and stay valid only while that vector is unchanged.
std::vector<const SvgText*> ParsedSvg::find(const std::string& text) const {
    std::vector<const SvgText*> out;
    for (const auto& t : texts)
        if (t.text == text) out.push_back(&t);
    return out;
}

std::vector<pugi::xml_node> ParsedSvg::groupItems(const std::string& cls, std::int64_t id) const {
    std::vector<pugi::xml_node> out;
    // Searches every g at any depth, so several groups sharing a class and data-id each contribute
    // their children in document order; title children are skipped.
    for (auto g : doc.select_nodes("//g")) {
        auto node = g.node();
        if (node.attribute("class").as_string() != cls || node.attribute("data-id").as_llong() != id)
            continue;
        for (auto child : node.children())
            if (std::string(child.name()) != "title") out.push_back(child);
    }
    return out;
}

std::unique_ptr<ParsedSvg> parseSvg(const std::string& svg) {
    auto out = std::make_unique<ParsedSvg>();
    // On any failure the returned object is non-null, with error set and no texts, so callers
    // check ok() first.
    const auto result = out->doc.load_buffer(svg.data(), svg.size());
    if (!result) {
        out->error = std::string(result.description()) + " at offset " + std::to_string(result.offset);
        return out;
    }
    auto root = out->doc.child("svg");
    if (!root) {
        out->error = "no <svg> root element";
        return out;
    }
    std::istringstream vb(root.attribute("viewBox").as_string());
    double x = 0, y = 0, w = 0, h = 0;
    // Four whitespace-separated numbers are required. "0 0 800 600" gives the canvas {0, 0, 800,
    // 600}, while a comma-separated viewBox or a zero width fails.
    if (!(vb >> x >> y >> w >> h) || w <= 0 || h <= 0) {
        out->error = "no usable viewBox";
        return out;
    }
    out->canvas = {x, y, x + w, y + h};
    collect(root, "", 0, *out);
    return out;
}

std::vector<std::string> textsOutsideCanvas(const ParsedSvg& svg) {
    std::vector<std::string> out;
    for (const auto& t : svg.texts)
        if (!svg.canvas.containsBox(t.box)) out.push_back(describe(t));
    return out;
}

std::vector<std::string> overlappingTexts(const ParsedSvg& svg) {
    std::vector<std::string> out;
    // Each unordered pair is compared once (j > i), so n texts cost n(n-1)/2 checks and each
    // overlap is reported once.
    for (std::size_t i = 0; i < svg.texts.size(); ++i)
        for (std::size_t j = i + 1; j < svg.texts.size(); ++j)
            if (svg.texts[i].box.overlaps(svg.texts[j].box))
                out.push_back(describe(svg.texts[i]) + " and " + describe(svg.texts[j]));
    return out;
}

std::vector<Point> points(const pugi::xml_node& node) {
    std::vector<Point> out;
    std::istringstream in(node.attribute("points").as_string());
    std::string pair;
    // Tokens split on whitespace must each be "x,y", so "10,20 30,40" gives two points. A token
    // without a comma is skipped, and a non-numeric half makes stod throw.
    while (in >> pair) {
        const auto comma = pair.find(',');
        if (comma == std::string::npos) continue;
        out.push_back({std::stod(pair.substr(0, comma)), std::stod(pair.substr(comma + 1))});
    }
    return out;
}

} // namespace orvex::render::testing
