// Reading fixture lines: the item each line declares (package, element, attribute, connector, diagram and
// what it shows) with its settings, nested by indentation; a broken line is noted and the reading goes on.
#include "platform/host/fixture_reader.hpp"

#include "base/nearest.hpp"

#include <charconv>
#include <set>
#include <sstream>

namespace orvex::host::fixture {

// Parses every lexed line into the document, collecting problems instead of stopping at the first.
// The root level has indent -1, so no line ever pops it.
std::unique_ptr<Document> Reader::read() {
    doc_.root.kind = Node::Kind::Root;
    stack_.push_back({-1, -1, Level::What::Root, &doc_.root, nullptr, "top"});
    for (const Line& line : lex()) {
        try {
            parseLine(line);
        } catch (const FixtureProblem& p) {
            problems_.push_back(p);
            brokenLines_.insert(line.number);
            // A failed line still opens a Broken level at its indent, so lines indented under it
            // are skipped by parseLine instead of each reporting a problem caused by the missing
            // parent.
            stack_.push_back({line.indent, -1, Level::What::Broken, nullptr, nullptr, "broken"});
        }
    }
    // References are resolved even when lines failed, so their problems join the same report.
    resolveAll();
    if (problems_.empty()) return std::move(docPtr_);
    // throwFixtureProblems sorts by line and throws; the document is returned only when nothing
    // went wrong.
    throwFixtureProblems(source_, std::move(problems_));
}

// A word or a quoted text counts as a value, so "Quien compra" with its space is one value; the
// end of the line or a symbol such as '=' or '(' fails.
std::string Reader::value(const char* what) {
    if (atEnd() || (peek().kind != Tok::Word && peek().kind != Tok::Quoted))
        fail(cur_->number, std::string("expected ") + what);
    return cur_->tokens[pos_++].text;
}

std::string Reader::positional(const char* what) {
    if (!nextIsPositional()) fail(cur_->number, std::string("expected ") + what);
    return cur_->tokens[pos_++].text;
}

// The whole text must be a base-10 int32: from_chars stops at the first non-digit, so "12x" leaves
// p short and fails, as do "", "+5" and values past the int32 range; "-60" gives -60.
std::int32_t Reader::number(const std::string& text, const std::string& what) {
    std::int32_t n = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || p != text.data() + text.size())
        fail(cur_->number, what + " must be a whole number, not '" + text + "'");
    return n;
}

// The label keeps its '@', so "@" alone (size 1) is refused. One map of label lines serves nodes
// and connectors alike, so a node and a connector cannot share a label, and a repeat names the
// line of the first.
void Reader::declareLabel(Node* n, Connector* c, const std::string& label) {
    if (label.size() < 2) fail(cur_->number, "a label needs a name after @");
    auto [it, fresh] = labelLines_.emplace(label, cur_->number);
    if (!fresh)
        fail(cur_->number,
             "label " + label + " is declared twice (first at line " + std::to_string(it->second) + ")");
    if (n != nullptr) {
        n->label = label;
        doc_.nodeLabels[label] = n;
    } else {
        c->label = label;
        doc_.connectorLabels[label] = c;
    }
}

// The package joins its parent's children before its settings are read, so a failing setting
// leaves it in the tree of a document that read then does not return.
Node* Reader::parsePackage(Node* parent) {
    auto node = std::make_unique<Node>();
    Node* n = node.get();
    n->kind = Node::Kind::Package;
    n->parent = parent;
    n->line = cur_->number;
    n->name = positional("a package name after 'package'");
    parent->children.push_back(std::move(node));
    forEachSetting([&](const std::string& key, const std::string* v) {
        // forEachSetting hands over a setting without '=' with a null value; for a package such a
        // flag is accepted only as an @label.
        if (v == nullptr && key.front() == '@') return declareLabel(n, nullptr, key);
        if (v != nullptr && key == "notes")
            n->notes = *v;
        else
            fail(cur_->number, "unknown setting '" + key + "' for a package");
    });
    return n;
}

