// The drag's hit test: all hits of one ray through a building of 100, 1,000 and 10,000 box
// volumes, over the 1,000 rays of the reference workload (bench/Floor.h), beside the plain
// version of the same work. Each iteration casts every ray once; the figure is per ray. A run
// whose hit total differs from the reference's fails: it would measure other work.

#include "bench/Floor.h"
#include "engine/loop/Engine.h"
#include "engine/physics/Physics.h"

#include <benchmark/benchmark.h>

namespace {

void FloorRaycastAll(benchmark::State& state) {
    const int parts = static_cast<int>(state.range(0));
    const bench_floor::Building building = bench_floor::Build(parts);
    const std::vector<bench_floor::Ray> rays = bench_floor::Rays(parts);
    std::vector<bench_floor::Hit> hits;
    long total = 0;
    for (auto _ : state) {
        total = 0;
        for (const bench_floor::Ray& ray : rays) {
            bench_floor::RaycastAll(building, ray, hits);
            total += static_cast<long>(hits.size());
        }
        benchmark::DoNotOptimize(hits.data());
    }
    if (total != bench_floor::ExpectedHits(parts)) state.SkipWithError("hit total differs from the reference");
    state.counters["hits"] = static_cast<double>(total);
    state.counters["us_per_ray"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * bench_floor::RayCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(FloorRaycastAll)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void RaycastAll(benchmark::State& state) {
    const int parts = static_cast<int>(state.range(0));
    engine::Engine engine;
    bench_floor::BuildInEngine(parts);
    const std::vector<bench_floor::Ray> rays = bench_floor::Rays(parts);

    const bench_floor::Building plain = bench_floor::Build(parts);
    std::vector<bench_floor::Hit> plainHits;
    const double floorSeconds = bench_floor::BestSeconds([&] {
        for (const bench_floor::Ray& ray : rays) bench_floor::RaycastAll(plain, ray, plainHits);
    });

    std::vector<engine::RaycastHit> hits;
    long total = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        total = 0;
        for (const bench_floor::Ray& ray : rays) {
            hits = engine::Physics::RaycastAll(ray.origin, ray.direction, bench_floor::RayLength);
            total += static_cast<long>(hits.size());
        }
        benchmark::DoNotOptimize(hits.data());
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (total != bench_floor::ExpectedHits(parts)) state.SkipWithError("hit total differs from the reference");
    const double seconds =
        took.count() / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["hits"] = static_cast<double>(total);
    state.counters["us_per_ray"] = seconds / bench_floor::RayCount * 1e6;
    state.counters["floor_us_per_ray"] = floorSeconds / bench_floor::RayCount * 1e6;
    state.counters["ratio"] = seconds / floorSeconds;
}
BENCHMARK(RaycastAll)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
