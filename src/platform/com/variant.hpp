#pragma once
// VARIANT as the host and the panel pass it: empty, 32-bit integer, 16-bit boolean, wide string, dispatch
// reference, a one-dimensional string array (lower bound 0), and by-reference slots.
#include "platform/com/wide.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orvex::com {

class IDispatch;

using VariantBool = std::int16_t;
constexpr VariantBool VARIANT_TRUE = -1;
constexpr VariantBool VARIANT_FALSE = 0;
constexpr VariantBool toVariantBool(bool b) {
    return b ? VARIANT_TRUE : VARIANT_FALSE;
}

// VARTYPE values as COM numbers them (VT_ARRAY and VT_BYREF are flags).
enum class VarType : std::uint16_t {
    Empty = 0,
    I4 = 3,
    BStr = 8,
    Dispatch = 9,
    Bool = 11,
    Array = 0x2000,
    ByRef = 0x4000,
};

struct StringArray {
    std::int32_t lowerBound = 0;
    std::vector<WideString> items;
    friend bool operator==(const StringArray&, const StringArray&) = default;
};

class Variant {
public:
    Variant() = default;
    static Variant fromInt(std::int32_t v);
    static Variant fromBool(bool v);
    static Variant fromString(std::string_view utf8);
    static Variant fromWide(WideString v);
    static Variant fromDispatch(std::shared_ptr<IDispatch> v);
    static Variant fromStringArray(const std::vector<std::string>& utf8Items);
    // By-reference slots: the callee writes through them into the caller's storage.
    static Variant byRefBool(VariantBool* slot);
    static Variant byRefInt(std::int32_t* slot);
    static Variant byRefString(WideString* slot);
    static Variant byRefDispatch(std::shared_ptr<IDispatch>* slot);

    // The VARTYPE number, with the ByRef/Array flags where they apply (VT_BOOL|VT_BYREF = 0x400B, ...).
    std::uint16_t vt() const;
    bool isEmpty() const;
    bool isByRef() const;
    bool isArray() const;
    bool isString() const;

    // Readers convert as the automation runtime would; a value of the wrong kind reads as 0, false, "" or
    // null rather than failing (event sinks read slots without checking their type).
    std::int32_t asInt() const;
    bool asBool() const;
    VariantBool asVariantBool() const;
    WideString asWide() const;
    std::string asString() const;
    std::shared_ptr<IDispatch> asDispatch() const;
    const StringArray* asStringArray() const;
    // Convenience: a string array as UTF-8 items, a single string as one item, empty otherwise.
    std::vector<std::string> asStringList() const;

    // Writers through a by-reference slot; false when this variant is not a by-reference of that kind.
    bool setBoolRef(bool v) const;
    bool setIntRef(std::int32_t v) const;
    bool setStringRef(std::string_view utf8) const;
    bool setDispatchRef(std::shared_ptr<IDispatch> v) const;

    friend bool operator==(const Variant& a, const Variant& b);

private:
    struct BoolValue {
        VariantBool v;
        friend bool operator==(const BoolValue&, const BoolValue&) = default;
    };
    using Storage =
        std::variant<std::monostate, std::int32_t, BoolValue, WideString, std::shared_ptr<IDispatch>,
                     StringArray, VariantBool*, std::int32_t*, WideString*, std::shared_ptr<IDispatch>*>;
    Storage value_;
};

} // namespace orvex::com
