/*
 * Tokenizes help-page markup and renders it as terminal text. readMarkup walks the input once,
 * splitting it into text, tag, comment and declaration tokens. Text and attribute values pass
 * through decodeEntities, which writes each character reference as UTF-8 by way of a UTF-16 string
 * and com::fromWide. hasElementWithId and markupToText both work on readMarkup's tokens: the first
 * looks for an id among start tags, the second feeds the tokens to TextWriter, which collapses
 * blanks and builds lines while tag names decide line breaks, list prefixes and cell separators.
 */
#include "markup.hpp"

#include "platform/com/wide.hpp"

#include <algorithm>
#include <cstdint>
#include <set>

namespace orvex::help {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == ':' || c == '.';
}

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return out;
}

// The UTF-8 text of one code point.
std::string utf8Of(std::uint32_t cp) {
    std::u16string wide;
    // Code points above the BMP become a surrogate pair: 0x1F600 minus 0x10000 is 0xF600, giving
    // 0xD800+0x3D = 0xD83D and 0xDC00+0x200 = 0xDE00.
    if (cp >= 0x10000) {
        wide.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
        wide.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
        wide.push_back(static_cast<char16_t>(cp));
    }
    return com::fromWide(wide);
}

// The code point of a numeric reference body ("233", "xE9"); 0 when it is not one or names no character.
std::uint32_t numericReference(std::string_view body) {
    if (body.empty()) return 0;
    int base = 10;
    if (body[0] == 'x' || body[0] == 'X') {
        base = 16;
        body.remove_prefix(1);
    }
    // At most eight digits keeps v within 32 bits: 99999999 and 0xFFFFFFFF both fit, and larger
    // values are rejected below.
    if (body.empty() || body.size() > 8) return 0;
    std::uint32_t v = 0;
    for (char c : body) {
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        if (d < 0) return 0;
        v = v * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(d);
    }
    // 0 doubles as "not a reference", so "&#0;" is kept as written; values above 0x10FFFF and lone
    // surrogates are rejected too. "xE9" yields 233.
    if (v == 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    return v;
}

// Reads the attributes of a tag from s (the text between the name and the closing '>').
std::vector<std::pair<std::string, std::string>> readAttributes(std::string_view s) {
    std::vector<std::pair<std::string, std::string>> attrs;
    std::size_t i = 0;
    while (i < s.size()) {
        // Skipping '/' keeps the slash of a self-closing tag from being read as an attribute name.
        while (i < s.size() && (isSpace(s[i]) || s[i] == '/'))
            ++i;
        const std::size_t nameStart = i;
        while (i < s.size() && !isSpace(s[i]) && s[i] != '=' && s[i] != '/')
            ++i;
        // A character that starts no name, such as a stray '=', ends the reading, and any
        // attributes after it are left out.
        if (i == nameStart) break;
        std::string name = lower(s.substr(nameStart, i - nameStart));
        while (i < s.size() && isSpace(s[i]))
            ++i;
        std::string value;
        // An attribute without '=', such as "checked", is stored with an empty value.
        if (i < s.size() && s[i] == '=') {
            ++i;
            while (i < s.size() && isSpace(s[i]))
                ++i;
            if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
                const char q = s[i++];
                // An unclosed quote makes the value run to the end of the tag text.
                const auto end = s.find(q, i);
                const std::size_t stop = end == std::string_view::npos ? s.size() : end;
                value = decodeEntities(s.substr(i, stop - i));
                i = end == std::string_view::npos ? s.size() : end + 1;
            } else {
                const std::size_t vs = i;
                // An unquoted value ends only at a blank, so "href=x/" gives "x/".
                while (i < s.size() && !isSpace(s[i]))
                    ++i;
                value = decodeEntities(s.substr(vs, i - vs));
            }
        }
        attrs.emplace_back(std::move(name), std::move(value));
    }
    return attrs;
}

// Finds the '>' that closes a tag starting at from, skipping quoted attribute values.
std::size_t tagEnd(std::string_view s, std::size_t from) {
    // Quotes are tracked so that a '>' inside a quoted value does not close the tag; an unclosed
    // quote yields npos, and readMarkup then treats the '<' as text.
    char quote = 0;
    for (std::size_t i = from; i < s.size(); ++i) {
        const char c = s[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return std::string_view::npos;
}

} // namespace

std::string decodeEntities(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '&') {
            out.push_back(text[i++]);
            continue;
        }
        const auto semi = text.find(';', i + 1);
        // A ';' more than twelve characters away is not taken as the end of a reference, so a
        // stray '&' in prose is kept without scanning far.
        if (semi == std::string_view::npos || semi - i > 12) {
            out.push_back(text[i++]);
            continue;
        }
        const std::string_view body = text.substr(i + 1, semi - i - 1);
        std::uint32_t cp = 0;
        if (body == "amp")
            cp = '&';
        else if (body == "lt")
            cp = '<';
        else if (body == "gt")
            cp = '>';
        else if (body == "quot")
            cp = '"';
        else if (body == "apos")
            cp = '\'';
        else if (body == "nbsp")
            cp = 0xA0;
        else if (!body.empty() && body[0] == '#')
            cp = numericReference(body.substr(1));
        // Unknown names such as "&copy;" are kept: only the '&' is copied and scanning resumes
        // after it, so the rest is copied as plain text.
        if (cp == 0) {
            out.push_back(text[i++]);
            continue;
        }
        // "&nbsp;" becomes the UTF-8 bytes of U+00A0; TextWriter's isSpace does not count them as
        // blanks, so they survive collapsing.
        out += utf8Of(cp);
        i = semi + 1;
    }
    return out;
}

