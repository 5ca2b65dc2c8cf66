// The calendar time the signal handler names an unsent image by, worked out without the
// time zone code: the same as the C library's for moments across leap days, year ends
// and offsets either side of UTC.
#include "platform/signal_backup.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

TEST(CivilTime, AgreesWithTheCLibrary) {
    const struct Case {
        const char* name;
        std::int64_t epoch;
        long offset;
    } cases[] = {
        {"the epoch", 0, 0},
        {"a leap day", 1709208000, 0},                 // 2024-02-29 12:00:00 UTC
        {"the last second of a year", 1798761599, 0},  // 2026-12-31 23:59:59
        {"east of UTC into the next day", 1798761599, 3600},
        {"west of UTC into the day before", 1798675200, -5 * 3600},
        {"2100 is no leap year", 4107542400, 0},  // 2100-03-01
    };
    for (const Case& c : cases) {
        const std::time_t shifted = static_cast<std::time_t>(c.epoch + c.offset);
        std::tm expected{};
        ASSERT_NE(::gmtime_r(&shifted, &expected), nullptr);
        const std::tm got = platform::civilTime(c.epoch, c.offset);
        EXPECT_EQ(got.tm_year, expected.tm_year) << c.name;
        EXPECT_EQ(got.tm_mon, expected.tm_mon) << c.name;
        EXPECT_EQ(got.tm_mday, expected.tm_mday) << c.name;
        EXPECT_EQ(got.tm_hour, expected.tm_hour) << c.name;
        EXPECT_EQ(got.tm_min, expected.tm_min) << c.name;
        EXPECT_EQ(got.tm_sec, expected.tm_sec) << c.name;
    }
}

}  // namespace
