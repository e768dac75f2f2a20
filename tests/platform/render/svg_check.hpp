#pragma once
// Reading a rendered picture back for structural checks: the document parsed as XML, its canvas, and
// every text with the box it covers by the renderer's own width estimate.
#include "platform/render/text_metrics.hpp"

#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace orvex::render::testing {

struct SvgText {
    std::string text;
    double x = 0, y = 0, size = 0;
    bool bold = false, italic = false, underline = false;
    std::string group;        // class of the innermost group holding it ("element", "connector-labels", …)
    std::int64_t groupId = 0; // that group's data-id
    Box box;
};

struct ParsedSvg {
    pugi::xml_document doc;
    std::string error; // empty when the document parsed
    Box canvas;        // the viewBox
    std::vector<SvgText> texts;

    bool ok() const { return error.empty(); }
    // The texts whose whole content is exactly `text`.
    std::vector<const SvgText*> find(const std::string& text) const;
    std::size_t count(const std::string& text) const { return find(text).size(); }
    // The elements of the group of that class and data-id (all of its layers).
    std::vector<pugi::xml_node> groupItems(const std::string& cls, std::int64_t id) const;
};

std::unique_ptr<ParsedSvg> parseSvg(const std::string& svg);

// Human-readable descriptions of every text lying (partly) outside the canvas, and of every pair of texts
// whose boxes overlap.
std::vector<std::string> textsOutsideCanvas(const ParsedSvg& svg);
std::vector<std::string> overlappingTexts(const ParsedSvg& svg);

// The points of a polyline or polygon.
std::vector<Point> points(const pugi::xml_node& node);

} // namespace orvex::render::testing
