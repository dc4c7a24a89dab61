#include "game/levels/LevelManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"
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
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

void ReportLevel(std::string_view eventName, const std::string& level) {
    if (AnalyticsMgr* analytics = AnalyticsMgr::Instance())
        analytics->ReportEvent(std::string(eventName), {{std::string(LevelEventName::LevelParam), level}});
}

}  // namespace

void LevelManager::OnCreate() {
    if (Instance() != this) {
        node().Destroy();
        return;
    }
    DontDestroyOnLoad();
    CheckInstance();
}

void LevelManager::OpenScene(const World& target, bool opened) {
    isPreview = false;
    // A press that was being handled when the last level closed must not block the new tray.
    ResetLevelState();
    world = target;
    Init(world.levelType);
    const std::string firstTime = LevelManagerPrefKey::FirstTime(world.iD);
    if (!engine::Prefs::HasKey(firstTime)) engine::Prefs::SetInt(firstTime, 1);
    success = opened;
    engine::Image* fade = fadeImage.Get();
    if (fade == nullptr) {
        LoadLevelScenes(false);
        return;
    }
    fade->node().SetActive(true);
    // The music goes down with the picture; the new scene's music comes up on its own.
    if (SoundManager* sound = engine::SceneManager::FindAny<SoundManager>(); sound && sound->IsPlayingBackground())
        sound->FadeOut(FadeSeconds);
    engine::Handle<LevelManager> self(this);
    const bool byLink = !world.isLocal;
    engine::Tweens::To<engine::Color>([fade] { return fade->color; },
                                      [fade](const engine::Color& c) { fade->color = c; },
                                      engine::Color{fade->color.r, fade->color.g, fade->color.b, 1.0f},
                                      {.duration = FadeSeconds,
                                       .target = engine::Handle<engine::Object>(static_cast<engine::Object*>(fade)),
                                       .onComplete = [self, byLink] {
                                           if (LevelManager* levels = self.Get()) levels->LoadLevelScenes(byLink);
                                       }});
}

bool LevelManager::LoadLevelScenes(bool byLink) {
    // A building scene that cannot be loaded leaves the player where they are; the level
    // interface is not laid over the current scene either.
    if (byLink) {
        // Downloadable scenes need the download service, which the game does not have yet.
        engine::Log::Warning(fmt::format(NoDownloadsLine, world.linkScene));
        FadeOut();
        MenuNotice::Push(std::string(CantLoadMapNotice));
        return false;
    }
    if (!engine::SceneManager::LoadScene(world.scene, engine::LoadMode::Single)) {
        FadeOut();
        return false;
    }
    engine::SceneManager::LoadScene(mainScene, engine::LoadMode::Additive);
    return true;
}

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

bool LevelManager::DownLoadScene(const std::string& scene, const std::function<void()>& onComplete) {
    if (IsDownLoaded(scene)) {
        if (onComplete) onComplete();
        return false;
    }
    engine::Log::Warning(fmt::format(NoDownloadsLine, scene));
    MenuNotice::Push(std::string(CheckConnectionNotice));
    return false;
}

void LevelManager::RegisterFade(engine::Image* fade) { fadeImage = fade; }

bool LevelManager::IsDownLoaded(const std::string& scene) {
    return engine::Prefs::HasKey(LevelManagerPrefKey::Streaming(scene));
}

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

engine::Routine LevelManager::SwitchScene(std::string scene) {
    co_await engine::EndOfFrame{};
    std::shared_ptr<engine::AsyncSceneLoad> load = engine::SceneManager::LoadSceneAsync(scene);
    if (!load) co_return;
    load->allowActivation = false;
    co_await engine::NextFrame{};
    load->allowActivation = true;
}

int LevelManager::GetCountPlay() const { return engine::Prefs::GetInt(LevelManagerPrefKey::PlayCount, 0); }

void LevelManager::SetCountPlay() { engine::Prefs::SetInt(LevelManagerPrefKey::PlayCount, GetCountPlay() + 1); }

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
    if (result != LevelEventName::Win) return;
    engine::Log::Info(fmt::format(LevelCompleteLine, world.levelString));
    ReportLevel(LevelEventName::LevelComplete, world.levelString);
}

}  // namespace game
