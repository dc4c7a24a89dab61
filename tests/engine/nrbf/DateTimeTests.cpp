/*
 * Checks DateTime against known packed 64-bit values, and its calendar fields, arithmetic and
 * clock. A packed value keeps the kind in its top two bits. For local dates the other 62 bits hold
 * UTC ticks, so packing and reading go through a time zone, while other kinds store their ticks
 * unchanged. Most tests pass the zone explicitly; the last one takes it, and the time, from a
 * TestWorld. The hard cases are hours that a clock change skips or repeats, and dates at either
 * end of the range.
 */
#include "engine/storage/DateTime.h"

#include "engine/core/Exceptions.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;
using engine::TimeZone;

// Local values have the top bit set and so are negative as int64_t; the cast lets the tables show
// the bit pattern in hex.
constexpr int64_t Packed(uint64_t bits) { return static_cast<int64_t>(bits); }

struct Wall {
    int year, month, day, hour, minute, second;
};

// Compares whole seconds only. A value with a fraction, such as the last tick of year 9999, still
// matches 23:59:59.
void ExpectWall(const DateTime& date, const Wall& wall) {
    EXPECT_EQ(date.year(), wall.year);
    EXPECT_EQ(date.month(), wall.month);
    EXPECT_EQ(date.day(), wall.day);
    EXPECT_EQ(date.hour(), wall.hour);
    EXPECT_EQ(date.minute(), wall.minute);
    EXPECT_EQ(date.second(), wall.second);
}

DateTime Local(const Wall& wall) {
    return DateTime(wall.year, wall.month, wall.day, wall.hour, wall.minute, wall.second, DateTimeKind::Local);
}

