// The catalogue's two pictures of one building drawn off-screen and read back, as
// `velmora --render-pictures` draws them: the townhouse, the largest shipped building.

#include "app/window/GameWindow.h"
#include "engine/core/Clock.h"
#include "engine/loop/Engine.h"
#include "engine/scene/SceneManager.h"
#include "game/building/BuildingModel.h"
#include "game/scenes/BuildingPictures.h"
#include "game/scenes/CatalogueScenes.h"

#include <benchmark/benchmark.h>

namespace {

// The model is read and the window opened once, before the loop, so an iteration times just the
// drawing of both pictures and their read-back. A failure in either step skips the benchmark with
// its reason.
void TownhousePictures(benchmark::State& state) {
    const game::BuildingLoadResult loaded =
        game::LoadBuildingModel(game::FindContentFolder() / "buildings" / "townhouse.json");
    if (!loaded.model) {
        state.SkipWithError("cannot read the townhouse");
        return;
    }
    engine::Engine engine({.dataDir = {}, .clock = std::make_unique<engine::FixedClock>(0)});
    app::GameWindowSettings settings;
    settings.window.width = game::BuildingPictures::Width;
    settings.window.height = game::BuildingPictures::Height;
    settings.window.offscreen = true;
    settings.fixedDt = 1.0 / 60.0;
    app::GameWindowOpen opened = app::GameWindow::Open(engine, settings);
    if (!opened.window) {
        state.SkipWithError(("no off-screen GL window: " + opened.error).c_str());
        return;
    }
    // This scene's builder adds nothing. It is loaded and stepped once before timing starts.
    engine::SceneManager::Register("Pictures", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Pictures");
    opened.window->Step();
    for (auto _ : state) {
        std::optional<game::BuildingPictures> pictures = game::RenderBuildingPictures(*loaded.model);
        if (!pictures) {
            state.SkipWithError("the renderer cannot read pictures back");
            break;
        }
        benchmark::DoNotOptimize(pictures->finish.pixels.data());
        // The clearing frame is untimed, so its cost is not charged to the drawing, and it runs
        // every iteration so that stages do not pile up from one to the next.
        state.PauseTiming();
        opened.window->Step();  // the picture stage goes
        state.ResumeTiming();
    }
}

}  // namespace

// Wall-clock time is reported because CPU time would leave out any wait for the GPU during the
// read-back.
BENCHMARK(TownhousePictures)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
