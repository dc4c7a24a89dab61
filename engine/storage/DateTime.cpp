/*
 * Converts between tick counts, calendar fields and the packed 64-bit form of the save files. Only
 * ticks, kind and one flag are stored; year, month and day are worked out on demand. Packing a
 * local value asks the zone for the offset of that wall-clock time, and unpacking asks for the
 * offset of the UTC instant. The ambiguous flag tells the two passes of a repeated hour apart on
 * the way. Now, UtcNow, Today and the packing overloads without a zone need a current engine.
 */
#include "engine/storage/DateTime.h"

#include "engine/core/Exceptions.h"
#include "engine/loop/Engine.h"

#include <fmt/format.h>

namespace engine {
namespace {

// The low 62 bits hold the ticks and the top two the kind. MaxTicks is about 3.16e18 and 2^62
// about 4.61e18, so a valid tick count fits.
constexpr uint64_t KindShift = 62;
constexpr uint64_t TicksMask = (uint64_t{1} << KindShift) - 1;
constexpr uint64_t LocalBit = uint64_t{1} << 63;
constexpr int64_t WrapTicks = int64_t{1} << KindShift;  // 2^62
constexpr int64_t UnixEpochSeconds = DateTime::UnixEpochTicks / TimeSpan::TicksPerSecond;

// Rounds down where C++ division rounds toward zero: -1 by 10 gives -1, not 0. Without it,
// instants before 1970 with a fraction would land one second late. The divisor must be positive.
int64_t FloorDiv(int64_t value, int64_t divisor) {
    const int64_t quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}

// Seconds since the Unix epoch of a tick count read as if it were UTC.
int64_t UnixSeconds(int64_t ticks) { return FloorDiv(ticks, TimeSpan::TicksPerSecond) - UnixEpochSeconds; }

struct Civil {
    int year, month, day;
};

// Tick 0 traced: z is 0 - 719162 + 719468 = 306, era and yoe are 0, doy is 306 and mp is 10. That
// gives day 1, month 1 and year 0 + 1, so 0001-01-01.
Civil CivilFromTicks(int64_t ticks) {
    // H. Hinnant's days-to-civil, on days since 1970-01-01.
    int64_t z = ticks / TimeSpan::TicksPerDay - DateTime::UnixEpochTicks / TimeSpan::TicksPerDay + 719468;
    // An era is 400 years or 146097 days, after which the calendar repeats. The adjustment makes
    // the division round down for negative z.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March here, so 0 is March and 11 is February. That puts the leap day at
    // the very end of the counted year.
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the counted year that began the March before, hence the extra
    // 1.
    return {static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

int64_t TicksFromCivil(int year, int month, int day) {
    return DateTime::UnixEpochTicks + UnixSecondsFromCivil(year, month, day) * TimeSpan::TicksPerSecond;
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Indexes the table with month - 1, so the month must already be known to lie in 1..12.
int DaysInMonth(int year, int month) {
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : Days[month - 1];
}

void CheckField(std::string_view name, int value, int low, int high) {
    if (value < low || value > high)
        throw ArgumentOutOfRange(std::string(name),
                                 fmt::format("DateTime: {} {} is outside {}..{}", name, value, low, high));
}

// Whether a UTC instant falls in the daylight pass of an hour the local clock shows twice.
bool InFirstPassOfRepeatedHour(int64_t utcSeconds, ZoneOffset offset, const TimeZone& zone) {
    // The second pass runs on standard time, so only a daylight offset can be the first one. When
    // clocks go back from 03:00 to 02:00, 02:30 in daylight time gives true and 02:30 in standard
    // time gives false.
    return offset.isDaylight && zone.ResolveLocal(utcSeconds + offset.seconds).occurrences == 2;
}

}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : DateTime(ticks, kind, false) {}

// The flag is dropped for kinds other than Local, where an hour does not repeat.
DateTime::DateTime(int64_t ticks, DateTimeKind kind, bool ambiguous)
    : tickCount(ticks), dateKind(kind), ambiguousDaylight(ambiguous && kind == DateTimeKind::Local) {
    if (ticks < 0 || ticks > MaxTicks)
        throw ArgumentOutOfRange("ticks", fmt::format("DateTime: {} ticks is outside the calendar", ticks));
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) {
    // The order matters: the day limit needs a valid year and month. 29 February passes for 2024
    // and fails for 2023.
    CheckField("year", year, 1, 9999);
    CheckField("month", month, 1, 12);
    CheckField("day", day, 1, DaysInMonth(year, month));
    CheckField("hour", hour, 0, 23);
    CheckField("minute", minute, 0, 59);
    CheckField("second", second, 0, 59);
    tickCount = TicksFromCivil(year, month, day) + TimeSpan(hour, minute, second).ticks();
    dateKind = kind;
}

DateTime DateTime::LocalFromUnixMicros(UnixMicros utc, const TimeZone& zone) {
    const int64_t seconds = FloorDiv(utc, 1'000'000);
    const ZoneOffset offset = zone.OffsetAt(seconds);
    // Microseconds times 10 are ticks. Whole seconds serve only to look up the offset, so the
    // fraction is kept.
    const int64_t local = UnixEpochTicks + utc * 10 + offset.seconds * TimeSpan::TicksPerSecond;
    return DateTime(local, DateTimeKind::Local, InFirstPassOfRepeatedHour(seconds, offset, zone));
}

DateTime DateTime::Now() {
    Engine& engine = Engine::Current();
    return LocalFromUnixMicros(engine.clock().NowUtc(), engine.zone());
}

DateTime DateTime::UtcNow() {
    return DateTime(UnixEpochTicks + Engine::Current().clock().NowUtc() * 10, DateTimeKind::Utc);
}

DateTime DateTime::Today() { return Now().date(); }

int DateTime::year() const { return CivilFromTicks(tickCount).year; }
int DateTime::month() const { return CivilFromTicks(tickCount).month; }
int DateTime::day() const { return CivilFromTicks(tickCount).day; }

int DateTime::dayOfYear() const {
    return static_cast<int>((tickCount - TicksFromCivil(year(), 1, 1)) / TimeSpan::TicksPerDay) + 1;
}

DateTime DateTime::date() const {
    return DateTime(tickCount - tickCount % TimeSpan::TicksPerDay, dateKind, ambiguousDaylight);
}

DateTime DateTime::Add(TimeSpan span) const {
    // Compared before adding, since the sum itself could overflow. Both bounds are representable
    // because tickCount lies in 0..MaxTicks.
    if (span.ticks() > MaxTicks - tickCount || span.ticks() < -tickCount)
        throw ArgumentOutOfRange("span", "DateTime: the result of the addition is outside the calendar");
    return DateTime(tickCount + span.ticks(), dateKind, ambiguousDaylight);
}

int64_t DateTime::ToBinary(const TimeZone& zone) const {
    // Unspecified is kind 0, so its packed form is the plain tick count; Utc sets bit 62.
    if (dateKind != DateTimeKind::Local)
        return static_cast<int64_t>(static_cast<uint64_t>(tickCount) | (static_cast<uint64_t>(dateKind) << KindShift));
    const LocalResolution resolved = zone.ResolveLocal(UnixSeconds(tickCount), ambiguousDaylight);
    int64_t stored = tickCount - resolved.offset.seconds * TimeSpan::TicksPerSecond;
    if (stored < 0) stored += WrapTicks;  // the first hours of year 1 east of UTC
    return static_cast<int64_t>(static_cast<uint64_t>(stored) | LocalBit);
}

int64_t DateTime::ToBinary() const { return ToBinary(Engine::Current().zone()); }

DateTime DateTime::FromBinary(int64_t packed, const TimeZone& zone) {
    const auto bits = static_cast<uint64_t>(packed);
    if ((bits & LocalBit) == 0) {
        const auto ticks = static_cast<int64_t>(bits & TicksMask);
        if (ticks > MaxTicks)
            throw ArgumentOutOfRange("packed",
                                     fmt::format("DateTime: the packed date {} is outside the calendar", packed));
        // Bit 63 is clear here, so the shift yields 0 or 1: Unspecified or Utc.
        return DateTime(ticks, static_cast<DateTimeKind>(bits >> KindShift));
    }
    auto utc = static_cast<int64_t>(bits & TicksMask);
    // Values in the last day below 2^62 are wrapped negatives from ToBinary. Midnight of
    // 0001-01-01 at UTC+2 is stored as 2^62 - 72,000,000,000 and comes back as -72,000,000,000
    // ticks. Valid tick counts do not reach that high.
    if (utc > WrapTicks - TimeSpan::TicksPerDay) utc -= WrapTicks;
    // The zone is asked only about instants inside the calendar; the offset is still added to the
    // unclamped value.
    const int64_t probe = utc < 0 ? 0 : utc > MaxTicks ? MaxTicks : utc;
    const int64_t utcSeconds = UnixSeconds(probe);
    const ZoneOffset offset = zone.OffsetAt(utcSeconds);
    int64_t local = utc + offset.seconds * TimeSpan::TicksPerSecond;
    // A wrapped value read in a zone with a smaller offset can stay below 0. Packed at UTC+2 and
    // read at UTC, midnight of the first day is -2 hours and becomes 22:00 of that day.
    if (local < 0) local += TimeSpan::TicksPerDay;
    if (local < 0 || local > MaxTicks)
        throw ArgumentOutOfRange("packed", fmt::format("DateTime: the packed date {} is outside the calendar", packed));
    return DateTime(local, DateTimeKind::Local, InFirstPassOfRepeatedHour(utcSeconds, offset, zone));
}

DateTime DateTime::FromBinary(int64_t packed) { return FromBinary(packed, Engine::Current().zone()); }

}  // namespace engine
