/*
 * Checks the automation-style Variant wrapper. Each kind must report its COM VARTYPE number, and
 * the as* readers convert between kinds or fall back to a neutral value. Strings must round-trip
 * through UTF-16. By-reference variants read and write the caller's own storage through the
 * set*Ref writers, which return false for a variant of another kind. The by-reference tests keep
 * their target variables on the stack for as long as the variant that points at them is used.
 */
#include "platform/com/dispatch.hpp"
#include "platform/com/variant.hpp"

#include <gtest/gtest.h>

namespace orvex::com {
namespace {

// An empty IDispatch subclass that lets the tests create distinct shared dispatch objects; no
// method is called on it here.
class Named : public IDispatch {};

// One row of the kind table: a label printed on failure, the variant under test, and the VARTYPE
// number it must report.
struct KindCase {
    const char* what;
    Variant value;
    std::uint16_t vt;
};

TEST(Variant, VarTypeNumbersAreTheComOnes) {
    // Targets for the by-reference rows; they must outlive the loop, but their values are never
    // read.
    VariantBool b = 0;
    std::int32_t i = 0;
    WideString w;
    std::shared_ptr<IDispatch> d;
    const KindCase cases[] = {
        {"empty", Variant{}, 0},
        {"I4", Variant::fromInt(7), 3},
        {"BSTR", Variant::fromString("x"), 8},
        {"dispatch", Variant::fromDispatch(std::make_shared<Named>()), 9},
        {"BOOL", Variant::fromBool(true), 11},
        {"string array", Variant::fromStringArray({"a"}), 0x2008},
        {"bool by ref", Variant::byRefBool(&b), 0x400B},
        {"int by ref", Variant::byRefInt(&i), 0x4003},
        {"string by ref", Variant::byRefString(&w), 0x4008},
        {"dispatch by ref", Variant::byRefDispatch(&d), 0x4009},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.vt(), c.vt) << c.what;
        // The flag checks are derived from the expected number, so for 0x400B isByRef must be true
        // and isArray false, and for 0x2008 the reverse.
        EXPECT_EQ(c.value.isByRef(), (c.vt & 0x4000) != 0) << c.what;
        EXPECT_EQ(c.value.isArray(), (c.vt & 0x2000) != 0) << c.what;
    }
    EXPECT_TRUE(Variant{}.isEmpty());
    // A zero integer is still an I4, so emptiness depends on the kind, not the value.
    EXPECT_FALSE(Variant::fromInt(0).isEmpty());
}

TEST(Variant, ReadersConvertAsAutomationDoes) {
    EXPECT_EQ(Variant::fromInt(-42).asInt(), -42);
    // Surrounding blanks are trimmed, but trailing garbage such as "17x" makes the whole read 0
    // rather than a partial 17.
    EXPECT_EQ(Variant::fromString(" 17 ").asInt(), 17);
    EXPECT_EQ(Variant::fromString("17x").asInt(), 0);
    // As an integer, true reads as -1, the same number as VARIANT_TRUE.
    EXPECT_EQ(Variant::fromBool(true).asInt(), -1);
    EXPECT_EQ(Variant::fromBool(true).asVariantBool(), VARIANT_TRUE);
    EXPECT_EQ(Variant::fromBool(false).asVariantBool(), VARIANT_FALSE);
    // Both the capitalised "True" and the lowercase "false" are recognised as boolean text, and
    // any nonzero integer such as 2 reads as true.
    EXPECT_TRUE(Variant::fromString("True").asBool());
    EXPECT_FALSE(Variant::fromString("false").asBool());
    EXPECT_TRUE(Variant::fromInt(2).asBool());
    EXPECT_EQ(Variant::fromInt(12).asString(), "12");
    // A false boolean prints as the word False, not as 0.
    EXPECT_EQ(Variant::fromBool(false).asString(), "False");
    // The wrong kind reads as a neutral value, never fails.
    EXPECT_EQ(Variant{}.asInt(), 0);
    EXPECT_EQ(Variant{}.asString(), "");
    // Pointer readers return null for a variant of another kind.
    EXPECT_EQ(Variant::fromInt(3).asDispatch(), nullptr);
    EXPECT_EQ(Variant::fromInt(3).asStringArray(), nullptr);
}

TEST(Variant, StringsCrossAsUtf16) {
    // The last character lies outside the Basic Multilingual Plane, so the UTF-8 to UTF-16
    // conversion must produce a surrogate pair and then rebuild it.
    const Variant v = Variant::fromString("Compilación €𝄞");
    ASSERT_TRUE(v.isString());
    EXPECT_EQ(v.asWide(), u"Compilación €𝄞");
    EXPECT_EQ(v.asString(), "Compilación €𝄞");
    EXPECT_EQ(Variant::fromWide(u"ñandú").asString(), "ñandú");
}

TEST(Variant, DispatchKeepsTheSameObject) {
    auto d = std::make_shared<Named>();
    // shared_ptr equality compares the stored pointer, so this proves the same object comes back.
    EXPECT_EQ(Variant::fromDispatch(d).asDispatch(), d);
}

TEST(Variant, StringArrayIsOneDimensionalWithLowerBoundZero) {
    const Variant v = Variant::fromStringArray({"-&Compilación", "Ayuda...", ""});
    const StringArray* a = v.asStringArray();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->lowerBound, 0);
    ASSERT_EQ(a->items.size(), 3u);
    EXPECT_EQ(a->items[0], u"-&Compilación");
    // asStringList converts each UTF-16 item back to UTF-8 and keeps the empty last item.
    EXPECT_EQ(v.asStringList(), (std::vector<std::string>{"-&Compilación", "Ayuda...", ""}));
    // A single string reads as a one-element list, and an empty variant reads as an empty list.
    EXPECT_EQ(Variant::fromString("uno").asStringList(), std::vector<std::string>{"uno"});
    EXPECT_TRUE(Variant{}.asStringList().empty());
    // An empty array is still an array, so the pointer is non-null and holds zero items.
    EXPECT_EQ(Variant::fromStringArray({}).asStringArray()->items.size(), 0u);
}

