/*
 * Builds time spans from fractional units and writes spans as clock text. The From functions
 * differ only in the milliseconds per unit they hand to Interval, which does the rounding and
 * range checks for them all.
 */
#include "engine/storage/TimeSpan.h"

#include "engine/core/Exceptions.h"

#include <fmt/format.h>

#include <cmath>

namespace engine {
namespace {

TimeSpan Interval(double value, double millisecondsPerUnit) {
    // Tested first because NaN compares false with both limits below and would reach the integer
    // cast.
    if (std::isnan(value)) throw ArgumentOutOfRange("value", "TimeSpan: the value is not a number");
    // The cast below truncates toward zero, so half a millisecond is added away from zero: 1.5
    // becomes 2.0 and gives 2, -1.5 gives -2.
    const double milliseconds = value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5);
    // The largest whole millisecond count whose ticks still fit in 64 bits; infinities fail this
    // test too.
    constexpr double Limit = static_cast<double>(INT64_MAX / TimeSpan::TicksPerMillisecond);
    if (milliseconds > Limit || milliseconds < -Limit)
        throw ArgumentOutOfRange("value", fmt::format("TimeSpan: {} is too long a span", value));
    return TimeSpan(static_cast<int64_t>(milliseconds) * TimeSpan::TicksPerMillisecond);
}

}  // namespace

TimeSpan TimeSpan::FromDays(double days) { return Interval(days, 86'400'000.0); }
TimeSpan TimeSpan::FromHours(double hours) { return Interval(hours, 3'600'000.0); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return Interval(minutes, 60'000.0); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return Interval(seconds, 1'000.0); }
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) { return Interval(milliseconds, 1.0); }

std::string FormatD2(int64_t value) {
    // Negated as unsigned, since the lowest int64_t has no positive counterpart.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return fmt::format("{}{:02}", value < 0 ? "-" : "", magnitude);
}

std::string FormatClock(TimeSpan span) {
    return fmt::format("{}:{}:{}", FormatD2(span.hours()), FormatD2(span.minutes()), FormatD2(span.seconds()));
}

}  // namespace engine
