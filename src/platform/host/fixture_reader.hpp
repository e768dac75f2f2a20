#pragma once
// The fixture reader, shared by its source files: the tokens and lines of the text, and the reader that
// turns them into a document, collecting every problem of the text. Internal to the host stand-in.
#include "platform/host/fixture.hpp"
#include "platform/host/fixture_model.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvex::host::fixture {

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
    // The quoted text that starts after the opening '"' at raw[i], its escapes replaced; i ends after the
    // closing '"'.
    std::string quotedText(std::string_view raw, std::size_t& i, int number) const;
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

    Node* parsePackage(Node* parent);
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

// Throws FixtureError with the problems in line order, at most kMostFixtureProblems of them.
[[noreturn]] void throwFixtureProblems(const std::string& source, std::vector<FixtureProblem> problems);

} // namespace orvex::host::fixture