Node* Reader::parseElement(Node* parent, const std::string& type) {
    auto node = std::make_unique<Node>();
    Node* n = node.get();
    n->kind = Node::Kind::Element;
    n->type = type;
    n->parent = parent;
    n->line = cur_->number;
    // Unlike a package's, the name is optional: without a positional token the element stays
    // unnamed.
    if (nextIsPositional()) n->name = cur_->tokens[pos_++].text;
    parent->children.push_back(std::move(node));
    std::set<std::string> seen;
    forEachSetting([&](const std::string& key, const std::string* v) {
        if (v == nullptr && key.front() == '@') return declareLabel(n, nullptr, key);
        // Labels return before this check, so they are not counted as repeated keys; declareLabel
        // refuses repeated labels itself.
        if (!seen.insert(key).second) fail(cur_->number, "'" + key + "' is given twice");
        if (v == nullptr) {
            if (key == "abstract")
                n->abstractText = "1";
            else
                fail(cur_->number,
                     "unknown flag '" + key + "' for an element (expected abstract, @label or key=value)");
            return;
        }
        if (key == "notes")
            n->notes = *v;
        else if (key == "stereotype")
            n->stereotype = *v;
        else if (key == "abstract")
            n->abstractText = *v;
        else if (key == "subtype")
            n->subtype = number(*v, "subtype");
        else if (key == "classifier")
            n->classifierRef = *v;
        else if (key.size() == 5 && key.rfind("misc", 0) == 0 && key[4] >= '0' && key[4] <= '4')
            n->misc[static_cast<std::size_t>(key[4] - '0')] = *v;
        else
            fail(cur_->number, "unknown setting '" + key + "' for an element");
    });
    return n;
}

void Reader::parseAttribute(Node* owner) {
    Attribute a;
    a.line = cur_->number;
    a.name = positional("an attribute name after 'attr'");
    // "attr nombre: string" lexes to a word, a colon token and a word, so the type follows the
    // colon; a later type=... setting replaces it.
    if (peekIs(Tok::Colon)) {
        ++pos_;
        a.type = positional("a type after ':'");
    }
    std::set<std::string> seen;
    forEachSetting([&](const std::string& key, const std::string* v) {
        if (v == nullptr) fail(cur_->number, "unknown flag '" + key + "' for an attribute");
        if (!seen.insert(key).second) fail(cur_->number, "'" + key + "' is given twice");
        if (key == "notes")
            a.notes = *v;
        else if (key == "default")
            a.defaultValue = *v;
        else if (key == "type")
            a.type = *v;
        else
            fail(cur_->number, "unknown setting '" + key + "' for an attribute");
    });
    owner->attributes.push_back(std::move(a));
}

// Called with pos_ on '(' and leaves it just past ')'. Inside, only navigable may stand as a bare
// flag; every other entry is key=value.
void Reader::parseEnd(End& end, const std::string& which) {
    ++pos_; // '('
    while (!atEnd() && peek().kind != Tok::RParen) {
        std::string key = value("a setting of the end");
        if (!peekIs(Tok::Eq)) {
            if (key == "navigable") {
                end.navigable = true;
                continue;
            }
            fail(cur_->number, "unknown flag '" + key + "' in " + which + "(...)");
        }
        ++pos_;
        std::string v = value("a value");
        if (key == "role")
            end.role = v;
        else if (key == "card")
            end.card = v;
        else if (key == "navigable") {
            if (v == "yes" || v == "true" || v == "1")
                end.navigable = true;
            else if (v == "no" || v == "false" || v == "0")
                end.navigable = false;
            else
                fail(cur_->number, "navigable must be yes or no, not '" + v + "'");
        } else if (key == "aggregation") {
            // The names map to the stored numbers none 0, shared 1, composite 2, and the digits
            // are accepted too, so aggregation=composite and aggregation=2 give the same end.
            if (v == "none" || v == "0")
                end.aggregation = 0;
            else if (v == "shared" || v == "1")
                end.aggregation = 1;
            else if (v == "composite" || v == "2")
                end.aggregation = 2;
            else
                fail(cur_->number, "aggregation must be none, shared or composite, not '" + v + "'");
        } else {
            fail(cur_->number, "unknown setting '" + key + "' in " + which + "(...)");
        }
    }
    // The tokens ran out before ')', as in "source(role=a".
    if (atEnd()) fail(cur_->number, which + "( is not closed (missing ')')");
    ++pos_; // ')'
}

