#include "app/HeadlessPlay.h"

#include "app/UrlOpener.h"
#include "app/window/Screenshots.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/loop/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "game/building/BuildingModel.h"
#include "game/building/Inventory.h"
#include "game/levels/LevelManager.h"
#include "game/levels/SharedState.h"
#include "game/localization/LocalizationKeys.h"
#include "game/localization/Translation.h"
#include "game/scenes/CatalogueScenes.h"
#include "game/scenes/DownloadPlay.h"
#include "game/scenes/HeadlessPlay.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/MainScene.h"
#include "game/scenes/MenuPlay.h"
#include "game/scenes/StartupScene.h"
#include "game/services/AdManager.h"
#include "game/services/OutsideServices.h"
#include "game/services/PurchaseManager.h"
#include "game/services/RemoteSettings.h"
#include "game/services/ServiceCommands.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace app {

namespace {

constexpr std::string_view BootScene = "Boot";
constexpr std::string_view BuildingScenePrefix = "building:";
constexpr std::string_view LocalizationFolder = "localization";
constexpr int ScreenWidth = 1080;
constexpr int ScreenHeight = 1920;
constexpr int MaxLoadFrames = 600;
constexpr int FirstFrames = 5;  // frames run after the level has started, without a script
constexpr int MaxScriptFrames = 360'000;
constexpr uint64_t RunSeed = 20'261'225;

constexpr double ServicesWaitSeconds = 5.0;  // per wait, headless only

int Fail(const std::string& message, int code = 1) {
    std::fprintf(stderr, "velmora: %s\n", message.c_str());
    return code;
}

/// One frame of the fixed frame time (or the screen's own); the wall clock moves with it. False
/// once the screen's window has been closed.
bool Frame(engine::Engine& engine, engine::FixedClock& clock, double dt, PlayScreen* screen,
           ScreenshotQueue& headlessShots) {
    if (screen != nullptr) return screen->Frame([&clock](double seconds) { clock.AdvanceSeconds(seconds); });
    clock.AdvanceSeconds(dt);
    engine.RunFrame(dt);
    headlessShots.WriteDue(engine.renderBackend());
    return true;
}

/// Installs the shipped phrase tables and stores the language asked for as the player's choice;
/// the level's scenes make it current. An error text for a language the tables do not have.
std::optional<std::string> LoadLanguages(const std::string& language) {
    const std::filesystem::path content = game::FindContentFolder();
    if (!content.empty()) (void)game::Translation::LoadFrom(content / LocalizationFolder);
    if (language.empty()) return std::nullopt;
    const std::vector<std::string> known = game::Translation::Languages();
    if (std::find(known.begin(), known.end(), language) == known.end())
        return fmt::format("--language: no phrase table for '{}' (there are: {})", language, fmt::join(known, ", "));
    engine::Prefs::SetString(game::ChangeLanguagePrefKey::Language, language);
    return std::nullopt;
}

/// Headless, the online services' answers are waited for (frames run meanwhile), so the start-up
/// fetch lands before the level opens and the last uploads are acknowledged before the run ends.
void SettleServices(engine::Engine& engine, const std::function<bool()>& frame) {
    for (int i = 0; i < 10 && engine.http().inFlight() > 0; ++i) {
        if (!engine.http().WaitUntilIdle(ServicesWaitSeconds)) return;
        frame();
    }
}

/// Opens a catalogue world through the level manager, as a tap on its card does; what went wrong.
std::optional<std::string> OpenWorld(const game::CatalogueScenesResult& catalogue, const std::string& iD) {
    const game::World* world = game::FindWorld(catalogue.worlds, iD);
    if (world == nullptr) return fmt::format("no world '{}' in the catalogue", iD);
    for (const std::string& problem : catalogue.problems)
        if (problem.find(world->building) != std::string::npos && !world->building.empty())
            return fmt::format("cannot play world '{}': {}", iD, problem);
    game::LevelManager* levels = game::LevelManager::Instance();
    if (levels == nullptr) return "the level manager could not be created";
    levels->OpenScene(*world, true);
    return std::nullopt;
}

/// The local ad network and store, in the modes the command line asks for.
void InstallLocalServices(engine::Engine& engine, const CommandLine& options) {
    engine.sdk().ads = std::make_unique<engine::SimulatedAdNetwork>(
        engine::SimulatedAdOptions{.fill = options.ads, .adSeconds = options.adSeconds});
    engine.sdk().store =
        std::make_unique<engine::SimulatedPurchaseStore>(game::OutsideServices::LocalStoreOptions(options.store));
}

}  // namespace

