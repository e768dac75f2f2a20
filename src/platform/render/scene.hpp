#pragma once
// What the drawing files of the renderer share: the shapes laid out on the canvas, the writer, and the
// placement of labels clear of the texts already drawn. Internal to the renderer.
#include "platform/render/render.hpp"
#include "platform/render/svg_writer.hpp"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace orvex::render {

enum class ShapeKind {
    Class,
    Object,
    Actor,
    UseCase,
    Note,
    Text,
    Boundary,
    Package,
    Requirement,
    Part,
    Generic
};

struct Shape {
    const ElementRow* row = nullptr;
    Box box;
    ShapeKind kind = ShapeKind::Generic;
    // Its box holds other boxes (a boundary, a frame, a part with parts): drawn behind them, and labels may
    // lie on it.
    bool container = false;
};

// Keeps labels apart: texts already drawn must not be covered; boxes are avoided when possible.
class LabelPlacer {
public:
    void addText(const Box& box) { texts_.add(box); }
    void addBox(const Box& box) { boxes_.add(box); }
    bool clearOfTexts(const Box& box) const;
    bool clearOfBoxes(const Box& box) const;
    // The first candidate clear of texts and boxes, else the first clear of texts, else the one that covers
    // the least text.
    std::size_t choose(const std::vector<Box>& candidates) const;

private:
    double textOverlap(const Box& box) const;
    BoxIndex texts_;
    BoxIndex boxes_;
};

struct Scene {
    Scene(const DiagramData& d, const RenderOptions& o) : data(d), options(o) {}
    const DiagramData& data;
    const RenderOptions& options;
    SvgWriter svg;
    LabelPlacer labels;
    std::vector<Shape> shapes;                     // in drawing order, back to front
    std::map<std::int64_t, std::size_t> byElement; // element id -> its (first) shape

    const Shape* shapeOf(std::int64_t elementId) const;
    // Draws a text and keeps it clear for later labels.
    Box text(double x, double baseline, const std::string& line, const TextStyle& style);
    // Draws a label at the first of the candidate places that is clear (each given as its top-left
    // corner's anchor point: the text's x and baseline).
    Box label(const std::vector<Point>& anchors, const std::string& line, const TextStyle& style);
};

// Default colours.
inline constexpr const char* kLineColour = "#444444";
inline constexpr const char* kTextColour = "#000000";

ShapeKind shapeKindOf(const ElementRow& row);
// The name and classifier of an instance as UML writes it: "name : Class", ": Class", or "name".
std::string instanceLabel(const ElementRow& row);
bool isSequenceDiagram(const DiagramData& data);

// draw_elements.cpp
// Grows a box that is too small for what it must show (a class's attributes).
void fitShape(Shape& shape);
void drawShape(Scene& scene, const Shape& shape);
// draw_connectors.cpp
void drawConnectors(Scene& scene);
// draw_sequence.cpp
void drawSequence(Scene& scene);

} // namespace orvex::render
