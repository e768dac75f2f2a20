// The nearest names to a mistyped one.
#include "base/nearest.hpp"

#include <gtest/gtest.h>

namespace orvex::base {
namespace {

// Each case gives the expected distance under the limit; a pair further apart than the limit
// reports limit + 1, so "kitten" / "sitting" (three edits) gives 3 under limit 2, and "a" /
// "abcdefgh" (seven edits) also gives 3.
TEST(EditDistance, CountsEditsAndStopsAtTheLimit) {
    struct Case {
        const char* a;
        const char* b;
        std::size_t limit;
        std::size_t distance;
    };
    const Case cases[] = {
        {"", "", 3, 0},
        {"Ventas", "Ventas", 3, 0},
        {"Venta", "Ventas", 3, 1},
        {"Vnetas", "Ventas", 3, 2},
        {"kitten", "sitting", 5, 3},
        {"abc", "", 5, 3},
        {"kitten", "sitting", 2, 3}, // over the limit: limit + 1
        {"a", "abcdefgh", 2, 3},
    };
    // Every pair is checked in both orders, so the distance must not depend on which string comes
    // first.
    for (const auto& c : cases) {
        EXPECT_EQ(editDistance(c.a, c.b, c.limit), c.distance) << c.a << " / " << c.b;
        EXPECT_EQ(editDistance(c.b, c.a, c.limit), c.distance) << c.b << " / " << c.a;
    }
}

// The exact name "Ventas" is left out, the three close ones follow nearest first, and "Zzz" or an
// empty name gets no suggestion.
TEST(NearestNames, NearestFirstAtMostThreeAndNothingFarOff) {
    const std::vector<std::string> names = {"Ventas", "Catalogo", "Ejecucion", "ventas", "Venta", "Ventanas"};
    EXPECT_EQ(nearestNames("Ventas", names), (std::vector<std::string>{"ventas", "Venta", "Ventanas"}));
    EXPECT_EQ(nearestNames("Catalgo", names), (std::vector<std::string>{"Catalogo"}));
    EXPECT_EQ(nearestNames("Zzz", names), std::vector<std::string>{});
    EXPECT_EQ(nearestNames("", names), std::vector<std::string>{});
    // A name far too long to compare is never suggested nor compared.
    EXPECT_EQ(nearestNames(std::string(100000, 'V'), {std::string(100000, 'V') + "x"}),
              std::vector<std::string>{});
}

// One suggestion is quoted alone, two are joined by "or", three use commas and a final "or"; no
// close name gives an empty string.
TEST(DidYouMean, WordsTheSuggestions) {
    EXPECT_EQ(didYouMean("compyle", {"run", "compile", "shell"}), " (did you mean \"compile\"?)");
    EXPECT_EQ(suggestionText({"a", "b"}), " (did you mean \"a\" or \"b\"?)");
    EXPECT_EQ(suggestionText({"a", "b", "c"}), " (did you mean \"a\", \"b\" or \"c\"?)");
    EXPECT_EQ(didYouMean("zzzz", {"run", "compile"}), "");
}

} // namespace
} // namespace orvex::base
