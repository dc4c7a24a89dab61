#include "game/levels/LoadPreviewMap.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneSystem.h"
#include "engine/storage/Prefs.h"
#include "game/levels/LevelKeys.h"
#include "game/levels/LevelManager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace game {

void LoadPreviewMap::Choose() {
    // The default building: a built-in one is named by its scene.
    const World& fallback = defaultLevel.world;
    link = fallback.isLocal ? fallback.scene : fallback.linkScene;
    isLocal = fallback.isLocal;
    const std::string stored = engine::Prefs::GetString(SetPersonalizationPrefKey::Personalization);
    if (stored.empty()) return;
    const nlohmann::json parsed = nlohmann::json::parse(stored, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("link") || !parsed["link"].is_string() || !parsed.contains("isLocal") ||
        !parsed["isLocal"].is_boolean()) {
        engine::Log::Warning(fmt::format(UnknownLinkLine, stored));
        return;
    }
    const std::string chosen = parsed["link"].get<std::string>();
    const bool local = parsed["isLocal"].get<bool>();
    // Only a building of the catalogue may come behind the menu: any other scene name (the menu
    // itself, the start-up scene) would load what is no background.
    if (local && std::find(buildingScenes.begin(), buildingScenes.end(), chosen) == buildingScenes.end()) {
        engine::Log::Warning(fmt::format(UnknownLinkLine, chosen));
        return;
    }
    link = chosen;
    isLocal = local;
}

void LoadPreviewMap::OnStart() {
    Choose();
    if (link.empty()) return;
    if (!isLocal) {
        engine::Log::Info(fmt::format(NoDownloadsLine, link));
        return;
    }
    if (LevelManager* levels = LevelManager::Instance()) levels->isPreview = true;
    StartRoutine(Load(link));
}

engine::Routine LoadPreviewMap::Load(std::string scene) {
    std::shared_ptr<engine::AsyncSceneLoad> load =
        engine::SceneManager::LoadSceneAsync(scene, engine::LoadMode::Additive);
    if (!load) co_return;
    // The routine's own handle keeps the load alive; the condition only looks at it.
    const engine::AsyncSceneLoad* watched = load.get();
    co_await engine::Until{[watched] { return watched->isDone(); }};
    if (engine::SceneManager::sceneCount() > 1)
        engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneAt(1));
}

}  // namespace game
