#pragma once
// Writes SVG shapes and texts, keeping the bounds of everything drawn so that the canvas can be fitted to
// the content. Every text goes through XML escaping here and nowhere else.
#include "platform/render/diagram_data.hpp"
#include "platform/render/geometry.hpp"
#include "platform/render/text_metrics.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::render {

struct Stroke {
    std::string colour = "#333333";
    double width = 1;
    bool dashed = false;
};

struct TextStyle {
    double size = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Anchor anchor = Anchor::Start;
    std::string colour = "#000000";
    // A white outline behind the letters, for labels that sit on lines.
    bool halo = false;
};

// Text for XML content and attribute values: & < > " ' escaped, and characters XML cannot hold dropped.
std::string xmlEscape(std::string_view text);
// "#rrggbb" of a host colour, or the fallback when there is none.
std::string colourOr(const std::optional<HostColour>& colour, std::string_view fallback);

class SvgWriter {
public:
    // Drawing layers, back to front: what is drawn on a later layer covers what is on an earlier one,
    // whatever the order of the calls.
    enum Layer { Back = 0, Lines = 1, Shapes = 2, Labels = 3 };
    void setLayer(Layer layer) { layer_ = layer; }

    // A group for one diagram item; `kind` becomes its class, `id` its data-id (for a front end that maps
    // clicks back to the repository), and a non-empty title its tooltip.
    void beginGroup(std::string_view kind, std::int64_t id, std::string_view title = {});
    void endGroup();

    void rect(const Box& box, std::string_view fill, const Stroke& stroke, double radius = 0);
    void ellipse(const Box& box, std::string_view fill, const Stroke& stroke);
    void circle(Point centre, double radius, std::string_view fill, const Stroke& stroke);
    void line(Point a, Point b, const Stroke& stroke);
    void polyline(const std::vector<Point>& points, const Stroke& stroke);
    void polygon(const std::vector<Point>& points, std::string_view fill, const Stroke& stroke);
    // One line of text at (x, baseline); returns the box it covers (by the width estimate).
    Box text(double x, double baseline, std::string_view line, const TextStyle& style);

    // Grows the content bounds without drawing (room kept for something drawn outside the shapes).
    void reserve(const Box& box);
    const Box& bounds() const { return bounds_; }
    bool empty() const { return !any_; }

    // The whole document: the canvas is the bounds of everything drawn plus the margin on every side.
    std::string finish(double margin, std::string_view title, std::string_view fontFamily) const;

private:
    void grow(const Box& box);
    std::string& body() { return body_[layer_]; }
    std::string body_[4];
    Layer layer_ = Shapes;
    Box bounds_;
    bool any_ = false;
};

// A number as SVG wants it: at most one decimal, no trailing zeros.
std::string fmt(double v);

} // namespace orvex::render
