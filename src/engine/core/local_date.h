#pragma once
// The device's local calendar date, for what the game pays once a day. The date can be fixed
// for the whole program (the command line, tests): then every read returns that date and the
// clock is not asked.
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct CalendarDate {
    int year = 1;
    int month = 1;
    int day = 1;

    auto operator<=>(const CalendarDate&) const = default;

    // A day that exists in the proleptic Gregorian calendar (years 1 to 9999).
    bool IsValid() const;
    // "2025-03-07".
    std::string ToString() const;
    // "YYYY-MM-DD", or the date part of an ISO 8601 date and time ("2025-03-07T18:30:00"); none
    // when the text is not that form or names no real day (2025-02-30).
    static std::optional<CalendarDate> Parse(std::string_view text);
};

class LocalDate {
  public:
    // Today in the device's time zone, or the fixed date.
    static CalendarDate Today();
    // Fixes the date (none: the device's clock again).
    static void SetOverride(std::optional<CalendarDate> date);
    static std::optional<CalendarDate> Override();
};

}  // namespace engine
