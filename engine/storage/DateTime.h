#pragma once
// DateTime: a calendar date and time in ticks of 100 ns since 0001-01-01 00:00, with a kind (local,
// UTC or unspecified). Local values keep local ticks, so arithmetic is on the wall clock; only
// "now" and the packed 64-bit form of the save files go through the engine's time zone.

#include "engine/core/Clock.h"
#include "engine/storage/TimeSpan.h"

#include <compare>
#include <cstdint>

namespace engine {

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
public:
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    /// 0001-01-01 00:00, unspecified: what a stored 0 unpacks to.
    constexpr DateTime() = default;
    /// ArgumentOutOfRange outside 0..MaxTicks.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    /// ArgumentOutOfRange for a field outside the calendar.
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);

    /// The engine clock's instant as local time in the engine's zone.
    static DateTime Now();
    static DateTime UtcNow();
    /// Now with the time of day cut off.
    static DateTime Today();
    /// A UTC instant as local time in the zone.
    static DateTime LocalFromUnixMicros(UnixMicros utc, const TimeZone& zone);

    int64_t ticks() const { return tickCount; }
    DateTimeKind kind() const { return dateKind; }
    /// A local time in the first (daylight) pass of an hour the clock shows twice; only values
    /// made from an instant carry it.
    bool isAmbiguousDaylight() const { return ambiguousDaylight; }

    int year() const;
    int month() const;
    int day() const;
    int hour() const { return static_cast<int>(tickCount / TimeSpan::TicksPerHour % 24); }
    int minute() const { return static_cast<int>(tickCount / TimeSpan::TicksPerMinute % 60); }
    int second() const { return static_cast<int>(tickCount / TimeSpan::TicksPerSecond % 60); }
    int millisecond() const { return static_cast<int>(tickCount / TimeSpan::TicksPerMillisecond % 1000); }
    /// 1 for 1 January.
    int dayOfYear() const;
    /// 0 for Sunday to 6 for Saturday.
    int dayOfWeek() const { return static_cast<int>((tickCount / TimeSpan::TicksPerDay + 1) % 7); }
    /// Midnight of the same day; kind and flag are kept.
    DateTime date() const;
    TimeSpan timeOfDay() const { return TimeSpan(tickCount % TimeSpan::TicksPerDay); }

    /// ArgumentOutOfRange when the result leaves 0..MaxTicks.
    DateTime Add(TimeSpan span) const;
    /// Rounded to the nearest millisecond, as the platform does.
    DateTime AddDays(double days) const { return Add(TimeSpan::FromDays(days)); }
    DateTime AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }

    /// The packed form of the save files: local values as UTC ticks with bit 63 set, others as
    /// ticks with the kind in bits 62 and 63. Without a zone, the engine's zone.
    int64_t ToBinary(const TimeZone& zone) const;
    int64_t ToBinary() const;
    /// ArgumentOutOfRange when the packed value lies outside the calendar.
    static DateTime FromBinary(int64_t packed, const TimeZone& zone);
    static DateTime FromBinary(int64_t packed);

    /// Wall-clock arithmetic: ticks only, kinds and offsets are ignored.
    friend TimeSpan operator-(const DateTime& a, const DateTime& b) { return TimeSpan(a.tickCount - b.tickCount); }
    friend DateTime operator+(const DateTime& a, TimeSpan span) { return a.Add(span); }
    friend DateTime operator-(const DateTime& a, TimeSpan span) { return a.Add(-span); }
    friend bool operator==(const DateTime& a, const DateTime& b) { return a.tickCount == b.tickCount; }
    friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.tickCount <=> b.tickCount; }

private:
    DateTime(int64_t ticks, DateTimeKind kind, bool ambiguous);

    int64_t tickCount = 0;
    DateTimeKind dateKind = DateTimeKind::Unspecified;
    bool ambiguousDaylight = false;
};

}  // namespace engine
