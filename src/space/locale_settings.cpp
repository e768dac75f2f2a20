/*
 * Holds the regional settings in force and converts text to integers, floating point numbers,
 * dates and booleans, and dates back to text, all by those settings and never by the process
 * locale. localeSettings returns the settings of the most recently constructed
 * ScopedLocaleSettings still alive, or a function-local default built on first use, and each
 * conversion reads it at call time. strToDate and formatDate both follow the short date format:
 * strToDate through layoutOf, which reduces the format to an order of fields and one separator,
 * and today() supplies missing years and the pivot for two-digit ones.
 */
#include "space/locale_settings.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>
#include <vector>

namespace orvex::space {

namespace {

// Built on first call. Changes made through localeSettings() while no scope is installed land here
// and last for the rest of the process.
LocaleSettings& defaultSettings() {
    static LocaleSettings settings;
    return settings;
}

// Null until a ScopedLocaleSettings is constructed. Each scope saves the value it replaces, so
// nested scopes restore the right settings only when they end in reverse order of construction.
LocaleSettings* current = nullptr;

// Only space and tab count as blanks; a newline or any other whitespace makes a conversion fail.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// -1 marks a character that is not hexadecimal, which strToInt treats as a failure.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string lowerAscii(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The order of day, month and year in the short date format, and its separator.
struct DateLayout {
    std::vector<char> order; // 'd', 'm', 'y'
    char separator = '/';
};

// Keeps the first occurrence of each of d, m and y in either case, so "dd/mm/yyyy" gives d, m, y
// with '/', and "yyyy-MM-dd" gives y, m, d with '-'. The separator is the first character that is
// not a letter, and it stays '/' when there is none.
DateLayout layoutOf(const std::string& format) {
    DateLayout layout;
    bool separatorFound = false;
    for (char c : format) {
        const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (l == 'd' || l == 'm' || l == 'y') {
            bool seen = false;
            for (char o : layout.order)
                seen = seen || o == l;
            if (!seen) layout.order.push_back(l);
        } else if (!separatorFound && !std::isalpha(static_cast<unsigned char>(c))) {
            layout.separator = c;
            separatorFound = true;
        }
    }
    // A format lacking one of the three fields falls back to day, month, year, so callers can
    // always index order[0] to order[2].
    if (layout.order.size() != 3) layout.order = {'d', 'm', 'y'};
    return layout;
}

} // namespace

LocaleSettings& localeSettings() {
    return current ? *current : defaultSettings();
}

ScopedLocaleSettings::ScopedLocaleSettings(LocaleSettings& s) : previous_(current) {
    current = &s;
}

ScopedLocaleSettings::~ScopedLocaleSettings() {
    current = previous_;
}

Date today() {
    // A fixed date in the settings wins, which pins the year that missing and two-digit years are
    // placed against.
    if (localeSettings().today) return *localeSettings().today;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r is POSIX. tm_year counts from 1900 and tm_mon from zero, hence the adjustments
    // below.
    localtime_r(&now, &local);
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool isValidDate(const Date& d) {
    // The range checks come first so that kDays is only ever indexed with a month from 1 to 12.
    if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return false;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int days = kDays[d.month - 1];
    // Gregorian rule: 1900 is not a leap year, 2000 is.
    const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    if (d.month == 2 && leap) days = 29;
    return d.day <= days;
}

std::optional<std::int32_t> strToInt(const std::string& text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Empty or all-blank text, and a sign with nothing after it, fail here.
    if (i >= n) return std::nullopt;
    std::int64_t value = 0;
    if (text[i] == '$') {
        ++i;
        if (i >= n) return std::nullopt;
        for (; i < n; ++i) {
            const int h = hexValue(text[i]);
            if (h < 0) return std::nullopt;
            value = value * 16 + h;
            // Checked after each digit, so the 64-bit accumulator cannot overflow. More than eight
            // significant hexadecimal digits fail, while leading zeros are accepted.
            if (value > 0xFFFFFFFFLL) return std::nullopt;
        }
        // Hexadecimal covers the whole 32-bit pattern, so $FFFFFFFF is -1.
        auto bits = static_cast<std::uint32_t>(value);
        // Negation works on the unsigned pattern, so "-$1" gives 0xFFFFFFFF, which reads as -1
        // just like "$FFFFFFFF".
        if (negative) bits = 0u - bits;
        return static_cast<std::int32_t>(bits);
    }
    for (; i < n; ++i) {
        // No trailing blanks are accepted here, unlike strToFloat: any character that is not a
        // digit fails.
        if (!isDigit(text[i])) return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // The cap is one past INT32_MAX, so "-2147483648" survives until negation. An unsigned
        // "2147483648" passes this cap and is then rejected by the range check below.
        if (value > 2147483648LL) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max() || value < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<double> strToFloat(const std::string& text) {
    const char separator = localeSettings().decimalSeparator;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    std::string normalized; // rebuilt with a point for strtod, which here only ever sees this form
    if (i < n && (text[i] == '+' || text[i] == '-')) normalized += text[i++];
    std::size_t digits = 0;
    while (i < n && isDigit(text[i])) {
        normalized += text[i++];
        ++digits;
    }
    // Only the settings' separator starts a fraction. With ',' in force, "1.5" stops at '.' and
    // fails the end check below.
    if (i < n && text[i] == separator) {
        ++i;
        normalized += '.';
        while (i < n && isDigit(text[i])) {
            normalized += text[i++];
            ++digits;
        }
    }
    // At least one digit is needed before or after the separator. With ',' in force, ",5" reads as
    // 0.5 and "5," as 5, but "," or "-" alone fail.
    if (digits == 0) return std::nullopt;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        normalized += 'e';
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) normalized += text[i++];
        std::size_t expDigits = 0;
        while (i < n && isDigit(text[i])) {
            normalized += text[i++];
            ++expDigits;
        }
        // An 'e' must be followed by exponent digits, so "1e" fails instead of reading as 1.
        if (expDigits == 0) return std::nullopt;
    }
    // Trailing blanks are allowed; anything else after the number fails.
    while (i < n && isBlank(text[i]))
        ++i;
    if (i != n) return std::nullopt;
    // from_chars never looks at the process locale.
    double value = 0.0;
    const char* first = normalized.c_str();
    if (*first == '+') ++first; // from_chars takes no plus sign
    const char* last = normalized.c_str() + normalized.size();
    const auto [end, ec] = std::from_chars(first, last, value);
    // A value beyond the range of double makes from_chars report out of range, so "1e400" fails
    // instead of becoming infinity.
    if (ec != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<Date> strToDate(const std::string& text) {
    const DateLayout layout = layoutOf(localeSettings().shortDateFormat);
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    std::vector<std::int32_t> numbers;
    std::vector<std::size_t> lengths;
    while (true) {
        std::size_t start = i;
        std::int64_t value = 0;
        while (i < n && isDigit(text[i])) {
            value = value * 10 + (text[i] - '0');
            // Each field is capped at 99999 digit by digit, which keeps it within int32.
            if (value > 99999) return std::nullopt;
            ++i;
        }
        if (i == start) return std::nullopt;
        numbers.push_back(static_cast<std::int32_t>(value));
        lengths.push_back(i - start);
        // A separator must be followed by digits, so "5/" fails above. A separator after the third
        // field is left unread, so "1/2/3/" fails the end check.
        if (i < n && text[i] == layout.separator && numbers.size() < 3) {
            ++i;
            continue;
        }
        break;
    }
    while (i < n && isBlank(text[i]))
        ++i;
    // A single number is not a date.
    if (i != n || numbers.size() < 2) return std::nullopt;

    Date d;
    std::int32_t yearLength = 4;
    // Fields map to day, month and year by their position in the layout. With y, m, d the fields
    // 12-3-7 give year 12, month 3 and day 7, and the year is then windowed.
    if (numbers.size() == 3) {
        for (std::size_t k = 0; k < 3; ++k) {
            if (layout.order[k] == 'd') d.day = numbers[k];
            if (layout.order[k] == 'm') d.month = numbers[k];
            if (layout.order[k] == 'y') {
                d.year = numbers[k];
                // The digit count decides windowing, not the value: "05" and "5" are windowed,
                // while "0005" is year 5.
                yearLength = static_cast<std::int32_t>(lengths[k]);
            }
        }
    } else {
        // Day and month alone, in the format's order without the year; the year is the current one.
        std::size_t k = 0;
        // k counts only the day and month fields, so with y, m, d the first number is the month
        // and the second the day.
        for (char o : layout.order) {
            if (o == 'y') continue;
            if (o == 'd') d.day = numbers[k];
            if (o == 'm') d.month = numbers[k];
            ++k;
        }
        // With two fields the year is today's and is never windowed.
        d.year = today().year;
    }
    if (numbers.size() == 3 && yearLength <= 2) {
        const std::int32_t window = localeSettings().twoDigitYearCenturyWindow;
        // Example with a pivot of 1980, that is the current year minus the window: 75 becomes
        // 1975, which is below the pivot, so it becomes 2075; 85 becomes 1985.
        const std::int32_t pivot = today().year - window;
        d.year += pivot / 100 * 100;
        // With a window of zero or less, no century is added, so the year stays in the pivot's
        // century.
        if (window > 0 && d.year < pivot) d.year += 100;
    }
    // Also rejects days and months out of range, such as 31/4, or 29/2 outside leap years.
    if (!isValidDate(d)) return std::nullopt;
    return d;
}

std::optional<bool> strToBool(const std::string& text) {
    const std::string lowered = lowerAscii(text);
    if (lowered == "true") return true;
    if (lowered == "false") return false;
    // Any text that converts as a number in the settings' format decides by zero. With ',' in
    // force, "0,0" is false and " 2 " is true, but " true" with a blank fails.
    if (auto number = strToFloat(text)) return *number != 0.0;
    return std::nullopt;
}

std::string formatDate(const Date& d) {
    const std::string& format = localeSettings().shortDateFormat;
    std::string out;
    auto pad = [](std::int32_t v, std::size_t width) {
        std::string s = std::to_string(v);
        while (s.size() < width)
            s.insert(s.begin(), '0');
        return s;
    };
    std::size_t i = 0;
    // The format is walked in runs of the same letter, case-insensitively, so "DD" and "dd" are
    // the same token.
    while (i < format.size()) {
        const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(format[i])));
        std::size_t run = 0;
        while (i + run < format.size() &&
               std::tolower(static_cast<unsigned char>(format[i + run])) == static_cast<unsigned char>(l))
            ++run;
        if (l == 'd') {
            // d and m pad to two digits for runs of two or more and print as they are otherwise:
            // day 7 gives "7" for d and "07" for dd or ddd.
            out += pad(d.day, run >= 2 ? 2 : 1);
        } else if (l == 'm') {
            out += pad(d.month, run >= 2 ? 2 : 1);
        } else if (l == 'y') {
            // Runs of one or two y print the year modulo 100 in two digits; longer runs pad to
            // four: year 5 gives "05" with yy and "0005" with yyyy.
            out += run <= 2 ? pad(d.year % 100, 2) : pad(d.year, 4);
        } else {
            // Any other run, letters included, is copied verbatim.
            out.append(format, i, run);
        }
        i += run;
    }
    return out;
}

} // namespace orvex::space
