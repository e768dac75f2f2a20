// Writing a repository as fixture text: the tree of packages and elements with their attributes and
// diagrams, then every connector, each item named by the shortest reference that reads back to it.
#include "base/walk.hpp"
#include "platform/host/fixture.hpp"
#include "platform/host/fixture_model.hpp"
#include "platform/host/items.hpp"
#include "platform/host/store.hpp"

#include <functional>
#include <set>
#include <sstream>

namespace orvex::host {

namespace {

using namespace fixture;

// Bare words are those the reader would take back as the same single word. Empty text, "->", a
// leading '@' or '#', a trailing ':', blanks, quotes, parentheses, '=', backslash and control
// characters all force quoting.
bool isBare(const std::string& s) {
    if (s.empty() || s == "->" || s.front() == '@' || s.front() == '#' || s.back() == ':') return false;
    for (char c : s) {
        if (c == ' ' || c == '\t' || c == '"' || c == '(' || c == ')' || c == '=' || c == '\\' ||
            static_cast<unsigned char>(c) < 0x20)
            return false;
    }
    return true;
}

// Escapes quote, backslash, newline and tab. For example, a"b is written as "a\"b". A '\r' is
// dropped, so "x\r\ny" reads back as "x\ny". Other control characters stay raw inside the quotes.
std::string quote(const std::string& s) {
    if (isBare(s)) return s;
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            break;
        default:
            out += c;
        }
    }
    return out + "\"";
}

// Flag words that a bare name on an element line would be mistaken for never stand bare there.
std::string quoteName(const std::string& s) {
    if (s == "abstract" || s == "locked" || s == "hidden" || s == "at") return "\"" + s + "\"";
    return quote(s);
}

// Each setting carries its own leading blank. For example, key notes with value "two words" gives
// ' notes="two words"', and an empty value gives ' key=""'.
std::string setting(const std::string& key, const std::string& v) {
    return " " + key + "=" + quote(v);
}

// Copies the repository into a fixture Document first, then writes text from that model. Any
// repository data that is not carried into the model is read again while writing diagrams.
class Writer {
public:
    explicit Writer(Repository& repo) : repo_(repo), store_(*repo.store()) {}
    std::string write();

private:
    void readPackage(Node* parent, const ea::PackagePtr& top);
    // Reads one package into its node and lists its subpackages, each with a node placed for it.
    template <class Entry, class Place>
    void readPackageItems(Node* n, const ea::PackagePtr& pkg, std::vector<Entry>& subPackages,
                          Place& placeNode);
    // Copies only the diagrams' own properties, in the order given. Their objects and links are
    // fetched by id in emitDiagram.
    void readDiagrams(Node* owner, std::vector<ea::DiagramPtr> diagrams);
    void readConnectors();
    // The reference to write for an item: a (quoted where needed) name or path, else its label.
    std::string refTo(Node* target, const Node* scope, bool acceptPackages);
    std::string linkRef(Connector* c, const Node* scope);
    void emitNode(const Node* top, int depth);
    // The lines of one item (a package line, or an element line with its attributes).
    void emitLines(const Node* n, int depth);
    void emitDiagram(const Diagram& d, const Node* owner, int depth);
    void emitConnector(const Connector& c);
    std::string diagramPath(Diagram* d);

    Repository& repo_;
    Store& store_;
    Document doc_;
    // Connector ends and diagram objects are tied to nodes through this map. A package without an
    // element row is absent from it, so connectors and objects on that package are skipped.
    std::map<std::int32_t, Node*> byObjectId_; // elements, and packages by their element row
    std::map<std::int32_t, Connector*> byConnectorId_;
    // Holds pointers into owners' diagram vectors. It is filled in write() only after the whole
    // tree is read, once no diagram is pushed any more.
    std::map<std::int32_t, std::pair<Node*, Diagram*>> diagramsById_;
    std::map<const DiagramObject*, std::int32_t> objectElement_;
    // Diagram links and objects still to be tied to items, with the diagram's ids.
    std::vector<std::tuple<Node*, std::size_t, std::int32_t>> diagramIds_;
    // Printed as comment lines in the header of the written text.
    std::vector<std::string> skipped_;
    std::ostringstream out_;
    // Kept across both writing passes, so labels handed out in the first pass stay the same in the
    // second.
    int labels_ = 0;
    int connectorLabels_ = 0;
};

