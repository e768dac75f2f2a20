/*
 * Estimates text width from a fixed per-character table of em widths, then uses that estimate to
 * size text boxes, clean lines, shorten them with kEllipsis, wrap paragraphs and strip note
 * markup. Each public function decodes UTF-8 into code points through the UTF-16 conversion of the
 * COM boundary, works on code points so that no multi-byte sequence is ever cut, and re-encodes
 * the result. estimateTextWidth is the only measure: ellipsize measures with it, and wrapText
 * measures with it and finishes every line through ellipsize, so a returned line never exceeds its
 * width by this estimate.
 */
#include "platform/render/text_metrics.hpp"

#include "platform/com/wide.hpp"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace orvex::render {

namespace {

// Advance widths of DejaVu Sans for the printable ASCII characters, in ems.
constexpr std::array<double, 95> kAscii = {
    0.318, 0.401, 0.460, 0.838, 0.636, 0.950, 0.780, 0.275, 0.390, 0.390, 0.500, 0.838, 0.318, 0.361,
    0.318, 0.337, 0.636, 0.636, 0.636, 0.636, 0.636, 0.636, 0.636, 0.636, 0.636, 0.636, 0.337, 0.337,
    0.838, 0.838, 0.838, 0.531, 1.000, 0.684, 0.686, 0.698, 0.770, 0.632, 0.575, 0.775, 0.752, 0.295,
    0.295, 0.656, 0.557, 0.863, 0.748, 0.787, 0.603, 0.787, 0.695, 0.635, 0.611, 0.732, 0.684, 0.989,
    0.685, 0.611, 0.685, 0.390, 0.337, 0.390, 0.838, 0.500, 0.500, 0.613, 0.635, 0.550, 0.635, 0.615,
    0.352, 0.635, 0.634, 0.278, 0.278, 0.579, 0.278, 0.974, 0.634, 0.612, 0.635, 0.635, 0.411, 0.521,
    0.392, 0.634, 0.592, 0.818, 0.592, 0.592, 0.525, 0.636, 0.337, 0.636, 0.838};
// Other fonts a viewer may fall back to are somewhat wider.
constexpr double kSpare = 1.06;
// Factor applied on top of kSpare for bold text; e.g. a width-1.0 character at 10 px is 10.6 px
// regular and 11.872 px bold.
constexpr double kBold = 1.12;
const std::string kEllipsis = "\xE2\x80\xA6";

// The code points of UTF-8 text. The conversion the COM boundary uses turns malformed input into U+FFFD.
std::u32string decode(std::string_view utf8) {
    // Malformed bytes are already replaced here, so everything after this sees only UTF-16 units.
    const auto wide = com::toWide(utf8);
    std::u32string out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const char16_t c = wide[i];
        // A high surrogate followed by a low surrogate joins into one code point, e.g. 0xD83D,
        // 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
            wide[i + 1] <= 0xDFFF) {
            out += static_cast<char32_t>(0x10000 + ((c - 0xD800) << 10) + (wide[i + 1] - 0xDC00));
            ++i;
        } else {
            // Lone surrogates and every BMP unit pass through unchanged as code points.
            out += c;
        }
    }
    return out;
}

// Inverse of decode: code points at or above 0x10000 split into a surrogate pair (0x1F600 gives
// 0xD83D, 0xDE00), then the UTF-16 goes back to UTF-8.
std::string encode(std::u32string_view cps) {
    std::u16string wide;
    for (char32_t cp : cps) {
        if (cp >= 0x10000) {
            wide += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            wide += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            wide += static_cast<char16_t>(cp);
        }
    }
    return com::fromWide(wide);
}

// Order matters: printable ASCII comes from the table, and the later range tests only see what the
// earlier ones let through, so 0x250 to 0x10FF outside the combining marks falls to 0.75, and
// U+FFFD counts 1.0.
double charWidth(char32_t cp) {
    if (cp >= 32 && cp < 127) return kAscii[cp - 32];
    if (cp >= 0x300 && cp < 0x370) return 0; // combining marks
    if (cp == 0x2026) return 1.0;            // …
    if (cp == 0xAB || cp == 0xBB) return 0.557;
    // Covers 0x7F to 0x24F apart from the guillemets above, e.g. U+00E9 counts 0.70 em, 7.42 px at
    // 10 px.
    if (cp < 0x250) return 0.70;  // accented Latin letters
    if (cp >= 0x1100) return 1.0; // wide scripts, symbols
    return 0.75;
}

bool isControl(char32_t cp) {
    // C0 controls, DEL and the C1 range, plus the two noncharacters U+FFFE and U+FFFF.
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0xFFFE || cp == 0xFFFF;
}

// The code points of a clean line, one string each.
std::vector<std::string> codePoints(std::string_view s) {
    // One UTF-8 string per code point, so callers can add or drop whole characters by plain string
    // concatenation.
    std::vector<std::string> out;
    for (char32_t cp : decode(s))
        out.push_back(encode(std::u32string(1, cp)));
    return out;
}

} // namespace

