#pragma once
// How much room a text takes. The renderer cannot ask a font, so widths are estimated per character from
// the metrics of DejaVu Sans (the first font the pictures ask for), with a little to spare; every layout
// decision (shortening, wrapping, label placement, the canvas size) uses this one estimate, and tests
// compute text boxes from it too.
#include "platform/render/geometry.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::render {

enum class Anchor { Start, Middle, End };

// The width of one line of UTF-8 text at a font size (px); bold text is wider.
double estimateTextWidth(std::string_view utf8, double fontSize, bool bold = false);
// The distance between two baselines.
double lineHeight(double fontSize);
// The box a line of text covers when drawn at (x, baseline) with that anchor.
Box textBox(double x, double baseline, Anchor anchor, double fontSize, bool bold, std::string_view utf8);

// The text as one clean line: invalid UTF-8 becomes U+FFFD, control characters and line breaks become
// blanks, runs of blanks collapse, and the ends are trimmed.
std::string cleanLine(std::string_view utf8);
// The text kept to maxWidth, ending in "…" when it had to be shortened ("" when not even that fits).
std::string ellipsize(std::string_view line, double maxWidth, double fontSize, bool bold = false);
// The text broken into at most maxLines lines of at most maxWidth (words are split only when one alone is
// too long); the last line ends in "…" when text was left out. Paragraph breaks ('\n') are kept.
std::vector<std::string> wrapText(std::string_view text, double maxWidth, double fontSize, bool bold,
                                  std::size_t maxLines);
// The readable text of a host note, which may hold the host's light markup (<b>, <font …>, <p>, &nbsp;):
// tags are dropped (paragraphs and <br> become line breaks) and entities decoded.
std::string plainNoteText(std::string_view notes);

} // namespace orvex::render