void Writer::readDiagrams(Node* owner, std::vector<ea::DiagramPtr> diagrams) {
    for (const auto& dp : diagrams) {
        Diagram d;
        d.name = dp->Name();
        d.type = dp->Type();
        d.notes = dp->Notes();
        d.version = dp->Version();
        d.locked = dp->IsLocked();
        d.showDetails = dp->ShowDetails();
        d.id = dp->DiagramID();
        owner->diagrams.push_back(std::move(d));
    }
}

void Writer::readPackage(Node* parent, const ea::PackagePtr& top) {
    // Each package's node takes its place among its parent's children before the parent's elements, as the
    // text lists them; the walk meets each package once and refuses a file whose parents loop.
    struct Entry {
        Node* node;
        ea::PackagePtr pkg;
    };
    // Appends an empty package node to its owner at once. Subpackages therefore take their places
    // among the owner's children before readPackageItems appends the elements, even though they
    // are read later.
    auto place = [](Node* owner) {
        auto node = std::make_unique<Node>();
        Node* n = node.get();
        n->kind = Node::Kind::Package;
        n->parent = owner;
        owner->children.push_back(std::move(node));
        return n;
    };
    base::walkOnce(
        std::vector<Entry>{{place(parent), top}}, [](const Entry& e) { return e.pkg->PackageID(); },
        [&](const Entry& e, std::vector<Entry>& subs) { readPackageItems(e.node, e.pkg, subs, place); },
        [](const Entry& e) -> bool {
            // Declared to return bool, but always throws instead.
            throw ea::HostError(
                "package " + std::to_string(e.pkg->PackageID()) +
                " is reached again inside itself: the packages of the repository form a loop");
        });
}