// A callee that answers through by-reference slots, as EA_GetMenuState and panel event 19 do.
void callee(const Variant& enabled, const Variant& count, const Variant& text) {
    // Each writer returns true because its variant is a by-ref of the matching kind; the variants
    // are const, so the writes go through the stored pointers.
    EXPECT_TRUE(enabled.setBoolRef(false));
    EXPECT_TRUE(count.setIntRef(9));
    EXPECT_TRUE(text.setStringRef("año"));
}

TEST(Variant, ByReferenceSlotsAreWrittenInTheCallersStorage) {
    VariantBool enabled = VARIANT_TRUE;
    std::int32_t count = 0;
    WideString text;
    const Variant e = Variant::byRefBool(&enabled);
    EXPECT_TRUE(e.asBool());
    callee(e, Variant::byRefInt(&count), Variant::byRefString(&text));
    EXPECT_EQ(enabled, VARIANT_FALSE);
    EXPECT_EQ(count, 9);
    EXPECT_EQ(text, u"año");
    // Reading through the same variant sees the callee's write, so the variant holds the address
    // rather than a snapshot of the value.
    EXPECT_FALSE(e.asBool());
    // A true answer is the 16-bit -1, not 1.
    EXPECT_TRUE(e.setBoolRef(true));
    EXPECT_EQ(enabled, -1);
    EXPECT_EQ(e.asVariantBool(), VARIANT_TRUE);
}

TEST(Variant, AByReferenceDispatchIsReadAndWrittenInTheCallersSlot) {
    std::shared_ptr<IDispatch> slot;
    const Variant out = Variant::byRefDispatch(&slot);
    // An empty caller slot reads as null.
    EXPECT_EQ(out.asDispatch(), nullptr);
    auto item = std::make_shared<Named>();
    EXPECT_TRUE(out.setDispatchRef(item));
    EXPECT_EQ(slot, item);
    EXPECT_EQ(out.asDispatch(), item);
    // A by-value dispatch has no caller slot, so the writer refuses.
    EXPECT_FALSE(Variant::fromDispatch(item).setDispatchRef(nullptr));
    // A by-ref built from a null pointer throws at construction, before any write is tried.
    EXPECT_THROW(Variant::byRefDispatch(nullptr), std::invalid_argument);
}

TEST(Variant, WritersRefuseAValueOfAnotherKind) {
    std::int32_t count = 5;
    EXPECT_FALSE(Variant::fromBool(true).setBoolRef(false));
    // A kind mismatch leaves the target untouched, so count stays 5.
    EXPECT_FALSE(Variant::byRefInt(&count).setBoolRef(true));
    EXPECT_EQ(count, 5);
    EXPECT_FALSE(Variant::fromString("x").setStringRef("y"));
    EXPECT_THROW(Variant::byRefBool(nullptr), std::invalid_argument);
}

TEST(Variant, EqualityComparesKindAndValue) {
    EXPECT_EQ(Variant::fromInt(1), Variant::fromInt(1));
    // The kind is compared too: I4 -1 and BOOL true hold the same number but are unequal.
    EXPECT_NE(Variant::fromInt(-1), Variant::fromBool(true));
    EXPECT_EQ(Variant::fromStringArray({"a", "b"}), Variant::fromStringArray({"a", "b"}));
    EXPECT_NE(Variant::fromStringArray({"a"}), Variant::fromString("a"));
    VariantBool a = 0, b = 0;
    // Two by-refs to distinct variables that both hold 0 still differ, so by-ref equality is not a
    // comparison of the pointed-to values alone.
    EXPECT_NE(Variant::byRefBool(&a), Variant::byRefBool(&b));
}

} // namespace
} // namespace orvex::com
