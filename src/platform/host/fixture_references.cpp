// References between a fixture's items: paths and @labels of elements and packages, paths of diagrams and
// connectors named by their ends, resolved as the repository's own look-ups do; and the reader's pass that
// resolves every reference of a read text, noting each one that names nothing.
#include "platform/host/fixture_model.hpp"
#include "platform/host/fixture_reader.hpp"

#include <functional>

namespace orvex::host::fixture {

namespace {

// Splits at every '/', keeping empty parts: "a/b" gives "a","b", "a//b" gives "a","","b", and an
// empty reference gives one empty part. An empty part can only match a child with an empty name.
std::vector<std::string> splitPath(const std::string& ref) {
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (true) {
        std::size_t end = ref.find('/', pos);
        parts.push_back(ref.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    return parts;
}

// Depth first over node's children for parts[i] onward. If a same-named child's subtree fails, it
// goes on to the next same-named sibling, so the first full match in package-then-element order
// wins. Elements as well as packages are descended, since elements nest.
Node* walk(Node* node, const std::vector<std::string>& parts, std::size_t i, bool acceptPackages) {
    // Packages before elements, each in order, as the repository's own path look-ups do.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& child : node->children) {
            // Pass 0 looks only at packages and pass 1 only at elements, whatever their order in
            // children.
            if (child->isPackage() != (pass == 0) || child->name != parts[i]) continue;
            if (i + 1 == parts.size()) {
                // At the last part an element always matches. A package matches only when packages
                // are accepted and it is not a top package. A refused package is passed over so
                // that a later same-named item can still match.
                if (child->isElement() || (acceptPackages && !child->isTopPackage())) return child.get();
                continue;
            }
            if (Node* found = walk(child.get(), parts, i + 1, acceptPackages)) return found;
        }
    }
    return nullptr;
}

} // namespace

// A reference starting with '@' is looked up among the node labels and ignores scope. Any other
// reference is tried as a path from scope, then from each ancestor up to the root, so the nearest
// match wins. For example, "B/C" with scope A first tries A's child B, then B among the children
// of A's parent, and so on up. A null scope yields null.
Node* resolve(Document& doc, const std::string& ref, const Node* scope, bool acceptPackages) {
    if (!ref.empty() && ref.front() == '@') {
        auto it = doc.nodeLabels.find(ref);
        if (it == doc.nodeLabels.end()) return nullptr;
        Node* n = it->second;
        // A label can name a top package or, when packages are refused, any package; either way it
        // resolves to null rather than falling back to a path.
        return (n->isElement() || (acceptPackages && !n->isTopPackage())) ? n : nullptr;
    }
    const auto parts = splitPath(ref);
    for (const Node* s = scope; s != nullptr; s = s->parent)
        if (Node* found = walk(const_cast<Node*>(s), parts, 0, acceptPackages)) return found;
    return nullptr;
}

// Diagram paths are always read from the root. All parts but the last name the owner and the last
// part names the diagram, so a single name yields null.
Diagram* resolveDiagram(Document& doc, const std::string& ref) {
    auto parts = splitPath(ref);
    if (parts.size() < 2) return nullptr;
    const std::string name = parts.back();
    parts.pop_back();
    // Owners in order, packages before elements, the first owner with such a diagram wins.
    std::function<Diagram*(Node*, std::size_t)> find = [&](Node* node, std::size_t i) -> Diagram* {
        // The owner may be a package of any level, including a top one, or an element. Unlike
        // walk, an owner that matches but lacks the diagram does not end the search, and the next
        // same-named owner is tried.
        for (int pass = 0; pass < 2; ++pass) {
            for (const auto& child : node->children) {
                if (child->isPackage() != (pass == 0) || child->name != parts[i]) continue;
                if (i + 1 == parts.size()) {
                    for (auto& d : child->diagrams)
                        if (d.name == name) return &d;
                    continue;
                }
                if (Diagram* found = find(child.get(), i + 1)) return found;
            }
        }
        return nullptr;
    };
    return find(&doc.root, 0);
}

// Gives the earliest connector in the document's order between exactly these two nodes; an empty
// type matches any type. The writer relies on this same order to decide when a link can be written
// by its ends.
Connector* firstConnector(Document& doc, const Node* from, const Node* to, const std::string& type) {
    for (const auto& c : doc.connectors)
        if (c->sourceNode == from && c->targetNode == to && (type.empty() || c->type == type)) return c.get();
    return nullptr;
}

// Runs after every line is read, since references may point forward.
void Reader::resolveAll() {
    // A reference that names nothing is noted, unless its line is already known to be broken.
    auto problem = [&](int line, const std::string& message) {
        // Keeps a broken line from being reported a second time for its references.
        if (brokenLines_.count(line) == 0) problems_.push_back({line, message});
    };
    auto describe = [](const Node* scope) {
        return scope->kind == Node::Kind::Root ? std::string("from the top") : "from '" + scope->name + "'";
    };
    std::function<void(Node*)> visit = [&](Node* n) {
        if (!n->classifierRef.empty()) {
            // The classifier is looked up from the element's parent and must be an element.
            n->classifier = resolve(doc_, n->classifierRef, n->parent, false);
            if (n->classifier == nullptr)
                problem(n->line, "no element '" + n->classifierRef + "' for the classifier (" +
                                     describe(n->parent) + ")");
        }
        for (auto& d : n->diagrams) {
            for (auto& o : d.objects) {
                // Objects are looked up from the diagram's owner, and packages may be placed.
                o.node = resolve(doc_, o.ref, n, true);
                if (o.node == nullptr)
                    problem(o.line, "no element or package '" + o.ref + "' to place (" + describe(n) + ")");
            }
        }
        for (auto& c : n->children)
            visit(c.get());
    };
    visit(&doc_.root);
    for (auto& c : doc_.connectors) {
        // Connector ends are looked up from the connector's own scope.
        c->sourceNode = resolve(doc_, c->source, c->scope, true);
        if (c->sourceNode == nullptr)
            problem(c->line, "no element '" + c->source + "' at the source (" + describe(c->scope) + ")");
        c->targetNode = resolve(doc_, c->target, c->scope, true);
        if (c->targetNode == nullptr)
            problem(c->line, "no element '" + c->target + "' at the target (" + describe(c->scope) + ")");
        if (!c->diagramRef.empty()) {
            c->diagram = resolveDiagram(doc_, c->diagramRef);
            if (c->diagram == nullptr)
                problem(c->line, "no diagram '" + c->diagramRef + "' (a path from the top)");
        }
        if (!c->classRef.empty()) {
            // The association class must be an element.
            c->classNode = resolve(doc_, c->classRef, c->scope, false);
            if (c->classNode == nullptr)
                problem(c->line, "no element '" + c->classRef + "' for the association class");
        }
    }
    // Links last: they name connectors by their ends.
    std::function<void(Node*)> links = [&](Node* n) {
        for (auto& d : n->diagrams) {
            for (auto& l : d.links) {
                // A labelled link names its connector directly; its ends are neither read nor
                // checked.
                if (!l.label.empty()) {
                    auto it = doc_.connectorLabels.find(l.label);
                    if (it == doc_.connectorLabels.end())
                        problem(l.line, "no connector labelled " + l.label);
                    else
                        l.connector = it->second;
                    continue;
                }
                Node* s = resolve(doc_, l.source, n, true);
                Node* t = resolve(doc_, l.target, n, true);
                if (s == nullptr) problem(l.line, "no element '" + l.source + "' (" + describe(n) + ")");
                if (t == nullptr) problem(l.line, "no element '" + l.target + "' (" + describe(n) + ")");
                // Without both ends no connector can be matched, and the missing end is already
                // noted.
                if (s == nullptr || t == nullptr) continue;
                // Needs the connectors' resolved ends, which is why links are handled after the
                // connector loop.
                l.connector = firstConnector(doc_, s, t, l.type);
                if (l.connector == nullptr)
                    problem(l.line, "no connector from '" + l.source + "' to '" + l.target + "'" +
                                        (l.type.empty() ? std::string() : " of type " + l.type));
            }
        }
        for (auto& c : n->children)
            links(c.get());
    };
    links(&doc_.root);
}

} // namespace orvex::host::fixture