template <class Entry, class Place>
void Writer::readPackageItems(Node* n, const ea::PackagePtr& pkg, std::vector<Entry>& subPackages,
                              Place& placeNode) {
    n->name = pkg->Name();
    n->notes = pkg->Notes();
    n->id = pkg->PackageID();
    // A top package gets no element row. For the others the lowest Object_ID of a 'Package' row
    // whose PDATA1 holds the package id is taken; with no such row objectId is left as it was.
    if (!n->isTopPackage()) {
        auto rows = store_.db().rows("SELECT Object_ID FROM t_object WHERE Object_Type = 'Package' AND "
                                     "PDATA1 = ? ORDER BY Object_ID LIMIT 1",
                                     {std::to_string(n->id)});
        if (!rows.empty()) {
            n->objectId = static_cast<std::int32_t>(sqlInt(rows[0][0]));
            byObjectId_[n->objectId] = n;
        }
    }
    auto subs = pkg->Packages();
    // Each subpackage's node is placed now and filled when the walk reaches its entry.
    for (std::int32_t i = 0; i < subs->Count(); ++i)
        subPackages.push_back({placeNode(n), com::queryInterface<ea::IDualPackage>(subs->GetAt(i))});

    // Elements: those at the top of the package first, nested ones below their owner, each in host order.
    // Depth first without recursion: elements may nest many thousands of levels deep.
    auto elements = pkg->Elements();
    std::vector<ea::ElementPtr> all;
    std::set<std::int32_t> ids;
    for (std::int32_t i = 0; i < elements->Count(); ++i) {
        all.push_back(com::queryInterface<ea::IDualElement>(elements->GetAt(i)));
        // The set of ids decides nesting. A parent id outside this package's elements is treated
        // as 0, the package itself.
        ids.insert(all.back()->ElementID());
    }
    // Each owner's elements in host order (an owner outside the package counts as the package).
    std::map<std::int32_t, std::vector<const ea::ElementPtr*>> ownedBy;
    for (const auto& e : all) {
        const std::int32_t parentId = ids.count(e->ParentID()) != 0 ? e->ParentID() : 0;
        if (parentId != 0 && e->ElementID() == parentId) continue; // nested in itself: never reached
        // Elements whose parent ids form a loop among themselves never hang under 0, so they are
        // never entered and not written.
        ownedBy[parentId].push_back(&e);
    }
    struct Level {
        Node* owner;
        const std::vector<const ea::ElementPtr*>* elements;
        std::size_t next;
    };
    std::vector<Level> levels;
    // Pushes a level only for an owner that has elements. The pointer into ownedBy stays valid
    // because map entries do not move.
    auto enter = [&](Node* owner, std::int32_t ownerId) {
        auto it = ownedBy.find(ownerId);
        if (it != ownedBy.end()) levels.push_back({owner, &it->second, 0});
    };
    enter(n, 0);
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next == level.elements->size()) {
            levels.pop_back();
            continue;
        }
        // next is advanced before enter() may grow levels, since the reference level would not
        // survive that push.
        const ea::ElementPtr& e = *(*level.elements)[level.next++];
        Node* owner = level.owner;
        auto child = std::make_unique<Node>();
        Node* c = child.get();
        c->kind = Node::Kind::Element;
        c->type = e->Type();
        c->name = e->Name();
        c->notes = e->Notes();
        c->stereotype = e->Stereotype();
        // An Abstract of "0" is dropped; "1" is later written as the abstract flag and any other
        // text as abstract=.
        c->abstractText = e->Abstract() == "0" ? std::string() : e->Abstract();
        c->subtype = e->Subtype();
        for (std::int32_t m = 0; m < 5; ++m)
            c->misc[static_cast<std::size_t>(m)] = e->MiscData(m);
        // For now this holds the classifier's element id as text; write() turns it into a pointer
        // once all elements are known.
        c->classifierRef = std::to_string(e->ClassfierID()); // tied up once every element is known
        c->parent = owner;
        c->id = e->ElementID();
        owner->children.push_back(std::move(child));
        byObjectId_[c->id] = c;
        auto attrs = e->Attributes();
        for (std::int32_t a = 0; a < attrs->Count(); ++a) {
            auto at = com::queryInterface<ea::IDualAttribute>(attrs->GetAt(a));
            c->attributes.push_back({at->Name(), at->Type(), at->Notes(), at->Default(), 0});
        }
        std::vector<ea::DiagramPtr> owned;
        // An element's diagrams are ordered by TPos, with null counted as 0, then by id.
        for (const auto& r : store_.db().rows("SELECT Diagram_ID FROM t_diagram WHERE ParentID = ? ORDER "
                                              "BY IFNULL(TPos, 0), Diagram_ID",
                                              {c->id}))
            owned.push_back(repo_.GetDiagramByID(static_cast<std::int32_t>(sqlInt(r[0]))));
        readDiagrams(c, owned);
        enter(c, c->id);
    }
    // The package's own diagrams come from its collection, after its elements' diagrams have been
    // read.
    std::vector<ea::DiagramPtr> diagrams;
    auto dc = pkg->Diagrams();
    for (std::int32_t i = 0; i < dc->Count(); ++i)
        diagrams.push_back(com::queryInterface<ea::IDualDiagram>(dc->GetAt(i)));
    readDiagrams(n, diagrams);
}

