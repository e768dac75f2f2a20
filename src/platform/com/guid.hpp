#pragma once
// Interface and class identifiers in their braced text form.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvex::com {

struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};

    // Parses "{8-4-4-4-12}" (braces optional, hex digits of any case).
    static std::optional<Guid> parse(std::string_view text);
    // Parses a literal known to be valid; a malformed one is a programming error (throws std::logic_error).
    static Guid of(std::string_view text);
    // A fresh random GUID.
    static Guid generate();
    // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in capitals.
    std::string toString() const;

    friend bool operator==(const Guid&, const Guid&) = default;
    friend auto operator<=>(const Guid&, const Guid&) = default;
};

// IID of IUnknown and IDispatch.
inline const Guid IID_IUnknown = Guid::of("{00000000-0000-0000-C000-000000000046}");
inline const Guid IID_IDispatch = Guid::of("{00020400-0000-0000-C000-000000000046}");
inline const Guid IID_IConnectionPointContainer = Guid::of("{B196B284-BAB4-101A-B69C-00AA00341D07}");
inline const Guid IID_IConnectionPoint = Guid::of("{B196B286-BAB4-101A-B69C-00AA00341D07}");

} // namespace orvex::com
