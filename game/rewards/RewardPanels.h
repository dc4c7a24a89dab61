#pragma once
// The menu's reward panels, each built whole under a parent node so that any page can host it:
// the daily calendar, the daily gift packs, the prize wheel and the timed reward. Each builder
// fills its parent, gives its controls stable node names (what `tap NAME` reaches) and takes its
// amounts from the balance file. RegisterRewardsTestScene hosts all four with the shop on one
// screen for tests, pictures and the headless run.

#include "game/rewards/MenuRewardsBalance.h"

#include <string_view>

namespace engine {
class Node;
}

namespace game {

class DailyGift;
class DailyReward;
class TimeReward;
class WheelSpinner;

struct RewardPanelNames {
    static constexpr std::string_view Claim = "Claim";
    static constexpr std::string_view DoubleClaim = "DoubleClaim";
    static constexpr std::string_view Spin = "Spin";
    static constexpr std::string_view WatchSpin = "WatchSpin";
    static constexpr std::string_view WatchTimed = "WatchTimed";
    static constexpr std::string_view TestScene = "Rewards Test";
};

/// The five-day calendar: five day cells, "Claim", "DoubleClaim" and the countdown text; its
/// badge is the component's `noti`.
DailyReward& BuildDailyRewardPanel(engine::Node& parent, const MenuRewardsBalance& balance);
/// The gift packs, one priced button named after each, and the countdown to midnight.
DailyGift& BuildDailyGiftPanel(engine::Node& parent, const MenuRewardsBalance& balance);
/// The wheel, its segment faces, "Spin", "WatchSpin" and the next-free-spin countdown.
WheelSpinner& BuildPrizeWheelPanel(engine::Node& parent, const MenuRewardsBalance& balance);
/// The timed reward's packs, the play time, "WatchTimed" and the time left; its badges are on
/// the TimeRewardDisplay it names in `display`.
TimeReward& BuildTimedRewardPanel(engine::Node& parent, const MenuRewardsBalance& balance);

/// The notice toast and loading overlay a page needs when its host has none.
void BuildRewardNotices(engine::Node& canvasNode);

/// A scene with a canvas holding the four panels and the shop, the wallet and the notices.
void RegisterRewardsTestScene(const MenuRewardsBalance& balance);

}  // namespace game