double estimateTextWidth(std::string_view utf8, double fontSize, bool bold) {
    double ems = 0;
    for (char32_t cp : decode(utf8))
        ems += charWidth(cp);
    // Width in px is ems times size times the spare factor, e.g. two wide characters at 12 px give
    // 2 * 12 * 1.06 = 25.44.
    return ems * fontSize * kSpare * (bold ? kBold : 1.0);
}

double lineHeight(double fontSize) {
    return fontSize * 1.3;
}

Box textBox(double x, double baseline, Anchor anchor, double fontSize, bool bold, std::string_view utf8) {
    const double w = estimateTextWidth(utf8, fontSize, bold);
    double left = x;
    if (anchor == Anchor::Middle) left = x - w / 2;
    if (anchor == Anchor::End) left = x - w;
    // The box spans from 0.95 of the font size above the baseline to 0.25 below; e.g. x = 100,
    // Middle, w = 20, size 10 gives left 90, right 110, top baseline - 9.5, bottom baseline + 2.5.
    return {left, baseline - fontSize * 0.95, left + w, baseline + fontSize * 0.25};
}

std::string cleanLine(std::string_view utf8) {
    std::u32string out;
    bool blank = false;
    for (char32_t cp : decode(utf8)) {
        // Controls (including '\n' and '\t') and U+00A0 all count as blanks.
        if (isControl(cp) || cp == 0xA0) cp = ' ';
        if (cp == ' ') {
            // A blank is only remembered once something has been written, so leading blanks
            // vanish; it is emitted only before the next non-blank, so trailing blanks vanish and
            // runs become one, e.g. "  a \t b\n" becomes "a b".
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += cp;
    }
    return encode(out);
}

std::string ellipsize(std::string_view line, double maxWidth, double fontSize, bool bold) {
    // Text that fits comes back byte for byte, without being cleaned.
    if (estimateTextWidth(line, fontSize, bold) <= maxWidth) return std::string(line);
    const auto cps = codePoints(line);
    std::string kept;
    const double room = maxWidth - estimateTextWidth(kEllipsis, fontSize, bold);
    // When even kEllipsis alone is wider than maxWidth the result is empty.
    if (room < 0) return {};
    for (const auto& cp : cps) {
        // Greedy: characters are kept from the start until the first one that would overflow the
        // room left for kEllipsis; nothing after it is tried.
        if (estimateTextWidth(kept + cp, fontSize, bold) > room) break;
        kept += cp;
    }
    // Trailing spaces go byte by byte, which cannot cut a UTF-8 sequence since a space byte never
    // occurs inside one.
    while (!kept.empty() && kept.back() == ' ')
        kept.pop_back();
    return kept + kEllipsis;
}

std::vector<std::string> wrapText(std::string_view text, double maxWidth, double fontSize, bool bold,
                                  std::size_t maxLines) {
    std::vector<std::string> lines;
    if (maxLines == 0) return lines;
    // Words, with an empty word standing for a paragraph break.
    std::vector<std::string> words;
    std::size_t start = 0;
    // The '<=' runs one last pass after a final '\n' and one pass for empty text, each giving an
    // empty paragraph.
    while (start <= text.size()) {
        std::size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) nl = text.size();
        const std::string para = cleanLine(text.substr(start, nl - start));
        // A paragraph-break marker goes before every paragraph but the first one that yields
        // words; blank paragraphs add markers that later collapse, since a break with an empty
        // current line emits nothing.
        if (!words.empty()) words.emplace_back();
        std::size_t p = 0;
        while (p < para.size()) {
            std::size_t sp = para.find(' ', p);
            if (sp == std::string::npos) sp = para.size();
            words.push_back(para.substr(p, sp - p));
            p = sp + 1;
        }
        start = nl + 1;
    }
    // Break markers left at the end would only end lines that are already ended.
    while (!words.empty() && words.back().empty())
        words.pop_back();

    std::string current;
    bool truncated = false;
    // Adding a line once maxLines is reached drops it instead, and records the loss only if the
    // dropped text was non-empty.
    auto flush = [&]() {
        if (lines.size() >= maxLines) {
            truncated = truncated || !current.empty();
            return;
        }
        lines.push_back(current);
    };
    for (const auto& w : words) {
        if (lines.size() >= maxLines) {
            truncated = true;
            break;
        }
        if (w.empty()) { // paragraph break
            if (!current.empty()) {
                flush();
                current.clear();
            }
            continue;
        }
        // Words are joined with one space; the cleaned paragraphs hold no other blanks.
        const std::string joined = current.empty() ? w : current + " " + w;
        if (estimateTextWidth(joined, fontSize, bold) <= maxWidth) {
            current = joined;
            continue;
        }
        // A word that does not fit first ends the current line, then is measured alone: if it
        // still does not fit it is split below, else it starts the next line.
        if (!current.empty()) {
            flush();
            current.clear();
            if (lines.size() >= maxLines) {
                truncated = true;
                break;
            }
        }
        // A word longer than a line is split, where possible after '_', '-', '.' or '/', or before the
        // capital of a camel-case word; else between any two characters.
        std::vector<std::string> piece;
        auto joinPiece = [](const std::vector<std::string>& cps, std::size_t from, std::size_t to) {
            std::string out;
            for (std::size_t k = from; k < to; ++k)
                out += cps[k];
            return out;
        };
        // The first character of a piece is always accepted, so a single character wider than
        // maxWidth still makes progress and is shortened later by ellipsize.
        for (const auto& cp : codePoints(w)) {
            if (!piece.empty() &&
                estimateTextWidth(joinPiece(piece, 0, piece.size()) + cp, fontSize, bold) > maxWidth) {
                std::size_t cut = piece.size();
                // The search runs from the end down to a third of the piece, so a preferred cut
                // never leaves a line shorter than a third of the piece; with no match cut stays
                // at piece.size() and the whole piece becomes the line.
                for (std::size_t k = piece.size() - 1; k >= std::max<std::size_t>(1, piece.size() / 3); --k) {
                    // A multi-byte character is treated as the lower-case letter 'a': it is never
                    // punctuation, but may precede a camel-case break.
                    const char before = piece[k - 1].size() == 1 ? piece[k - 1][0] : 'a';
                    const char at = piece[k].size() == 1 ? piece[k][0] : 'a';
                    const bool punctuation = before == '_' || before == '-' || before == '.' || before == '/';
                    const bool camel = std::islower(static_cast<unsigned char>(before)) &&
                                       std::isupper(static_cast<unsigned char>(at));
                    if (punctuation || camel) {
                        // Cutting at k puts piece[k] on the next line, so the break falls after
                        // punctuation and before the capital, e.g. "fooBar" splits into "foo" and
                        // "Bar".
                        cut = k;
                        break;
                    }
                }
                current = joinPiece(piece, 0, cut);
                flush();
                current.clear();
                piece.erase(piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(cut));
                if (lines.size() >= maxLines) {
                    truncated = true;
                    break;
                }
            }
            piece.push_back(cp);
        }
        if (lines.size() >= maxLines) break;
        // The tail of a split word becomes the current line and may still be joined with the
        // following words.
        current = joinPiece(piece, 0, piece.size());
    }
    if (!current.empty() && lines.size() < maxLines)
        lines.push_back(current);
    else if (!current.empty())
        truncated = true;
    if (truncated && !lines.empty())
        lines.back() = ellipsize(lines.back() + kEllipsis, maxWidth, fontSize, bold);
    for (auto& l : lines)
        l = ellipsize(l, maxWidth, fontSize, bold);
    return lines;
}

