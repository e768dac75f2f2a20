#pragma once
// Comparisons of names that the host and the user spell freely.
#include <string_view>

namespace orvex::base {

// Equal when compared without regard to ASCII letter case ("Int", "INT" and "int"); basic type names and
// the host's keywords are ASCII.
constexpr bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

} // namespace orvex::base
