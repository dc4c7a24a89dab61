// Cost of preference changes on the frame thread: each one is committed to the store's file
// before it returns (a write into the log, no wait for the disk).

#include "engine/storage/PrefStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Owns a new folder for one benchmark run and deletes it with its contents at the end. Copying is
// disabled because two owners would both delete the same path.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
        // mkdtemp creates the folder and overwrites the XXXXXX in place, so it needs a writable
        // string, and path is taken only afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        // The error_code overload reports a failed removal instead of throwing out of the
        // destructor.
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::filesystem::path path;
};

void SetIntOnFile(benchmark::State& state) {
    const TempFolder folder;
    // Declared after the folder, so the store is destroyed before its folder is removed.
    engine::PrefStore store(folder.path / engine::PrefStore::FileName);
    int32_t value = 0;
    for (auto _ : state) store.SetInt("coin", ++value);
    benchmark::DoNotOptimize(store.GetInt("coin"));
}
BENCHMARK(SetIntOnFile);

void SetIntOnFileSpreadOverKeys(benchmark::State& state) {
    const TempFolder folder;
    engine::PrefStore store(folder.path / engine::PrefStore::FileName);
    std::string keys[64];
    // Keys are built before the loop, so string building is not timed.
    for (int i = 0; i < 64; ++i) keys[i] = "level_" + std::to_string(i);
    int32_t value = 0;
    for (auto _ : state) {
        ++value;
        // The mask cycles through the 64 keys: 63 picks level_63, 64 wraps to level_0.
        store.SetInt(keys[value & 63], value);
    }
}
BENCHMARK(SetIntOnFileSpreadOverKeys);

void GetIntOnFile(benchmark::State& state) {
    const TempFolder folder;
    engine::PrefStore store(folder.path / engine::PrefStore::FileName);
    store.SetInt("coin", 250);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("coin"));
}
BENCHMARK(GetIntOnFile);

void SetIntInMemory(benchmark::State& state) {
    engine::PrefStore store({});
    int32_t value = 0;
    for (auto _ : state) store.SetInt("coin", ++value);
}
BENCHMARK(SetIntInMemory);

}  // namespace

BENCHMARK_MAIN();
