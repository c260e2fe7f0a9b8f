/*
 * Parses, checks and prints calendar dates, and gives today's date from the device clock unless a
 * fixed date is set. Parse reads each field with ReadDigits and ends with IsValid, so a date it
 * returns is a real day. The fixed date is one value for the whole program, looked up at each call
 * of Today.
 */
#include "engine/core/local_date.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

std::optional<CalendarDate> g_override;

bool IsLeap(int year) {
    // 2024 and 2000 are leap years; 1900 is not, as it divides by 100 but not by 400.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table; IsValid tests that first.
int DaysIn(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

bool ReadDigits(std::string_view text, size_t at, size_t count, int& out) {
    if (at + count > text.size()) return false;
    // from_chars alone would accept a minus sign, so "-123" could pass as a year.
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    const char* begin = text.data() + at;
    return std::from_chars(begin, begin + count, out).ec == std::errc();
}

}  // namespace

bool CalendarDate::IsValid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysIn(year, month);
}

std::string CalendarDate::ToString() const {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

std::optional<CalendarDate> CalendarDate::Parse(std::string_view text) {
    CalendarDate d;
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    if (text.size() > 10 && text[10] != 'T') return std::nullopt;
    if (!ReadDigits(text, 0, 4, d.year) || !ReadDigits(text, 5, 2, d.month) ||
        !ReadDigits(text, 8, 2, d.day))
        return std::nullopt;
    if (!d.IsValid()) return std::nullopt;
    return d;
}

CalendarDate LocalDate::Today() {
    if (g_override) return *g_override;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0: 125 and 2 mean March 2025.
    return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void LocalDate::SetOverride(std::optional<CalendarDate> date) {
    g_override = date;
}

std::optional<CalendarDate> LocalDate::Override() {
    return g_override;
}

}  // namespace engine
