#pragma once
// One diagram of a repository as the renderer reads it: the diagram's own row, the elements placed on it
// (with their boxes, styles and attributes) and the connectors that may be drawn on it. Plain data, read by
// the loader and drawn by the renderer; a browser front end can also build it itself.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvex::render {

// Host colours are blue·65536 + green·256 + red; the host writes -1 for "default".
using HostColour = std::int64_t;

// The appearance stored for an element box (its diagram object's style over the element's own colours).
struct BoxStyle {
    std::optional<HostColour> fill;  // BCol / Backcolor
    std::optional<HostColour> line;  // LCol / Bordercolor
    std::optional<HostColour> font;  // BFol / Fontcolor
    std::optional<double> lineWidth; // LWth / BorderWidth
    bool showAttributes = true;      // false when the style hides every attribute scope
    bool hiddenScopes[4] = {};       // Public, Private, Protected, Package hidden by AttPub=0 …
};

struct AttributeRow {
    std::string name;
    std::string type;
    std::string scope; // "Public", "Private", …
};

struct ElementRow {
    std::int64_t id = 0;       // Object_ID
    std::int64_t instance = 0; // the diagram object's Instance_ID
    std::string type;          // Object_Type
    std::string name;
    std::string stereotype;
    std::string notes;
    bool isAbstract = false;
    std::int64_t ntype = 0;      // NType (17: association class)
    std::int64_t classifier = 0; // Classifier
    std::string classifierName;  // the classifier's name, "" when there is none or it is missing
    std::string classifierType;  // the classifier's Object_Type ("Actor" for the analyst lifeline)
    std::string pdata1;
    std::string pdata4; // an association class keeps its association's id here
    std::int64_t parent = 0;
    // The box as stored: the host keeps y negative downwards (top > bottom); some writers use small
    // positive numbers growing downwards instead. The renderer normalises both.
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
    std::int64_t zOrder = 0; // the diagram object's Sequence: 1 is in front, higher numbers further back
    BoxStyle style;
    std::vector<AttributeRow> attributes;
};

struct ConnectorEndRow {
    std::int64_t element = 0;
    std::string role;
    std::string card;
    std::int64_t aggregation = 0; // 0 none, 1 shared, 2 composite
};

struct ConnectorRow {
    std::int64_t id = 0;
    std::string type;    // Connector_Type
    std::string subtype; // SubType ("Strong", "Class", "New", "Delete", …)
    std::string name;
    std::string stereotype;
    std::string direction; // "Unspecified", "Source -> Destination", …
    ConnectorEndRow source, target;
    std::int64_t seqNo = 0;
    std::int64_t diagramId = 0; // the diagram a sequence message belongs to
    std::string pdata1;         // an association class's element id on its association
    std::optional<HostColour> colour;
    // This diagram's link row, when there is one.
    bool hasLink = false;
    bool hidden = false;
    std::string geometry; // SX=…;SY=…;EX=…;EY=…
    std::string path;     // bend points "x:y;x:y;" in host coordinates
};

struct DiagramRow {
    std::int64_t id = 0;
    std::string type; // Diagram_Type: "Logical", "Object", "Sequence", "Use Case", …
    std::string name;
    std::string notes;
    std::string version; // also where the add-in stamps a diagram's status
    bool locked = false;
    bool showDetails = false; // the host shows the diagram's name and version in a box on it
};

struct DiagramData {
    DiagramRow diagram;
    // In diagram-object order; an element placed twice appears twice.
    std::vector<ElementRow> elements;
    // Every connector that touches the diagram (by its ends, its link rows or its DiagramID); which of them
    // are drawn is decided by the renderer.
    std::vector<ConnectorRow> connectors;
};

// A diagram as listed for a person choosing one.
struct DiagramSummary {
    std::int64_t id = 0;
    std::int64_t package = 0;
    std::string type;
    std::string name;
};

} // namespace orvex::render