void Writer::readConnectors() {
    // Connectors are kept in ascending id order. firstConnector, and so linkRef, depend on this
    // order.
    for (const auto& r : store_.db().rows("SELECT Connector_ID FROM t_connector ORDER BY Connector_ID")) {
        auto cp = repo_.GetConnectorByID(static_cast<std::int32_t>(sqlInt(r[0])));
        auto src = byObjectId_.find(cp->ClientID());
        auto dst = byObjectId_.find(cp->SupplierID());
        // Both ends must be tree nodes: elements, or packages that have an element row.
        if (src == byObjectId_.end() || dst == byObjectId_.end()) {
            skipped_.push_back("connector " + std::to_string(cp->ConnectorID()) + " (" + cp->Type() + " " +
                               cp->Name() + "): an end is not an element of the tree");
            continue;
        }
        auto c = std::make_unique<Connector>();
        c->id = cp->ConnectorID();
        c->type = cp->Type();
        c->subtype = cp->Subtype();
        c->name = cp->Name();
        c->direction = cp->Direction();
        c->stereotype = cp->Stereotype();
        c->notes = cp->Notes();
        for (std::int32_t m = 0; m < 5; ++m)
            c->misc[static_cast<std::size_t>(m)] = cp->MiscData(m);
        // A color of -1 is left unset, and then no color setting is written.
        if (cp->Color() != -1) c->color = cp->Color();
        c->sequenceNo = cp->SequenceNo();
        if (cp->DiagramID() != 0) {
            auto d = diagramsById_.find(cp->DiagramID());
            // Needs diagramsById_, which write() fills before calling this. An unknown diagram id
            // leaves the diagram null.
            if (d != diagramsById_.end()) c->diagram = d->second.second;
        }
        auto readEnd = [](const ea::ConnectorEndPtr& e, End& end) {
            end.role = e->Role();
            end.card = e->Cardinality();
            end.aggregation = e->Aggregation();
            end.navigable = e->IsNavigable();
        };
        readEnd(cp->ClientEnd(), c->sourceEnd);
        readEnd(cp->SupplierEnd(), c->targetEnd);
        c->sourceNode = src->second;
        c->targetNode = dst->second;
        c->scope = &doc_.root;
        // An association class: the class and the association name each other.
        if (c->subtype == "Class") {
            // misc[0] is read as the class's id.
            auto cls = byObjectId_.find(static_cast<std::int32_t>(sqlInt(SqlValue(c->misc[0]))));
            if (cls != byObjectId_.end() && cls->second->isElement() && cls->second->subtype == 17 &&
                cls->second->misc[3] == std::to_string(c->id)) {
                c->classNode = cls->second;
                c->misc[0].clear();
                c->subtype.clear();
                cls->second->subtype = 0;
                cls->second->misc[3].clear();
            }
        }
        // linkRef and emitDiagram find connectors through this map, so a skipped connector's links
        // become comment lines.
        byConnectorId_[c->id] = c.get();
        doc_.connectors.push_back(std::move(c));
    }
}

// Collects the names from the target up to, but not including, the root. A name that is empty,
// contains '/' or starts with '@' rules out every path.
std::string Writer::refTo(Node* target, const Node* scope, bool acceptPackages) {
    // Paths from the item's own name upwards: the first (shortest) that reads back to it.
    std::vector<std::string> parts;
    bool pathable = true;
    for (const Node* n = target; n != nullptr && n->kind != Node::Kind::Root; n = n->parent) {
        if (n->name.empty() || n->name.find('/') != std::string::npos || n->name.front() == '@')
            pathable = false;
        parts.insert(parts.begin(), n->name);
    }
    if (pathable) {
        // Tries suffixes of growing length: k=1 is the target's own name and k=parts.size() is the
        // full path. For example, for C under A/B written from scope A, "C" is kept if it resolves
        // to C, else "B/C" is tried, then "A/B/C".
        for (std::size_t k = 1; k <= parts.size(); ++k) {
            std::string ref;
            for (std::size_t i = parts.size() - k; i < parts.size(); ++i)
                ref += (ref.empty() ? "" : "/") + parts[i];
            if (resolve(doc_, ref, scope, acceptPackages) == target) return quote(ref);
        }
    }
    if (target->label.empty()) {
        // Registered in the node labels so that later resolve calls, and the second pass, find it.
        // emitLines prints it on the target's own line.
        target->label = "@e" + std::to_string(++labels_);
        doc_.nodeLabels[target->label] = target;
    }
    return target->label;
}

