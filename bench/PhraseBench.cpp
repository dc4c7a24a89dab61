// Cost of looking a phrase up on the frame thread: texts re-draw every phrase they show when the
// language changes, and the reward clocks format their time text every frame.

#include "game/localization/Translation.h"
#include "game/localization/TranslationTime.h"
#include "game/scenes/CatalogueScenes.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

/// The shipped tables, installed once, with Thai current.
void UseShippedTables() {
    static const bool loaded = [] {
        game::PhraseTablesLoad tables = game::LoadPhraseTables(game::FindContentFolder() / "localization");
        if (!tables.tables) std::abort();
        game::Translation::Use(std::move(*tables.tables));
        return game::Translation::SetCurrentLanguage("Thai");
    }();
    if (!loaded) std::abort();
}

void GetPhrase(benchmark::State& state) {
    UseShippedTables();
    for (auto _ : state) benchmark::DoNotOptimize(game::Translation::Get("best_record", "Best Record"));
}
BENCHMARK(GetPhrase);

void GetMissingPhraseFallsBack(benchmark::State& state) {
    UseShippedTables();
    for (auto _ : state) benchmark::DoNotOptimize(game::Translation::Get("no_such_phrase", "Fallback"));
}
BENCHMARK(GetMissingPhraseFallsBack);

void FormatRewardClock(benchmark::State& state) {
    UseShippedTables();
    game::TranslationTime::LoadPatterns();
    const engine::TimeSpan span(13, 45, 7);
    for (auto _ : state) benchmark::DoNotOptimize(game::TranslationTime::GetTimeFormat(span));
}
BENCHMARK(FormatRewardClock);

}  // namespace

BENCHMARK_MAIN();
