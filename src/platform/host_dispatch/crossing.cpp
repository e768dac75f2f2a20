/*
 * Converts the Variants that arrive at exposed members into C++ arguments, coercing roughly as
 * automation does, and refuses anything else with DISP_E_TYPEMISMATCH. It also maps interfaces to
 * their names and to the host's object type numbers, both generated from ORVEX_HOST_INTERFACES.
 * Every reader drops the by-reference flag first, so a by-reference int reads the same as a plain
 * one.
 */
#include "platform/host_dispatch/crossing.hpp"

#include <cctype>
#include <charconv>

namespace orvex::host_dispatch {

namespace {
constexpr std::uint16_t kByRef = static_cast<std::uint16_t>(com::VarType::ByRef);

// Clears the ByRef bit, leaving the plain type; for example, a by-reference I4 reads as I4.
std::uint16_t baseType(const com::Variant& v) {
    return static_cast<std::uint16_t>(v.vt() & ~kByRef);
}

// Thrown as InvokeRefused, which the exposer returns as its HRESULT. The message gives the
// Variant's raw type number.
[[noreturn]] void mismatch(const com::Variant& v, const char* wanted) {
    throw InvokeRefused{com::DISP_E_TYPEMISMATCH, std::string("an argument of type ") +
                                                      std::to_string(v.vt()) + " where " + wanted +
                                                      " was expected"};
}
} // namespace

const char* ifaceName(Iface i) {
    switch (i) {
#define ORVEX_IFACE_NAME(I, TABLE, OT)                                                                       \
    case Iface::I:                                                                                           \
        return #I;
        ORVEX_HOST_INTERFACES(ORVEX_IFACE_NAME)
#undef ORVEX_IFACE_NAME
    case Iface::None:
        break;
    }
    // Iface::None and any unmatched value are named "IDispatch".
    return "IDispatch";
}

Iface ifaceOfObjectType(std::int32_t objectType) {
// Tests each interface in table order, so if two interfaces share an object type number the first
// one listed wins.
#define ORVEX_IFACE_BY_TYPE(I, TABLE, OT)                                                                    \
    if (objectType == OT) return Iface::I;
    ORVEX_HOST_INTERFACES(ORVEX_IFACE_BY_TYPE)
#undef ORVEX_IFACE_BY_TYPE
    return Iface::None;
}

std::int32_t readInt(const com::Variant& v) {
    switch (static_cast<com::VarType>(baseType(v))) {
    case com::VarType::Empty:
    case com::VarType::I4:
    case com::VarType::Bool:
        return v.asInt();
    case com::VarType::BStr: {
        const std::string text = v.asString();
        std::int32_t n = 0;
        const char* end = text.data() + text.size();
        // The whole text must parse as an int32: "12" reads as 12, while "12a", "" and
        // out-of-range numbers are mismatches.
        auto [at, ec] = std::from_chars(text.data(), end, n);
        if (ec != std::errc() || at != end || text.empty()) mismatch(v, "an integer");
        return n;
    }
    default:
        mismatch(v, "an integer");
    }
}

bool readBool(const com::Variant& v) {
    switch (static_cast<com::VarType>(baseType(v))) {
    case com::VarType::Empty:
    case com::VarType::I4:
    case com::VarType::Bool:
        return v.asBool();
    case com::VarType::BStr: {
        const std::string text = v.asString();
        // Besides "true" and "false" in any case, "-1" and "1" read as true and "0" as false; any
        // other text is a mismatch.
        if (equalsIgnoringCase(text, "true") || text == "-1" || text == "1") return true;
        if (equalsIgnoringCase(text, "false") || text == "0") return false;
        mismatch(v, "a boolean");
    }
    default:
        mismatch(v, "a boolean");
    }
}

std::string readString(const com::Variant& v) {
    switch (static_cast<com::VarType>(baseType(v))) {
    case com::VarType::Empty:
    case com::VarType::I4:
    case com::VarType::Bool:
    case com::VarType::BStr:
        // Numbers and booleans are accepted as strings and read as text through asString.
        return v.asString();
    default:
        mismatch(v, "a string");
    }
}

std::shared_ptr<com::IDispatch> readDispatch(const com::Variant& v) {
    const auto t = static_cast<com::VarType>(baseType(v));
    if (t == com::VarType::Empty || t == com::VarType::Dispatch) return v.asDispatch();
    mismatch(v, "an object");
}

const com::Variant& readDispatchSlot(const com::Variant& v) {
    // Only the exact combination of ByRef and Dispatch passes; a plain object or a by-reference
    // value of another type is refused.
    if (v.vt() != (kByRef | static_cast<std::uint16_t>(com::VarType::Dispatch)))
        mismatch(v, "a by-reference object");
    return v;
}

// Compares byte by byte with ASCII case folding. The casts to unsigned char keep tolower defined
// for bytes above 127.
bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace orvex::host_dispatch
