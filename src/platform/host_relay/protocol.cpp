/*
 * Encodes and decodes relay messages. Writer appends little-endian fields to a byte string that
 * begins with the message's op byte, and sendFrame puts that string's 32-bit length in front of
 * it. readFrame takes one length-prefixed body off a socket, and Reader walks that body with a
 * cursor. Every Reader read goes through take, which throws RelayError rather than read past the
 * end, so a cut-off or lying message fails as a protocol error. writeVariant and readVariant map
 * com::Variant values to a tag and a payload, and objects become side-and-handle pairs through the
 * caller's put and get callbacks.
 */
#include "platform/host_relay/protocol.hpp"

#include <cstring>

namespace orvex::host_relay {

// Low byte first: 0x1234 goes out as 0x34 and then 0x12, the order Reader::u16 puts back together.
void Writer::u16(std::uint16_t v) {
    u8(static_cast<std::uint8_t>(v & 0xFF));
    u8(static_cast<std::uint8_t>(v >> 8));
}

// The shifts are 0, 8, 16 and 24 bits in turn, so 0x01020304 is written as 04 03 02 01.
void Writer::u32(std::uint32_t v) {
    for (int k = 0; k < 4; ++k)
        u8(static_cast<std::uint8_t>((v >> (8 * k)) & 0xFF));
}

// The count is of UTF-16 code units, not characters, and Reader::wide reads it back through
// count(2).
void Writer::wide(const com::WideString& s) {
    u32(static_cast<std::uint32_t>(s.size()));
    for (char16_t c : s)
        u16(static_cast<std::uint16_t>(c));
}

// One side byte, then a four-byte handle: five bytes in all.
void Writer::object(ObjectRef o) {
    u8(static_cast<std::uint8_t>(o.side));
    u32(o.handle);
}

// at_ never exceeds bytes_.size(), so the subtraction cannot wrap, and testing the remaining bytes
// instead of at_ + n avoids overflow for a huge n. The returned pointer is into bytes_.
const char* Reader::take(std::size_t n) {
    if (bytes_.size() - at_ < n) throw RelayError("a relay message ends too early");
    const char* p = bytes_.data() + at_;
    at_ += n;
    return p;
}

Op Reader::op() {
    return static_cast<Op>(u8());
}

std::uint8_t Reader::u8() {
    return static_cast<std::uint8_t>(*take(1));
}

std::uint16_t Reader::u16() {
    const auto* p = reinterpret_cast<const unsigned char*>(take(2));
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Reader::u32() {
    const auto* p = reinterpret_cast<const unsigned char*>(take(4));
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Refuses a count that the rest of the frame cannot hold, before anything is reserved. With 10
// bytes left and minSize 2, any count above 5 throws, so a forged count of four billion never
// allocates. A minSize of 0 skips the check.
std::uint32_t Reader::count(std::size_t minSize) {
    const std::uint32_t n = u32();
    if (minSize > 0 && n > (bytes_.size() - at_) / minSize)
        throw RelayError("a relay message ends too early");
    return n;
}

com::WideString Reader::wide() {
    const std::uint32_t n = count(2);
    com::WideString s;
    s.reserve(n);
    for (std::uint32_t k = 0; k < n; ++k)
        s.push_back(static_cast<char16_t>(u16()));
    return s;
}

ObjectRef Reader::object() {
    ObjectRef o;
    const std::uint8_t side = u8();
    // Side::None is accepted as a null reference; only values past Client are refused.
    if (side > static_cast<std::uint8_t>(Side::Client)) throw RelayError("a relay message names no side");
    o.side = static_cast<Side>(side);
    o.handle = u32();
    return o;
}

// The length and the body are built in one buffer so they go out in a single sendAll. The length
// counts the body only, op byte included, and not its own four bytes.
void sendFrame(Socket& s, const Writer& w) {
    const std::string& body = w.bytes();
    std::string frame;
    frame.reserve(body.size() + 4);
    const auto n = static_cast<std::uint32_t>(body.size());
    for (int k = 0; k < 4; ++k)
        frame.push_back(static_cast<char>((n >> (8 * k)) & 0xFF));
    frame += body;
    s.sendAll(frame.data(), frame.size());
}

bool readFrame(Socket& s, std::string& frame, std::uint32_t limit) {
    unsigned char head[4];
    // Returns false only when the peer closed cleanly before the first length byte; readAll throws
    // on a close inside the header.
    if (!s.readAll(head, sizeof head)) return false;
    const std::uint32_t n = static_cast<std::uint32_t>(head[0]) | (static_cast<std::uint32_t>(head[1]) << 8) |
                            (static_cast<std::uint32_t>(head[2]) << 16) |
                            (static_cast<std::uint32_t>(head[3]) << 24);
    // Zero is refused because every body holds at least its op byte; limit stops a peer from
    // making the resize below allocate any size it names.
    if (n == 0 || n > limit)
        throw RelayError("the relay's peer sent a frame of " + std::to_string(n) + " bytes");
    frame.resize(n);
    if (!s.readAll(frame.data(), n)) throw RelayError("the relay's peer closed the connection in a frame");
    return true;
}

namespace {
// These flag bits are masked out of vt below, so the switch sees only the base type.
constexpr std::uint16_t kByRef = static_cast<std::uint16_t>(com::VarType::ByRef);
constexpr std::uint16_t kArray = static_cast<std::uint16_t>(com::VarType::Array);
} // namespace

void writeVariant(Writer& w, const com::Variant& v, const PutObject& put) {
    const std::uint16_t vt = v.vt();
    const bool byRef = (vt & kByRef) != 0;
    // Because both ByRef and Array are masked, a by-reference or array variant falls into its base
    // type's case; only BStr looks for an actual array.
    switch (static_cast<com::VarType>(vt & ~kByRef & ~kArray)) {
    case com::VarType::I4:
        w.u8(static_cast<std::uint8_t>(byRef ? Tag::IntRef : Tag::Int));
        w.i32(v.asInt());
        return;
    case com::VarType::Bool:
        w.u8(static_cast<std::uint8_t>(byRef ? Tag::BoolRef : Tag::Bool));
        // The boolean goes out as sixteen bits, and the reader takes any nonzero value as true.
        w.u16(static_cast<std::uint16_t>(v.asVariantBool()));
        return;
    case com::VarType::BStr:
        if (const com::StringArray* a = v.asStringArray()) {
            // Arrays here always start at 0 (Variant makes no other), so the bound is not sent.
            w.u8(static_cast<std::uint8_t>(Tag::StringArray));
            // Item count first, then each item as a counted wide string; readVariant reads them
            // back as UTF-8 text.
            w.u32(static_cast<std::uint32_t>(a->items.size()));
            for (const auto& item : a->items)
                w.wide(item);
            return;
        }
        w.u8(static_cast<std::uint8_t>(byRef ? Tag::StringRef : Tag::String));
        w.wide(v.asWide());
        return;
    case com::VarType::Dispatch:
        w.u8(static_cast<std::uint8_t>(byRef ? Tag::ObjectRef : Tag::Object));
        // put chooses the side and handle that name the object, and the peer's get turns them back
        // into an object.
        w.object(put(v.asDispatch()));
        return;
    // Any other type, including an array of a type other than BStr, is sent as Empty, so its value
    // is dropped rather than refused.
    default:
        w.u8(static_cast<std::uint8_t>(Tag::Empty));
        return;
    }
}

// The cursor must sit on a tag; on return it sits just past that value, so consecutive arguments
// can be read by repeated calls.
ReadVariant readVariant(Reader& r, const GetObject& get) {
    ReadVariant out;
    const auto tag = static_cast<Tag>(r.u8());
    switch (tag) {
    case Tag::Empty:
        return out;
    case Tag::Int:
    case Tag::IntRef:
        out.value = com::Variant::fromInt(r.i32());
        out.byRef = tag == Tag::IntRef;
        return out;
    case Tag::Bool:
    case Tag::BoolRef:
        out.value = com::Variant::fromBool(r.u16() != 0);
        out.byRef = tag == Tag::BoolRef;
        return out;
    case Tag::String:
    case Tag::StringRef:
        out.value = com::Variant::fromWide(r.wide());
        out.byRef = tag == Tag::StringRef;
        return out;
    case Tag::Object:
    case Tag::ObjectRef:
        out.value = com::Variant::fromDispatch(get(r.object()));
        out.byRef = tag == Tag::ObjectRef;
        return out;
    case Tag::StringArray: {
        // Each item takes at least its four-byte count, hence count(4). The array comes back
        // without a by-reference flag, since no Ref tag exists for StringArray.
        const std::uint32_t n = r.count(4);
        std::vector<std::string> items;
        items.reserve(n);
        for (std::uint32_t k = 0; k < n; ++k)
            items.push_back(r.text());
        out.value = com::Variant::fromStringArray(items);
        return out;
    }
    }
    // Reached for any tag byte the switch does not name, such as 10, and the message fails as
    // malformed.
    throw RelayError("a relay message holds a value of unknown kind " +
                     std::to_string(static_cast<int>(tag)));
}

} // namespace orvex::host_relay
