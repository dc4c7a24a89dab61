#pragma once
// Ratios to a floor measured in the same run: a floor benchmark (the plain code anyone would write
// for the same work) records its time per iteration, and the benchmark compared with it, registered
// after it, prints its own time divided by the floor's as the "x_floor" counter.

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>
#include <utility>

namespace bench_support {

/// Seconds per iteration of each floor, by workload and size.
inline std::map<std::pair<std::string, int64_t>, double>& Floors() {
    static std::map<std::pair<std::string, int64_t>, double> floors;
    return floors;
}

/// Sums the time of the timed parts of an iteration (the benchmark runs with UseManualTime).
class ManualTimer {
public:
    void Start() { begin = std::chrono::steady_clock::now(); }
    /// Ends the timed part and reports it to the state as this iteration's time.
    void Stop(benchmark::State& state) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        total += seconds;
        ++count;
        state.SetIterationTime(seconds);
    }
    double perIteration() const { return count > 0 ? total / static_cast<double>(count) : 0.0; }

private:
    std::chrono::steady_clock::time_point begin;
    double total = 0;
    int64_t count = 0;
};

inline void RecordFloor(benchmark::State& state, const std::string& workload, double secondsPerIteration) {
    Floors()[{workload, state.range(0)}] = secondsPerIteration;
    state.counters["ms"] = secondsPerIteration * 1e3;
}

/// Prints the time and its ratio to the floor of the same workload and size (0 when the floor did
/// not run: filter it in).
inline void ReportAgainstFloor(benchmark::State& state, const std::string& workload, double secondsPerIteration) {
    state.counters["ms"] = secondsPerIteration * 1e3;
    const auto floor = Floors().find({workload, state.range(0)});
    state.counters["x_floor"] =
        floor != Floors().end() && floor->second > 0 ? secondsPerIteration / floor->second : 0.0;
}

}  // namespace bench_support
