// Fuzz target: the catalogue file. The catalogue is read from a file, so each input is written to
// one scratch file first.

#include "engine/core/Log.h"
#include "game/levels/World.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::filesystem::path scratch;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    // The process id in the name keeps fuzzers running side by side from overwriting each other's
    // input.
    scratch = std::filesystem::temp_directory_path() / ("velmora-fuzz-catalogue-" + std::to_string(getpid()) + ".json");
    // The handler captures nothing, which atexit requires, and reaches scratch as a global. The
    // error-code overload keeps a failed removal from throwing during exit.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove(scratch, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    {
        // Truncation drops the previous input, and the block ends before the load so that the
        // stream is flushed and closed by then.
        std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) {
            std::fprintf(stderr, "cannot write the scratch file %s\n", scratch.c_str());
            std::abort();
        }
    }
    const game::CatalogueLoadResult result = game::LoadCatalogue(scratch);
    for (const game::World& world : result.worlds) (void)game::FindWorld(result.worlds, world.iD);
    return 0;
}
