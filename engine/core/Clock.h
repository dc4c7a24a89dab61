#pragma once
// The wall clock and local time zone behind the engine's notion of "now". Both are injectable:
// tests stand at any instant in any named zone without touching the machine's clock or settings.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

/// Microseconds since 1970-01-01 00:00:00 UTC.
using UnixMicros = int64_t;

class Clock {
public:
    virtual ~Clock() = default;
    virtual UnixMicros NowUtc() const = 0;
};

class SystemClock final : public Clock {
public:
    UnixMicros NowUtc() const override;
};

/// A clock that stands still until told to move.
class FixedClock final : public Clock {
public:
    explicit FixedClock(UnixMicros start = 0) : now(start) {}
    UnixMicros NowUtc() const override { return now; }
    void Set(UnixMicros instant) {
        now = instant;
        carriedMicros = 0;
    }
    /// Moves on by seconds; fractions of a microsecond carry over, so 60 steps of 1/60 s make one second.
    void AdvanceSeconds(double seconds);

private:
    UnixMicros now;
    double carriedMicros = 0;
};

struct ZoneOffset {
    int32_t seconds = 0;  // east of UTC
    bool isDaylight = false;
};

/// How a local wall time maps to UTC: the offset to subtract, and how many instants show that wall
/// time (1 normally, 2 in the repeated hour after a fall-back, 0 in the hour skipped by a spring-forward).
struct LocalResolution {
    ZoneOffset offset;
    int occurrences = 1;
};

/// A time zone of the system's tz database, by name ("America/New_York"); an empty name is the
/// machine's own zone.
class TimeZone {
public:
    TimeZone() = default;
    explicit TimeZone(std::string zoneName) : zone(std::move(zoneName)) {}
    static TimeZone Utc() { return TimeZone("UTC"); }
    static TimeZone System() { return TimeZone(); }

    const std::string& name() const { return zone; }
    /// The offset in force at a UTC instant, in seconds since the Unix epoch.
    ZoneOffset OffsetAt(int64_t unixSeconds) const;
    /// The offset for a local wall time, given in seconds since the epoch as if it were UTC. A wall
    /// time shown twice takes the standard-time offset (the second pass) unless preferDaylight; one
    /// that never happens takes the standard-time offset.
    LocalResolution ResolveLocal(int64_t wallSeconds, bool preferDaylight = false) const;

private:
    std::string zone;
};

/// Seconds since the Unix epoch for a UTC calendar date and time (proleptic Gregorian).
int64_t UnixSecondsFromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

}  // namespace engine
