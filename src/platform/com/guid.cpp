/*
 * Parses, formats and randomly generates GUIDs. parse checks the length and dash positions, then
 * reads each hex group into its field with readHex; toString writes the same layout back in braces
 * with capital digits. generate draws two 64-bit values from a per-thread Mersenne Twister seeded
 * once from random_device.
 */
#include "platform/com/guid.hpp"

#include <cstdio>
#include <random>
#include <stdexcept>

namespace orvex::com {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // -1 marks a character that is not a hex digit; readHex then rejects the text.
    return -1;
}

// Reads `digits` hex digits at text[pos]; false when any is not a hex digit.
bool readHex(std::string_view text, std::size_t pos, int digits, std::uint64_t& out) {
    // No bounds check: the caller must have checked the length first. Digits are read most
    // significant first, so "1F" gives 0x1F.
    out = 0;
    for (int k = 0; k < digits; ++k) {
        const int v = hexValue(text[pos + static_cast<std::size_t>(k)]);
        if (v < 0) return false;
        out = (out << 4) | static_cast<std::uint64_t>(v);
    }
    return true;
}

} // namespace

std::optional<Guid> Guid::parse(std::string_view text) {
    // Braces are stripped only when both are present; 38 characters without them are rejected.
    if (text.size() == 38) {
        if (text.front() != '{' || text.back() != '}') return std::nullopt;
        text = text.substr(1, 36);
    }
    if (text.size() != 36) return std::nullopt;
    // Checked before any read, which keeps every readHex index within the 36 characters.
    if (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') return std::nullopt;
    Guid g;
    std::uint64_t v = 0;
    if (!readHex(text, 0, 8, v)) return std::nullopt;
    g.data1 = static_cast<std::uint32_t>(v);
    if (!readHex(text, 9, 4, v)) return std::nullopt;
    g.data2 = static_cast<std::uint16_t>(v);
    if (!readHex(text, 14, 4, v)) return std::nullopt;
    g.data3 = static_cast<std::uint16_t>(v);
    // The fourth group fills data4[0] and data4[1]; the last group fills data4[2..7] from offsets
    // 24, 26, ... 34.
    if (!readHex(text, 19, 2, v)) return std::nullopt;
    g.data4[0] = static_cast<std::uint8_t>(v);
    if (!readHex(text, 21, 2, v)) return std::nullopt;
    g.data4[1] = static_cast<std::uint8_t>(v);
    for (std::size_t k = 0; k < 6; ++k) {
        if (!readHex(text, 24 + 2 * k, 2, v)) return std::nullopt;
        g.data4[2 + k] = static_cast<std::uint8_t>(v);
    }
    return g;
}

Guid Guid::of(std::string_view text) {
    auto g = parse(text);
    if (!g) throw std::logic_error("malformed GUID literal: " + std::string(text));
    return *g;
}

Guid Guid::generate() {
    // The lambda runs once per thread, on that thread's first call.
    thread_local std::mt19937_64 engine{[] {
        std::random_device rd;
        std::seed_seq seq{rd(), rd(), rd(), rd()};
        return std::mt19937_64(seq);
    }()};
    const std::uint64_t hi = engine();
    const std::uint64_t lo = engine();
    Guid g;
    // data1 takes bits 32-63 of hi and data2 bits 16-31; data3 takes bits 0-11 plus the version
    // nibble, so bits 12-15 go unused.
    g.data1 = static_cast<std::uint32_t>(hi >> 32);
    g.data2 = static_cast<std::uint16_t>(hi >> 16);
    // Version 4 (random) and the RFC 4122 variant.
    g.data3 = static_cast<std::uint16_t>((hi & 0x0FFF) | 0x4000);
    for (std::size_t k = 0; k < 8; ++k)
        g.data4[k] = static_cast<std::uint8_t>(lo >> (56 - 8 * k));
    // Forces the top two bits of data4[0] to binary 10.
    g.data4[0] = static_cast<std::uint8_t>((g.data4[0] & 0x3F) | 0x80);
    return g;
}

std::string Guid::toString() const {
    // 38 characters plus the terminator fit in 40.
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(data1), static_cast<unsigned>(data2), static_cast<unsigned>(data3),
                  data4[0], data4[1], data4[2], data4[3], data4[4], data4[5], data4[6], data4[7]);
    return buf;
}

} // namespace orvex::com
