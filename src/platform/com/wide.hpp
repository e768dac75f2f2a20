#pragma once
// Wide (UTF-16) strings exist only at the COM boundary; the system works in UTF-8.
#include <string>
#include <string_view>

namespace orvex::com {

using WideString = std::u16string;

// Malformed input (bad UTF-8, unpaired surrogates) becomes U+FFFD rather than failing.
WideString toWide(std::string_view utf8);
std::string fromWide(std::u16string_view wide);

// UTF-8 text with ASCII and Latin-1 capitals (A-Z, À-Þ except ×) turned into small letters, for comparisons
// made without regard to case.
std::string foldCase(std::string_view utf8);
bool equalsNoCase(std::string_view a, std::string_view b);

} // namespace orvex::com
