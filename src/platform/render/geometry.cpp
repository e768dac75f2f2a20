#include "platform/render/geometry.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace orvex::render {

namespace {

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

Box canvasBox(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
    // A damaged row must not make a canvas the size of a country.
    auto clamp = [](std::int64_t v) { return std::clamp<std::int64_t>(v, -kMaxCoordinate, kMaxCoordinate); };
    left = clamp(left);
    top = clamp(top);
    right = clamp(right);
    bottom = clamp(bottom);
    Box b;
    b.left = static_cast<double>(std::min(left, right));
    b.right = static_cast<double>(std::max(left, right));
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
    return {x, -hostY};
}

Point clipToBox(const Box& box, Point inside, Point towards) {
    if (box.contains(towards)) return towards;
    const Point d = towards - inside;
    double t = 1.0;
    if (d.x > 1e-9) t = std::min(t, (box.right - inside.x) / d.x);
    if (d.x < -1e-9) t = std::min(t, (box.left - inside.x) / d.x);
    if (d.y > 1e-9) t = std::min(t, (box.bottom - inside.y) / d.y);
    if (d.y < -1e-9) t = std::min(t, (box.top - inside.y) / d.y);
    t = std::clamp(t, 0.0, 1.0);
    return inside + d * t;
}

Point clipToEllipse(const Box& box, Point inside, Point towards) {
    const Point c = box.centre();
    const double rx = box.width() / 2, ry = box.height() / 2;
    if (rx < 1e-6 || ry < 1e-6) return clipToBox(box, inside, towards);
    // Solve |(inside + d t - c) / r| = 1 for the largest t in [0, 1].
    const Point d = towards - inside;
    const double px = (inside.x - c.x) / rx, py = (inside.y - c.y) / ry;
    const double dx = d.x / rx, dy = d.y / ry;
    const double a = dx * dx + dy * dy, b = 2 * (px * dx + py * dy), k = px * px + py * py - 1;
    if (a < 1e-12) return towards;
    const double disc = b * b - 4 * a * k;
    if (disc < 0) return clipToBox(box, inside, towards);
    const double t = (-b + std::sqrt(disc)) / (2 * a);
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
    double want = std::clamp(t, 0.0, 1.0) * total;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const double seg = length(line[i] - line[i - 1]);
        if (want <= seg || i + 1 == line.size()) {
            const Point dir = unit(line[i] - line[i - 1]);
            if (direction) *direction = dir;
            return line[i - 1] + dir * std::min(want, seg);
        }
        want -= seg;
    }
    return line.back();
}

std::vector<Point> parsePath(std::string_view path) {
    std::vector<Point> out;
    std::size_t pos = 0;
    while (pos < path.size()) {
        std::size_t end = path.find(';', pos);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(pos, end - pos);
        pos = end + 1;
        const auto colon = part.find(':');
        if (colon == std::string_view::npos) continue;
        const auto x = toNumber(part.substr(0, colon)), y = toNumber(part.substr(colon + 1));
        if (x && y && std::abs(*x) < 1e7 && std::abs(*y) < 1e7) out.push_back(canvasPoint(*x, *y));
    }
    return out;
}

double geometryValue(std::string_view geometry, std::string_view key) {
    std::size_t pos = 0;
    while (pos < geometry.size()) {
        std::size_t end = geometry.find(';', pos);
        if (end == std::string_view::npos) end = geometry.size();
        const std::string_view part = geometry.substr(pos, end - pos);
        pos = end + 1;
        const auto eq = part.find('=');
        if (eq == std::string_view::npos || part.substr(0, eq) != key) continue;
        if (auto v = toNumber(part.substr(eq + 1)); v && std::abs(*v) < 1e6) return *v;
        return 0;
    }
    return 0;
}

} // namespace orvex::render
