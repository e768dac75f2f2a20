/*
 * Checks, formats and parses dates in the YYYY-MM-DD shape. Parsing checks the shape and the
 * digits first, then builds a Date, and keeps it only when isValidDate accepts it.
 */
#include "platform/toolkit/date.hpp"

#include <cstdio>

namespace orvex::toolkit {

bool isValidDate(const Date& date) {
    if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1) return false;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian leap rule: 2024 and 2000 are leap years and 1900 is not, so 1900-02-29 fails.
    const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
    const int days = kDays[date.month - 1] + (date.month == 2 && leap ? 1 : 0);
    return date.day <= days;
}

std::string isoDate(const Date& date) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", date.year, date.month, date.day);
    return buffer;
}

std::optional<Date> parseIsoDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    // Every field position was checked as a digit, so std::stoi sees no sign or space here;
    // 2023-02-30 still parses to numbers and is rejected below.
    Date date{std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), std::stoi(text.substr(8, 2))};
    if (!isValidDate(date)) return std::nullopt;
    return date;
}

} // namespace orvex::toolkit
