// Reading fixture text: tokens, lines and indentation, the items of each line, the references between them,
// and writing the result into a repository.
#include "base/files.hpp"
#include "base/nearest.hpp"
#include "platform/host/fixture.hpp"
#include "platform/host/fixture_model.hpp"
#include "platform/host/repository_builder.hpp"
#include "platform/host/store.hpp"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace orvex::host {

FixtureError::FixtureError(const std::string& source, int line, const std::string& message)
    : FixtureError(source, {{line, message}}, false) {}

FixtureError::FixtureError(const std::string& source, std::vector<FixtureProblem> problems, bool moreProblems)
    : ea::HostError(source + ":" + std::to_string(problems.front().line) + ": " + problems.front().message),
      problems_(std::move(problems)), moreProblems_(moreProblems) {}

namespace fixture {

namespace {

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

Node* walk(Node* node, const std::vector<std::string>& parts, std::size_t i, bool acceptPackages) {
    // Packages before elements, each in order, as the repository's own path look-ups do.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& child : node->children) {
            if (child->isPackage() != (pass == 0) || child->name != parts[i]) continue;
            if (i + 1 == parts.size()) {
                if (child->isElement() || (acceptPackages && !child->isTopPackage())) return child.get();
                continue;
            }
            if (Node* found = walk(child.get(), parts, i + 1, acceptPackages)) return found;
        }
    }
    return nullptr;
}

} // namespace

Node* resolve(Document& doc, const std::string& ref, const Node* scope, bool acceptPackages) {
    if (!ref.empty() && ref.front() == '@') {
        auto it = doc.nodeLabels.find(ref);
        if (it == doc.nodeLabels.end()) return nullptr;
        Node* n = it->second;
        return (n->isElement() || (acceptPackages && !n->isTopPackage())) ? n : nullptr;
    }
    const auto parts = splitPath(ref);
    for (const Node* s = scope; s != nullptr; s = s->parent)
        if (Node* found = walk(const_cast<Node*>(s), parts, 0, acceptPackages)) return found;
    return nullptr;
}

