/*
 * Decides at creation whether the day's offer popup opens, by comparing a saved date with today's.
 * Today is saved before the popup is looked up, so a missing popup still uses up the day.
 */
#include "game/services/OfferAds.h"

#include "engine/scene/Node.h"
#include "engine/storage/Prefs.h"
#include "game/economy/SaveSystem.h"
#include "game/services/AdManager.h"

namespace game {

void OfferAds::OnCreate() {
    if (engine::Prefs::GetInt(AdManagerPrefKey::PlayTime) == 0 || AdManager::IsRemoveAds()) return;
    const engine::DateTime today = engine::DateTime::Today();
    int64_t saved = SaveSystem::Load<int64_t>(path);
    // With nothing saved, yesterday is stored, so the date comparison below differs from today and
    // the offer is due.
    if (saved == 0) {
        yesturday = today.AddDays(-1);
        saved = yesturday.ToBinary();
        SaveSystem::Save<int64_t>(path, saved);
    }
    if (engine::DateTime::FromBinary(saved).date() == today) return;
    SaveSystem::Save<int64_t>(path, today.ToBinary());
    if (engine::Node* popup = canvas.Get()) popup->SetActive(true);
}

}  // namespace game
