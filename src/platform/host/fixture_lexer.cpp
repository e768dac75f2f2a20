// Splitting fixture text into lines: the indentation of each line and its tokens (words, quoted texts with
// their escapes, '=', '(', ')', ':'), with comments and blank lines dropped.
#include "platform/host/fixture_reader.hpp"

namespace orvex::host::fixture {

// Reads a quoted text from just after its opening quote and leaves i just past the closing one,
// decoding the escapes \n, \t, \" and \\; any other escape, or a line that ends before the closing
// quote, raises a problem for line `number`.
std::string Reader::quotedText(std::string_view raw, std::size_t& i, int number) const {
    std::string s;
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
    return s;
}

std::vector<Line> Reader::lex() {
    std::vector<Line> lines;
    std::size_t pos = 0;
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos = 3; // a byte-order mark some editors write
    int number = 0;
    // The <= lets a last line without a final newline be read; a text ending in a newline yields
    // one more empty line, which is dropped below.
    while (pos <= text_.size()) {
        std::size_t end = text_.find('\n', pos);
        if (end == std::string_view::npos) end = text_.size();
        std::string_view raw = text_.substr(pos, end - pos);
        pos = end + 1;
        // Every physical line is counted, blank and comment lines included, so a problem's number
        // matches the line an editor shows.
        ++number;
        // Lines ending in CRLF lose the carriage return, so such text lexes like LF text.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        Line line;
        line.number = number;
        std::size_t i = 0;
        try {
            while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t'))
                ++i;
            // The indent is stored before the tab check, so a line refused for tabs still nests by
            // its indentation when the reader reports it.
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
                // A colon is a token only before a space or the line's end: in "nombre: string" it
                // splits off, while in "a:b" it stays inside the word.
                if (c == ':' && (i + 1 == raw.size() || raw[i + 1] == ' ')) {
                    line.tokens.push_back({Tok::Colon, ":"});
                    ++i;
                    continue;
                }
                if (c == '"') {
                    // ++i steps over the opening quote; quotedText moves i past the closing one.
                    line.tokens.push_back({Tok::Quoted, quotedText(raw, ++i, number)});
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

} // namespace orvex::host::fixture
