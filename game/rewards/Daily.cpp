/*
 * Draws one calendar cell, pays its prize into the Storage wallet and keeps the status it last
 * showed. Init sets the look for a status; on a claim the caller runs Reward to pay and then Lock
 * to show the cell as claimed. DailyButton only passes the claim state on to its badge.
 */
#include "game/rewards/Daily.h"

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/Storage.h"
#include "game/rewards/NotiReward.h"

#include <utility>

namespace game {

void Daily::Picture(const std::string& sprite) {
    if (engine::Image* image = mainImage.Get()) image->sprite = sprite;
}

void Daily::Init(RewardStatus status, int value, RewardType, std::function<void()> callback) {
    shown = status;
    if (engine::Text* label = text.Get()) label->text = "x" + std::to_string(value);
    // Shine and tick start switched off, so that a cell set up a second time keeps nothing from
    // its former status; the cases below turn on what they need.
    if (engine::Node* shine = effect.Get()) shine->SetActive(false);
    if (engine::Node* tick = completeCheck.Get()) tick->SetActive(false);
    engine::Button* own = button.Get();
    switch (status) {
        case RewardStatus::NonReward:
            if (own) own->interactable = false;
            Picture(nonRewardSprite);
            break;
        case RewardStatus::CanReward:
            Picture(selectSprite);
            if (engine::Node* shine = effect.Get()) shine->SetActive(true);
            if (own) {
                // Clears the listeners of an earlier Init, or one tap would run several callbacks.
                // An empty callback adds none, which is how DailyReward sets up its cells.
                own->onClick.RemoveAllListeners();
                if (callback) own->onClick.AddListener(std::move(callback));
            }
            break;
        case RewardStatus::Rewarded:
            Lock();
            break;
    }
}

void Daily::Reward(RewardType type, int value, engine::Node* from) {
    Storage& wallet = Storage::Ensure();
    switch (type) {
        case RewardType::Coin:
            wallet.AddFlyingCoin(value, from);
            break;
        case RewardType::Diamond:
            wallet.AddFlyingDiamond(value, from);
            break;
        case RewardType::Tip:
            wallet.AddTip(value);  // the hint icons fly only in a level
            break;
        // Nothing is paid for these two types, but the shine below still goes off.
        case RewardType::NoAds:
        case RewardType::Non:
            break;
    }
    if (engine::Node* shine = effect.Get()) shine->SetActive(false);
}

void Daily::Lock() {
    // Lock also runs straight after a payment, without Init, so it has to record the status
    // itself.
    shown = RewardStatus::Rewarded;
    Picture(rewardedSprite);
    if (engine::Button* own = button.Get()) own->interactable = false;
    if (engine::Node* tick = completeCheck.Get()) tick->SetActive(true);
}

void DailyButton::SetStatus(bool canReward) {
    NotiReward* badge = myNoti.Get();
    if (badge == nullptr) return;
    if (canReward)
        badge->PushNoti(node());
    else
        badge->PullNoti(node());
}

}  // namespace game
