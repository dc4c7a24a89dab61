// Cost of the frame's tween pass with many running tweens (the building's parts, tray thumbnails
// and interface pulses all animate at once in a busy scene).

#include "engine/loop/Engine.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;

/// One frame of the tween pass over `count` endless node tweens (moves, scales and turns).
void AdvanceRunningTweens(benchmark::State& state) {
    engine::Engine engine;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::Node& node = engine::Node::Create("Part");
        const engine::TweenOptions endless{
            .duration = 1.0f + 0.001f * static_cast<float>(i % 100), .loops = -1, .loopType = engine::LoopType::Yoyo};
        switch (i % 3) {
            case 0:
                engine::Tweens::LocalMove(node, engine::Vec3(1, 2, 3), endless);
                break;
            case 1:
                engine::Tweens::Scale(node, engine::Vec3(2), endless);
                break;
            default:
                engine::Tweens::LocalRotateEuler(node, engine::Vec3(0, 90, 0), endless);
                break;
        }
    }
    engine.tweens().Advance(FrameSeconds, FrameSeconds);  // start values read outside the timing
    for (auto _ : state) engine.tweens().Advance(FrameSeconds, FrameSeconds);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(AdvanceRunningTweens)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMicrosecond);

/// The same for plain float tweens through a getter and a setter, the form other modules build on.
void AdvanceFloatTweens(benchmark::State& state) {
    engine::Engine engine;
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<float> values(count, 0.0f);
    for (float& value : values) {
        engine::Tweens::Float([&value] { return value; }, [&value](float v) { value = v; }, 1.0f,
                              {.duration = 1.0f, .loops = -1, .loopType = engine::LoopType::Yoyo});
    }
    engine.tweens().Advance(FrameSeconds, FrameSeconds);
    for (auto _ : state) {
        engine.tweens().Advance(FrameSeconds, FrameSeconds);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(AdvanceFloatTweens)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
