#pragma once
// The parsed form of a fixture, shared by the reader and the writer, and the resolution of the references
// between its items. Internal to the host stand-in.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvex::host::fixture {

struct Node;
struct Connector;

struct Attribute {
    std::string name, type, notes, defaultValue;
    int line = 0;
};

struct End {
    std::string role, card;
    std::int32_t aggregation = 0;
    bool navigable = false;
    bool any() const { return !role.empty() || !card.empty() || aggregation != 0 || navigable; }
};

struct DiagramObject {
    std::string ref;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::string style;
    int line = 0;
    Node* node = nullptr;
};

struct DiagramLink {
    std::string label;          // "@x", or empty when given by its ends
    std::string source, target; // element references
    std::string type;           // optional connector type
    bool hidden = false;
    int line = 0;
    Connector* connector = nullptr;
};

struct Diagram {
    std::string name, type = "Logical", notes, version;
    bool locked = false;
    std::int32_t showDetails = 0;
    std::vector<DiagramObject> objects;
    std::vector<DiagramLink> links;
    int line = 0;
    std::int32_t id = 0;
};

struct Node {
    enum class Kind { Root, Package, Element };
    Kind kind = Kind::Root;
    std::string type; // element type (Object_Type)
    std::string name, notes, stereotype, label, abstractText, classifierRef;
    std::int32_t subtype = 0;
    std::array<std::string, 5> misc{};
    std::vector<std::unique_ptr<Node>> children; // packages and elements, in order
    std::vector<Attribute> attributes;
    std::vector<Diagram> diagrams;
    Node* parent = nullptr;
    int line = 0;
    // Host ids once written (packages: Package_ID and the id of their element row).
    std::int32_t id = 0;
    std::int32_t objectId = 0;
    Node* classifier = nullptr;

    bool isPackage() const { return kind == Kind::Package; }
    bool isElement() const { return kind == Kind::Element; }
    bool isTopPackage() const { return isPackage() && parent != nullptr && parent->kind == Kind::Root; }
};

struct Connector {
    std::string type, subtype, name, direction, stereotype, notes, label;
    bool subtypeGiven = false;
    std::string source, target, classRef, diagramRef;
    End sourceEnd, targetEnd;
    std::array<std::string, 5> misc{};
    std::optional<std::int32_t> color;
    std::int32_t sequenceNo = 0;
    Node* scope = nullptr;
    int line = 0;
    Node* sourceNode = nullptr;
    Node* targetNode = nullptr;
    Node* classNode = nullptr;
    Diagram* diagram = nullptr; // the diagram the connector belongs to (a sequence message's)
    std::int32_t id = 0;
};

struct Document {
    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    // Takes the tree apart level by level: destroying a deeply nested tree node by node would recurse once
    // per level.
    ~Document() {
        std::vector<std::unique_ptr<Node>> all;
        for (auto& c : root.children)
            all.push_back(std::move(c));
        root.children.clear();
        for (std::size_t i = 0; i < all.size(); ++i) {
            auto children = std::move(all[i]->children);
            for (auto& c : children)
                all.push_back(std::move(c));
        }
    }

    Node root;
    std::vector<std::unique_ptr<Connector>> connectors;
    std::map<std::string, Node*> nodeLabels;
    std::map<std::string, Connector*> connectorLabels;
};

// The node a reference names, seen from `scope`: "@label", a name, or a path "A/B/C" tried from the scope,
// then from each enclosing package, then from the top. Packages are accepted only with acceptPackages
// (and never a top package, which has no element row). Null when nothing answers.
Node* resolve(Document& doc, const std::string& ref, const Node* scope, bool acceptPackages);
// The diagram a path names: the path of its owner from the top, then its name ("Modelo/Ventas/Clases").
Diagram* resolveDiagram(Document& doc, const std::string& ref);
// The first connector (in document order) from `from` to `to`, of `type` when given.
Connector* firstConnector(Document& doc, const Node* from, const Node* to, const std::string& type);

} // namespace orvex::host::fixture
