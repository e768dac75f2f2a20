/*
 * Builds an SVG document in four strings, one for each layer. Each drawing call appends one
 * element to the current layer's string and widens the running bounds by the shape grown by half
 * its stroke width, so that the outer edge of the stroke stays on the canvas. finish writes the
 * header with a viewBox fitted to those bounds plus the margin, then a white background, then the
 * layers from Back to Labels. Numbers pass through fmt and text through xmlEscape on the way out.
 */
#include "platform/render/svg_writer.hpp"

#include <cmath>
#include <cstdio>

namespace orvex::render {

namespace {

std::string strokeAttributes(const Stroke& s) {
    std::string out = " stroke=\"" + xmlEscape(s.colour) + "\" stroke-width=\"" + fmt(s.width) + "\"";
    // Dashes are 6 units drawn and 4 units blank.
    if (s.dashed) out += " stroke-dasharray=\"6 4\"";
    return out;
}

// Gives "x,y" pairs separated by spaces, for example "0,0 10.5,3".
std::string pointList(const std::vector<Point>& points) {
    std::string out;
    for (const auto& p : points) {
        if (!out.empty()) out += ' ';
        out += fmt(p.x) + "," + fmt(p.y);
    }
    return out;
}

} // namespace

std::string fmt(double v) {
    // NaN and infinities become 0, so they never reach an attribute.
    if (!std::isfinite(v)) v = 0;
    // Rounds to one decimal: 2.349 gives "2.3" and 4.96 gives 5.0, which is printed as "5".
    double r = std::round(v * 10) / 10;
    // -0.04 rounds to -0.0, which would print "-0". Assigning 0 removes the sign.
    if (r == 0) r = 0; // no "-0"
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", r);
    std::string s = buf;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s;
}

std::string xmlEscape(std::string_view text) {
    // Invalid UTF-8 and control characters never reach the document, whatever the caller passed.
    const std::string clean = cleanLine(text);
    std::string out;
    out.reserve(clean.size());
    for (char c : clean) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            // Control bytes below 0x20 are dropped, except tab, newline and carriage return.
            if (u < 0x20 && c != '\t' && c != '\n' && c != '\r') break;
            out += c;
        }
    }
    return out;
}

