/*
 * Writes a pack's amounts on its labels at start and, on Reward, pays its entries to the wallet
 * or, for ad removal, calls the ad manager. Both walk the settings list, so it must be filled
 * before either runs.
 */
#include "game/economy/Package.h"

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "game/economy/Storage.h"
#include "game/services/AdManager.h"

#include <string>

namespace game {

void Package::OnStart() {
    for (const Setting& setting : settings)
        if (engine::Text* label = setting.text.Get()) label->text = "x" + std::to_string(setting.value);
}

RewardType Package::type() const { return settings.size() == 1 ? settings.front().type : RewardType::Non; }

void Package::Reward() {
    Storage& wallet = Storage::Ensure();
    for (const Setting& setting : settings) {
        // A null start is passed on; IUpdateCoin takes it as the spawner's previous start point.
        engine::Node* from = setting.target.Get();
        switch (setting.type) {
            case RewardType::Tip:
                // The hint display that flies hint icons lives in the level; the menu only counts them.
                wallet.AddTip(setting.value);
                break;
            case RewardType::Diamond:
                wallet.AddFlyingDiamond(setting.value, from);
                break;
            case RewardType::Coin:
                wallet.AddFlyingCoin(setting.value, from);
                break;
            case RewardType::NoAds:
                // Does nothing when there is no ad manager.
                if (AdManager* ads = AdManager::Instance()) ads->DestroyAllAds();
                break;
            case RewardType::Non:
                break;
        }
    }
}

}  // namespace game
