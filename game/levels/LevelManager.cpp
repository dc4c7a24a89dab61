/*
 * Takes the player from scene to scene and keeps the chosen world across the load. OpenScene
 * stores the world, raises the fade and goes on to LoadLevelScenes, which loads a built-in scene
 * itself and passes a downloadable one to Loading; both add the interface scene on top, and a
 * refused load ends in FadeOut. DownLoadScene works beside this path: its download reports to
 * DownloadFinished, which runs the stored continuation, while OnUpdate moves the bar. The report
 * methods describe whichever world is stored when they are called.
 */
#include "game/levels/LevelManager.h"

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/economy/SaveSystem.h"
#include "game/levels/LevelKeys.h"
#include "game/levels/MenuNotice.h"
#include "game/levels/SharedState.h"
#include "game/services/AnalyticsMgr.h"
#include "game/ui/SoundManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace game {

namespace {

std::string Lower(std::string text) {
    // std::tolower is undefined for negative values, and a plain char may be negative for the
    // bytes of non-English letters, hence the unsigned char parameter.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

LevelManager::DownloadedSceneRegistrar& Registrar() {
    // A local static exists from the first call on, so a registrar can be set at any point of
    // start-up. Until then the function is empty, which Loading tests for.
    static LevelManager::DownloadedSceneRegistrar registrar;
    return registrar;
}

void ReportLevel(std::string_view eventName, const std::string& level) {
    if (AnalyticsMgr* analytics = AnalyticsMgr::Instance())
        analytics->ReportEvent(std::string(eventName), {{std::string(LevelEventName::LevelParam), level}});
}

}  // namespace

void LevelManager::OnCreate() {
    // A scene that brings its own manager meets the one kept from before; the newcomer removes
    // itself and must not go on to mark itself as lasting.
    if (Instance() != this) {
        node().Destroy();
        return;
    }
    DontDestroyOnLoad();
    CheckInstance();
}

// Serves a panel already assigned in the scene. The first DownLoadScene that needs a download
// replaces this listener with one that also drops the continuation.
void LevelManager::OnStart() {
    DownloadPanel* panel = display.Get();
    engine::Button* cancel = panel ? panel->button.Get() : nullptr;
    if (cancel == nullptr) return;
    cancel->onClick.AddListener([handle = engine::Handle<DownloadPanel>(panel)] {
        if (DownloadPanel* shown = handle.Get()) shown->Hide();
    });
}

void LevelManager::OnUpdate() {
    // Background downloads that have ended are let go here, never inside their own callbacks.
    std::erase_if(
        earlier, [](const std::unique_ptr<WorldDownload>& d) { return d->state() != WorldDownloadState::Downloading; });
    if (!downloading || !asyncDownload) return;
    if (DownloadPanel* panel = display.Get())
        if (engine::Image* bar = panel->filter.Get()) bar->SetFillAmount(asyncDownload->PercentComplete());
}

void LevelManager::SetDownloadedSceneRegistrar(DownloadedSceneRegistrar registrar) {
    Registrar() = std::move(registrar);
}

void LevelManager::OpenScene(const World& target, bool opened) {
    isPreview = false;
    // A press that was being handled when the last level closed must not block the new tray.
    ResetLevelState();
    world = target;
    Init(world.levelType);
    const std::string firstTime = LevelManagerPrefKey::FirstTime(world.iD);
    // The presence of the key is the mark, so later openings have nothing to write.
    if (!engine::Prefs::HasKey(firstTime)) engine::Prefs::SetInt(firstTime, 1);
    success = opened;
    engine::Image* fade = fadeImage.Get();
    // A downloadable world opens by its key with or without the fade: it has no built-in scene.
    const bool byLink = !world.isLocal;
    if (fade == nullptr) {
        LoadLevelScenes(byLink);
        return;
    }
    fade->node().SetActive(true);
    // The music goes down with the picture; the new scene's music comes up on its own.
    if (SoundManager* sound = engine::SceneManager::FindAny<SoundManager>(); sound && sound->IsPlayingBackground())
        sound->FadeOut(FadeSeconds);
    engine::Handle<LevelManager> self(this);
    // Only alpha changes, up to 1. The load waits for the end of the tween, so the change of scene
    // happens behind a fully opaque picture.
    engine::Tweens::To<engine::Color>([fade] { return fade->color; },
                                      [fade](const engine::Color& c) { fade->color = c; },
                                      engine::Color{fade->color.r, fade->color.g, fade->color.b, 1.0f},
                                      {.duration = FadeSeconds,
                                       .target = engine::Handle<engine::Object>(static_cast<engine::Object*>(fade)),
                                       .onComplete = [self, byLink] {
                                           if (LevelManager* levels = self.Get()) levels->LoadLevelScenes(byLink);
                                       }});
}

// The building is loaded in Single mode, which replaces the current scenes, and only then is the
// interface added. In the other order the building's load would remove the interface again.
bool LevelManager::LoadLevelScenes(bool byLink) {
    // A building scene that cannot be loaded leaves the player where they are; the level
    // interface is not laid over the current scene either.
    if (byLink) return Loading(world.linkScene);
    if (!engine::SceneManager::LoadScene(world.scene, engine::LoadMode::Single)) {
        FadeOut();
        return false;
    }
    engine::SceneManager::LoadScene(mainScene, engine::LoadMode::Additive);
    return true;
}

// Undoes what OpenScene began when a load is refused. The picture's node is switched off only once
// it is transparent; without a fade image there is nothing to undo.
void LevelManager::FadeOut() {
    engine::Image* fade = fadeImage.Get();
    if (fade == nullptr) return;
    // The world did not open: the player stays, and so does the music.
    if (SoundManager* sound = engine::SceneManager::FindAny<SoundManager>(); sound && sound->IsPlayingBackground())
        sound->FadeIn(FadeSeconds);
    engine::Tweens::To<engine::Color>([fade] { return fade->color; },
                                      [fade](const engine::Color& c) { fade->color = c; },
                                      engine::Color{fade->color.r, fade->color.g, fade->color.b, 0.0f},
                                      {.duration = FadeSeconds,
                                       .target = engine::Handle<engine::Object>(static_cast<engine::Object*>(fade)),
                                       .onComplete = [fadeHandle = engine::Handle<engine::Image>(fade)] {
                                           if (engine::Image* f = fadeHandle.Get()) f->node().SetActive(false);
                                       }});
}

bool LevelManager::Loading(const std::string& scene) {
    // The tests run from left to right and stop at the first failure: no model path is made from
    // an invalid key, and an empty registrar, which would throw when called, is never reached.
    // Registration comes before LoadScene because a downloadable world has no built-in scene.
    const bool registered = WorldFiles::IsValidKey(scene) && Registrar() && engine::Engine::HasCurrent() &&
                            Registrar()(scene, WorldFiles::Model(engine::Engine::Current().dataDir(), scene));
    if (!registered || !engine::SceneManager::LoadScene(scene, engine::LoadMode::Single)) {
        FadeOut();
        MenuNotice::Push(std::string(CantLoadMapNotice));
        return false;
    }
    engine::SceneManager::LoadScene(mainScene, engine::LoadMode::Additive);
    return true;
}

// The handle turns empty if the panel is destroyed, and the next call then makes a new one.
DownloadPanel& LevelManager::Panel() {
    if (DownloadPanel* panel = display.Get()) return *panel;
    DownloadPanel& made = DownloadPanel::Create();
    display = &made;
    return made;
}

// Returns false when the scene is already on the device, with onComplete already run by then, and
// true when the panel is up and a download is being followed.
bool LevelManager::DownLoadScene(const std::string& scene, const std::function<void()>& onComplete,
                                 const std::string& worldId) {
    if (IsDownLoaded(scene)) {
        if (onComplete) onComplete();
        return false;
    }
    DownloadPanel& panel = Panel();
    // Only the latest request's continuation is kept. A second tap on the same world replaces it
    // without starting another download.
    pendingComplete = onComplete;
    cancelled = false;
    if (engine::Button* cancel = panel.button.Get()) {
        // The panel is reused, so without this every request would add one more cancel listener.
        // Cancelling drops the continuation but leaves the download running; if it succeeds, the
        // scene is still marked as present.
        cancel->onClick.RemoveAllListeners();
        cancel->onClick.AddListener([self = engine::Handle<LevelManager>(this)] {
            LevelManager* levels = self.Get();
            if (levels == nullptr) return;
            levels->pendingComplete = nullptr;  // the level will not open when the download ends
            levels->cancelled = true;
            engine::Log::Info(std::string(CancelLine));
            if (DownloadPanel* shown = levels->display.Get()) shown->Hide();
        });
    }
    panel.Show();
    // A second tap on a world that is still coming follows the same download.
    const bool sameRunning =
        asyncDownload && asyncDownload->scene() == scene && asyncDownload->state() == WorldDownloadState::Downloading;
    if (!sameRunning) {
        // Assigning a new download would destroy the old one, so it is moved aside first and can
        // finish in the background.
        if (asyncDownload) earlier.push_back(std::move(asyncDownload));
        // Example: world A starts as number 1, then world B as number 2. When A ends, 1 no longer
        // equals asyncNumber, so B's panel and continuation stay untouched.
        const uint64_t number = ++downloadNumber;
        asyncDownload = std::make_unique<WorldDownload>(
            scene, worldId, [self = engine::Handle<LevelManager>(this), scene, number](bool succeeded) {
                // Marked first: the continuation may open the world at once.
                if (succeeded) engine::Prefs::SetInt(LevelManagerPrefKey::Streaming(scene), 1);
                if (LevelManager* levels = self.Get()) levels->DownloadFinished(number, succeeded);
            });
        // Set before Start, so that the result finds its number in place however soon it arrives.
        asyncNumber = number;
        asyncDownload->Start();
    }
    downloading = true;
    // OnUpdate would set the bar a frame later at the earliest; until then a reused panel would
    // show the amount of the last download.
    if (DownloadPanel* shown = display.Get())
        if (engine::Image* bar = shown->filter.Get()) bar->SetFillAmount(asyncDownload->PercentComplete());
    engine::Log::Info(fmt::format(PercentLine, asyncDownload->PercentComplete()));
    return true;
}

void LevelManager::DownloadFinished(uint64_t number, bool succeeded) {
    // An earlier download that ends in the background has marked its scene; nothing else shows.
    if (number != asyncNumber) return;
    downloading = false;
    if (DownloadPanel* panel = display.Get()) panel->Hide();
    if (!succeeded) {
        pendingComplete = nullptr;
        MenuNotice::Push(std::string(CheckConnectionNotice));
        return;
    }
    // The member is emptied before the call, so a continuation that starts another download can
    // store its own without losing it. After a cancel it is already empty and nothing opens.
    if (std::function<void()> then = std::exchange(pendingComplete, {})) then();
}

// The latest image registered is the one used. Once it is destroyed the handle is empty, and
// OpenScene loads without a fade.
void LevelManager::RegisterFade(engine::Image* fade) { fadeImage = fade; }

bool LevelManager::IsDownLoaded(const std::string& scene) {
    // The answer comes from the preference key and not from the files, so Loading still has to
    // handle a model that cannot be registered.
    return engine::Prefs::HasKey(LevelManagerPrefKey::Streaming(scene));
}

// Runs the full opening again, so the level state, the preview flag and the type are set afresh.
void LevelManager::ReloadLevel() { OpenScene(world, false); }

void LevelManager::Init(LevelType levelType) {
    type = levelType;
    if (type == LevelType::BigMap) isBigMap = true;
    if (type == LevelType::Challenge) isChallenge = true;
    if (type == LevelType::None) {
        isChallenge = false;
        isBigMap = false;
    }
}

void LevelManager::LoadAsyncToScene(const std::string& scene) { StartRoutine(SwitchScene(scene)); }

// The name is taken by value because the routine outlives the call that started it; a reference
// could point to a string already gone. Activation is held back for one frame after the load
// begins.
engine::Routine LevelManager::SwitchScene(std::string scene) {
    co_await engine::EndOfFrame{};
    std::shared_ptr<engine::AsyncSceneLoad> load = engine::SceneManager::LoadSceneAsync(scene);
    // No load object means there is nothing to wait for; the routine ends and the current scene
    // stays.
    if (!load) co_return;
    load->allowActivation = false;
    co_await engine::NextFrame{};
    load->allowActivation = true;
}

int LevelManager::GetCountPlay() const { return engine::Prefs::GetInt(LevelManagerPrefKey::PlayCount, 0); }

void LevelManager::SetCountPlay() { engine::Prefs::SetInt(LevelManagerPrefKey::PlayCount, GetCountPlay() + 1); }

// Builds the entries shared by the start and finish logs; a difficult of 12 becomes "12 steps".
LevelManager::RecordEntries LevelManager::Record(int difficult) const {
    return {
        {"level_number", std::to_string(world.indexLevel)}, {"level_name", Lower(world.nameOfWorld)},
        {"level_count", std::to_string(GetCountPlay())},    {"level_diff", fmt::format("{0} steps", difficult)},
        {"level_type", PriceTypeName(world.priceType)},
    };
}

void LevelManager::LogRecord(const RecordEntries& entries) {
    std::string message;
    for (const auto& [key, value] : entries) message += fmt::format(RecordLine, key, value);
    engine::Log::Info(message);
}

void LevelManager::ReportStartEvent(int difficult) {
    // Counted before the record is built, so level_count includes this start: with two earlier
    // starts it reads 3. The count rises whether or not isDebug is set.
    SetCountPlay();
    if (isDebug) {
        RecordEntries entries = Record(difficult);
        entries.emplace_back("Time", SaveSystem::GetFirstDayOpen());
        LogRecord(entries);
    }
    engine::Log::Info(fmt::format(LevelStartLine, world.levelString));
    ReportLevel(LevelEventName::LevelStart, world.levelString);
}

void LevelManager::ReportFinishEvent(int difficult, const std::string& result, int seconds, int progress, int hints) {
    if (isDebug) {
        RecordEntries entries = Record(difficult);
        entries.emplace_back("result", result);
        entries.emplace_back("time", std::to_string(seconds));
        entries.emplace_back("progress", std::to_string(progress));
        entries.emplace_back("hint", std::to_string(hints));
        entries.emplace_back("Time", SaveSystem::GetFirstDayOpen());
        LogRecord(entries);
    }
    // Every result reaches the debug log, but only a win is reported further, and then with the
    // level's name alone; seconds, progress and hints stay in the log.
    if (result != LevelEventName::Win) return;
    engine::Log::Info(fmt::format(LevelCompleteLine, world.levelString));
    ReportLevel(LevelEventName::LevelComplete, world.levelString);
}

}  // namespace game
