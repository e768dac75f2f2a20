#pragma once
// The user's regional settings as the engine sees them (decimal separator, short date format, today's
// date), and the standard text conversions that follow them. Nothing here reads the process locale:
// the settings start with Spanish defaults and a front end or a test changes them.
#include <cstdint>
#include <optional>
#include <string>

namespace orvex::space {

struct Date {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    bool operator==(const Date&) const = default;
};

struct LocaleSettings {
    char decimalSeparator = ',';
    // Tokens d, dd, m, mm, yy, yyyy; any other character stands for itself. The first character that is
    // not a letter is the date separator used when reading dates.
    std::string shortDateFormat = "dd/mm/yyyy";
    // Two-digit years fall within this many years before the current year and the rest after it.
    std::int32_t twoDigitYearCenturyWindow = 50;
    // The date taken as today; the real local date when unset.
    std::optional<Date> today;
};

// The settings in force. There is always one; a process-wide default until someone installs another.
LocaleSettings& localeSettings();

// Installs s as the settings in force for the lifetime of this object, then restores the previous ones.
class ScopedLocaleSettings {
public:
    explicit ScopedLocaleSettings(LocaleSettings& s);
    ~ScopedLocaleSettings();
    ScopedLocaleSettings(const ScopedLocaleSettings&) = delete;
    ScopedLocaleSettings& operator=(const ScopedLocaleSettings&) = delete;

private:
    LocaleSettings* previous_;
};

// Today's date by the settings (the fixed date when set, else the real local date).
Date today();
bool isValidDate(const Date& d);

// The standard conversions. Each answers nothing when the text does not convert.
// Integer: optional blanks, optional sign, decimal digits or "$" and hexadecimal digits; 32-bit range
// (hexadecimal up to $FFFFFFFF, read as two's complement).
std::optional<std::int32_t> strToInt(const std::string& text);
// Floating point: optional blanks, sign, digits with the settings' decimal separator, optional exponent.
std::optional<double> strToFloat(const std::string& text);
// Date in the short date format's order of day, month and year; a missing year is the current one and a
// year of one or two digits is placed by the century window.
std::optional<Date> strToDate(const std::string& text);
// Boolean: "true"/"false" in any letter case, or a number (0 false, anything else true).
std::optional<bool> strToBool(const std::string& text);

// The date in the short date format.
std::string formatDate(const Date& d);

} // namespace orvex::space
