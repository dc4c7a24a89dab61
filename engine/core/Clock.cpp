#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>

namespace engine {
namespace {

// libc knows one zone at a time, through TZ; switch it under a lock and put it back afterwards.
std::mutex& ZoneMutex() {
    static std::mutex mutex;
    return mutex;
}

class ScopedZone {
public:
    explicit ScopedZone(const std::string& zone) : active(!zone.empty()) {
        if (!active) return;
        if (const char* current = std::getenv("TZ")) previous = current;
        ::setenv("TZ", zone.c_str(), 1);
        ::tzset();
    }
    ~ScopedZone() {
        if (!active) return;
        if (previous)
            ::setenv("TZ", previous->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

private:
    bool active;
    std::optional<std::string> previous;
};

}  // namespace

UnixMicros SystemClock::NowUtc() const {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

void FixedClock::AdvanceSeconds(double seconds) {
    carriedMicros += seconds * 1e6;
    const double whole = std::floor(carriedMicros + 1e-6);
    now += static_cast<UnixMicros>(whole);
    carriedMicros -= whole;
}

ZoneOffset TimeZone::OffsetAt(int64_t unixSeconds) const {
    std::lock_guard lock(ZoneMutex());
    ScopedZone scoped(zone);
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (::localtime_r(&t, &local) == nullptr) return {};
    return {static_cast<int32_t>(local.tm_gmtoff), local.tm_isdst > 0};
}

LocalResolution TimeZone::ResolveLocal(int64_t wallSeconds, bool preferDaylight) const {
    // Every offset in force within a day of the wall time is a candidate; keep those that really
    // apply at the instant they give.
    constexpr int64_t Day = 86400;
    ZoneOffset probes[3] = {OffsetAt(wallSeconds - Day), OffsetAt(wallSeconds), OffsetAt(wallSeconds + Day)};
    ZoneOffset found[3];
    int count = 0;
    for (const ZoneOffset& probe : probes) {
        bool seen = false;
        for (int i = 0; i < count; ++i) seen = seen || found[i].seconds == probe.seconds;
        if (seen) continue;
        const ZoneOffset actual = OffsetAt(wallSeconds - probe.seconds);
        if (actual.seconds == probe.seconds) found[count++] = actual;
    }
    if (count == 1) return {found[0], 1};
    if (count == 0) {
        // Skipped hour: the standard-time offset of the probes around it.
        for (const ZoneOffset& probe : probes)
            if (!probe.isDaylight) return {probe, 0};
        return {probes[0], 0};
    }
    // Repeated hour: the first pass has the larger offset (daylight time), the second the smaller.
    const ZoneOffset& earlier = found[0].seconds > found[1].seconds ? found[0] : found[1];
    const ZoneOffset& later = found[0].seconds > found[1].seconds ? found[1] : found[0];
    const ZoneOffset& standard = !later.isDaylight || earlier.isDaylight ? later : earlier;
    const ZoneOffset& daylight = earlier.isDaylight || !later.isDaylight ? earlier : later;
    return {preferDaylight ? daylight : standard, count};
}

int64_t UnixSecondsFromCivil(int year, int month, int day, int hour, int minute, int second) {
    // Days from civil (H. Hinnant's algorithm).
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yoe = year - era * 400;
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t days = era * 146097 + doe - 719468;
    return days * 86400 + hour * 3600 + minute * 60 + second;
}

}  // namespace engine
