// Saving and loading a building's placed-part list (100, 1,000 and 10,000 part identifiers): the
// cost the frame thread pays for the save call (saves back to back, and one after a quiet spell),
// the cost until the save is durable on storage, the synchronous save, and a load; each save
// against the plain durable save of the same bytes.

#include "bench/FloorRatio.h"
#include "engine/loop/Engine.h"
#include "engine/storage/NrbfFile.h"
#include "game/economy/SaveSystem.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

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

// The floor: the plain durable save of the same bytes anyone would write (temporary file, fsync,
// rename, fsync of the folder), on the calling thread.
void FloorDurableSave(benchmark::State& state) {
    SaveWorld world;
    const std::filesystem::path path = game::SaveSystem::PathOf("world_1");
    const std::filesystem::path temp = path.string() + ".tmp";
    const std::vector<uint8_t> bytes = engine::WriteNrbf(engine::GrownList<int32_t>(PartIds(state)));
    bench_support::ManualTimer timer;
    for (auto _ : state) {
        timer.Start();
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0)
            std::abort();
        ::close(fd);
        if (::rename(temp.c_str(), path.c_str()) != 0) std::abort();
        const int folder = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0 || ::fsync(folder) != 0) std::abort();
        ::close(folder);
        timer.Stop(state);
    }
    bench_support::RecordFloor(state, "durable save", timer.perIteration());
}

/// Times the frame thread's part of a placement's save: the check and the hand-over to the
/// flusher. With `waitEachTime` the flusher finishes each save before the next is handed over.
void TimeHandOver(benchmark::State& state, bool waitEachTime) {
    SaveWorld world;
    const std::vector<int32_t> ids = PartIds(state);
    bench_support::ManualTimer timer;
    for (auto _ : state) {
        timer.Start();
        game::SaveSystem::SaveInBackground<std::vector<int32_t>>("world_1", ids);
        timer.Stop(state);
        if (waitEachTime) engine::NrbfFile::WaitUntilDurable();
    }
    engine::NrbfFile::WaitUntilDurable();
    bench_support::ReportAgainstFloor(state, "durable save", timer.perIteration());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The saves come one after another without waiting, as placements in quick succession do, so
// the flusher is busy writing an earlier value while the frame thread hands over the next one.
void SaveFromFrameThread(benchmark::State& state) { TimeHandOver(state, false); }

// The same hand-over when the flusher has finished everything before it: a placement after a
// quiet spell, the first save that wakes the flusher. Its file and folder were just forced onto
// storage, which the check's look at the folder can find still settling.
void SaveFromFrameThreadAfterQuiet(benchmark::State& state) { TimeHandOver(state, true); }

// From the hand-over until the new file is on storage: the whole write the flusher makes.
void SaveUntilDurable(benchmark::State& state) {
    SaveWorld world;
    const std::vector<int32_t> ids = PartIds(state);
    bench_support::ManualTimer timer;
    for (auto _ : state) {
        timer.Start();
        game::SaveSystem::SaveInBackground<std::vector<int32_t>>("world_1", ids);
        benchmark::DoNotOptimize(engine::NrbfFile::WaitUntilDurable());
        timer.Stop(state);
    }
    bench_support::ReportAgainstFloor(state, "durable save", timer.perIteration());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The synchronous save (coins, tools): the file is replaced before the call returns.
void SaveOnCallingThread(benchmark::State& state) {
    SaveWorld world;
    const std::vector<int32_t> ids = PartIds(state);
    bench_support::ManualTimer timer;
    for (auto _ : state) {
        timer.Start();
        game::SaveSystem::Save<std::vector<int32_t>>("world_1", ids);
        timer.Stop(state);
        engine::NrbfFile::WaitUntilDurable();
    }
    bench_support::ReportAgainstFloor(state, "durable save", timer.perIteration());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(100)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMicrosecond)->UseManualTime();
}
BENCHMARK(FloorDurableSave)->Apply(Sizes);
BENCHMARK(SaveFromFrameThread)->Apply(Sizes);
// Each save waits for storage outside its timing: a fixed count keeps the run short.
BENCHMARK(SaveFromFrameThreadAfterQuiet)->Apply(Sizes)->Iterations(400);
BENCHMARK(SaveUntilDurable)->Apply(Sizes);
BENCHMARK(SaveOnCallingThread)->Apply(Sizes);

void Load(benchmark::State& state) {
    SaveWorld world;
    game::SaveSystem::Save<std::vector<int32_t>>("world_1", PartIds(state));
    engine::NrbfFile::WaitUntilDurable();
    for (auto _ : state) benchmark::DoNotOptimize(game::SaveSystem::Load<std::vector<int32_t>>("world_1"));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Load)->Arg(100)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
