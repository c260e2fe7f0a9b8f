// The calendar date the daily reward compares: which texts read as a real day, the order of
// dates, and a fixed date replacing the clock.
#include <gtest/gtest.h>

#include "engine/core/local_date.h"

namespace engine {
namespace {

TEST(LocalDate, ReadsOnlyRealDaysInTheIsoForms) {
    struct Case {
        const char* text;
        std::optional<CalendarDate> date;
    };
    const Case cases[] = {
        {"2025-03-07", CalendarDate{2025, 3, 7}},
        {"2025-03-07T18:30:00", CalendarDate{2025, 3, 7}},  // the save's date-and-time form
        {"0001-01-01T00:00:00", CalendarDate{1, 1, 1}},
        {"2024-02-29", CalendarDate{2024, 2, 29}},
        {"2000-02-29", CalendarDate{2000, 2, 29}},
        {"1900-02-29", std::nullopt},  // not a leap year
        {"2025-02-29", std::nullopt},
        {"2025-04-31", std::nullopt},
        {"2025-13-01", std::nullopt},
        {"2025-00-10", std::nullopt},
        {"0000-01-01", std::nullopt},
        {"2025-3-7", std::nullopt},
        {"2025/03/07", std::nullopt},
        {"2025-03-07 18:30", std::nullopt},
        {"+025-03-07", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CalendarDate::Parse(c.text), c.date) << c.text;
    }
    EXPECT_EQ((CalendarDate{2025, 3, 7}.ToString()), "2025-03-07");
    EXPECT_LT((CalendarDate{2024, 12, 31}), (CalendarDate{2025, 1, 1}));
    EXPECT_LT((CalendarDate{2025, 1, 31}), (CalendarDate{2025, 2, 1}));
}

TEST(LocalDate, AFixedDateReplacesTheClockUntilCleared) {
    const CalendarDate clock = LocalDate::Today();
    EXPECT_TRUE(clock.IsValid());
    LocalDate::SetOverride(CalendarDate{2031, 7, 4});
    EXPECT_EQ(LocalDate::Today(), (CalendarDate{2031, 7, 4}));
    LocalDate::SetOverride(std::nullopt);
    EXPECT_FALSE(LocalDate::Override());
    EXPECT_TRUE(LocalDate::Today().IsValid());
}

}  // namespace
}  // namespace engine
