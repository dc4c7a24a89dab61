/*
 * Keeps the player's choice of menu background and compares it with the building being played.
 * OnCreate starts from the default level, lets a readable stored choice replace it and sets the
 * check mark; SetThisMap goes the other way, from the current world to the preference. Both name a
 * world through LinkOf, so their links can be compared.
 */
#include "game/levels/SetPersonalization.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/storage/Prefs.h"
#include "game/levels/LevelKeys.h"
#include "game/levels/LevelManager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace game {

namespace {
constexpr std::string_view UnreadableChoiceLine = "menu background: the stored choice '{0}' is not readable";

/// A built-in building is named by its scene, a downloadable one by its download key.
std::string LinkOf(const World& world) { return world.isLocal ? world.scene : world.linkScene; }
}  // namespace

std::string SetPersonalization::InfoMapText(const std::string& chosen, bool local) {
    // The ordered type keeps insertion order; the library's plain json type sorts its keys and
    // would put isLocal first.
    nlohmann::ordered_json info;
    info["link"] = chosen;
    info["isLocal"] = local;
    return info.dump();
}

void SetPersonalization::OnCreate() {
    link = LinkOf(defaultLevel.world);
    isLocal = defaultLevel.world.isLocal;
    const std::string stored = engine::Prefs::GetString(SetPersonalizationPrefKey::Personalization);
    if (!stored.empty()) {
        // With exceptions off, broken text gives a discarded value, which is not an object and so
        // ends in the warning below.
        const nlohmann::json parsed = nlohmann::json::parse(stored, nullptr, false);
        if (parsed.is_object() && parsed.contains("link") && parsed["link"].is_string() && parsed.contains("isLocal") &&
            parsed["isLocal"].is_boolean()) {
            // Both fields are replaced together, after both were checked, so a half-readable text
            // never mixes with the default.
            link = parsed["link"].get<std::string>();
            isLocal = parsed["isLocal"].get<bool>();
        } else {
            // The menu shows the default building then, so the check mark says so too.
            engine::Log::Warning(fmt::format(UnreadableChoiceLine, stored));
        }
    }
    bool local = true;
    const std::string current = CurrentLink(local);
    ShowToggle(!current.empty() && current == link);
}

void SetPersonalization::SetThisMap() {
    bool local = true;
    const std::string current = CurrentLink(local);
    if (current.empty()) return;  // a building opened without a world has nothing to name it by
    link = current;
    isLocal = local;
    engine::Prefs::SetString(SetPersonalizationPrefKey::Personalization, InfoMapText(link, isLocal));
    ShowToggle(true);
}

std::string SetPersonalization::CurrentLink(bool& local) {
    // Without a level manager or a world the result is empty and `local` keeps the caller's value.
    const LevelManager* levels = LevelManager::Instance();
    if (levels == nullptr || !levels->hasWorld()) return {};
    local = levels->world.isLocal;
    return LinkOf(levels->world);
}

void SetPersonalization::ShowToggle(bool shown) {
    if (engine::Node* mark = toggle.Get()) mark->SetActive(shown);
}

}  // namespace game
