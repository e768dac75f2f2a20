// The user's regional settings and the standard conversions that follow them.
#include "space/locale_settings.hpp"

#include <gtest/gtest.h>

namespace orvex::space {
namespace {

struct Regional : ::testing::Test {
    LocaleSettings regional;
    // Makes regional the current settings for each test. Because this member is declared after
    // regional, it is destroyed first, while regional still exists.
    ScopedLocaleSettings alcance{regional};
};

TEST_F(Regional, SpanishDefaultsAndScopedReplacement) {
    LocaleSettings porDefecto;
    // The default settings use a comma as the decimal separator and day-first dates.
    EXPECT_EQ(porDefecto.decimalSeparator, ',');
    EXPECT_EQ(porDefecto.shortDateFormat, "dd/mm/yyyy");
    EXPECT_EQ(&localeSettings(), &regional);
    {
        LocaleSettings otra;
        // A nested scope replaces the current settings until it ends, and then the outer ones come
        // back.
        ScopedLocaleSettings dentro(otra);
        EXPECT_EQ(&localeSettings(), &otra);
    }
    EXPECT_EQ(&localeSettings(), &regional);
}

TEST_F(Regional, TodayIsTheFixedDateWhenSetAndARealDateOtherwise) {
    // A fixed today takes precedence over the clock, even when it is a leap day.
    regional.today = Date{2020, 2, 29};
    EXPECT_EQ(today(), (Date{2020, 2, 29}));
    regional.today.reset();
    // With no fixed date, today() reads a real date, which is checked only to be valid and not
    // earlier than 2024.
    EXPECT_TRUE(isValidDate(today()));
    EXPECT_GE(today().year, 2024);
}

TEST_F(Regional, FormatDateByTokens) {
    const Date d{2007, 3, 4};
    const std::vector<std::pair<std::string, std::string>> casos = {{"dd/mm/yyyy", "04/03/2007"},
                                                                    {"d/m/yy", "4/3/07"},
                                                                    {"yyyy-mm-dd", "2007-03-04"},
                                                                    {"mm.dd.yyyy", "03.04.2007"}};
    for (const auto& [formato, esperado] : casos) {
        // dd and mm pad to two digits while d and m do not; yy keeps the last two year digits and
        // yyyy keeps all four, so 2007-03-04 becomes 4/3/07.
        regional.shortDateFormat = formato;
        EXPECT_EQ(formatDate(d), esperado) << formato;
    }
}

TEST_F(Regional, DatesFollowTheFormatsOrderAndSeparatorAndRoundTrip) {
    regional.today = Date{2024, 6, 1};
    struct Caso {
        std::string formato;
        std::string texto;
        std::optional<Date> fecha;
    };
    // With today fixed at 2024-06-01, two-digit years fall in a window from 1974 to 2073, so 74
    // gives 1974 and 73 gives 2073. A four-digit 0075 stays year 75, a missing year takes today's,
    // and surrounding spaces are dropped. Extra parts, another separator or day 0 make parsing
    // fail.
    const std::vector<Caso> casos = {
        {"dd/mm/yyyy", "31/12/1999", Date{1999, 12, 31}}, {"dd/mm/yyyy", " 1/2/2003 ", Date{2003, 2, 1}},
        {"dd/mm/yyyy", "1/2/74", Date{1974, 2, 1}}, // the window starts 50 years before today
        {"dd/mm/yyyy", "1/2/73", Date{2073, 2, 1}},       {"dd/mm/yyyy", "1/2/75", Date{1975, 2, 1}},
        {"dd/mm/yyyy", "1/2/0075", Date{75, 2, 1}},       {"dd/mm/yyyy", "7/8", Date{2024, 8, 7}},
        {"dd/mm/yyyy", "1/2/3/4", std::nullopt},          {"dd/mm/yyyy", "1-2-2003", std::nullopt},
        {"dd/mm/yyyy", "0/1/2003", std::nullopt},         {"yyyy-mm-dd", "2003-02-01", Date{2003, 2, 1}},
        {"yyyy-mm-dd", "01/02/2003", std::nullopt},       {"mm/dd/yyyy", "02/01/2003", Date{2003, 2, 1}},
    };
    for (const auto& c : casos) {
        regional.shortDateFormat = c.formato;
        EXPECT_EQ(strToDate(c.texto), c.fecha) << c.formato << " '" << c.texto << "'";
    }
    regional.shortDateFormat = "dd/mm/yyyy";
    // Formatting a date and parsing the result with the same format gives the date back.
    EXPECT_EQ(strToDate(formatDate(Date{2012, 11, 30})), (Date{2012, 11, 30}));
}

TEST_F(Regional, NumbersAndBooleans) {
    // $ marks a hexadecimal number. $FFFFFFFF wraps to -1 in 32 bits, and $100000000 does not fit,
    // so it fails. Leading spaces are accepted but trailing ones are not.
    EXPECT_EQ(strToInt("$FFFFFFFF"), -1);
    EXPECT_EQ(strToInt("-$10"), -16);
    EXPECT_EQ(strToInt("+15"), 15);
    EXPECT_EQ(strToInt(" 8"), 8);
    EXPECT_EQ(strToInt("8 "), std::nullopt);
    EXPECT_EQ(strToInt("$100000000"), std::nullopt);
    // Floats follow the current decimal separator, and 1e400 is beyond the double range, so it
    // fails.
    EXPECT_EQ(strToFloat("1,25"), 1.25);
    EXPECT_EQ(strToFloat(",5"), 0.5);
    EXPECT_EQ(strToFloat("1e400"), std::nullopt);
    regional.decimalSeparator = '.';
    EXPECT_EQ(strToFloat("1.25"), 1.25);
    EXPECT_EQ(strToFloat("1,25"), std::nullopt);
    // Booleans match true and false in any case. Numbers count as false only when zero, and any
    // other word fails.
    EXPECT_EQ(strToBool("TrUe"), true);
    EXPECT_EQ(strToBool("FALSE"), false);
    EXPECT_EQ(strToBool("0"), false);
    EXPECT_EQ(strToBool("-3.5"), true);
    EXPECT_EQ(strToBool("si"), std::nullopt);
    EXPECT_EQ(strToBool("yes"), std::nullopt);
}

} // namespace
} // namespace orvex::space