std::vector<MarkupToken> readMarkup(std::string_view s) {
    std::vector<MarkupToken> tokens;
    std::string pendingText;
    // Raw text, including any '<' that opened no tag, is gathered and decoded once at a token
    // boundary, so a reference is always decoded whole.
    const auto flushText = [&] {
        if (pendingText.empty()) return;
        MarkupToken t;
        t.kind = MarkupToken::Kind::Text;
        t.text = decodeEntities(pendingText);
        tokens.push_back(std::move(t));
        pendingText.clear();
    };
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] != '<') {
            const auto next = s.find('<', i);
            const std::size_t stop = next == std::string_view::npos ? s.size() : next;
            pendingText.append(s.substr(i, stop - i));
            i = stop;
            continue;
        }
        // An unclosed comment runs to the end of the input.
        if (s.substr(i, 4) == "<!--") {
            const auto end = s.find("-->", i + 4);
            flushText();
            MarkupToken t;
            t.kind = MarkupToken::Kind::Comment;
            const std::size_t stop = end == std::string_view::npos ? s.size() : end;
            t.text = std::string(s.substr(i + 4, stop - i - 4));
            tokens.push_back(std::move(t));
            i = end == std::string_view::npos ? s.size() : end + 3;
            continue;
        }
        // Covers "<!DOCTYPE ...>" and "<?xml ...?>"; the text runs from after "<!" or "<?" up to
        // the first '>', so for "<?xml?>" it keeps the trailing '?'.
        if (i + 1 < s.size() && (s[i + 1] == '!' || s[i + 1] == '?')) {
            const auto end = s.find('>', i + 2);
            flushText();
            MarkupToken t;
            t.kind = MarkupToken::Kind::Declaration;
            const std::size_t stop = end == std::string_view::npos ? s.size() : end;
            t.text = std::string(s.substr(i + 2, stop - i - 2));
            tokens.push_back(std::move(t));
            i = end == std::string_view::npos ? s.size() : end + 1;
            continue;
        }
        const bool closing = i + 1 < s.size() && s[i + 1] == '/';
        const std::size_t nameStart = i + (closing ? 2 : 1);
        std::size_t nameEnd = nameStart;
        while (nameEnd < s.size() && isNameChar(s[nameEnd]))
            ++nameEnd;
        // No name characters after '<' (as in "a < b") or no closing '>' means this is not a tag.
        const auto end = nameEnd > nameStart ? tagEnd(s, nameEnd) : std::string_view::npos;
        if (end == std::string_view::npos) {
            // Not a tag: the '<' is text.
            pendingText.push_back('<');
            ++i;
            continue;
        }
        flushText();
        MarkupToken t;
        t.kind = closing ? MarkupToken::Kind::EndTag : MarkupToken::Kind::StartTag;
        t.name = lower(s.substr(nameStart, nameEnd - nameStart));
        std::string_view rest = s.substr(nameEnd, end - nameEnd);
        if (!closing) {
            const auto last = rest.find_last_not_of(" \t\r\n\f");
            // "<br/>" leaves rest as "/", so the tag is marked self-closing; blanks before the '>'
            // are ignored.
            t.selfClosing = last != std::string_view::npos && rest[last] == '/';
            t.attributes = readAttributes(rest);
        }
        tokens.push_back(std::move(t));
        i = end + 1;
    }
    flushText();
    return tokens;
}

bool hasElementWithId(std::string_view markup, std::string_view id) {
    // Each call tokenizes the whole page; the id must match exactly, case included, on any start
    // tag.
    for (const auto& t : readMarkup(markup)) {
        if (t.kind != MarkupToken::Kind::StartTag) continue;
        for (const auto& [name, value] : t.attributes)
            if (name == "id" && value == id) return true;
    }
    return false;
}

