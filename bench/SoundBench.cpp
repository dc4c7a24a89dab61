// Composing the game's music: one loop of the menu's tune and of a world's plucked one, as the
// music player does when a scene with music starts (the frames are smooth by then, so this is a
// pause the player can see). The effects are made once per run and not timed here.

#include "game/ui/MusicLibrary.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void ComposeLoop(benchmark::State& state, const std::string& key) {
    std::size_t samples = 0;
    for (auto _ : state) {
        const auto clip = game::MusicLibrary::Load(key);
        if (!clip) {
            state.SkipWithError(("no track " + key).c_str());
            return;
        }
        samples = clip->samples.size();
        benchmark::DoNotOptimize(clip->samples.data());
    }
    state.counters["seconds_of_music"] = static_cast<double>(samples) / 48000.0;
}

void MenuMusic(benchmark::State& state) { ComposeLoop(state, "Music/menu"); }
void CottageMusic(benchmark::State& state) { ComposeLoop(state, "Music/cottage"); }

BENCHMARK(MenuMusic)->Unit(benchmark::kMillisecond);
BENCHMARK(CottageMusic)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