Diagram* resolveDiagram(Document& doc, const std::string& ref) {
    auto parts = splitPath(ref);
    if (parts.size() < 2) return nullptr;
    const std::string name = parts.back();
    parts.pop_back();
    // Owners in order, packages before elements, the first owner with such a diagram wins.
    std::function<Diagram*(Node*, std::size_t)> find = [&](Node* node, std::size_t i) -> Diagram* {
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

Connector* firstConnector(Document& doc, const Node* from, const Node* to, const std::string& type) {
    for (const auto& c : doc.connectors)
        if (c->sourceNode == from && c->targetNode == to && (type.empty() || c->type == type)) return c.get();
    return nullptr;
}

} // namespace fixture

namespace {

using namespace fixture;

// The deepest nesting of items a fixture may have.
constexpr std::size_t kDeepestNesting = 200;

enum class Tok { Word, Quoted, Eq, LParen, RParen, Colon };

struct Token {
    Tok kind;
    std::string text;
};

struct Line {
    int number = 0;
    int indent = 0;
    std::vector<Token> tokens;
    std::string problem; // why the line could not be split into tokens
};

class Reader {
public:
    Reader(std::string_view text, std::string source) : text_(text), source_(std::move(source)) {}

    // The document is kept on the heap: its items point at one another.
    std::unique_ptr<Document> read();

private:
    // Gives up on the current line; read() notes the problem and goes on with the next line.
    [[noreturn]] void fail(int line, const std::string& msg) const { throw FixtureProblem{line, msg}; }

    std::vector<Line> lex();
    void parseLine(const Line& line);

    // Line parsing helpers over the current line's tokens.
    bool atEnd() const { return pos_ >= cur_->tokens.size(); }
    const Token& peek() const { return cur_->tokens[pos_]; }
    bool peekIs(Tok k, std::size_t ahead = 0) const {
        return pos_ + ahead < cur_->tokens.size() && cur_->tokens[pos_ + ahead].kind == k;
    }
    std::string value(const char* what);
    std::string positional(const char* what);
    // An item reference: a name, a path or an @label.
    std::string reference(const char* what) {
        if (atEnd() || (peek().kind != Tok::Word && peek().kind != Tok::Quoted) || peekIs(Tok::Eq, 1))
            fail(cur_->number, std::string("expected ") + what);
        return cur_->tokens[pos_++].text;
    }
    bool nextIsPositional() const {
        return !atEnd() && (peek().kind == Tok::Word || peek().kind == Tok::Quoted) && !peekIs(Tok::Eq, 1) &&
               !(peek().kind == Tok::Word && peek().text.front() == '@') && !peekIs(Tok::LParen, 1);
    }
    std::int32_t number(const std::string& text, const std::string& what);
    // Hands each key=value setting (value non-null) and each flag (value null) after the positional part
    // of the current line to handle.
    template <class F> void forEachSetting(F&& handle) {
        while (!atEnd()) {
            const Token& t = peek();
            const std::string key = t.text;
            if (t.kind == Tok::Word && peekIs(Tok::Eq, 1)) {
                if (!peekIs(Tok::Word, 2) && !peekIs(Tok::Quoted, 2))
                    fail(cur_->number, "'" + key + "=' needs a value");
                std::string v = cur_->tokens[pos_ + 2].text;
                pos_ += 3;
                handle(key, &v);
            } else if (t.kind == Tok::Word) {
                ++pos_;
                handle(key, nullptr);
            } else {
                fail(cur_->number, "unexpected '" + t.text + "'");
            }
        }
    }
    void declareLabel(Node* n, Connector* c, const std::string& label);

    Node* parseElement(Node* parent, const std::string& type);
    void parseAttribute(Node* owner);
    void parseConnector(Node* scope, const std::string& keyword);
    void parseEnd(End& end, const std::string& which);
    void parseDiagram(Node* owner);
    void parseDiagramObject(Diagram& d);
    void parseDiagramLink(Diagram& d);
    void resolveAll();

    std::string_view text_;
    std::string source_;
    std::unique_ptr<Document> docPtr_ = std::make_unique<Document>();
    Document& doc_ = *docPtr_;
    const Line* cur_ = nullptr;
    std::size_t pos_ = 0;
    std::map<std::string, int> labelLines_;
    std::vector<FixtureProblem> problems_;
    std::set<int> brokenLines_;

    // The enclosing item of each indentation level.
    struct Level {
        int indent;
        int childIndent;
        // Broken: a line that could not be read; the lines indented below it are skipped.
        enum class What { Root, Package, Element, Diagram, Leaf, Broken } what;
        Node* node;
        Diagram* diagram;
        const char* keyword;
    };
    std::vector<Level> stack_;
    // Diagrams are kept by owner and index, since owners' vectors grow while reading.
    std::vector<std::pair<Node*, std::size_t>> diagramOrder_;
};

std::vector<Line> Reader::lex() {
    std::vector<Line> lines;
    std::size_t pos = 0;
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos = 3; // a byte-order mark some editors write
    int number = 0;
    while (pos <= text_.size()) {
        std::size_t end = text_.find('\n', pos);
        if (end == std::string_view::npos) end = text_.size();
        std::string_view raw = text_.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        Line line;
        line.number = number;
        std::size_t i = 0;
        try {
            while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t'))
                ++i;
            line.indent = static_cast<int>(i);
            if (raw.substr(0, i).find('\t') != std::string_view::npos)
                fail(number, "tabs are not allowed in indentation; indent with spaces");
            while (i < raw.size()) {
                char c = raw[i];
                if (c == ' ' || c == '\t') {
                    ++i;
                    continue;
                }
                if (c == '#') break; // comment to the end of the line
                if (c == '(' || c == ')' || c == '=') {
                    line.tokens.push_back({c == '('   ? Tok::LParen
                                           : c == ')' ? Tok::RParen
                                                      : Tok::Eq,
                                           std::string(1, c)});
                    ++i;
                    continue;
                }
                if (c == ':' && (i + 1 == raw.size() || raw[i + 1] == ' ')) {
                    line.tokens.push_back({Tok::Colon, ":"});
                    ++i;
                    continue;
                }
                if (c == '"') {
                    std::string s;
                    ++i;
                    bool closed = false;
                    while (i < raw.size()) {
                        char q = raw[i++];
                        if (q == '"') {
                            closed = true;
                            break;
                        }
                        if (q == '\\' && i < raw.size()) {
                            char e = raw[i++];
                            switch (e) {
                            case 'n':
                                s += '\n';
                                break;
                            case 't':
                                s += '\t';
                                break;
                            case '"':
                                s += '"';
                                break;
                            case '\\':
                                s += '\\';
                                break;
                            default:
                                fail(number, std::string("unknown escape \\") + e + " in a quoted text");
                            }
                            continue;
                        }
                        s += q;
                    }
                    if (!closed) fail(number, "a quoted text is not closed (missing \")");
                    line.tokens.push_back({Tok::Quoted, s});
                    continue;
                }
                std::string w;
                while (i < raw.size()) {
                    char d = raw[i];
                    if (d == ' ' || d == '\t' || d == '(' || d == ')' || d == '=' || d == '"') break;
                    if (d == ':' && (i + 1 == raw.size() || raw[i + 1] == ' ')) break;
                    w += d;
                    ++i;
                }
                line.tokens.push_back({Tok::Word, w});
            }
        } catch (const FixtureProblem& p) {
            line.problem = p.message;
        }
        if (!line.tokens.empty() || !line.problem.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

std::string Reader::value(const char* what) {
    if (atEnd() || (peek().kind != Tok::Word && peek().kind != Tok::Quoted))
        fail(cur_->number, std::string("expected ") + what);
    return cur_->tokens[pos_++].text;
}

std::string Reader::positional(const char* what) {
    if (!nextIsPositional()) fail(cur_->number, std::string("expected ") + what);
    return cur_->tokens[pos_++].text;
}

std::int32_t Reader::number(const std::string& text, const std::string& what) {
    std::int32_t n = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || p != text.data() + text.size())
        fail(cur_->number, what + " must be a whole number, not '" + text + "'");
    return n;
}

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

Node* Reader::parseElement(Node* parent, const std::string& type) {
    auto node = std::make_unique<Node>();
    Node* n = node.get();
    n->kind = Node::Kind::Element;
    n->type = type;
    n->parent = parent;
    n->line = cur_->number;
    if (nextIsPositional()) n->name = cur_->tokens[pos_++].text;
    parent->children.push_back(std::move(node));
    std::set<std::string> seen;
    forEachSetting([&](const std::string& key, const std::string* v) {
        if (v == nullptr && key.front() == '@') return declareLabel(n, nullptr, key);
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
    if (atEnd()) fail(cur_->number, which + "( is not closed (missing ')')");
    ++pos_; // ')'
}

void Reader::parseConnector(Node* scope, const std::string& keyword) {
    auto conn = std::make_unique<Connector>();
    Connector* c = conn.get();
    c->scope = scope;
    c->line = cur_->number;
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
    if (atEnd() || peek().kind != Tok::Word || peek().text != "->")
        fail(cur_->number, "expected '->' between the source and the target of the connector");
    ++pos_;
    c->target = reference("the target element of the connector after '->'");
    std::set<std::string> seen;
    while (!atEnd()) {
        const Token& t = peek();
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
        if (!seen.insert(key).second) fail(cur_->number, "'" + key + "' is given twice");
        if (key == "name")
            c->name = v;
        else if (key == "direction") {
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
    diagramOrder_.emplace_back(owner, owner->diagrams.size() - 1);
}

void Reader::parseDiagramObject(Diagram& d) {
    DiagramObject o;
    o.line = cur_->number;
    o.ref = reference("the element placed on the diagram");
    if (atEnd() || peek().kind != Tok::Word || peek().text != "at")
        fail(cur_->number, "expected 'at LEFT,TOP,RIGHT,BOTTOM' after the element");
    ++pos_;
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

void Reader::parseLine(const Line& line) {
    cur_ = &line;
    pos_ = 0;
    // Find the enclosing item from the indentation.
    while (stack_.back().indent >= line.indent)
        stack_.pop_back();
    Level& parent = stack_.back();
    if (parent.what == Level::What::Broken) return;
    if (!line.problem.empty()) fail(line.number, line.problem);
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
        auto node = std::make_unique<Node>();
        Node* n = node.get();
        n->kind = Node::Kind::Package;
        n->parent = scope;
        n->line = line.number;
        n->name = positional("a package name after 'package'");
        scope->children.push_back(std::move(node));
        forEachSetting([&](const std::string& key, const std::string* v) {
            if (v == nullptr && key.front() == '@') return declareLabel(n, nullptr, key);
            if (v != nullptr && key == "notes")
                n->notes = *v;
            else
                fail(line.number, "unknown setting '" + key + "' for a package");
        });
        push(W::Package, n, nullptr, "package");
    } else if (elementKinds.count(kw) != 0 || kw == "element") {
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
        parseConnector(scope, kw);
        push(W::Leaf, nullptr, nullptr, "connector");
    } else if (kw == "diagram") {
        if (parent.what == W::Root) fail(line.number, "a diagram must stand inside a package or an element");
        parseDiagram(scope);
        push(W::Diagram, nullptr, &scope->diagrams.back(), "diagram");
    } else if (kw == "object" || kw == "link") {
        fail(line.number, "'" + kw + "' must stand inside a diagram");
    } else {
        std::vector<std::string> keywords = {"package", "element", "attr", "diagram", "object", "link"};
        for (const auto& [k, type] : elementKinds)
            keywords.push_back(k);
        keywords.insert(keywords.end(), connectorKinds.begin(), connectorKinds.end());
        fail(line.number, "unknown keyword '" + kw + "'" + base::didYouMean(kw, keywords));
    }
}

void Reader::resolveAll() {
    // A reference that names nothing is noted, unless its line is already known to be broken.
    auto problem = [&](int line, const std::string& message) {
        if (brokenLines_.count(line) == 0) problems_.push_back({line, message});
    };
    auto describe = [](const Node* scope) {
        return scope->kind == Node::Kind::Root ? std::string("from the top") : "from '" + scope->name + "'";
    };
    std::function<void(Node*)> visit = [&](Node* n) {
        if (!n->classifierRef.empty()) {
            n->classifier = resolve(doc_, n->classifierRef, n->parent, false);
            if (n->classifier == nullptr)
                problem(n->line, "no element '" + n->classifierRef + "' for the classifier (" +
                                     describe(n->parent) + ")");
        }
        for (auto& d : n->diagrams) {
            for (auto& o : d.objects) {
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
            c->classNode = resolve(doc_, c->classRef, c->scope, false);
            if (c->classNode == nullptr)
                problem(c->line, "no element '" + c->classRef + "' for the association class");
        }
    }
    // Links last: they name connectors by their ends.
    std::function<void(Node*)> links = [&](Node* n) {
        for (auto& d : n->diagrams) {
            for (auto& l : d.links) {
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
                if (s == nullptr || t == nullptr) continue;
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

std::unique_ptr<Document> Reader::read() {
    doc_.root.kind = Node::Kind::Root;
    stack_.push_back({-1, -1, Level::What::Root, &doc_.root, nullptr, "top"});
    for (const Line& line : lex()) {
        try {
            parseLine(line);
        } catch (const FixtureProblem& p) {
            problems_.push_back(p);
            brokenLines_.insert(line.number);
            stack_.push_back({line.indent, -1, Level::What::Broken, nullptr, nullptr, "broken"});
        }
    }
    resolveAll();
    if (problems_.empty()) return std::move(docPtr_);
    std::stable_sort(problems_.begin(), problems_.end(),
                     [](const FixtureProblem& a, const FixtureProblem& b) { return a.line < b.line; });
    const bool more = problems_.size() > kMostFixtureProblems;
    if (more) problems_.resize(kMostFixtureProblems);
    throw FixtureError(source_, std::move(problems_), more);
}

// Writes a checked document into a repository.
void write(Document& doc, Repository& repo) {
    RepositoryBuilder b(std::static_pointer_cast<Repository>(
        std::static_pointer_cast<ea::IDualRepository>(repo.shared_from_this())));
    Store& store = *repo.store();
    auto objectRowOf = [&](Node* n) -> std::int32_t { return n->isPackage() ? n->objectId : n->id; };
    std::function<void(Node*)> create = [&](Node* n) {
        for (auto& child : n->children) {
            Node* c = child.get();
            if (c->isPackage()) {
                c->id = b.addPackage(c->name, n->isPackage() ? n->id : 0, c->notes);
                if (!c->isTopPackage()) {
                    auto rows = store.db().rows(
                        "SELECT Object_ID FROM t_object WHERE Object_Type = 'Package' AND PDATA1 = ?",
                        {std::to_string(c->id)});
                    if (!rows.empty()) c->objectId = static_cast<std::int32_t>(sqlInt(rows[0][0]));
                }
            } else {
                Node* pkg = n;
                while (!pkg->isPackage())
                    pkg = pkg->parent;
                ElementOptions o;
                o.stereotype = c->stereotype;
                o.notes = c->notes;
                o.subtype = c->subtype;
                o.parent = n->isElement() ? n->id : 0;
                o.misc = c->misc;
                c->id = b.addElement(pkg->id, c->type, c->name, o);
                if (!c->abstractText.empty() && c->abstractText != "0") {
                    auto el = repo.GetElementByID(c->id);
                    el->SetAbstract(c->abstractText);
                    el->Update();
                }
                for (const auto& a : c->attributes)
                    b.addAttribute(c->id, a.name, a.type, {.notes = a.notes, .defaultValue = a.defaultValue});
            }
            create(c);
        }
    };
    create(&doc.root);
    std::function<void(Node*)> classifiers = [&](Node* n) {
        if (n->classifier != nullptr) {
            auto el = repo.GetElementByID(n->id);
            el->SetClassfierID(n->classifier->id);
            el->Update();
        }
        for (auto& c : n->children)
            classifiers(c.get());
    };
    classifiers(&doc.root);
    for (auto& c : doc.connectors) {
        ConnectorOptions o;
        o.name = c->name;
        o.direction = c->direction;
        o.stereotype = c->stereotype;
        o.subtype = c->subtype;
        o.notes = c->notes;
        o.misc = c->misc;
        o.color = c->color;
        o.sequenceNo = c->sequenceNo;
        o.source = {c->sourceEnd.role, c->sourceEnd.card, c->sourceEnd.aggregation,
                    c->sourceEnd.navigable ? std::optional<bool>(true) : std::nullopt};
        o.target = {c->targetEnd.role, c->targetEnd.card, c->targetEnd.aggregation,
                    c->targetEnd.navigable ? std::optional<bool>(true) : std::nullopt};
        c->id = b.addConnector(c->type, objectRowOf(c->sourceNode), objectRowOf(c->targetNode), o);
        if (c->classNode != nullptr) b.makeAssociationClass(c->classNode->id, c->id);
    }
    std::function<void(Node*)> diagrams = [&](Node* n) {
        for (auto& d : n->diagrams) {
            Node* pkg = n;
            while (!pkg->isPackage())
                pkg = pkg->parent;
            d.id = b.addDiagram(pkg->id, d.name, d.type,
                                {.notes = d.notes,
                                 .version = d.version,
                                 .parentElement = n->isElement() ? n->id : 0,
                                 .locked = d.locked,
                                 .showDetails = d.showDetails});
            for (const auto& o : d.objects)
                b.addDiagramObject(d.id, objectRowOf(o.node), {o.left, o.top, o.right, o.bottom}, o.style);
            for (const auto& l : d.links)
                b.addDiagramLink(d.id, l.connector->id, l.hidden);
        }
        for (auto& c : n->children)
            diagrams(c.get());
    };
    diagrams(&doc.root);
    // Connectors that belong to a diagram, now that the diagrams have their ids.
    for (auto& c : doc.connectors) {
        if (c->diagram == nullptr) continue;
        auto con = repo.GetConnectorByID(c->id);
        con->SetDiagramID(c->diagram->id);
        con->Update();
    }
}

} // namespace

void loadFixture(Repository& repo, std::string_view text, std::string_view sourceName) {
    auto doc = Reader(text, std::string(sourceName)).read();
    GestureScope gesture(repo);
    // All or nothing, even inside a longer gesture.
    repo.store()->write([&] { write(*doc, repo); });
}

std::shared_ptr<Repository> importFixture(std::string_view text,
                                          const std::filesystem::path& newRepositoryFile,
                                          std::string_view sourceName) {
    // Read and check the text before any file is created.
    auto doc = Reader(text, std::string(sourceName)).read();
    std::error_code ec;
    if (std::filesystem::exists(newRepositoryFile, ec))
        throw ea::HostError("cannot create repository file '" + newRepositoryFile.string() +
                            "': the file already exists");
    // The repository is written under a temporary name beside the new file and takes its name only once
    // complete, so that no failure (a kill included) ever leaves a partial repository under that name.
    const std::filesystem::path temp = base::temporarySibling(newRepositoryFile, "import");
    auto removeTemp = [&] {
        std::filesystem::remove(temp, ec);
        std::filesystem::remove(temp.string() + "-journal", ec);
    };
    try {
        auto repo = Repository::create(temp);
        try {
            GestureScope gesture(*repo);
            write(*doc, *repo);
            gesture.end();
        } catch (...) {
            repo->close();
            throw;
        }
        repo->close();
        try {
            base::placeNewFile(temp, newRepositoryFile);
        } catch (const std::runtime_error& e) {
            throw ea::HostError(std::string("cannot create repository file: ") + e.what());
        }
    } catch (...) {
        removeTemp();
        throw;
    }
    return Repository::open(newRepositoryFile);
}

std::shared_ptr<Repository> importFixtureFile(const std::filesystem::path& fixtureFile,
                                              const std::filesystem::path& newRepositoryFile) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fixtureFile, ec))
        throw ea::HostError("fixture file '" + fixtureFile.string() + "' is not a regular file");
    std::ifstream in(fixtureFile, std::ios::binary);
    if (!in) throw ea::HostError("cannot read fixture file '" + fixtureFile.string() + "'");
    std::stringstream ss;
    ss << in.rdbuf();
    return importFixture(ss.str(), newRepositoryFile, fixtureFile.filename().string());
}

std::shared_ptr<Repository> importFixtureInMemory(std::string_view text, std::string_view sourceName) {
    auto doc = Reader(text, std::string(sourceName)).read();
    auto repo = Repository::createInMemory();
    GestureScope gesture(*repo);
    write(*doc, *repo);
    return repo;
}

} // namespace orvex::host
