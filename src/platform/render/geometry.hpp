#pragma once
// Points, boxes and lines on the canvas (x to the right, y downwards), and the reading of the host's
// stored coordinates.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvex::render {

struct Point {
    double x = 0, y = 0;
};

inline Point operator+(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}
inline Point operator-(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}
inline Point operator*(Point a, double k) {
    return {a.x * k, a.y * k};
}
double length(Point v);
// The vector scaled to length 1 ({1, 0} for a null vector).
Point unit(Point v);
// The vector turned a quarter to the left on screen.
inline Point normal(Point v) {
    return {v.y, -v.x};
}

struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
    double width() const { return right - left; }
    double height() const { return bottom - top; }
    Point centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
    bool contains(Point p) const { return p.x > left && p.x < right && p.y > top && p.y < bottom; }
    bool containsBox(const Box& b) const {
        return b.left >= left && b.right <= right && b.top >= top && b.bottom <= bottom;
    }
    // True when the two boxes share some area (touching edges do not count).
    bool overlaps(const Box& b) const {
        return left < b.right && b.left < right && top < b.bottom && b.top < bottom;
    }
    Box grown(double d) const { return {left - d, top - d, right + d, bottom + d}; }
    Box moved(double dx, double dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    void include(const Box& b);
    void include(Point p);
};

// Boxes filed by the cells of a grid, so that the ones near a place are found without looking at all.
class BoxIndex {
public:
    void add(const Box& box);
    // Calls f once for every stored box that overlaps `box`, until f returns true; true when it did.
    bool visit(const Box& box, const std::function<bool(const Box&)>& f) const;
    std::size_t size() const { return boxes_.size(); }

private:
    static constexpr double kCell = 64;
    // Boxes spanning more cells than this are kept aside and always looked at.
    static constexpr std::int64_t kMaxCells = 1024;
    static std::int64_t key(std::int64_t cx, std::int64_t cy) { return cx * 1000003 + cy; }
    std::vector<Box> boxes_;
    std::vector<std::uint32_t> huge_;
    std::unordered_map<std::int64_t, std::vector<std::uint32_t>> cells_;
    mutable std::vector<std::uint32_t> seen_;
    mutable std::uint32_t visit_ = 0;
};

// A stored rectangle on the canvas. The host keeps y negative downwards (top > bottom, both <= 0); some
// writers store small positive numbers growing downwards (top < bottom). Either way the box lands where a
// person expects it, the left/right order is mended, and the result is never inverted.
Box canvasBox(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);
// A stored point ("x:y", host y) on the canvas.
Point canvasPoint(double x, double hostY);

// Where the line from `inside` (a point in the box) towards `towards` leaves the box; `towards` itself
// when it lies inside.
Point clipToBox(const Box& box, Point inside, Point towards);
// The same for the ellipse inscribed in the box.
Point clipToEllipse(const Box& box, Point inside, Point towards);

// The point at fraction t (0…1) of a polyline's length, and the direction of the segment it lies on.
Point pointAlong(const std::vector<Point>& line, double t, Point* direction = nullptr);

// The pairs of a list as the host writes them in styles and geometry: "KEY=VALUE;KEY=VALUE;" (or with
// another separator between key and value, as in "x:y;"), in order; parts without a separator are skipped
// and blanks before a key are dropped.
std::vector<std::pair<std::string, std::string>> storedPairs(std::string_view text, char between = '=');

// Bend points as the host writes them in a diagram link's Path: "x:y;x:y;" (host y). Malformed parts
// are skipped.
std::vector<Point> parsePath(std::string_view path);
// A number from "SX=12;SY=-3;…" (0 when absent or malformed).
double geometryValue(std::string_view geometry, std::string_view key);

} // namespace orvex::render
