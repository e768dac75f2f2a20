#pragma once
// Names read from a file can be of any length; lines that show them (the transcript, the compiler's
// messages, error texts) shorten absurd ones so that each line stays readable and its cost stays linear.
// The file itself is never changed.
#include <string>
#include <string_view>

namespace orvex::base {

// Names longer than this many bytes are shown shortened.
inline constexpr std::size_t kLongestShownName = 200;

// The name as shown: unchanged up to `longest` bytes; otherwise its first bytes (never splitting a UTF-8
// character), "…" and the number of bytes left out, as in "Cliente…(+999800 bytes)".
inline std::string shownName(std::string_view name, std::size_t longest = kLongestShownName) {
    if (name.size() <= longest) return std::string(name);
    std::size_t keep = longest;
    // Back up to the start of a UTF-8 character (continuation bytes are 10xxxxxx).
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep;
    return std::string(name.substr(0, keep)) + "\xE2\x80\xA6(+" + std::to_string(name.size() - keep) +
           " bytes)";
}

// Longer texts than this (a message naming several long names) are cut as a whole.
inline constexpr std::size_t kLongestShownText = 4000;

// A text as shown on one line: each run of non-blank bytes longer than kLongestShownName shortened as
// shownName does, and the rest cut once the text shown passes kLongestShownText bytes. Linear in the
// text's length; short texts are returned as they are.
inline std::string shownText(std::string_view text) {
    if (text.size() <= kLongestShownName) return std::string(text);
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (out.size() >= kLongestShownText)
            return out + "\xE2\x80\xA6(+" + std::to_string(text.size() - i) + " bytes)";
        std::size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != '\n')
            ++j;
        out += shownName(text.substr(i, j - i));
        if (j < text.size()) out += text[j++];
        i = j;
    }
    return out;
}

} // namespace orvex::base
