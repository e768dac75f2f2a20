/*
 * Formats an HRESULT as 0x and eight capital hex digits, negative codes included.
 */
#include "platform/com/hresult.hpp"

#include <cstdio>

namespace orvex::com {

std::string hresultToString(HRESULT hr) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(static_cast<std::uint32_t>(hr)));
    return buf;
}

} // namespace orvex::com
