/*
 * Decides from two stored preferences whether the rating dialog opens, and writes neither of them.
 */
#include "game/rewards/Rate.h"

#include "engine/storage/Prefs.h"
#include "game/rewards/RewardKeys.h"

namespace game {

void Rate::ShowRate() {
    if (engine::Prefs::GetInt(RatePrefKey::CanRate, 0) == 1) return;
    // Counts 5, 10 and 15 pass, and so would a stored 0.
    if (engine::Prefs::GetInt(RewardPanelPrefKey::RatioRate, 1) % EveryPanels != 0) return;
    if (engine::Node* dialog = ratePanel.Get()) dialog->SetActive(true);
}

}  // namespace game
