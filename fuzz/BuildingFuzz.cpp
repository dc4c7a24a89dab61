// Fuzz target: a building model file, parsed and checked as the game and --check-building do. A
// model either loads or comes with problems that format, never both and never neither; and the
// quick road gives what the checked reader gives.

#include "engine/core/Log.h"
#include "game/building/BuildingModel.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const game::BuildingLoadResult result = game::ParseBuildingModel(text);
    if (result.model.has_value() == !result.problems.empty()) {
        std::fprintf(stderr, "a model must load exactly when it has no problem\n");
        std::abort();
    }
    const game::BuildingLoadResult checked = game::CheckBuildingModel(text);
    bool same = result.model == checked.model && result.problems.size() == checked.problems.size();
    for (std::size_t i = 0; same && i < result.problems.size(); ++i)
        same = result.problems[i].path == checked.problems[i].path &&
               result.problems[i].message == checked.problems[i].message;
    if (!same) {
        std::fprintf(stderr, "the quick road and the checked reader disagree\n");
        std::abort();
    }
    (void)game::FormatProblems("fuzz.json", result.problems);
    return 0;
}
