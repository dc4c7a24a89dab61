/*
 * Stores that the player has answered and reads the rating back from the scene, where a star
 * counts as lit while its first child is active.
 */
#include "game/rewards/RateGame.h"

#include "engine/loop/Engine.h"
#include "engine/storage/Prefs.h"
#include "game/rewards/RewardKeys.h"

#include <fmt/format.h>

namespace game {

void RateGame::Submit() {
    // Written whatever the number of stars; Rate::ShowRate returns early once it finds this 1.
    engine::Prefs::SetInt(RatePrefKey::CanRate, 1);
    if (LitStars() >= StarsThatOpenTheStore) engine::Application::OpenUrl(fmt::format(StorePageLink, applicationId));
    if (engine::Node* dialog = ratePanel.Get()) dialog->SetActive(false);
}

int RateGame::LitStars() const {
    const engine::Node* row = listStar.Get();
    if (row == nullptr) return 0;
    int lit = 0;
    for (std::size_t i = 0; i < row->childCount(); ++i) {
        const engine::Node& star = row->GetChild(i);
        // A star without children has no lit picture and counts as unlit.
        if (star.childCount() > 0 && star.GetChild(0).activeSelf()) ++lit;
    }
    return lit;
}

}  // namespace game
