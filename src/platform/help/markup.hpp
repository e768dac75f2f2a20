#pragma once
// A small, lenient reader of the help pages' markup (HTML written in an XML-compatible style): enough to
// find an element by id and to turn a page into plain text for a terminal. It validates nothing; a '<'
// that opens no tag is read as text.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvex::help {

struct MarkupToken {
    enum class Kind { Text, StartTag, EndTag, Comment, Declaration };
    Kind kind = Kind::Text;
    std::string name;                                            // tag name in lower case (StartTag, EndTag)
    std::vector<std::pair<std::string, std::string>> attributes; // names in lower case, values decoded
    bool selfClosing = false;
    std::string text; // Text: decoded; Comment and Declaration: raw content
};

std::vector<MarkupToken> readMarkup(std::string_view markup);

// Replaces character references: &amp; &lt; &gt; &quot; &apos; &nbsp; and numeric ones (&#233; &#xE9;).
// Anything else is kept as written.
std::string decodeEntities(std::string_view text);

// Whether some element carries the attribute id with exactly this value.
bool hasElementWithId(std::string_view markup, std::string_view id);

// The page as plain text for a terminal: head, style and script left out, entities decoded, blanks
// collapsed; headings, paragraphs, list items (with "- "), definition terms and table rows (cells joined
// by " | ") on their own lines, a blank line before each heading.
std::string markupToText(std::string_view markup);

} // namespace orvex::help
