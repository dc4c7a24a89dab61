// Level start from the reference level file, for counting instructions rather than timing them:
// on a shared machine the time of one start moves by half from one minute to the next, while the
// instructions it runs do not. bench/count-level-start.sh runs this under callgrind, collecting
// only inside CountedFloor and CountedLevelStart, and prints both per start and their ratio.
//
//   velmora_count_level_start floor|game PARTS STARTS

#include "bench/LevelFile.h"
#include "bench/LevelFileSteps.h"
#include "engine/core/Log.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

// Outside any namespace and never inlined, so that callgrind can name them.
extern "C" __attribute__((noinline)) std::size_t CountedFloor(const std::filesystem::path& file) {
    return bench_support::ReadAndBuildFloor(file).boxes.size();
}

extern "C" __attribute__((noinline)) void CountedLevelStart(bench_support::LevelStartWorld& world,
                                                            const std::filesystem::path& file) {
    world.StartFromFile(file);
}

int main(int argc, char** argv) {
    if (argc != 4 || (std::string_view(argv[1]) != "floor" && std::string_view(argv[1]) != "game")) {
        std::fprintf(stderr, "usage: %s floor|game PARTS STARTS\n", argv[0]);
        return 2;
    }
    const bool floor = std::string_view(argv[1]) == "floor";
    const int parts = std::atoi(argv[2]);
    const int starts = std::atoi(argv[3]);
    if (parts < 1 || starts < 1) {
        std::fprintf(stderr, "PARTS and STARTS must be at least 1\n");
        return 2;
    }
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("velmora-count-level-start-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    const std::filesystem::path file = data / "reference.json";
    bench_support::WriteLevelFile(file, parts);
    if (floor) {
        for (int i = 0; i < starts; ++i)
            if (CountedFloor(file) != static_cast<std::size_t>(parts)) std::abort();
    } else {
        bench_support::LevelStartWorld world(data);
        // A first start outside the count: what is made once a run (the sound effects, the shader
        // and material tables) is not what each start costs.
        world.StartFromFile(file);
        for (int i = 0; i < starts; ++i) {
            world.Clear();
            CountedLevelStart(world, file);
        }
    }
    std::filesystem::remove_all(data);
    return 0;
}
