#pragma once
// LevelManager: carries the chosen world from the menu into a level and back. It survives scene
// loads, holds the world being played and its mode, loads the building's level scene with the
// shared level interface "Main Scene" on top, downloads the worlds that are not on the device
// with a progress panel, counts plays and reports level starts and finishes.

#include "engine/core/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/ui/Image.h"
#include "game/core/SceneSingleton.h"
#include "game/levels/DownloadPanel.h"
#include "game/levels/World.h"
#include "game/levels/WorldDownload.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

/// Analytics events of the level start and the first completion; both carry "level".
struct LevelEventName {
    static constexpr std::string_view LevelStart = "level_start";
    static constexpr std::string_view LevelComplete = "level_complete";
    static constexpr std::string_view LevelParam = "level";
    static constexpr std::string_view Win = "win";
};

class LevelManager : public SceneSingleton<LevelManager> {
public:
    static constexpr std::string_view MainScene = "Main Scene";
    static constexpr std::string_view RecordLine = "**********{0} : {1} \n";
    static constexpr std::string_view LevelStartLine = "level_start: {0}";
    static constexpr std::string_view LevelCompleteLine = "level_complete: {0}";
    static constexpr std::string_view CantLoadMapNotice = "Can't Load this map";
    static constexpr std::string_view CheckConnectionNotice = "Please check your internet connection.";
    static constexpr std::string_view PercentLine = "Percent:{0}";
    static constexpr std::string_view CancelLine = "On Complete : ";

    /// Registers the level scene of a downloaded world under its key, built from the model file;
    /// false when the file is missing or does not hold a good building. The scenes layer installs it.
    using DownloadedSceneRegistrar = std::function<bool(const std::string& key, const std::filesystem::path& model)>;
    static void SetDownloadedSceneRegistrar(DownloadedSceneRegistrar registrar);
    static constexpr float FadeSeconds = 0.5f;

    /// A second manager destroys its own node; the first keeps its node across scene loads.
    void OnCreate() override;
    /// A panel given in the scene configuration gets its button wired to hide it.
    void OnStart() override;
    /// While downloading, the panel's bar follows the bytes received.
    void OnUpdate() override;

    /// Opens a level: empties the build-event bus, copies the world and its mode, marks the world
    /// as opened and loads its level scene (replacing everything) and "Main Scene" on top; with a
    /// fade overlay registered it first fades the overlay in over FadeSeconds. `opened` is true
    /// from the menu, false for a replay. When the level scene cannot be loaded the current scenes
    /// stay, nothing is loaded on top of them and the overlay fades out again.
    void OpenScene(const World& target, bool opened);
    void ReloadLevel();
    /// Sets `type` and the mode flags by the same rule as OpenScene.
    void Init(LevelType levelType);
    /// Switches to a scene by name ("Menu"), replacing everything.
    void LoadAsyncToScene(const std::string& scene);

    /// The full-screen overlay faded in before a level opens; nullptr for none.
    void RegisterFade(engine::Image* fade);
    /// Makes sure a downloadable scene is on the device, then runs onComplete: false when it was
    /// already there (onComplete has run), true when a download was started with the panel shown.
    /// The panel's cancel button only forgets onComplete and hides the panel; the download goes on
    /// and, when it succeeds, still marks the scene as downloaded. A failed download shows the
    /// connection notice and marks nothing. `worldId` names the world in the download's state.
    bool DownLoadScene(const std::string& scene, const std::function<void()>& onComplete,
                       const std::string& worldId = {});
    /// True once the downloadable scene with that key is on the device.
    static bool IsDownLoaded(const std::string& scene);
    /// Loads a downloaded world's level scene (from the data folder) and "Main Scene" on top; when
    /// it cannot, the fade goes and the notice "Can't Load this map" is shown. False then.
    bool Loading(const std::string& scene);

    /// The most recent download of this run, finished or not; nullptr before the first.
    const WorldDownload* lastDownload() const { return asyncDownload.get(); }
    /// The player dismissed the most recent download's panel: the level will not open from it.
    bool downloadCancelled() const { return cancelled; }

    int GetCountPlay() const;
    void SetCountPlay();

    /// Level start report: play count, developer log record and the "level_start" event.
    void ReportStartEvent(int difficult);
    /// Level finish report; only the result "win" sends "level_complete".
    void ReportFinishEvent(int difficult, const std::string& result, int seconds, int progress, int hints);

    /// True while a world is being played or was played last (a scene opened directly has none).
    bool hasWorld() const { return !world.iD.empty(); }

    // Scene configuration
    engine::Handle<engine::Image> fadeImage;
    engine::Handle<DownloadPanel> display;  // made on first use when not given

    // State
    std::string mainScene{MainScene};
    bool success = false;  // opened from the menu rather than replayed
    bool isPreview = false;
    LevelType type = LevelType::None;
    bool isChallenge = false;
    bool isBigMap = false;
    int32_t totalLevelDone = 0;
    int32_t menuIndex = 2;
    World world;
    bool isDebug = true;  // level reports also write a detailed record to the developer log
    bool downloading = false;

private:
    using RecordEntries = std::vector<std::pair<std::string, std::string>>;
    RecordEntries Record(int difficult) const;
    static void LogRecord(const RecordEntries& entries);
    engine::Routine SwitchScene(std::string scene);
    /// Loads the current world's level scene and "Main Scene"; false when the level scene cannot be.
    bool LoadLevelScenes(bool byLink);
    void FadeOut();
    DownloadPanel& Panel();
    void DownloadFinished(uint64_t number, bool succeeded);

    std::unique_ptr<WorldDownload> asyncDownload;  // the download the panel follows
    /// Earlier downloads that go on in the background; they only mark their scene when they end.
    std::vector<std::unique_ptr<WorldDownload>> earlier;
    uint64_t downloadNumber = 0;  // downloads started in this run
    uint64_t asyncNumber = 0;     // the number of the one the panel follows
    std::function<void()> pendingComplete;
    bool cancelled = false;
};

}  // namespace game
