// The frame's cost against what changed in it, for buildings of 100, 1,000 and 10,000 parts:
// - IdleFrame: a level in play (parts with colliders and renderers, spots, the tray, the
//   interface) where nothing changes; its ratio is to the 100-part level's idle frame, since
//   the plain version of doing nothing costs nothing.
// - QuarterTurn: the building's root turned and every part's world transform read, beside the
//   plain version (bench/Floor.h) that recomputes the world transforms from the root.
// - MemoryPerPart: the heap a level in play holds per part, beside the plain building's.
// - LoadAndUnloadManyNodes: a scene of bare nodes loaded and unloaded.

#include "bench/Floor.h"
#include "bench/SyntheticBuilding.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/scene/SceneManager.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <map>

namespace {

double SecondsPerIteration(const benchmark::State& state, std::chrono::steady_clock::time_point start) {
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count() / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

/// The idle frame of the 100-part level, measured once per run for the ratios.
double SmallIdleFrameSeconds() {
    static const double seconds = [] {
        bench_support::PlayedLevel level(bench_support::SyntheticBuilding(100));
        for (int i = 0; i < 30; ++i) level.Frame();
        return bench_floor::BestSeconds([&] { level.Frame(); }, 7, 200);
    }();
    return seconds;
}

void IdleFrame(benchmark::State& state) {
    const int parts = static_cast<int>(state.range(0));
    const double small = SmallIdleFrameSeconds();
    bench_support::PlayedLevel level(bench_support::SyntheticBuilding(parts));
    for (int i = 0; i < 30; ++i) level.Frame();  // the start's fades and tweens are over
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) level.Frame();
    const double seconds = SecondsPerIteration(state, start);
    state.counters["parts"] = parts;
    state.counters["ratio_to_100"] = seconds / small;
}
BENCHMARK(IdleFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void FloorQuarterTurn(benchmark::State& state) {
    bench_floor::Building building = bench_floor::Build(static_cast<int>(state.range(0)));
    float turn = bench_floor::RootTurn;
    for (auto _ : state) {
        turn += glm::half_pi<float>();
        building.root->rotation = bench_floor::RootRotation(turn);
        bench_floor::UpdateWorld(*building.root, engine::Mat4(1.0f));
        benchmark::DoNotOptimize(building.boxes.back().node->world);
    }
}
BENCHMARK(FloorQuarterTurn)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void QuarterTurn(benchmark::State& state) {
    const int parts = static_cast<int>(state.range(0));
    bench_floor::Building plain = bench_floor::Build(parts);
    float plainTurn = bench_floor::RootTurn;
    const double floorSeconds = bench_floor::BestSeconds(
        [&] {
            plainTurn += glm::half_pi<float>();
            plain.root->rotation = bench_floor::RootRotation(plainTurn);
            bench_floor::UpdateWorld(*plain.root, engine::Mat4(1.0f));
        },
        7, 20);

    engine::Engine engine;
    const bench_floor::EngineBuilding building = bench_floor::BuildInEngine(parts);
    const engine::Quat quarter = glm::angleAxis(glm::half_pi<float>(), engine::Vec3(0, 1, 0));
    engine::Vec3 sum(0.0f);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        building.root->localRotation = quarter * building.root->localRotation;
        for (const engine::Node* part : building.parts) sum += engine::Vec3(part->worldMatrix()[3]);
        benchmark::DoNotOptimize(sum);
    }
    const double seconds = SecondsPerIteration(state, start);
    state.counters["floor_us"] = floorSeconds * 1e6;
    state.counters["ratio"] = seconds / floorSeconds;
}
BENCHMARK(QuarterTurn)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

std::size_t HeapInUse() { return mallinfo2().uordblks + mallinfo2().hblkhd; }

void MemoryPerPart(benchmark::State& state) {
    const int parts = static_cast<int>(state.range(0));
    double levelBytes = 0, floorBytes = 0;
    for (auto _ : state) {
        const game::BuildingModel model = bench_support::SyntheticBuilding(parts);
        const std::size_t before = HeapInUse();
        {
            bench_support::PlayedLevel level(model);
            for (int i = 0; i < 30; ++i) level.Frame();
            levelBytes = static_cast<double>(HeapInUse()) - static_cast<double>(before);
        }
        const std::size_t plainBefore = HeapInUse();
        const bench_floor::Building plain = bench_floor::Build(parts);
        floorBytes = static_cast<double>(HeapInUse()) - static_cast<double>(plainBefore);
        benchmark::DoNotOptimize(plain.boxes.data());
    }
    state.counters["KB_per_part"] = levelBytes / parts / 1024.0;
    state.counters["MB_total"] = levelBytes / (1024.0 * 1024.0);
    state.counters["floor_KB_per_part"] = floorBytes / parts / 1024.0;
    state.counters["ratio"] = levelBytes / floorBytes;
}
BENCHMARK(MemoryPerPart)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

/// A small per-frame job, like a part bobbing on its spot.
class Bob : public engine::Component {
public:
    void OnUpdate() override { node().localPosition += engine::Vec3(0, 0.001f * engine::Time::deltaTime(), 0); }
};

void BuildField(engine::Scene& scene, int count) {
    engine::Node& root = scene.CreateNode("Field");
    for (int i = 0; i < count; ++i) root.CreateChild("Part").AddComponent<Bob>();
}

void LoadAndUnloadManyNodes(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Engine engine;
    engine::SceneManager::Register("Field", [count](engine::Scene& scene) { BuildField(scene, count); });
    engine::SceneManager::Register("Empty", [](engine::Scene&) {});
    for (auto _ : state) {
        engine::SceneManager::LoadScene("Field");
        engine.RunFrame(1.0 / 60.0);  // load, create, enable, start
        engine::SceneManager::LoadScene("Empty");
        engine.RunFrame(1.0 / 60.0);  // unload: disable, destroy, free
    }
}
BENCHMARK(LoadAndUnloadManyNodes)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