// Mirrors how resolveAll matches links, by ends, then by ends and type, else by label. The plain
// form is used when c is the first connector between its ends; type= is added when c is only the
// first of its type. Otherwise a connector label is needed and emitConnector prints it.
std::string Writer::linkRef(Connector* c, const Node* scope) {
    if (firstConnector(doc_, c->sourceNode, c->targetNode, "") == c)
        return refTo(c->sourceNode, scope, true) + " -> " + refTo(c->targetNode, scope, true);
    if (firstConnector(doc_, c->sourceNode, c->targetNode, c->type) == c)
        return refTo(c->sourceNode, scope, true) + " -> " + refTo(c->targetNode, scope, true) +
               setting("type", c->type);
    if (c->label.empty()) {
        c->label = "@c" + std::to_string(++connectorLabels_);
        doc_.connectorLabels[c->label] = c;
    }
    return c->label;
}

void Writer::emitLines(const Node* n, int depth) {
    // Two blanks per level.
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    if (n->isPackage()) {
        out_ << indent << "package " << quoteName(n->name);
        if (!n->label.empty()) out_ << ' ' << n->label;
        if (!n->notes.empty()) out_ << setting("notes", n->notes);
        out_ << '\n';
    } else {
        static const std::map<std::string, std::string> keywords = {
            {"Class", "class"},         {"Enumeration", "enumeration"},
            {"Interface", "interface"}, {"Actor", "actor"},
            {"Note", "note"},           {"Object", "instance"},
            {"Text", "text"},           {"Boundary", "boundary"}};
        auto kw = keywords.find(n->type);
        // A type missing from the keyword map is written with the generic element keyword and its
        // quoted type.
        out_ << indent << (kw != keywords.end() ? kw->second : "element " + quote(n->type));
        // A nameless element (a note) needs no name unless a flag follows that would be read as one.
        if (!n->name.empty() || n->abstractText == "1") out_ << ' ' << quoteName(n->name);
        if (!n->label.empty()) out_ << ' ' << n->label;
        // Only the text "1" is written as the bare flag; any other non-empty text is written as a
        // setting.
        if (n->abstractText == "1")
            out_ << " abstract";
        else if (!n->abstractText.empty())
            out_ << setting("abstract", n->abstractText);
        if (!n->stereotype.empty()) out_ << setting("stereotype", n->stereotype);
        if (n->subtype != 0) out_ << setting("subtype", std::to_string(n->subtype));
        // Referenced from the parent with packages refused, as resolveAll reads a classifier back.
        if (n->classifier != nullptr) out_ << " classifier=" << refTo(n->classifier, n->parent, false);
        for (std::size_t m = 0; m < 5; ++m)
            if (!n->misc[m].empty()) out_ << setting("misc" + std::to_string(m), n->misc[m]);
        if (!n->notes.empty()) out_ << setting("notes", n->notes);
        out_ << '\n';
        for (const auto& a : n->attributes) {
            // Attributes are indented one level below their element.
            out_ << indent << "  attr " << quote(a.name);
            if (!a.type.empty()) out_ << ": " << quote(a.type);
            if (!a.defaultValue.empty()) out_ << setting("default", a.defaultValue);
            if (!a.notes.empty()) out_ << setting("notes", a.notes);
            out_ << '\n';
        }
    }
}

// An explicit stack keeps deep nesting off the call stack. Each node's diagrams are written only
// after all of its descendants, one level deeper than the node. For example, package P with
// element E owning diagram D gives "package P", "  class E", "    diagram D", and then P's own
// diagrams at depth 1.
void Writer::emitNode(const Node* top, int depth) {
    // The item's lines, then its children's, then its diagrams', without recursion (deep nesting).
    struct Level {
        const Node* node;
        int depth;
        std::size_t next; // the next child to write
    };
    emitLines(top, depth);
    std::vector<Level> levels{{top, depth, 0}};
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next < level.node->children.size()) {
            const Node* child = level.node->children[level.next++].get();
            const int childDepth = level.depth + 1;
            emitLines(child, childDepth);
            levels.push_back({child, childDepth, 0});
            continue;
        }
        for (const auto& d : level.node->diagrams)
            emitDiagram(d, level.node, level.depth + 1);
        levels.pop_back();
    }
}

