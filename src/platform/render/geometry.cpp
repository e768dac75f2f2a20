/*
 * Reads the host's stored numbers, coordinate lists and key/value strings, places stored
 * rectangles and points on the canvas, clips a line where it leaves a box or its inscribed
 * ellipse, and finds a point at a fraction of a polyline's length. BoxIndex files each added box
 * by its position in `boxes_` under every 64-unit grid cell it covers, or in `huge_` when it
 * covers too many cells. `visit` then looks only at the cells under the query box. It uses the
 * mutable `seen_`/`visit_` stamps so that a box filed in several cells is tested once per call,
 * even though the method is const.
 */
#include "platform/render/geometry.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace orvex::render {

namespace {

// canvasBox pins every stored coordinate to ±100000 before using it.
constexpr std::int64_t kMaxCoordinate = 100000;

std::optional<double> toNumber(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    if (s.empty()) return std::nullopt;
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

} // namespace

double length(Point v) {
    return std::hypot(v.x, v.y);
}

Point unit(Point v) {
    const double l = length(v);
    // Vectors shorter than 1e-9 count as null, so no division by a vanishing length takes place.
    return l < 1e-9 ? Point{1, 0} : Point{v.x / l, v.y / l};
}

void Box::include(const Box& b) {
    left = std::min(left, b.left);
    top = std::min(top, b.top);
    right = std::max(right, b.right);
    bottom = std::max(bottom, b.bottom);
}

void Box::include(Point p) {
    include(Box{p.x, p.y, p.x, p.y});
}

namespace {

struct CellRange {
    std::int64_t x0, y0, x1, y1;
    std::int64_t count() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
};

// floor keeps negative coordinates in negative cells (-1/64 lands in cell -1, not 0). Both edges
// are included, so a box from 0 to 64 covers cells 0 and 1.
CellRange cellsOf(const Box& b, double cell) {
    return {static_cast<std::int64_t>(std::floor(b.left / cell)),
            static_cast<std::int64_t>(std::floor(b.top / cell)),
            static_cast<std::int64_t>(std::floor(b.right / cell)),
            static_cast<std::int64_t>(std::floor(b.bottom / cell))};
}

} // namespace

void BoxIndex::add(const Box& box) {
    // The id is the box's index, and `seen_` grows in step so that every id has a stamp.
    const auto id = static_cast<std::uint32_t>(boxes_.size());
    boxes_.push_back(box);
    seen_.push_back(0);
    const CellRange r = cellsOf(box, kCell);
    // For example, a 2100 by 2100 box at the origin covers cells 0 to 32 on each axis, 33·33 =
    // 1089 > 1024, so it is kept in `huge_` and filed in no cell.
    if (r.count() > kMaxCells) {
        huge_.push_back(id);
        return;
    }
    for (std::int64_t x = r.x0; x <= r.x1; ++x)
        for (std::int64_t y = r.y0; y <= r.y1; ++y)
            cells_[key(x, y)].push_back(id);
}

bool BoxIndex::visit(const Box& box, const std::function<bool(const Box&)>& f) const {
    // Stamps start at 0 and the first call uses 1, so a stamp of 0 always means "not looked at in
    // this call".
    if (++visit_ == 0) { // the stamps wrapped around: start afresh
        std::fill(seen_.begin(), seen_.end(), 0);
        visit_ = 1;
    }
    auto look = [&](std::uint32_t id) {
        if (seen_[id] == visit_) return false;
        seen_[id] = visit_;
        // Cells are coarse, so f is only called after an exact overlap test.
        return boxes_[id].overlaps(box) && f(boxes_[id]);
    };
    // Huge boxes sit in no cell, so every call looks at them first.
    for (auto id : huge_)
        if (look(id)) return true;
    const CellRange r = cellsOf(box, kCell);
    // A query too large for the grid falls back to scanning every box. The stamps keep the huge
    // ones, already looked at, from being tested twice.
    if (r.count() > kMaxCells) {
        for (std::uint32_t id = 0; id < boxes_.size(); ++id)
            if (look(id)) return true;
        return false;
    }
    for (std::int64_t x = r.x0; x <= r.x1; ++x)
        for (std::int64_t y = r.y0; y <= r.y1; ++y) {
            // find, not operator[], since the map cannot grow in a const method and empty cells
            // have no entry.
            auto it = cells_.find(key(x, y));
            if (it == cells_.end()) continue;
            for (auto id : it->second)
                if (look(id)) return true;
        }
    return false;
}

Box canvasBox(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
    // A damaged row must not make a canvas the size of a country.
    auto clamp = [](std::int64_t v) { return std::clamp<std::int64_t>(v, -kMaxCoordinate, kMaxCoordinate); };
    // Clamping comes before the comparisons below, so the order tests see the pinned values.
    left = clamp(left);
    top = clamp(top);
    right = clamp(right);
    bottom = clamp(bottom);
    Box b;
    b.left = static_cast<double>(std::min(left, right));
    b.right = static_cast<double>(std::max(left, right));
    // Equal top and bottom also take this branch and give a box of zero height. For example, top
    // -10 and bottom -90 become 10 and 90, while a positive top 10 with bottom 90 is kept as it
    // is.
    if (top >= bottom) {
        // The host's own convention: y negative downwards.
        b.top = -static_cast<double>(top);
        b.bottom = -static_cast<double>(bottom);
    } else {
        b.top = static_cast<double>(top);
        b.bottom = static_cast<double>(bottom);
    }
    return b;
}

Point canvasPoint(double x, double hostY) {
    // Host y grows upwards, canvas y downwards.
    return {x, -hostY};
}

Point clipToBox(const Box& box, Point inside, Point towards) {
    // contains is strict, so a target exactly on an edge goes through the clipping, which returns
    // that same point.
    if (box.contains(towards)) return towards;
    const Point d = towards - inside;
    double t = 1.0;
    // For each axis the line moves along, t is the fraction at which it reaches that side, and the
    // smallest one wins. With a box from 0 to 100, inside (50,50) and towards (150,50): t =
    // (100−50)/100 = 0.5, giving (100,50).
    if (d.x > 1e-9) t = std::min(t, (box.right - inside.x) / d.x);
    if (d.x < -1e-9) t = std::min(t, (box.left - inside.x) / d.x);
    if (d.y > 1e-9) t = std::min(t, (box.bottom - inside.y) / d.y);
    if (d.y < -1e-9) t = std::min(t, (box.top - inside.y) / d.y);
    // The clamp keeps the result between the two points when `inside` lies outside the box.
    t = std::clamp(t, 0.0, 1.0);
    return inside + d * t;
}

Point clipToEllipse(const Box& box, Point inside, Point towards) {
    const Point c = box.centre();
    const double rx = box.width() / 2, ry = box.height() / 2;
    // A flat or empty ellipse falls back to its box.
    if (rx < 1e-6 || ry < 1e-6) return clipToBox(box, inside, towards);
    // Solve |(inside + d t - c) / r| = 1 for the largest t in [0, 1].
    const Point d = towards - inside;
    const double px = (inside.x - c.x) / rx, py = (inside.y - c.y) / ry;
    const double dx = d.x / rx, dy = d.y / ry;
    // These are the quadratic's coefficients after scaling the ellipse to the unit circle.
    const double a = dx * dx + dy * dy, b = 2 * (px * dx + py * dy), k = px * px + py * py - 1;
    // The two points coincide.
    if (a < 1e-12) return towards;
    const double disc = b * b - 4 * a * k;
    // The line never meets the ellipse, which happens when `inside` is outside it.
    if (disc < 0) return clipToBox(box, inside, towards);
    // The larger root is where a line starting inside the ellipse leaves it.
    const double t = (-b + std::sqrt(disc)) / (2 * a);
    // A root beyond 1 means `towards` is itself inside the ellipse.
    if (t < 0 || t > 1) return towards;
    return inside + d * t;
}

Point pointAlong(const std::vector<Point>& line, double t, Point* direction) {
    if (line.empty()) return {};
    if (line.size() == 1) {
        if (direction) *direction = {1, 0};
        return line[0];
    }
    double total = 0;
    for (std::size_t i = 1; i < line.size(); ++i)
        total += length(line[i] - line[i - 1]);
    // For example, (0,0)→(10,0)→(10,10) with t = 0.75: the total is 20 and want is 15. The first
    // segment leaves 5, so the result is (10,5) with direction (0,1).
    double want = std::clamp(t, 0.0, 1.0) * total;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const double seg = length(line[i] - line[i - 1]);
        // The last segment takes whatever length rounding leaves over, and min keeps the point on
        // it.
        if (want <= seg || i + 1 == line.size()) {
            const Point dir = unit(line[i] - line[i - 1]);
            if (direction) *direction = dir;
            return line[i - 1] + dir * std::min(want, seg);
        }
        want -= seg;
    }
    return line.back();
}

