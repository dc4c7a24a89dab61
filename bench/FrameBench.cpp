// One frame of a scene with many nodes, and loading and unloading such a scene.

#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/scene/SceneManager.h"

#include <benchmark/benchmark.h>

namespace {

/// A small per-frame job, like a part bobbing on its spot.
class Bob : public engine::Component {
public:
    void OnUpdate() override { node().localPosition.y += 0.001f * engine::Time::deltaTime(); }
};

void BuildField(engine::Scene& scene, int count) {
    engine::Node& root = scene.CreateNode("Field");
    for (int i = 0; i < count; ++i) root.CreateChild("Part").AddComponent<Bob>();
}

void FrameOfManyNodes(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Engine engine;
    engine::SceneManager::Register("Field", [count](engine::Scene& scene) { BuildField(scene, count); });
    engine::SceneManager::LoadScene("Field");
    engine.RunFrame(1.0 / 60.0);
    for (auto _ : state) engine.RunFrame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(FrameOfManyNodes)->Arg(10'000)->Unit(benchmark::kMicrosecond);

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