TEST(DateTimeTest, PacksAndUnpacksLocalDatesInEveryKindOfZone) {
    struct Row {
        const char* zone;
        Wall wall;
        int64_t packed;
        Wall readBack;
    };
    // Each row is packed in its zone and then read back in the same one. Noon in New York on July
    // 4 is 16:00 UTC, and midnight in Kathmandu, 5:45 ahead, is 18:15 UTC the day before. The last
    // row lies 14 hours, or 504,000,000,000 ticks, before tick zero; subtracted from 2^62 that
    // gives the low bits shown.
    const Row rows[] = {
        {"America/New_York", {2024, 7, 4, 12, 0, 0}, Packed(0x88DC9C425BB30000), {2024, 7, 4, 12, 0, 0}},
        {"America/New_York", {2024, 1, 15, 8, 30, 0}, Packed(0x88DC15CE12A4BC00), {2024, 1, 15, 8, 30, 0}},
        // Skipped by the spring-forward: standard time, so it reads back an hour later.
        {"America/New_York", {2024, 3, 10, 2, 30, 0}, Packed(0x88DC40D3E4C28C00), {2024, 3, 10, 3, 30, 0}},
        // Shown twice at the fall-back: a value built from fields takes the standard-time pass.
        {"America/New_York", {2024, 11, 3, 1, 30, 0}, Packed(0x88DCFBD0F14EA400), {2024, 11, 3, 1, 30, 0}},
        {"Europe/London", {2024, 12, 31, 23, 59, 59}, Packed(0x88DD29F73B98A980), {2024, 12, 31, 23, 59, 59}},
        {"Europe/Berlin", {2025, 6, 1, 0, 0, 0}, Packed(0x88DDA08E7D08B000), {2025, 6, 1, 0, 0, 0}},
        {"Asia/Tokyo", {2024, 6, 1, 9, 0, 0}, Packed(0x88DC81CDC7CAC000), {2024, 6, 1, 9, 0, 0}},
        {"Asia/Kolkata", {2024, 2, 29, 23, 45, 0}, Packed(0x88DC395257A06A00), {2024, 2, 29, 23, 45, 0}},
        {"Asia/Kathmandu", {2023, 10, 1, 0, 0, 0}, Packed(0x88DBC1E128D66A00), {2023, 10, 1, 0, 0, 0}},
        {"Australia/Lord_Howe", {2024, 1, 1, 12, 0, 0}, Packed(0x88DC0A64FAC52800), {2024, 1, 1, 12, 0, 0}},
        {"America/Sao_Paulo", {2024, 5, 20, 18, 0, 0}, Packed(0x88DC790FCFF24800), {2024, 5, 20, 18, 0, 0}},
        {"UTC", {2000, 1, 1, 0, 0, 0}, Packed(0x88C1220247E44000), {2000, 1, 1, 0, 0, 0}},
        // East of UTC at the first tick the UTC ticks are negative and wrap by 2^62.
        {"Etc/GMT-14", {1, 1, 1, 0, 0, 0}, Packed(0xBFFFFF8AA7425000), {1, 1, 1, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.zone << " " << row.wall.year << "-" << row.wall.month << "-"
                                        << row.wall.day);
        const TimeZone zone(row.zone);
        EXPECT_EQ(Local(row.wall).ToBinary(zone), row.packed);
        const DateTime read = DateTime::FromBinary(row.packed, zone);
        EXPECT_EQ(read.kind(), DateTimeKind::Local);
        ExpectWall(read, row.readBack);
    }
}

TEST(DateTimeTest, NowInTheFirstPassOfARepeatedHourPacksWithDaylightTime) {
    const TimeZone newYork("America/New_York");
    // 05:30 UTC less 4 hours and 06:30 UTC less 5 hours both show 01:30. The fields cannot tell
    // the passes apart, so the date carries a flag for the first one.
    const int64_t firstPassUtc = engine::UnixSecondsFromCivil(2024, 11, 3, 5, 30);  // 01:30 EDT
    const DateTime first = DateTime::LocalFromUnixMicros(firstPassUtc * 1'000'000, newYork);
    const DateTime second = DateTime::LocalFromUnixMicros((firstPassUtc + 3600) * 1'000'000, newYork);
    ExpectWall(first, {2024, 11, 3, 1, 30, 0});
    ExpectWall(second, {2024, 11, 3, 1, 30, 0});
    EXPECT_TRUE(first.isAmbiguousDaylight());
    EXPECT_FALSE(second.isAmbiguousDaylight());
    // The flag chooses the offset when packing. The two results differ by 36,000,000,000 ticks,
    // which is the hour between the passes; without the flag both would pack as the second.
    EXPECT_EQ(first.ToBinary(newYork), Packed(0x88DCFBC88F8A3C00));
    EXPECT_EQ(second.ToBinary(newYork), Packed(0x88DCFBD0F14EA400));
    // The flag survives cutting the time off and reading the packed value back.
    EXPECT_TRUE(first.date().isAmbiguousDaylight());
    EXPECT_TRUE(DateTime::FromBinary(Packed(0x88DCFBC88F8A3C00), newYork).isAmbiguousDaylight());
    EXPECT_FALSE(DateTime::FromBinary(Packed(0x88DCFBD0F14EA400), newYork).isAmbiguousDaylight());
}

TEST(DateTimeTest, APackedDateReadInAnotherZoneShowsTheSameInstantThere) {
    // Noon in New York is 16:00 UTC. Each row adds its own offset to that: 14 hours reaches 06:00
    // the next day in Kiritimati, and minus 11 gives 05:00 in Pago Pago. In the last check of this
    // test, tick zero less 14 hours is moved up by one day and shows as 10:00.
    const int64_t packed = Local({2024, 7, 4, 12, 0, 0}).ToBinary(TimeZone("America/New_York"));
    struct Row {
        const char* zone;
        Wall wall;
    };
    const Row rows[] = {
        {"Asia/Tokyo", {2024, 7, 5, 1, 0, 0}},
        {"Europe/London", {2024, 7, 4, 17, 0, 0}},
        {"UTC", {2024, 7, 4, 16, 0, 0}},
        {"Pacific/Kiritimati", {2024, 7, 5, 6, 0, 0}},
        {"Pacific/Pago_Pago", {2024, 7, 4, 5, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.zone);
        ExpectWall(DateTime::FromBinary(packed, TimeZone(row.zone)), row.wall);
    }
    // The first tick packed in UTC+14 and read in UTC: the negative branch, then the one-day wrap.
    ExpectWall(DateTime::FromBinary(Packed(0xBFFFFF8AA7425000), TimeZone::Utc()), {1, 1, 1, 10, 0, 0});
}

TEST(DateTimeTest, OtherKindsPackAsTheirTicksAndBadValuesFail) {
    const DateTime zero = DateTime::FromBinary(0, TimeZone::Utc());
    EXPECT_EQ(zero.ticks(), 0);
    EXPECT_EQ(zero.kind(), DateTimeKind::Unspecified);
    const DateTime utc(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    // The Tokyo zone has no effect on a UTC date: the ticks stay as they are and only the kind bit
    // 0x4000000000000000 is added.
    EXPECT_EQ(utc.ToBinary(TimeZone("Asia/Tokyo")), Packed(0x4000000000000000) | 638396640000000000);
    EXPECT_EQ(DateTime::FromBinary(utc.ToBinary(TimeZone::Utc()), TimeZone::Utc()).kind(), DateTimeKind::Utc);

    // A whole day past the last valid tick. It has to be refused both with the local bit set and
    // as plain ticks.
    constexpr int64_t BeyondMax = DateTime::MaxTicks + TimeSpan::TicksPerDay;
    EXPECT_THROW(DateTime::FromBinary(Packed(0x8000000000000000) | BeyondMax, TimeZone::Utc()),
                 engine::ArgumentOutOfRange);
    EXPECT_THROW(DateTime::FromBinary(BeyondMax, TimeZone::Utc()), engine::ArgumentOutOfRange);
    // 2023 is not a leap year, so February 29 fails on construction. The next line fails later,
    // when the sum leaves year 9999.
    EXPECT_THROW(DateTime(2023, 2, 29, 0, 0, 0), engine::ArgumentOutOfRange);
    EXPECT_THROW(DateTime(9999, 12, 31, 23, 59, 59).AddDays(1), engine::ArgumentOutOfRange);
}

TEST(DateTimeTest, LocalArithmeticIsOnTheWallClock) {
    const TimeZone newYork("America/New_York");
    const DateTime before = Local({2024, 3, 10, 0, 0, 0});
    const DateTime after = Local({2024, 3, 11, 0, 0, 0});
    // Subtracting compares the fields on the clock and knows no zone, so the day with the skipped
    // hour still counts 24 hours.
    EXPECT_EQ(after - before, TimeSpan(24, 0, 0));
    // Only 23 hours passed in between.
    const int64_t elapsed =
        (after.ToBinary(newYork) & 0x3FFFFFFFFFFFFFFF) - (before.ToBinary(newYork) & 0x3FFFFFFFFFFFFFFF);
    // The mask removes the kind bits and leaves UTC ticks. Midnight on the 10th is 05:00 UTC and
    // midnight on the 11th is 04:00 UTC, hence 23 hours.
    EXPECT_EQ(TimeSpan(elapsed), TimeSpan(23, 0, 0));
    EXPECT_EQ(before.AddDays(1), after);
    EXPECT_EQ(after.AddSeconds(-1.0).hour(), 23);
}

TEST(DateTimeTest, CalendarFields) {
    const DateTime leapDay = Local({2024, 2, 29, 23, 45, 30});
    // 31 days of January plus 29 make 60, counting from 1.
    EXPECT_EQ(leapDay.dayOfYear(), 60);
    EXPECT_EQ(Local({2024, 12, 31, 0, 0, 0}).dayOfYear(), 366);
    EXPECT_EQ(Local({2024, 7, 4, 0, 0, 0}).dayOfWeek(), 4);  // a Thursday
    EXPECT_EQ(Local({1, 1, 1, 0, 0, 0}).dayOfWeek(), 1);     // a Monday
    EXPECT_EQ(leapDay.date(), Local({2024, 2, 29, 0, 0, 0}));
    EXPECT_EQ(leapDay.timeOfDay(), TimeSpan(23, 45, 30));
    // For a local date ticks() gives clock time, not UTC. The same number stands for the UTC date
    // of those fields in the packing test.
    EXPECT_EQ(Local({2024, 1, 1, 0, 0, 0}).ticks(), 638396640000000000);
    ExpectWall(DateTime(DateTime::MaxTicks), {9999, 12, 31, 23, 59, 59});
}

TEST(DateTimeTest, NowComesFromTheEngineClockAndZone) {
    testing_support::TestWorld world(
        {.startUtc = engine::UnixSecondsFromCivil(2024, 7, 4, 16) * 1'000'000, .zone = TimeZone("America/New_York")});
    ExpectWall(DateTime::Now(), {2024, 7, 4, 12, 0, 0});
    EXPECT_EQ(DateTime::Now().kind(), DateTimeKind::Local);
    // Without an argument ToBinary uses the engine's zone, so the value equals the first row of
    // the packing table.
    EXPECT_EQ(DateTime::Now().ToBinary(), Packed(0x88DC9C425BB30000));
    ExpectWall(DateTime::Today(), {2024, 7, 4, 0, 0, 0});
    ExpectWall(DateTime::UtcNow(), {2024, 7, 4, 16, 0, 0});
    EXPECT_EQ(DateTime::UtcNow().kind(), DateTimeKind::Utc);
    // The zone is read at each call: the same instant, 16:00 UTC, now shows as 01:00 the next day.
    world.engine().SetZone(TimeZone("Asia/Tokyo"));
    ExpectWall(DateTime::Now(), {2024, 7, 5, 1, 0, 0});
}

}  // namespace