std::string colourOr(const std::optional<HostColour>& colour, std::string_view fallback) {
    // A missing colour, or a value outside 0 to 0xFFFFFF, gives the fallback.
    if (!colour || *colour < 0 || *colour > 0xFFFFFF) return std::string(fallback);
    const auto v = static_cast<unsigned long>(*colour);
    char buf[8];
    // The low byte is red and the high byte is blue, so 0x0000FF gives "#ff0000". buf holds '#',
    // six digits and the terminator.
    std::snprintf(buf, sizeof buf, "#%02lx%02lx%02lx", v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
    return buf;
}

void SvgWriter::grow(const Box& box) {
    // The first box replaces the default bounds instead of being merged with them, so the origin
    // is not pulled into the canvas.
    if (!any_) {
        bounds_ = box;
        any_ = true;
    } else {
        bounds_.include(box);
    }
}

void SvgWriter::reserve(const Box& box) {
    grow(box);
}

void SvgWriter::beginGroup(std::string_view kind, std::int64_t id, std::string_view title) {
    // Opening and closing tags go to whichever layer is current, so beginGroup and endGroup need
    // the same layer set.
    body() += "<g class=\"" + xmlEscape(kind) + "\" data-id=\"" + std::to_string(id) + "\">";
    if (!title.empty()) body() += "<title>" + xmlEscape(title) + "</title>";
    body() += '\n';
}

void SvgWriter::endGroup() {
    body() += "</g>\n";
}

void SvgWriter::rect(const Box& b, std::string_view fill, const Stroke& s, double radius) {
    body() += "<rect x=\"" + fmt(b.left) + "\" y=\"" + fmt(b.top) + "\" width=\"" + fmt(b.width()) +
              "\" height=\"" + fmt(b.height()) + "\"";
    if (radius > 0) body() += " rx=\"" + fmt(radius) + "\"";
    body() += " fill=\"" + xmlEscape(fill) + "\"" + strokeAttributes(s) + "/>\n";
    // The stroke straddles the edge, so a stroke 2 wide adds 1 on each side.
    grow(b.grown(s.width / 2));
}

void SvgWriter::ellipse(const Box& b, std::string_view fill, const Stroke& s) {
    const Point c = b.centre();
    body() += "<ellipse cx=\"" + fmt(c.x) + "\" cy=\"" + fmt(c.y) + "\" rx=\"" + fmt(b.width() / 2) +
              "\" ry=\"" + fmt(b.height() / 2) + "\" fill=\"" + xmlEscape(fill) + "\"" + strokeAttributes(s) +
              "/>\n";
    grow(b.grown(s.width / 2));
}

void SvgWriter::circle(Point c, double r, std::string_view fill, const Stroke& s) {
    body() += "<circle cx=\"" + fmt(c.x) + "\" cy=\"" + fmt(c.y) + "\" r=\"" + fmt(r) + "\" fill=\"" +
              xmlEscape(fill) + "\"" + strokeAttributes(s) + "/>\n";
    grow(Box{c.x - r, c.y - r, c.x + r, c.y + r}.grown(s.width / 2));
}

void SvgWriter::line(Point a, Point b, const Stroke& s) {
    polyline({a, b}, s);
}

void SvgWriter::polyline(const std::vector<Point>& points, const Stroke& s) {
    // With fewer than two points nothing is written and the bounds are left as they were.
    if (points.size() < 2) return;
    body() += "<polyline points=\"" + pointList(points) + "\" fill=\"none\"" + strokeAttributes(s) + "/>\n";
    for (const auto& p : points)
        grow(Box{p.x, p.y, p.x, p.y}.grown(s.width / 2));
}

void SvgWriter::polygon(const std::vector<Point>& points, std::string_view fill, const Stroke& s) {
    // With fewer than three points nothing is written and the bounds are left as they were.
    if (points.size() < 3) return;
    body() += "<polygon points=\"" + pointList(points) + "\" fill=\"" + xmlEscape(fill) + "\"" +
              strokeAttributes(s) + "/>\n";
    for (const auto& p : points)
        grow(Box{p.x, p.y, p.x, p.y}.grown(s.width / 2));
}

Box SvgWriter::text(double x, double baseline, std::string_view line, const TextStyle& st) {
    const Box box = textBox(x, baseline, st.anchor, st.size, st.bold, line);
    // The box is still returned for an empty line, but nothing is written and the bounds do not
    // change.
    if (line.empty()) return box;
    body() += "<text x=\"" + fmt(x) + "\" y=\"" + fmt(baseline) + "\" font-size=\"" + fmt(st.size) + "\"";
    if (st.anchor == Anchor::Middle) body() += " text-anchor=\"middle\"";
    if (st.anchor == Anchor::End) body() += " text-anchor=\"end\"";
    if (st.bold) body() += " font-weight=\"bold\"";
    if (st.italic) body() += " font-style=\"italic\"";
    if (st.underline) body() += " text-decoration=\"underline\"";
    // The fill is written only when the colour differs from black, which SVG already uses for
    // text.
    if (st.colour != "#000000") body() += " fill=\"" + xmlEscape(st.colour) + "\"";
    if (st.halo)
        body() += " stroke=\"#ffffff\" stroke-width=\"3\" stroke-linejoin=\"round\" paint-order=\"stroke\"";
    body() += ">" + xmlEscape(line) + "</text>\n";
    grow(box);
    return box;
}

std::string SvgWriter::finish(double margin, std::string_view title, std::string_view fontFamily) const {
    // With nothing drawn, the canvas is 100 by 60 from the origin, plus the margin.
    const Box canvas = (any_ ? bounds_ : Box{0, 0, 100, 60}).grown(margin);
    // Snaps to whole units: a left edge of -23.4 and a right edge of 180.2 give a left of -24 and
    // a width of 205.
    const double left = std::floor(canvas.left), top = std::floor(canvas.top);
    const std::string w = fmt(std::ceil(canvas.right) - left), h = fmt(std::ceil(canvas.bottom) - top);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h + "\" viewBox=\"" +
           fmt(left) + " " + fmt(top) + " " + w + " " + h + "\" font-family=\"" + xmlEscape(fontFamily) +
           "\">\n";
    if (!title.empty()) out += "<title>" + xmlEscape(title) + "</title>\n";
    // The white rectangle covers the whole viewBox and comes before the layers, so everything is
    // drawn on top of it.
    out += "<rect x=\"" + fmt(left) + "\" y=\"" + fmt(top) + "\" width=\"" + w + "\" height=\"" + h +
           "\" fill=\"#ffffff\"/>\n";
    // The layers are joined in index order, so Labels ends up on top whatever order the calls came
    // in.
    for (const auto& layer : body_)
        out += layer;
    out += "</svg>\n";
    return out;
}

} // namespace orvex::render