void Reader::parseConnector(Node* scope, const std::string& keyword) {
    auto conn = std::make_unique<Connector>();
    Connector* c = conn.get();
    c->scope = scope;
    c->line = cur_->number;
    // The keyword decides type and subtype; composition, for one, gives type Aggregation with
    // subtype Strong. parseLine passes only keywords of its connectorKinds set, each of which is
    // here or is 'connector', so at() finds every keyword it is given.
    static const std::map<std::string, std::pair<std::string, std::string>> kinds = {
        {"association", {"Association", ""}},     {"generalization", {"Generalization", ""}},
        {"dependency", {"Dependency", ""}},       {"realization", {"Realisation", ""}},
        {"aggregation", {"Aggregation", "Weak"}}, {"composition", {"Aggregation", "Strong"}},
    };
    if (keyword == "connector") {
        c->type = positional("a connector type after 'connector'");
    } else {
        c->type = kinds.at(keyword).first;
        c->subtype = kinds.at(keyword).second;
    }
    c->source = reference("the source element of the connector");
    // The lexer does not split '-' or '>', so the arrow arrives as the word "->" and needs spaces
    // around it.
    if (atEnd() || peek().kind != Tok::Word || peek().text != "->")
        fail(cur_->number, "expected '->' between the source and the target of the connector");
    ++pos_;
    c->target = reference("the target element of the connector after '->'");
    std::set<std::string> seen;
    while (!atEnd()) {
        const Token& t = peek();
        // source or target opens an end only when '(' follows directly; otherwise the word goes on
        // to the key=value branch.
        if (t.kind == Tok::Word && (t.text == "source" || t.text == "target") && peekIs(Tok::LParen, 1)) {
            if (!seen.insert(t.text).second) fail(cur_->number, "'" + t.text + "(...)' is given twice");
            std::string which = t.text;
            ++pos_;
            parseEnd(which == "source" ? c->sourceEnd : c->targetEnd, which);
            continue;
        }
        if (t.kind == Tok::Word && t.text.front() == '@' && !peekIs(Tok::Eq, 1)) {
            declareLabel(nullptr, c, t.text);
            ++pos_;
            continue;
        }
        std::string key = value("a setting");
        if (!peekIs(Tok::Eq)) fail(cur_->number, "unknown flag '" + key + "' for a connector");
        ++pos_;
        std::string v = value("a value");
        // The seen set is shared with the end names, so source(...), target(...) and each key may
        // appear once.
        if (!seen.insert(key).second) fail(cur_->number, "'" + key + "' is given twice");
        if (key == "name")
            c->name = v;
        else if (key == "direction") {
            // The directions contain spaces, so the text must quote them, as in direction="Source
            // -> Destination".
            static const std::set<std::string> directions = {"Unspecified", "Source -> Destination",
                                                             "Destination -> Source", "Bi-Directional"};
            if (directions.count(v) == 0)
                fail(cur_->number,
                     "direction must be \"Unspecified\", \"Source -> Destination\", \"Destination -> "
                     "Source\" or \"Bi-Directional\", not '" +
                         v + "'");
            c->direction = v;
        } else if (key == "stereotype")
            c->stereotype = v;
        else if (key == "subtype") {
            c->subtype = v;
            // Marks the subtype as written in the text, apart from one implied by the keyword.
            c->subtypeGiven = true;
        } else if (key == "notes")
            c->notes = v;
        else if (key == "class")
            c->classRef = v;
        else if (key == "diagram")
            c->diagramRef = v;
        else if (key == "color")
            c->color = number(v, "color");
        else if (key == "seqno")
            c->sequenceNo = number(v, "seqno");
        else if (key.size() == 5 && key.rfind("misc", 0) == 0 && key[4] >= '0' && key[4] <= '4')
            c->misc[static_cast<std::size_t>(key[4] - '0')] = v;
        else
            fail(cur_->number, "unknown setting '" + key + "' for a connector");
    }
    // The connector is added only once the whole line is read, so a line that fails leaves no
    // connector behind.
    doc_.connectors.push_back(std::move(conn));
}

