// RaycastAll against a building's worth of box volumes: parts nested in turned sections, some
// rotated and stretched, the ray cast the way the drag's hover test casts it (from the dragged
// copy along the camera's forward axis, 100 units).

#include "engine/core/Rotation.h"
#include "engine/loop/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Node.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int Sections = 10;

void BuildBuilding(int boxes) {
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> spread(-5.0f, 5.0f);
    std::uniform_int_distribution<int> quarter(0, 3);
    std::uniform_real_distribution<float> stretch(0.5f, 2.0f);
    engine::Node& building = engine::Node::Create("Building");
    for (int s = 0; s < Sections; ++s) {
        engine::Node& section = building.CreateChild("Section");
        section.localRotation = engine::EulerRotation(0, 90.0f * static_cast<float>(s % 4), 0);
        section.localPosition = {0, static_cast<float>(s), 0};
        for (int i = 0; i < boxes / Sections; ++i) {
            engine::Node& part = section.CreateChild("Part");
            part.localPosition = {spread(random), spread(random), spread(random)};
            part.localRotation = engine::EulerRotation(0, 90.0f * static_cast<float>(quarter(random)), 0);
            part.localScale = {stretch(random), stretch(random), stretch(random)};
            part.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
        }
    }
}

void RaycastAll(benchmark::State& state) {
    engine::Engine engine;
    BuildBuilding(static_cast<int>(state.range(0)));
    // Down through the middle of the building from where the level camera looks.
    const engine::Vec3 forward = engine::EulerRotation(30, -45, 0) * engine::Vec3(0, 0, 1);
    const engine::Vec3 origin = engine::Vec3(0.3f, 4.5f, 0.2f) - forward * 50.0f;
    std::size_t hits = 0;
    for (auto _ : state) {
        const auto found = engine::Physics::RaycastAll(origin, forward, 100.0f);
        hits = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["hits"] = static_cast<double>(hits);
    state.counters["boxes/s"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(RaycastAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
