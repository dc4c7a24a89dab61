#pragma once
// TimeSpan: a signed duration in ticks of 100 ns. Its components truncate toward zero and carry the
// span's sign (-1.5 s has seconds -1 and minutes 0); its totals are fractional.

#include <compare>
#include <cstdint>
#include <string>

namespace engine {

class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 600'000'000;
    static constexpr int64_t TicksPerHour = 36'000'000'000;
    static constexpr int64_t TicksPerDay = 864'000'000'000;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t tickCount) : spanTicks(tickCount) {}
    constexpr TimeSpan(int64_t hours, int64_t minutes, int64_t seconds)
        : spanTicks(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}

    static constexpr TimeSpan FromTicks(int64_t tickCount) { return TimeSpan(tickCount); }
    /// These round to the nearest millisecond, halves away from zero, as the platform does.
    /// ArgumentOutOfRange for NaN or a span beyond the 64-bit tick range.
    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);

    constexpr int64_t ticks() const { return spanTicks; }
    constexpr int days() const { return static_cast<int>(spanTicks / TicksPerDay); }
    constexpr int hours() const { return static_cast<int>(spanTicks / TicksPerHour % 24); }
    constexpr int minutes() const { return static_cast<int>(spanTicks / TicksPerMinute % 60); }
    constexpr int seconds() const { return static_cast<int>(spanTicks / TicksPerSecond % 60); }
    constexpr int milliseconds() const { return static_cast<int>(spanTicks / TicksPerMillisecond % 1000); }

    constexpr double totalDays() const { return static_cast<double>(spanTicks) / TicksPerDay; }
    constexpr double totalHours() const { return static_cast<double>(spanTicks) / TicksPerHour; }
    constexpr double totalMinutes() const { return static_cast<double>(spanTicks) / TicksPerMinute; }
    constexpr double totalSeconds() const { return static_cast<double>(spanTicks) / TicksPerSecond; }
    constexpr double totalMilliseconds() const { return static_cast<double>(spanTicks) / TicksPerMillisecond; }

    constexpr TimeSpan operator-() const { return TimeSpan(-spanTicks); }
    friend constexpr TimeSpan operator+(TimeSpan a, TimeSpan b) { return TimeSpan(a.spanTicks + b.spanTicks); }
    friend constexpr TimeSpan operator-(TimeSpan a, TimeSpan b) { return TimeSpan(a.spanTicks - b.spanTicks); }
    friend constexpr bool operator==(TimeSpan a, TimeSpan b) = default;
    friend constexpr auto operator<=>(TimeSpan a, TimeSpan b) = default;

private:
    int64_t spanTicks = 0;
};

/// An integer with at least two digits, zero-padded after the sign: 5 "05", -1 "-01", 123 "123".
std::string FormatD2(int64_t value);
/// "HH:MM:SS" from the hours, minutes and seconds components, each with FormatD2: 26 h "02:00:00",
/// -1.5 s "00:00:-01".
std::string FormatClock(TimeSpan span);

}  // namespace engine
