/*
 * Checks that TimeSpan splits, formats and builds durations held as a signed count of ticks, ten
 * million to the second. Table rows go from a tick count to its components, its total in minutes
 * and its clock text; the last test goes the other way, from fractional units to ticks.
 */
#include "engine/storage/TimeSpan.h"

#include "engine/core/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::TimeSpan;

TEST(TimeSpanTest, ComponentsTruncateTowardZeroWithTheSpansSign) {
    struct Row {
        const char* name;
        int64_t ticks;
        int days, hours, minutes, seconds;
        double totalMinutes;
        const char* clock;
    };
    // The clock text is built from the components, so whole days are missing from it: 26 h 5 min
    // gives 1 day and "02:05:00". Each component carries the sign itself, which is why -1.5 s
    // reads "00:00:-01", while -0.3 s truncates to zero and loses its sign.
    const Row rows[] = {
        {"26 h 5 min", 26 * TimeSpan::TicksPerHour + 5 * TimeSpan::TicksPerMinute, 1, 2, 5, 0, 1565.0, "02:05:00"},
        {"89.9 s", 899'000'000, 0, 0, 1, 29, 89.9 / 60, "00:01:29"},
        {"1 h 5 min 9 s", 39'090'000'000, 0, 1, 5, 9, 65.15, "01:05:09"},
        {"1 h 29.7 s", TimeSpan::TicksPerHour + 297'000'000, 0, 1, 0, 29, 60.495, "01:00:29"},
        {"-1.5 s", -15'000'000, 0, 0, 0, -1, -0.025, "00:00:-01"},
        {"-0.3 s", -3'000'000, 0, 0, 0, 0, -0.005, "00:00:00"},
        {"-25 h", -25 * TimeSpan::TicksPerHour, -1, -1, 0, 0, -1500.0, "-01:00:00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TimeSpan span(row.ticks);
        EXPECT_EQ(span.days(), row.days);
        EXPECT_EQ(span.hours(), row.hours);
        EXPECT_EQ(span.minutes(), row.minutes);
        EXPECT_EQ(span.seconds(), row.seconds);
        EXPECT_NEAR(span.totalMinutes(), row.totalMinutes, 1e-9);
        EXPECT_EQ(engine::FormatClock(span), row.clock);
    }
    EXPECT_NEAR(TimeSpan(26, 5, 0).totalHours(), 26.0833333, 1e-6);
}

TEST(TimeSpanTest, D2PadsToTwoDigitsAfterTheSign) {
    struct Row {
        int64_t value;
        const char* text;
    };
    // The sign does not count towards the two digits, so -1 becomes "-01". The smallest 64-bit
    // value is included because its magnitude does not fit the signed type and cannot be had by
    // plain negation.
    for (const Row& row : {Row{5, "05"}, Row{0, "00"}, Row{123, "123"}, Row{-1, "-01"}, Row{-12, "-12"},
                           Row{std::numeric_limits<int64_t>::min(), "-9223372036854775808"}}) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(engine::FormatD2(row.value), row.text);
    }
}

TEST(TimeSpanTest, FractionalUnitsRoundToTheNearestMillisecond) {
    EXPECT_EQ(TimeSpan::FromSeconds(89.9).ticks(), 899'000'000);
    // Halves go away from zero: 1.5 ms becomes 2 ms, or 20'000 ticks, and -1.5 ms becomes -2 ms.
    EXPECT_EQ(TimeSpan::FromMilliseconds(1.5).ticks(), 20'000);
    EXPECT_EQ(TimeSpan::FromMilliseconds(-1.5).ticks(), -20'000);
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.4).ticks(), 0);
    EXPECT_EQ(TimeSpan::FromDays(1.0), TimeSpan(24, 0, 0));
    EXPECT_EQ(TimeSpan::FromHours(-0.5), -TimeSpan(0, 30, 0));
    // Neither value can be expressed as a tick count, so the factory has to throw before
    // converting it to an integer.
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), engine::ArgumentOutOfRange);
    EXPECT_THROW(TimeSpan::FromDays(1e300), engine::ArgumentOutOfRange);
}

}  // namespace
