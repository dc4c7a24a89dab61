#include "game/levels/LevelManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "game/economy/SaveSystem.h"
#include "game/levels/LevelKeys.h"
#include "game/levels/SharedState.h"
#include "game/services/AnalyticsMgr.h"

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
    // A building scene that cannot be loaded leaves the player where they are; the level
    // interface is not laid over the current scene either.
    if (!engine::SceneManager::LoadScene(world.scene, engine::LoadMode::Single)) return;
    engine::SceneManager::LoadScene(mainScene, engine::LoadMode::Additive);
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