namespace {

// Builds the text line by line.
class TextWriter {
public:
    void text(std::string_view s) {
        for (char c : s) {
            if (isSpace(c)) {
                pendingSpace_ = true;
                continue;
            }
            // The first visible character of a line starts it with the waiting prefix; blanks
            // before it are dropped because started_ is still false.
            if (line_.empty()) {
                line_ = prefix_;
                prefix_.clear();
                started_ = true;
            } else if (pendingSpace_ && started_) {
                line_.push_back(' ');
            }
            pendingSpace_ = false;
            line_.push_back(c);
        }
    }
    // Ends the current line; the next text starts a new one with prefix.
    void newline(std::string prefix = {}) {
        // Empty lines are not stored here, so consecutive breaks make a single line break.
        if (!line_.empty()) lines_.push_back(line_);
        line_.clear();
        started_ = false;
        pendingSpace_ = false;
        prefix_ = std::move(prefix);
    }
    void blankLine() {
        newline();
        // Adds an empty line only after text, so headings never produce two blank lines in a row
        // or one at the very start.
        if (!lines_.empty() && !lines_.back().empty()) lines_.push_back({});
    }
    // Text on the current line that must stand apart from what precedes it (a table cell separator).
    void separator(std::string_view s) {
        // Ignored on an empty line, so a row whose first cell is empty gets no leading " | ".
        if (line_.empty()) return;
        line_.append(s);
        // Clears the pending blank so the separator is not followed by an extra space.
        pendingSpace_ = false;
    }
    std::string finish() {
        newline();
        // Trailing blank lines are dropped; each kept line ends in '\n', and a page with no text
        // gives "".
        while (!lines_.empty() && lines_.back().empty())
            lines_.pop_back();
        std::string out;
        for (const auto& l : lines_) {
            out += l;
            out += '\n';
        }
        return out;
    }

private:
    std::vector<std::string> lines_;
    std::string line_;
    std::string prefix_;
    bool pendingSpace_ = false;
    bool started_ = false;
};

bool isHeading(const std::string& n) {
    // Matches "h1" to "h6"; names arrive already in lower case.
    return n.size() == 2 && n[0] == 'h' && n[1] >= '1' && n[1] <= '6';
}

} // namespace

std::string markupToText(std::string_view markup) {
    static const std::set<std::string> kBlocks = {
        "p",       "div",  "ul",   "ol",      "dl",      "table",      "section", "article", "header",
        "footer",  "nav",  "main", "aside",   "pre",     "blockquote", "hr",      "figure",  "figcaption",
        "caption", "body", "html", "address", "details", "summary",    "thead",   "tbody",   "tfoot"};
    static const std::set<std::string> kSkipped = {"head", "style", "script", "title", "template"};
    TextWriter w;
    // A counter rather than a flag, so nested skipped elements end only at the outermost end tag;
    // a self-closing start does not count.
    int skipping = 0;
    int listDepth = 0;
    bool firstCell = true;
    for (const auto& t : readMarkup(markup)) {
        if (t.kind == MarkupToken::Kind::Comment || t.kind == MarkupToken::Kind::Declaration) continue;
        const bool start = t.kind == MarkupToken::Kind::StartTag;
        const bool end = t.kind == MarkupToken::Kind::EndTag;
        if ((start || end) && kSkipped.count(t.name) != 0) {
            if (start && !t.selfClosing) ++skipping;
            if (end && skipping > 0) --skipping;
            continue;
        }
        if (skipping > 0) continue;
        if (t.kind == MarkupToken::Kind::Text) {
            w.text(t.text);
            continue;
        }
        const std::string& n = t.name;
        if (isHeading(n)) {
            if (start)
                w.blankLine();
            else
                w.newline();
        } else if (n == "li") {
            if (start)
                w.newline(std::string(2 * static_cast<std::size_t>(std::max(0, listDepth - 1)), ' ') + "- ");
            else
                w.newline();
        } else if (n == "ul" || n == "ol") {
            // Start tags add a level and end tags remove one, never going below zero, so a stray
            // end tag cannot make the indent negative.
            listDepth = std::max(0, listDepth + (start && !t.selfClosing ? 1 : end ? -1 : 0));
            w.newline();
        } else if (n == "dt") {
            w.newline();
        } else if (n == "dd") {
            if (start)
                w.newline("  ");
            else
                w.newline();
        } else if (n == "tr") {
            w.newline();
            // Reset per row so each row's first cell has no separator before it.
            firstCell = true;
        } else if (n == "td" || n == "th") {
            if (start) {
                // "<tr><td>a</td><td>b</td></tr>" gives the line "a | b".
                if (!firstCell) w.separator(" | ");
                firstCell = false;
            }
        } else if (n == "br") {
            w.newline();
        } else if (kBlocks.count(n) != 0) {
            // Tags not listed, such as span, a or b, are inline and break no line.
            w.newline();
        }
    }
    return w.finish();
}

} // namespace orvex::help