std::vector<std::pair<std::string, std::string>> storedPairs(std::string_view text, char between) {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find(';', pos);
        // After a final ';' pos equals the size and the loop ends, so a trailing separator adds
        // nothing.
        if (end == std::string_view::npos) end = text.size();
        std::string_view part = text.substr(pos, end - pos);
        pos = end + 1;
        // Only the first separator splits, so "a=b=c" gives ("a", "b=c"). Blanks inside the value
        // and after the key are kept.
        const auto sep = part.find(between);
        if (sep == std::string_view::npos) continue;
        std::string_view key = part.substr(0, sep);
        while (!key.empty() && key.front() == ' ')
            key.remove_prefix(1);
        out.emplace_back(std::string(key), std::string(part.substr(sep + 1)));
    }
    return out;
}

std::vector<Point> parsePath(std::string_view path) {
    std::vector<Point> out;
    for (const auto& [xs, ys] : storedPairs(path, ':')) {
        const auto x = toNumber(xs), y = toNumber(ys);
        // A part is only kept when both numbers read and each is below 1e7 in size. Each point is
        // turned from host y to canvas y.
        if (x && y && std::abs(*x) < 1e7 && std::abs(*y) < 1e7) out.push_back(canvasPoint(*x, *y));
    }
    return out;
}

double geometryValue(std::string_view geometry, std::string_view key) {
    for (const auto& [k, v] : storedPairs(geometry)) {
        // The first matching key decides, even when its value is malformed, and later repeats are
        // never read.
        if (k != key) continue;
        if (auto n = toNumber(v); n && std::abs(*n) < 1e6) return *n;
        return 0;
    }
    return 0;
}

} // namespace orvex::render
