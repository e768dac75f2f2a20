/*
 * Holds a VARIANT-like value in a std::variant whose alternatives stand for the supported
 * VARTYPEs: owned values first, by-reference slots after. vt() maps each alternative index to its
 * VARTYPE number. The from* and byRef* factories each set one alternative. The as* readers convert
 * across kinds, falling back to 0, false, empty or null, and the set*Ref writers store through a
 * slot into the caller's storage. Slots are raw pointers, so that storage must outlive the
 * variant.
 */
#include "platform/com/variant.hpp"

#include "platform/com/dispatch.hpp"

#include <charconv>
#include <stdexcept>

namespace orvex::com {

namespace {

constexpr std::uint16_t vtOf(VarType t) {
    return static_cast<std::uint16_t>(t);
}

// Text to integer as the automation runtime converts it: surrounding blanks allowed, nothing else.
std::int32_t parseInt(const std::string& s) {
    // Only spaces and tabs count as blanks; empty or all-blank text reads as 0.
    std::size_t b = s.find_first_not_of(" \t");
    std::size_t e = s.find_last_not_of(" \t");
    if (b == std::string::npos) return 0;
    const char* first = s.data() + b;
    const char* last = s.data() + e + 1;
    // std::from_chars rejects a leading '+', so it is skipped here; a leading '-' is left for
    // from_chars.
    if (first != last && *first == '+') ++first;
    std::int32_t v = 0;
    auto [ptr, ec] = std::from_chars(first, last, v);
    // Overflow, no digits or trailing text all read as 0, e.g. " +42 " -> 42, "12a" -> 0,
    // "3000000000" -> 0.
    if (ec != std::errc() || ptr != last) return 0;
    return v;
}

bool parseBool(const std::string& s) {
    // The words are matched without case ("TRUE" -> true); anything else goes through parseInt, so
    // "-1" is true and "yes" is false.
    const std::string f = foldCase(s);
    if (f == "true") return true;
    if (f == "false") return false;
    return parseInt(s) != 0;
}

} // namespace

Variant Variant::fromInt(std::int32_t v) {
    Variant r;
    r.value_ = v;
    return r;
}

Variant Variant::fromBool(bool v) {
    Variant r;
    // Stored as BoolValue rather than an integer so vt() reports Bool and == tells booleans from
    // integers; true is stored as VARIANT_TRUE (-1).
    r.value_ = BoolValue{toVariantBool(v)};
    return r;
}

Variant Variant::fromString(std::string_view utf8) {
    // Converted once to UTF-16, so the variant holds only wide text.
    return fromWide(toWide(utf8));
}

Variant Variant::fromWide(WideString v) {
    Variant r;
    r.value_ = std::move(v);
    return r;
}

Variant Variant::fromDispatch(std::shared_ptr<IDispatch> v) {
    Variant r;
    r.value_ = std::move(v);
    return r;
}

Variant Variant::fromStringArray(const std::vector<std::string>& utf8Items) {
    StringArray a;
    a.lowerBound = 0;
    a.items.reserve(utf8Items.size());
    for (const auto& s : utf8Items)
        a.items.push_back(toWide(s));
    Variant r;
    r.value_ = std::move(a);
    return r;
}

Variant Variant::byRefBool(VariantBool* slot) {
    // Null slots are refused up front because the readers and set*Ref writers dereference slots
    // without checking.
    if (!slot) throw std::invalid_argument("by-reference boolean without a slot");
    Variant r;
    r.value_ = slot;
    return r;
}

Variant Variant::byRefInt(std::int32_t* slot) {
    if (!slot) throw std::invalid_argument("by-reference integer without a slot");
    Variant r;
    r.value_ = slot;
    return r;
}

Variant Variant::byRefString(WideString* slot) {
    if (!slot) throw std::invalid_argument("by-reference string without a slot");
    Variant r;
    r.value_ = slot;
    return r;
}

Variant Variant::byRefDispatch(std::shared_ptr<IDispatch>* slot) {
    if (!slot) throw std::invalid_argument("by-reference dispatch without a slot");
    Variant r;
    r.value_ = slot;
    return r;
}

std::uint16_t Variant::vt() const {
    // The cases are the alternative indexes of Storage in declaration order, so reordering Storage
    // changes every result here; e.g. index 6 (VariantBool*) gives 0x4000 | 11 = 0x400B, index 5
    // (StringArray) 0x2000 | 8 = 0x2008.
    switch (value_.index()) {
    case 0:
        return vtOf(VarType::Empty);
    case 1:
        return vtOf(VarType::I4);
    case 2:
        return vtOf(VarType::Bool);
    case 3:
        return vtOf(VarType::BStr);
    case 4:
        return vtOf(VarType::Dispatch);
    case 5:
        return vtOf(VarType::Array) | vtOf(VarType::BStr);
    case 6:
        return vtOf(VarType::ByRef) | vtOf(VarType::Bool);
    case 7:
        return vtOf(VarType::ByRef) | vtOf(VarType::I4);
    case 8:
        return vtOf(VarType::ByRef) | vtOf(VarType::BStr);
    case 9:
        return vtOf(VarType::ByRef) | vtOf(VarType::Dispatch);
    }
    return vtOf(VarType::Empty);
}

bool Variant::isEmpty() const {
    return std::holds_alternative<std::monostate>(value_);
}
bool Variant::isByRef() const {
    // True for the four slot alternatives, indexes 6 to 9.
    return (vt() & vtOf(VarType::ByRef)) != 0;
}
bool Variant::isArray() const {
    return std::holds_alternative<StringArray>(value_);
}
bool Variant::isString() const {
    return std::holds_alternative<WideString>(value_) || std::holds_alternative<WideString*>(value_);
}

std::int32_t Variant::asInt() const {
    if (auto p = std::get_if<std::int32_t>(&value_)) return *p;
    // A stored true reads as -1, the VARIANT_TRUE value, not 1.
    if (auto p = std::get_if<BoolValue>(&value_)) return p->v;
    if (auto p = std::get_if<WideString>(&value_)) return parseInt(com::fromWide(*p));
    if (auto p = std::get_if<VariantBool*>(&value_)) return **p;
    if (auto p = std::get_if<std::int32_t*>(&value_)) return **p;
    if (auto p = std::get_if<WideString*>(&value_)) return parseInt(com::fromWide(**p));
    // Dispatch references, arrays and empty variants read as 0.
    return 0;
}

bool Variant::asBool() const {
    if (auto p = std::get_if<BoolValue>(&value_)) return p->v != 0;
    if (auto p = std::get_if<std::int32_t>(&value_)) return *p != 0;
    if (auto p = std::get_if<WideString>(&value_)) return parseBool(com::fromWide(*p));
    if (auto p = std::get_if<VariantBool*>(&value_)) return **p != 0;
    if (auto p = std::get_if<std::int32_t*>(&value_)) return **p != 0;
    if (auto p = std::get_if<WideString*>(&value_)) return parseBool(com::fromWide(**p));
    return false;
}

VariantBool Variant::asVariantBool() const {
    // Booleans keep their stored 16-bit value; every other kind is reduced to VARIANT_TRUE or
    // VARIANT_FALSE.
    if (auto p = std::get_if<BoolValue>(&value_)) return p->v;
    if (auto p = std::get_if<VariantBool*>(&value_)) return **p;
    return toVariantBool(asBool());
}

WideString Variant::asWide() const {
    if (auto p = std::get_if<WideString>(&value_)) return *p;
    if (auto p = std::get_if<WideString*>(&value_)) return **p;
    if (auto p = std::get_if<std::int32_t>(&value_)) return toWide(std::to_string(*p));
    if (auto p = std::get_if<std::int32_t*>(&value_)) return toWide(std::to_string(**p));
    // Booleans become "True" or "False" and integers decimal text.
    if (auto p = std::get_if<BoolValue>(&value_)) return toWide(p->v ? "True" : "False");
    if (auto p = std::get_if<VariantBool*>(&value_)) return toWide(**p ? "True" : "False");
    return {};
}

std::string Variant::asString() const {
    return com::fromWide(asWide());
}

std::shared_ptr<IDispatch> Variant::asDispatch() const {
    if (auto p = std::get_if<std::shared_ptr<IDispatch>>(&value_)) return *p;
    if (auto p = std::get_if<std::shared_ptr<IDispatch>*>(&value_)) return **p;
    return nullptr;
}

const StringArray* Variant::asStringArray() const {
    return std::get_if<StringArray>(&value_);
}

std::vector<std::string> Variant::asStringList() const {
    std::vector<std::string> out;
    // A by-reference string also yields one item, since isString accepts both string kinds.
    if (auto a = asStringArray()) {
        out.reserve(a->items.size());
        for (const auto& w : a->items)
            out.push_back(com::fromWide(w));
    } else if (isString()) {
        out.push_back(asString());
    }
    return out;
}

// const because the write goes into the caller's storage through the slot, not into the variant.
bool Variant::setBoolRef(bool v) const {
    auto p = std::get_if<VariantBool*>(&value_);
    if (!p) return false;
    **p = toVariantBool(v);
    return true;
}

bool Variant::setIntRef(std::int32_t v) const {
    auto p = std::get_if<std::int32_t*>(&value_);
    if (!p) return false;
    **p = v;
    return true;
}

bool Variant::setStringRef(std::string_view utf8) const {
    auto p = std::get_if<WideString*>(&value_);
    if (!p) return false;
    **p = toWide(utf8);
    return true;
}

bool Variant::setDispatchRef(std::shared_ptr<IDispatch> v) const {
    auto p = std::get_if<std::shared_ptr<IDispatch>*>(&value_);
    if (!p) return false;
    **p = std::move(v);
    return true;
}

bool operator==(const Variant& a, const Variant& b) {
    // std::variant equality compares alternatives first, then values: slots match only when they
    // point at the same storage, dispatch references only when they hold the same pointer.
    return a.value_ == b.value_;
}

} // namespace orvex::com