void Reader::parseDiagram(Node* owner) {
    Diagram d;
    d.line = cur_->number;
    d.name = positional("a diagram name after 'diagram'");
    std::set<std::string> seen;
    forEachSetting([&](const std::string& key, const std::string* v) {
        if (!seen.insert(key).second) fail(cur_->number, "'" + key + "' is given twice");
        if (v == nullptr) {
            if (key == "locked")
                d.locked = true;
            else
                fail(cur_->number, "unknown flag '" + key + "' for a diagram");
            return;
        }
        if (key == "type")
            d.type = *v;
        else if (key == "notes")
            d.notes = *v;
        else if (key == "version")
            d.version = *v;
        else if (key == "showdetails")
            d.showDetails = number(*v, "showdetails");
        else
            fail(cur_->number, "unknown setting '" + key + "' for a diagram");
    });
    owner->diagrams.push_back(std::move(d));
    // The owner and an index are recorded rather than a pointer, since a later diagram of the same
    // owner can grow the vector and move its elements.
    diagramOrder_.emplace_back(owner, owner->diagrams.size() - 1);
}

void Reader::parseDiagramObject(Diagram& d) {
    DiagramObject o;
    o.line = cur_->number;
    o.ref = reference("the element placed on the diagram");
    if (atEnd() || peek().kind != Tok::Word || peek().text != "at")
        fail(cur_->number, "expected 'at LEFT,TOP,RIGHT,BOTTOM' after the element");
    ++pos_;
    // The rectangle is one word because commas do not split tokens; "10,-10,110,-60" splits into
    // four numbers, and an empty part as in "1,,3,4" fails as a number.
    std::string rect = value("LEFT,TOP,RIGHT,BOTTOM");
    std::vector<std::int32_t> v;
    std::stringstream ss(rect);
    std::string part;
    while (std::getline(ss, part, ','))
        v.push_back(number(part, "a coordinate"));
    if (v.size() != 4)
        fail(cur_->number, "expected four coordinates LEFT,TOP,RIGHT,BOTTOM, not '" + rect + "'");
    o.left = v[0];
    o.top = v[1];
    o.right = v[2];
    o.bottom = v[3];
    forEachSetting([&](const std::string& key, const std::string* val) {
        if (val != nullptr && key == "style")
            o.style = *val;
        else
            fail(cur_->number, "unknown setting '" + key + "' for a diagram object");
    });
    d.objects.push_back(std::move(o));
}

void Reader::parseDiagramLink(Diagram& d) {
    DiagramLink l;
    l.line = cur_->number;
    // byEnds looks one token ahead for "->", so "@a -> @b" is read as two ends though it starts
    // with a label, while a lone "@x" names a labelled connector.
    const bool byEnds = pos_ + 1 < cur_->tokens.size() && cur_->tokens[pos_ + 1].text == "->";
    if (!atEnd() && peek().kind == Tok::Word && peek().text.front() == '@' && !byEnds) {
        l.label = peek().text;
        ++pos_;
    } else {
        l.source = reference("a connector after 'link' (@label or SOURCE -> TARGET)");
        if (atEnd() || peek().text != "->")
            fail(cur_->number, "expected '->' between the ends of the linked connector");
        ++pos_;
        l.target = reference("the target of the linked connector after '->'");
    }
    forEachSetting([&](const std::string& key, const std::string* v) {
        if (v == nullptr && key == "hidden")
            l.hidden = true;
        else if (v != nullptr && key == "type")
            l.type = *v;
        else
            fail(cur_->number, "unknown setting '" + key + "' for a diagram link");
    });
    d.links.push_back(std::move(l));
}

