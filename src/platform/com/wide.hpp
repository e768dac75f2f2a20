#pragma once
// Wide (UTF-16) strings exist only at the COM boundary; the system works in UTF-8.
#include <string>
#include <string_view>

namespace orvex::com {

using WideString = std::u16string;

WideString toWide(std::string_view utf8);
std::string fromWide(std::u16string_view wide);

} // namespace orvex::com