int RunHeadlessPlay(const CommandLine& options, const PlayScreenOpener& openScreen) {
    const std::filesystem::path dataDir = options.dataDir.empty() ? engine::DefaultDataFolder() : options.dataDir;
    if (auto error = engine::EnsureDataFolder(dataDir)) return Fail(*error);

    // Read everything that can be wrong before the level opens.
    std::optional<game::BuildingModel> model;
    if (!options.building.empty()) {
        game::BuildingLoadResult loaded = game::LoadBuildingModel(options.building);
        if (!loaded.problems.empty()) {
            std::fprintf(stderr, "%s", game::FormatProblems(options.building, loaded.problems).c_str());
            return Fail(fmt::format("cannot play {}: the building model has problems", options.building.string()));
        }
        model = std::move(loaded.model);
    }

    const engine::TimeZone zone = options.zone.empty() ? engine::TimeZone::System() : engine::TimeZone(options.zone);
    engine::UnixMicros launch = engine::SystemClock().NowUtc();
    if (const auto& wall = options.clock) {
        const int64_t wallSeconds =
            engine::UnixSecondsFromCivil(wall->year, wall->month, wall->day, wall->hour, wall->minute, wall->second);
        launch = (wallSeconds - zone.ResolveLocal(wallSeconds).offset.seconds) * 1'000'000;
    }
    auto clockOwner = std::make_unique<engine::FixedClock>(launch);
    engine::FixedClock& clock = *clockOwner;
    engine::Engine engine(
        {.dataDir = dataDir, .clock = std::move(clockOwner), .zone = zone, .net = {.servicesUrl = options.services}});
    engine::Screen::SetSize(ScreenWidth, ScreenHeight);
    InstallLocalServices(engine, options);
    // While the window opens and the first scenes load, the purchase record's keys are worked out.
    game::PurchaseManager::PrepareRecordKeys();
    // The same options and script give the same run: bursts, spins and scrambles draw from a fixed seed.
    engine.randomSource().Seed(options.seed.value_or(RunSeed));
    // On a screen: opened after the engine, so it goes first; it sets the screen's own size.
    std::unique_ptr<PlayScreen> screen;
    if (openScreen) {
        std::string error;
        screen = openScreen(engine, error);
        if (!screen) return Fail(error);
        // Only a window the player sees opens addresses; off-screen and headless runs log them.
        if (screen->staysOpen()) engine.SetUrlOpener(&OpenUrlOnDesktop);
    }
    ScreenshotQueue headlessShots(false);
    auto frame = [&] { return Frame(engine, clock, options.fixedDt, screen.get(), headlessShots); };

    engine::ScriptedInput* script = nullptr;
    auto scriptText = std::make_unique<engine::ScriptedInput>();
    if (!options.script.empty()) {
        engine::ScriptCommands commands = game::PlayCommands();
        commands.merge(game::MenuCommands());
        commands.merge(game::DownloadCommands());
        commands.merge(game::ServiceCommands::Commands());
        // The screenshot line works everywhere; without a screen it only says it drew nothing.
        commands.merge(screen ? screen->Commands() : headlessShots.Commands());
        if (auto error = scriptText->AppendFile(options.script, commands)) return Fail(*error, 2);
    }

    engine::SceneManager::Register(std::string(BootScene), [](engine::Scene& scene) {
        scene.CreateNode("RemoteSettings").AddComponent<game::RemoteSettings>();  // fetches at start
    });
    engine::SceneManager::LoadScene(std::string(BootScene));
    frame();
    if (!screen && !options.services.empty()) {
        frame();  // the boot scene's start steps have asked; this frame sends the requests
        SettleServices(engine, frame);
    }
    game::AdManager::Instance();  // the ad service runs from the start
    for (const auto& [key, value] : options.prefs) engine::Prefs::SetInt(key, value);
    if (auto error = LoadLanguages(options.language)) return Fail(*error, 2);

    if (options.building.empty()) {
        // A world or the launch: the catalogue's scenes, the start-up scene and "Menu", which the
        // level's back button returns to.
        const std::filesystem::path content = game::FindContentFolder();
        if (content.empty()) return Fail("cannot find the content folder (set VELMORA_CONTENT_DIR)");
        const game::CatalogueScenesResult catalogue = game::RegisterGameScenes(content);
        if (options.world.empty()) {
            // As a player's launch: the start-up scene, then the tutorial level or "Menu".
            for (const std::string& problem : catalogue.problems)
                if (problem.find("catalogue.json") != std::string::npos) return Fail(problem);
            engine::SceneManager::LoadScene(std::string(game::StartupScene::Name));
        } else if (auto error = OpenWorld(catalogue, options.world)) {
            return Fail(*error);
        }
    } else {
        game::MainScene::Register();
        const std::string sceneName = std::string(BuildingScenePrefix) + model->name;
        game::RegisterLevelScene(sceneName, std::move(*model));  // the scene keeps the one copy
        game::ResetLevelState();
        engine::SceneManager::LoadScene(sceneName);
        engine::SceneManager::LoadScene(std::string(game::MainScene::Name), engine::LoadMode::Additive);
    }
    int frames = 0;
    bool open = true;
    while (open && !game::LaunchSettled()) {
        if (++frames > MaxLoadFrames)
            return Fail(options.playsLevel() ? "the level did not start"
                                             : "the game did not reach the menu or a level");
        open = frame();
    }

    if (!options.script.empty()) {
        script = scriptText.get();
        engine.input().SetSource(std::move(scriptText));
        frames = 0;
        while (open && !script->finished()) {
            if (++frames > MaxScriptFrames) return Fail("the script did not finish");
            open = frame();
        }
    } else {
        const int extra = options.framesGiven ? options.frames : FirstFrames;
        for (int i = 0; i < extra && open; ++i) open = frame();
    }
    while (open && screen && screen->staysOpen()) open = frame();
    if (!screen) SettleServices(engine, frame);
    const int status = screen ? screen->Finish() : 0;

    if (options.printState) std::printf("%s\n", game::StateLine().c_str());
    if (!engine.quitRequested()) engine.Quit();  // closing the window has told the game already
    return status;
}

}  // namespace app
