#pragma once
// A calendar date as the date picker hands it over.
#include <compare>
#include <optional>
#include <string>

namespace orvex::toolkit {

struct Date {
    int year = 1900;
    int month = 1;
    int day = 1;
    auto operator<=>(const Date&) const = default;
};

// Whether the date exists in the Gregorian calendar (years 1 to 9999).
bool isValidDate(const Date& date);
// "YYYY-MM-DD"; parseIsoDate answers nothing for any other shape or an impossible date.
std::string isoDate(const Date& date);
std::optional<Date> parseIsoDate(const std::string& text);

} // namespace orvex::toolkit
