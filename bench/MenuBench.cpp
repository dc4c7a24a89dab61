// The menu's costs, headless on the real engine and the shipped content:
// - LaunchToMenu: a later launch from the engine's start (the catalogue and its buildings read,
//   the start-up scene, its loading wait) to the first frame where the menu's world list takes
//   taps; `frames` counts the frames that took.
// - OpenWorldToPlay: a tap's opening of the cottage from the menu (the fade, the level scene and
//   "Main Scene" loaded, the start steps) to the first frame where its tray takes a drag.
// - ScrollFrame: one frame of the 'MyWorld' list scrolling steadily through a catalogue of 20, 200
//   and 2,000 worlds, every age open; `ratio_to_20` is the frame's time against the 20-world
//   list's, which stays near 1 while only the rows in view are laid out and drawn.

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/PurchaseStore.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/building/Inventory.h"
#include "game/economy/SaveSystem.h"
#include "game/levels/LevelKeys.h"
#include "game/levels/LevelManager.h"
#include "game/levels/SharedState.h"
#include "game/levels/WorldTreeList.h"
#include "game/localization/Translation.h"
#include "game/scenes/CatalogueScenes.h"
#include "game/scenes/MenuPlay.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/StartupScene.h"
#include "game/services/AdManager.h"
#include "game/services/OutsideServices.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;
constexpr int MaxFrames = 2000;
constexpr float ScrollPerFrame = 37.0f;                     // reference units: a brisk fling's pace
constexpr engine::UnixMicros Noon = 1'782'993'600'000'000;  // 2026-07-02 12:00 UTC

std::filesystem::path FreshDataFolder(const char* name) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    return data;
}