// Places one line in the tree from its indentation and parses it by its keyword; read passes the
// lines in text order, which the level stack relies on.
void Reader::parseLine(const Line& line) {
    cur_ = &line;
    pos_ = 0;
    // Find the enclosing item from the indentation.
    while (stack_.back().indent >= line.indent)
        stack_.pop_back();
    // Every level at the same or deeper indent has been closed: with a package at 0, a class at 2
    // and an attr at 4, a line at 2 pops the attr and the class and finds the package.
    Level& parent = stack_.back();
    // Lines under a broken line are skipped without a problem of their own.
    if (parent.what == Level::What::Broken) return;
    // Checked before anything reads the tokens: a line kept only for its lexing problem may have
    // none, and tokens.front() below needs one.
    if (!line.problem.empty()) fail(line.number, line.problem);
    // The first child fixes the indent of its siblings; with children at 4, a later line at 3
    // closes them, lands on the parent whose childIndent is 4, and fails.
    if (parent.childIndent < 0)
        parent.childIndent = line.indent;
    else if (parent.childIndent != line.indent)
        fail(line.number, "the indentation does not match any enclosing line");
    if (parent.what == Level::What::Leaf)
        fail(line.number, std::string("a '") + parent.keyword + "' line cannot have lines indented below it");

    const Token& first = line.tokens.front();
    if (first.kind != Tok::Word) fail(line.number, "a line must start with a keyword");
    const std::string kw = first.text;
    pos_ = 1;
    auto push = [&](Level::What what, Node* node, Diagram* diagram, const char* keyword) {
        // Every later step (references, writing, freeing the items) walks the nesting; a sane model is
        // far shallower than this.
        if (stack_.size() > kDeepestNesting)
            fail(line.number,
                 "the items are nested more than " + std::to_string(kDeepestNesting) + " levels deep");
        stack_.push_back({line.indent, -1, what, node, diagram, keyword});
    };
    static const std::map<std::string, std::string> elementKinds = {
        {"class", "Class"},         {"enumeration", "Enumeration"},
        {"interface", "Interface"}, {"actor", "Actor"},
        {"note", "Note"},           {"instance", "Object"},
        {"text", "Text"},           {"boundary", "Boundary"},
    };
    static const std::set<std::string> connectorKinds = {"association", "generalization", "dependency",
                                                         "realization", "aggregation",    "composition",
                                                         "connector"};
    using W = Level::What;

    // Inside a diagram only object and link lines may stand, and both are leaves.
    if (parent.what == W::Diagram) {
        if (kw == "object")
            parseDiagramObject(*parent.diagram);
        else if (kw == "link")
            parseDiagramLink(*parent.diagram);
        else
            fail(line.number, "'" + kw + "' cannot stand in a diagram (expected object or link)");
        push(W::Leaf, nullptr, nullptr, kw == "object" ? "object" : "link");
        return;
    }
    Node* scope = parent.node;
    if (kw == "package") {
        if (parent.what == W::Element) fail(line.number, "a package cannot stand inside an element");
        push(W::Package, parsePackage(scope), nullptr, "package");
    } else if (elementKinds.count(kw) != 0 || kw == "element") {
        // Elements sit in a package or another element; diagram, leaf and broken parents were
        // dealt with above.
        if (parent.what == W::Root) fail(line.number, "an element must stand inside a package");
        std::string type =
            kw == "element" ? positional("an element type after 'element'") : elementKinds.at(kw);
        if (type == "Package") fail(line.number, "packages are written with 'package', not as elements");
        Node* n = parseElement(scope, type);
        push(W::Element, n, nullptr, "element");
    } else if (kw == "attr") {
        if (parent.what != W::Element) fail(line.number, "'attr' must stand inside an element");
        parseAttribute(scope);
        push(W::Leaf, nullptr, nullptr, "attr");
    } else if (connectorKinds.count(kw) != 0) {
        // Connectors may stand at any level, the top included, and keep the enclosing node as
        // their scope.
        parseConnector(scope, kw);
        push(W::Leaf, nullptr, nullptr, "connector");
    } else if (kw == "diagram") {
        if (parent.what == W::Root) fail(line.number, "a diagram must stand inside a package or an element");
        parseDiagram(scope);
        // The level points at the diagram just appended; only a sibling line, which pops this
        // level first, can add another diagram to the same owner.
        push(W::Diagram, nullptr, &scope->diagrams.back(), "diagram");
    } else if (kw == "object" || kw == "link") {
        fail(line.number, "'" + kw + "' must stand inside a diagram");
    } else {
        std::vector<std::string> keywords = {"package", "element", "attr", "diagram", "object", "link"};
        for (const auto& [k, type] : elementKinds)
            keywords.push_back(k);
        keywords.insert(keywords.end(), connectorKinds.begin(), connectorKinds.end());
        // Every keyword a line could start with goes to base::didYouMean for the message.
        fail(line.number, "unknown keyword '" + kw + "'" + base::didYouMean(kw, keywords));
    }
}

} // namespace orvex::host::fixture