void Writer::emitDiagram(const Diagram& d, const Node* owner, int depth) {
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    // The type is always written; the other settings only where they differ from an empty or zero
    // value, or from version "1.0".
    out_ << indent << "diagram " << quote(d.name) << setting("type", d.type);
    if (d.version != "1.0") out_ << setting("version", d.version);
    if (d.locked) out_ << " locked";
    if (d.showDetails != 0) out_ << setting("showdetails", std::to_string(d.showDetails));
    if (!d.notes.empty()) out_ << setting("notes", d.notes);
    out_ << '\n';
    // Objects are fetched from the repository by the diagram's id. An object whose element is not
    // a tree node becomes a comment line.
    auto objs = repo_.GetDiagramByID(d.id)->DiagramObjects();
    for (std::int32_t i = 0; i < objs->Count(); ++i) {
        auto o = com::queryInterface<ea::IDualDiagramObject>(objs->GetAt(i));
        auto node = byObjectId_.find(o->ElementID());
        if (node == byObjectId_.end()) {
            out_ << indent << "  # skipped: element " << o->ElementID() << " is not in the tree\n";
            continue;
        }
        // Referenced from the diagram's owner with packages allowed, as resolveAll places objects.
        out_ << indent << "  object " << refTo(node->second, owner, true) << " at " << o->left() << ','
             << o->top() << ',' << o->right() << ',' << o->bottom();
        if (!o->Style().empty()) out_ << setting("style", o->Style());
        out_ << '\n';
    }
    auto links = repo_.GetDiagramByID(d.id)->DiagramLinks();
    for (std::int32_t i = 0; i < links->Count(); ++i) {
        auto l = com::queryInterface<ea::IDualDiagramLink>(links->GetAt(i));
        // Connectors that readConnectors skipped have no entry here.
        auto c = byConnectorId_.find(l->ConnectorID());
        if (c == byConnectorId_.end()) {
            out_ << indent << "  # skipped: connector " << l->ConnectorID() << " is not written\n";
            continue;
        }
        out_ << indent << "  link " << linkRef(c->second, owner);
        if (l->IsHidden()) out_ << " hidden";
        out_ << '\n';
    }
}

// Builds the owner path from the root and keeps it only when resolveDiagram lands on this very
// diagram. If an earlier same-named owner has a diagram of the same name, an empty string is
// returned and no diagram= is written.
std::string Writer::diagramPath(Diagram* d) {
    std::string path = d->name;
    for (const Node* n = diagramsById_.at(d->id).first; n != nullptr && n->kind != Node::Kind::Root;
         n = n->parent)
        path = n->name + "/" + path;
    return resolveDiagram(doc_, path) == d ? path : std::string();
}

