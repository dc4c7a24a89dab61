#pragma once
// Daily: one cell of the daily reward calendar (its amount, its picture for claimed, claimable and
// not yet, the shine and the tick), and DailyButton, the menu button that opens the calendar and
// wears a badge while a claim is open.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "game/economy/MoneyType.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

class NotiReward;

enum class RewardStatus : int32_t { Rewarded = 0, CanReward = 1, NonReward = 2 };

class Daily : public engine::Component {
public:
    /// Shows "x" + value and the picture of the status; a claimable cell's taps run callback.
    void Init(RewardStatus status, int value, RewardType type, std::function<void()> callback);
    /// Pays value of type with icons flying from `from`, and switches the shine off.
    void Reward(RewardType type, int value, engine::Node* from);
    /// Claimed: rewarded picture, tick, no taps.
    void Lock();

    RewardStatus status() const { return shown; }

    // Scene configuration
    engine::Handle<engine::Image> mainImage;
    std::string selectSprite;
    std::string rewardedSprite;
    std::string nonRewardSprite;
    engine::Handle<engine::Button> button;
    engine::Handle<engine::Text> text;
    engine::Handle<engine::Image> graphic;
    engine::Handle<engine::Node> effect;         // the shine
    engine::Handle<engine::Node> completeCheck;  // the tick

private:
    void Picture(const std::string& sprite);
    RewardStatus shown = RewardStatus::NonReward;
};

class DailyButton : public engine::Component {
public:
    /// Pushes this button's node to its badge while a claim is open, pulls it otherwise.
    void SetStatus(bool canReward);

    engine::Handle<NotiReward> myNoti;
};

}  // namespace game