std::string plainNoteText(std::string_view notes) {
    std::string out;
    for (std::size_t i = 0; i < notes.size();) {
        const char c = notes[i];
        if (c == '<' && i + 1 < notes.size() &&
            (std::isalpha(static_cast<unsigned char>(notes[i + 1])) || notes[i + 1] == '/')) {
            // A '<' not followed by a letter or '/' or never closed by '>' stays as literal text.
            const auto close = notes.find('>', i);
            if (close != std::string_view::npos) {
                std::string tag(notes.substr(i + 1, close - i - 1));
                for (auto& ch : tag)
                    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                // Matching is on the lowercased tag text, so any tag beginning with "br", such as
                // "BR/", and closing p, li and div tags each give one line break; every other tag
                // just disappears.
                if (tag.rfind("br", 0) == 0 || tag == "/p" || tag == "/li" || tag == "/div") out += '\n';
                i = close + 1;
                continue;
            }
        }
        if (c == '&') {
            const auto semi = notes.find(';', i);
            // The ';' must be at most 8 bytes past the '&'; an unknown name or a rejected number
            // leaves rep empty and the '&' is copied as text.
            if (semi != std::string_view::npos && semi - i <= 8) {
                const std::string_view name = notes.substr(i + 1, semi - i - 1);
                std::string rep;
                if (name == "lt")
                    rep = "<";
                else if (name == "gt")
                    rep = ">";
                else if (name == "amp")
                    rep = "&";
                else if (name == "quot")
                    rep = "\"";
                else if (name == "apos")
                    rep = "'";
                else if (name == "nbsp")
                    rep = " ";
                else if (name.size() > 1 && name[0] == '#') {
                    const bool hex = name[1] == 'x' || name[1] == 'X';
                    const std::string digits(name.substr(hex ? 2 : 1));
                    char* end = nullptr;
                    const unsigned long v = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
                    // Numeric references must parse completely and fall within 1 to 0x10FFFF, e.g.
                    // "#x41" and "#65" give the same code point while "#0" is kept as text.
                    if (!digits.empty() && end != nullptr && *end == '\0' && v > 0 && v <= 0x10FFFF)
                        rep = encode(std::u32string(1, static_cast<char32_t>(v)));
                }
                if (!rep.empty()) {
                    out += rep;
                    i = semi + 1;
                    continue;
                }
            }
        }
        // Carriage returns become line breaks.
        out += c == '\r' ? '\n' : c;
        ++i;
    }
    return out;
}

} // namespace orvex::render