void Writer::emitConnector(const Connector& c) {
    std::string keyword;
    std::string implied;
    if (c.type == "Association")
        keyword = "association";
    else if (c.type == "Generalization")
        keyword = "generalization";
    else if (c.type == "Dependency")
        keyword = "dependency";
    else if (c.type == "Realisation")
        keyword = "realization";
    else if (c.type == "Aggregation") {
        // Aggregations are split by subtype. Strong gives composition and anything else gives
        // aggregation, and the implied subtype is not written again. For example, subtype "Weak"
        // writes no subtype, while an empty subtype writes subtype="".
        keyword = c.subtype == "Strong" ? "composition" : "aggregation";
        implied = c.subtype == "Strong" ? "Strong" : "Weak";
    } else
        keyword = "connector " + quote(c.type);
    // Ends are referenced from the root, matching the root scope that readConnectors gives every
    // connector.
    out_ << keyword << ' ' << refTo(c.sourceNode, &doc_.root, true) << " -> "
         << refTo(c.targetNode, &doc_.root, true);
    if (!c.label.empty()) out_ << ' ' << c.label;
    if (!c.name.empty()) out_ << setting("name", c.name);
    if (!c.direction.empty() && c.direction != "Unspecified") out_ << setting("direction", c.direction);
    if (!c.stereotype.empty()) out_ << setting("stereotype", c.stereotype);
    if (c.subtype != implied) out_ << setting("subtype", c.subtype);
    if (c.classNode != nullptr) out_ << " class=" << refTo(c.classNode, &doc_.root, false);
    if (c.diagram != nullptr) {
        // Written only where the path reads back to that very diagram.
        const std::string path = diagramPath(c.diagram);
        if (!path.empty()) out_ << setting("diagram", path);
    }
    if (c.color) out_ << setting("color", std::to_string(*c.color));
    if (c.sequenceNo != 0) out_ << setting("seqno", std::to_string(c.sequenceNo));
    for (std::size_t m = 0; m < 5; ++m)
        if (!c.misc[m].empty()) out_ << setting("misc" + std::to_string(m), c.misc[m]);
    if (!c.notes.empty()) out_ << setting("notes", c.notes);
    auto end = [&](const char* which, const End& e) {
        // An end with nothing set writes nothing; otherwise for example ' source(role=a card=1
        // navigable)'. An aggregation of 1 is written as shared and any other non-zero value as
        // composite.
        if (!e.any()) return;
        out_ << ' ' << which << '(';
        std::string sep;
        if (!e.role.empty()) out_ << sep << "role=" << quote(e.role), sep = " ";
        if (!e.card.empty()) out_ << sep << "card=" << quote(e.card), sep = " ";
        if (e.aggregation != 0)
            out_ << sep << "aggregation=" << (e.aggregation == 1 ? "shared" : "composite"), sep = " ";
        if (e.navigable) out_ << sep << "navigable";
        out_ << ')';
    };
    end("source", c.sourceEnd);
    end("target", c.targetEnd);
    out_ << '\n';
}

// The order matters. The tree is read, then classifiers and diagram ids are tied up, then
// connectors are read (which need diagramsById_), and finally the text is written twice.
std::string Writer::write() {
    doc_.root.kind = Node::Kind::Root;
    auto models = repo_.Models();
    for (std::int32_t i = 0; i < models->Count(); ++i)
        readPackage(&doc_.root, com::queryInterface<ea::IDualPackage>(models->GetAt(i)));
    // Classifiers by id, now that every element is known, and diagrams by id (any order will do: a plain
    // list of the nodes still to visit, since the tree may be very deep).
    std::vector<Node*> pending{&doc_.root};
    // An explicit list of nodes to visit, since the tree may be very deep; visiting order does not
    // matter here.
    while (!pending.empty()) {
        Node* n = pending.back();
        pending.pop_back();
        if (n->isElement()) {
            // A classifier is kept only when the id names an element, not a package row. The text
            // is then cleared so that only the pointer remains.
            auto it = byObjectId_.find(static_cast<std::int32_t>(sqlInt(SqlValue(n->classifierRef))));
            n->classifier = (it != byObjectId_.end() && it->second->isElement()) ? it->second : nullptr;
            n->classifierRef.clear();
        }
        for (auto& d : n->diagrams)
            diagramsById_[d.id] = {n, &d};
        for (auto& c : n->children)
            pending.push_back(c.get());
    }
    readConnectors();

    // A label is needed where no path reads back to an item, which is found only while writing the lines
    // that refer to it; the first pass finds them, the second writes them on the items' own lines.
    for (int pass = 0; pass < 2; ++pass) {
        // Only the second pass's text is kept. The first pass serves to hand out the labels that
        // the second pass prints on the items' own lines.
        out_ = std::ostringstream();
        for (const auto& top : doc_.root.children)
            emitNode(top.get(), 0);
        for (const auto& c : doc_.connectors)
            emitConnector(*c);
    }
    std::string text = out_.str();
    // Each skipped connector gets its own comment line below the header.
    std::string header = "# Orvex repository fixture\n";
    for (const auto& s : skipped_)
        header += "# skipped: " + s + "\n";
    return header + text;
}

} // namespace

// Builds a fresh Writer for each export.
std::string exportFixture(Repository& repo) {
    return Writer(repo).write();
}

} // namespace orvex::host
