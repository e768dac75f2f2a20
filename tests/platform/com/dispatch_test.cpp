/*
 * Tests for the basic COM pieces: the DispParams argument layout, the default IDispatch, Guid
 * parsing, printing and generation, UTF-8/UTF-16 conversion with case folding, and the per-thread
 * error-info slot. check() reads that slot when it turns a failing HRESULT into a ComError. The
 * error-info tests clear the slot before they start, because its contents stay between calls on
 * the same thread.
 */
#include "platform/com/dispatch.hpp"
#include "platform/com/error_info.hpp"
#include "platform/com/guid.hpp"
#include "platform/com/wide.hpp"

#include <gtest/gtest.h>
#include <thread>

namespace orvex::com {
namespace {

TEST(DispParams, PositionalReversesTheDeclarationOrder) {
    // args holds the parameters last-first, while argument(k) maps a declared position back: with
    // 3 arguments, argument(0) reads args[2]; any k out of range, including a negative one, gives
    // null.
    const DispParams p =
        DispParams::positional({Variant::fromInt(10), Variant::fromString("b"), Variant::fromInt(30)});
    ASSERT_EQ(p.args.size(), 3u);
    EXPECT_TRUE(p.namedArgs.empty());
    EXPECT_EQ(p.args[0].asInt(), 30);
    EXPECT_EQ(p.args[1].asString(), "b");
    EXPECT_EQ(p.args[2].asInt(), 10);
    for (DispId k = 0; k < 3; ++k)
        ASSERT_NE(p.argument(k), nullptr);
    EXPECT_EQ(p.argument(0)->asInt(), 10);
    EXPECT_EQ(p.argument(1)->asString(), "b");
    EXPECT_EQ(p.argument(2)->asInt(), 30);
    EXPECT_EQ(p.argument(3), nullptr);
    EXPECT_EQ(p.argument(-1), nullptr);
}

TEST(DispParams, NamedArgumentsComeFirstAndResolveByPosition) {
    // Parameters 0 and 1 positional; parameter 3 and 2 named, in that order.
    const DispParams p =
        DispParams::withNamed({Variant::fromInt(100), Variant::fromInt(101)},
                              {{3, Variant::fromString("tres")}, {2, Variant::fromInt(102)}});
    // Named arguments come first in args, in namedArgs order, followed by the positional ones
    // reversed: [tres, 102, 101, 100].
    ASSERT_EQ(p.args.size(), 4u);
    EXPECT_EQ(p.namedArgs, (std::vector<DispId>{3, 2}));
    EXPECT_EQ(p.args[0].asString(), "tres");
    EXPECT_EQ(p.args[1].asInt(), 102);
    EXPECT_EQ(p.args[2].asInt(), 101);
    EXPECT_EQ(p.args[3].asInt(), 100);
    EXPECT_EQ(p.positionalCount(), 2u);
    // argument(k) first looks for k among the named IDs, and otherwise counts from the end of the
    // positional block; positional 1 therefore resolves to args[2], which holds 101.
    EXPECT_EQ(p.argument(0)->asInt(), 100);
    EXPECT_EQ(p.argument(1)->asInt(), 101);
    EXPECT_EQ(p.argument(2)->asInt(), 102);
    EXPECT_EQ(p.argument(3)->asString(), "tres");
    // 4 is neither a named ID nor below the positional count of 2, so the result is null.
    EXPECT_EQ(p.argument(4), nullptr);
}

TEST(IDispatchInterface, AnswersIUnknownAndIDispatchOnly) {
    auto d = std::make_shared<IDispatch>();
    std::shared_ptr<IUnknown> out;
    EXPECT_EQ(d->QueryInterface(IID_IUnknown, out), S_OK);
    EXPECT_EQ(out, d);
    EXPECT_EQ(d->QueryInterface(IID_IDispatch, out), S_OK);
    EXPECT_EQ(out, d);
    EXPECT_EQ(d->QueryInterface(IID_IConnectionPointContainer, out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    // A bare IDispatch has no members, so Invoke reports member-not-found and GetIDsOfNames
    // reports an unknown name.
    EXPECT_EQ(d->Invoke(1, {}, nullptr, nullptr), DISP_E_MEMBERNOTFOUND);
    DispId id = 0;
    EXPECT_EQ(d->GetIDsOfNames("x", id), DISP_E_UNKNOWNNAME);
}

TEST(GuidText, ParsesBothFormsAndPrintsCapitals) {
    const auto g = Guid::parse("{e68f81ba-e157-4d2a-9044-b9682b7822b0}");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->toString(), "{E68F81BA-E157-4D2A-9044-B9682B7822B0}");
    // data1 holds the first group as one 32-bit number, and data4[0] holds the first byte of the
    // fourth group.
    EXPECT_EQ(g->data1, 0xE68F81BAu);
    EXPECT_EQ(g->data4[0], 0x90);
    EXPECT_EQ(Guid::parse("E68F81BA-E157-4D2A-9044-B9682B7822B0"), g);
    // Rejected inputs: empty text, an unclosed brace, a non-hex digit, a misplaced hyphen, and a
    // last group one digit short.
    for (const char* bad :
         {"", "{E68F81BA-E157-4D2A-9044-B9682B7822B0", "E68F81BA-E157-4D2A-9044-B9682B7822BG",
          "E68F81BAE157-4D2A-9044-B9682B7822B00", "{E68F81BA-E157-4D2A-9044-B9682B7822B}"}) {
        EXPECT_FALSE(Guid::parse(bad)) << bad;
    }
    // Unlike parse, which returns empty, of throws std::logic_error on bad text.
    EXPECT_THROW(Guid::of("nope"), std::logic_error);
}

TEST(GuidText, GeneratedGuidsAreVersion4AndDistinct) {
    const Guid a = Guid::generate(), b = Guid::generate();
    EXPECT_NE(a, b);
    // Version 4 puts a 4 in the top nibble of data3 and the variant bits 10 in the top two bits of
    // data4[0]; the value must also survive a round trip through toString and parse.
    EXPECT_EQ(a.data3 >> 12, 4);
    EXPECT_EQ(a.data4[0] & 0xC0, 0x80);
    EXPECT_EQ(Guid::parse(a.toString()), a);
}

TEST(WideText, RoundTripsAndReplacesMalformedInput) {
    EXPECT_EQ(toWide("Árbol ñ 𝄞"), u"Árbol ñ 𝄞");
    EXPECT_EQ(fromWide(u"Árbol ñ 𝄞"), "Árbol ñ 𝄞");
    // Malformed UTF-8 becomes U+FFFD: a truncated sequence gives one replacement, and an overlong
    // encoding gives one per byte.
    EXPECT_EQ(toWide("a\xC3"), u"a\uFFFD");                                    // truncated sequence
    EXPECT_EQ(toWide("\xC0\xAF"), u"\uFFFD\uFFFD");                            // overlong encoding
    // A lone high surrogate becomes U+FFFD, which is EF BF BD in UTF-8.
    EXPECT_EQ(fromWide(std::u16string(1, u'\xD800') + u"x"), "\xEF\xBF\xBDx"); // lone surrogate
    // foldCase lowers accented capitals as well and leaves symbols such as × unchanged.
    EXPECT_EQ(foldCase("ÁRBOL Ñandú ×"), "árbol ñandú ×");
    EXPECT_TRUE(equalsNoCase("Espacio1", "ESPACIO1"));
    EXPECT_FALSE(equalsNoCase("Espacio1", "Espacio2"));
}

TEST(ErrorInfoSlot, TakeClearsAndCheckUsesTheDescription) {
    clearErrorInfo();
    EXPECT_FALSE(takeErrorInfo());
    setErrorInfo({"Ya existe un modelo", "Orvex_Addin.Orvex"});
    auto info = takeErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->description, "Ya existe un modelo");
    EXPECT_EQ(info->source, "Orvex_Addin.Orvex");
    // takeErrorInfo empties the slot, so a second take returns nothing.
    EXPECT_FALSE(takeErrorInfo());

    EXPECT_NO_THROW(check(S_OK, "x"));
    // S_FALSE counts as success, so check does not throw for it.
    EXPECT_NO_THROW(check(S_FALSE, "x"));
    setErrorInfo({"el panel falló", "Orvex_Panel.objetoEventos"});
    try {
        // When error info is pending, check uses its description as the message and ignores its
        // own text argument.
        check(E_FAIL, "nuevomensaje");
        FAIL() << "no throw";
    } catch (const ComError& e) {
        EXPECT_EQ(e.code(), E_FAIL);
        EXPECT_STREQ(e.what(), "el panel falló");
    }
    EXPECT_FALSE(takeErrorInfo()); // check consumed it
    try {
        // Without pending error info, check builds "<context> failed (<hex HRESULT>)".
        check(E_UNEXPECTED, "EA_Connect");
        FAIL() << "no throw";
    } catch (const ComError& e) {
        EXPECT_EQ(e.code(), E_UNEXPECTED);
        EXPECT_STREQ(e.what(), "EA_Connect failed (0x8000FFFF)");
    }
    EXPECT_EQ(hresultToString(DISP_E_MEMBERNOTFOUND), "0x80020003");
}

TEST(ErrorInfoSlot, EachThreadHasItsOwn) {
    clearErrorInfo();
    setErrorInfo({"main", ""});
    std::optional<ErrorInfo> seenThere;
    // The new thread sees an empty slot, and what it sets does not reach the main thread, which
    // still takes "main".
    std::thread([&] {
        seenThere = takeErrorInfo();
        setErrorInfo({"other", ""});
    }).join();
    EXPECT_FALSE(seenThere);
    EXPECT_EQ(takeErrorInfo()->description, "main");
}

} // namespace
} // namespace orvex::com