/// A headless engine as a later launch has it: the local services (no advertisement fills, so no
/// opening advertisement), the tutorial done and the consent given.
std::unique_ptr<engine::Engine> LaunchEngine(const std::filesystem::path& data) {
    auto engine = std::make_unique<engine::Engine>(
        engine::EngineOptions{.dataDir = data, .clock = std::make_unique<engine::FixedClock>(Noon)});
    engine::Screen::SetSize(1080, 1920);
    engine->sdk().ads =
        std::make_unique<engine::SimulatedAdNetwork>(engine::SimulatedAdOptions{.fill = engine::AdFill::NoFill});
    engine->sdk().store = std::make_unique<engine::SimulatedPurchaseStore>(
        game::OutsideServices::LocalStoreOptions(engine::StoreMode::Ok));
    engine::SceneManager::Register("Boot", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Boot");
    engine->RunFrame(FrameSeconds);
    game::AdManager::Instance();
    engine::Prefs::SetInt(game::TutorialPrefKey::FirstTutorial, 1);
    engine::Prefs::SetInt(game::LoadingScenePrefKey::PolicyTermsNew, 1);
    return engine;
}

/// Runs frames until `done`; the number of frames, or nullopt when it never came.
template <class Done>
std::optional<int> FramesUntil(engine::Engine& engine, Done done) {
    for (int frames = 1; frames <= MaxFrames; ++frames) {
        engine.RunFrame(FrameSeconds);
        if (done()) return frames;
    }
    return std::nullopt;
}

bool MenuTakesTaps() {
    const auto* tree = engine::SceneManager::FindAny<game::WorldTreeList>();
    return tree != nullptr && tree->hasStarted();
}

bool TrayTakesDrags() {
    const auto* tray = engine::SceneManager::FindAny<game::Inventory>();
    return tray != nullptr && tray->hasStarted();
}

void LaunchToMenu(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    const std::filesystem::path data = FreshDataFolder("velmora-menu-launch-bench");
    const std::filesystem::path content = game::FindContentFolder();
    int frames = 0;
    for (auto _ : state) {
        std::unique_ptr<engine::Engine> engine = LaunchEngine(data);
        (void)game::Translation::LoadFrom(content / "localization");
        const game::CatalogueScenesResult catalogue = game::RegisterGameScenes(content);
        engine::SceneManager::LoadScene(std::string(game::StartupScene::Name));
        const std::optional<int> took = FramesUntil(*engine, MenuTakesTaps);
        if (!took) {
            state.SkipWithError("the menu never came");
            break;
        }
        frames = *took;
        state.PauseTiming();
        game::ResetSharedState();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    std::filesystem::remove_all(data);
}

void OpenWorldToPlay(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    const std::filesystem::path data = FreshDataFolder("velmora-menu-open-bench");
    {
        std::unique_ptr<engine::Engine> engine = LaunchEngine(data);
        const game::CatalogueScenesResult catalogue = game::RegisterGameScenes(game::FindContentFolder());
        const game::World* cottage = game::FindWorld(catalogue.worlds, "cottage");
        int frames = 0;
        for (auto _ : state) {
            state.PauseTiming();
            engine::SceneManager::LoadScene(std::string(game::MenuScene::Name));
            if (!FramesUntil(*engine, MenuTakesTaps)) {
                state.SkipWithError("the menu never came");
                break;
            }
            for (int i = 0; i < 5; ++i) engine->RunFrame(FrameSeconds);
            state.ResumeTiming();
            game::LevelManager::Instance()->OpenScene(*cottage, true);
            const std::optional<int> took = FramesUntil(*engine, TrayTakesDrags);
            if (!took) {
                state.SkipWithError("the cottage never became playable");
                break;
            }
            frames = *took;
        }
        state.counters["frames"] = frames;
        game::ResetSharedState();
    }
    std::filesystem::remove_all(data);
}

/// Ages of ten worlds each, of every price kind, as many as make `worlds`.
game::Catalogue SyntheticCatalogue(int worlds) {
    game::Catalogue catalogue;
    for (int w = 0; w < worlds; ++w) {
        if (w % 10 == 0) {
            game::Age age;
            age.name = "Age " + std::to_string(w / 10 + 1);
            catalogue.ages.push_back(age);
        }
        game::World world;
        world.iD = "world_" + std::to_string(w);
        world.nameOfWorld = "World " + std::to_string(w);
        world.tile = world.iD;
        world.scene = "World" + std::to_string(w);
        world.priceType = static_cast<game::PriceType>(w % 4);
        world.price = world.priceType == game::PriceType::Coin ? 300 : 20;
        catalogue.ages.back().levelTable.worlds.push_back(game::Level{world.nameOfWorld, world});
    }
    return catalogue;
}

/// One frame of the 20-world list, measured once per run for the ratios.
double& SmallFrameSeconds() {
    static double seconds = 0;
    return seconds;
}

void ScrollFrame(benchmark::State& state) {
    const int worlds = static_cast<int>(state.range(0));
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    const std::filesystem::path data = FreshDataFolder("velmora-menu-scroll-bench");
    {
        std::unique_ptr<engine::Engine> engine = LaunchEngine(data);
        const game::Catalogue catalogue = SyntheticCatalogue(worlds);
        game::SaveSystem::Save(std::string(game::WorldTreeListKey::ListExpandSave),
                               std::vector<bool>(catalogue.ages.size(), true));
        game::MenuScene::Register(catalogue, std::nullopt);
        engine::SceneManager::LoadScene(std::string(game::MenuScene::Name));
        if (!FramesUntil(*engine, MenuTakesTaps)) {
            state.SkipWithError("the menu never came");
            return;
        }
        const auto* tree = engine::SceneManager::FindAny<game::WorldTreeList>();
        engine::ScrollRect& scroll = *tree->mLoopListView->node().GetComponent<engine::ScrollRect>();
        engine::RectTransform& content = *scroll.content.Get();
        const float furthest = content.sizeDelta().y - scroll.viewport->rect().height();
        auto frame = [&] {
            const float y = content.anchoredPosition().y + ScrollPerFrame;
            content.SetAnchoredPosition({0, y > furthest ? 0.0f : y});
            engine->RunFrame(FrameSeconds);
        };
        for (int i = 0; i < 60; ++i) frame();
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) frame();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        const double seconds =
            took.count() / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
        if (worlds == 20) SmallFrameSeconds() = seconds;
        state.counters["worlds"] = worlds;
        state.counters["rows_in_view"] = static_cast<double>(tree->mLoopListView->ShownRows().size());
        state.counters["ratio_to_20"] = SmallFrameSeconds() > 0 ? seconds / SmallFrameSeconds() : 0.0;
        game::ResetSharedState();
    }
    std::filesystem::remove_all(data);
}

BENCHMARK(LaunchToMenu)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenWorldToPlay)->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollFrame)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
