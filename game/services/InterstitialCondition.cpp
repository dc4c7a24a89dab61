/*
 * Builds preference keys from an interstitial type's name and reads or writes two integers under
 * them, a running count and an interval. Nothing is held in memory, so a value set here is what
 * the next read asks the preference store for.
 */
#include "game/services/InterstitialCondition.h"

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "game/services/AdManager.h"
#include "game/services/ServiceKeys.h"

namespace game {

std::string InterstitialCondition::NameOf(InterstitialType type) {
    switch (type) {
        case InterstitialType::LevelFinish:
            return "LevelFinish";
    }
    // Reached only by a value outside the listed enumerators; it then shares the LevelFinish keys.
    return "LevelFinish";
}

int32_t InterstitialCondition::GetCurrent(InterstitialType type) {
    const std::string key = InterstitialConditionPrefKey::Current(NameOf(type));
    engine::Log::Info(key);
    return engine::Prefs::GetInt(key, 1);
}

void InterstitialCondition::SetCurrent(InterstitialType type, int32_t value) {
    engine::Prefs::SetInt(InterstitialConditionPrefKey::Current(NameOf(type)), value);
}

int32_t InterstitialCondition::GetCondition(InterstitialType type) {
    return engine::Prefs::GetInt(InterstitialConditionPrefKey::Interval(NameOf(type)), 1);
}

}  // namespace game
