// Saving and loading a building's placed-part list (100 and 10,000 part identifiers): the cost the
// frame thread pays for the save call, the cost until the save is durable on storage, and a load.

#include "engine/loop/Engine.h"
#include "engine/storage/NrbfFile.h"
#include "game/economy/SaveSystem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <numeric>

namespace {

// An engine whose data folder is a fresh temporary folder, removed afterwards.
class SaveWorld {
public:
    SaveWorld() : folder(MakeFolder()), engine(Options(folder)) {}
    ~SaveWorld() { std::filesystem::remove_all(folder); }

private:
    static engine::EngineOptions Options(const std::filesystem::path& dataDir) {
        engine::EngineOptions options;
        options.dataDir = dataDir;
        return options;
    }
    static std::filesystem::path MakeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        return pattern;
    }
    std::filesystem::path folder;
    engine::Engine engine;
};

std::vector<int32_t> PartIds(benchmark::State& state) {
    std::vector<int32_t> ids(static_cast<std::size_t>(state.range(0)));
    std::iota(ids.begin(), ids.end(), 1000);
    return ids;
}

void SaveFromFrameThread(benchmark::State& state) {
    SaveWorld world;
    const std::vector<int32_t> ids = PartIds(state);
    // A game saves now and then, so each save finds the flusher done with the one before.
    for (auto _ : state) {
        game::SaveSystem::Save<std::vector<int32_t>>("world_1", ids);
        state.PauseTiming();
        engine::NrbfFile::WaitUntilDurable();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SaveFromFrameThread)->Arg(100)->Arg(10'000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void SaveUntilDurable(benchmark::State& state) {
    SaveWorld world;
    const std::vector<int32_t> ids = PartIds(state);
    for (auto _ : state) {
        game::SaveSystem::Save<std::vector<int32_t>>("world_1", ids);
        benchmark::DoNotOptimize(engine::NrbfFile::WaitUntilDurable());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SaveUntilDurable)->Arg(100)->Arg(10'000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void Load(benchmark::State& state) {
    SaveWorld world;
    game::SaveSystem::Save<std::vector<int32_t>>("world_1", PartIds(state));
    engine::NrbfFile::WaitUntilDurable();
    for (auto _ : state) benchmark::DoNotOptimize(game::SaveSystem::Load<std::vector<int32_t>>("world_1"));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Load)->Arg(100)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
