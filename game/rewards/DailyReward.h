#pragma once
// DailyReward: the five-day calendar of the menu. Once per local calendar day the player claims
// the day's reward, or twice it for a video, and the calendar moves on one day in a cycle of five.
// Whether the day is open is decided when the calendar starts: a calendar left open across
// midnight stays closed until it starts again.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/storage/DateTime.h"
#include "game/economy/MoneyType.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class Daily;
class DailyButton;
class NotiReward;

class DailyReward : public engine::Component {
public:
    static constexpr int CycleDays = 5;
    static constexpr std::string_view ClaimRewardKey = "claim_reward_!";
    static constexpr std::string_view ClaimRewardText = "Claim reward!";
    static constexpr std::string_view NextRewardKey = "next_reward";
    static constexpr std::string_view NextRewardText = "Next reward";
    static constexpr std::string_view Placement = "double_reward_daily";

    struct Data {
        int32_t value = 0;
        RewardType type = RewardType::Coin;
    };

    void OnEnable() override;
    void OnDisable() override;
    /// Reads the stored day and last claim, opens or closes today's claim and lays out the cells.
    void OnStart() override;
    /// The countdown text.
    void OnUpdate() override;

    /// The plain claim, or with isDouble the video path that pays twice.
    void Reward(bool isDouble);
    void ShowVideo();
    void RewardX2();

    /// Open when nothing was claimed yet, or the last claim's local year or day of the year is
    /// smaller than now's (each compared on its own).
    static bool IsClaimOpen(const std::optional<engine::DateTime>& lastClaim, const engine::DateTime& now);

    // State
    engine::DateTime oldDate;
    engine::DateTime dateTime;
    int32_t day = 0;
    bool canReward = false;

    // Scene configuration
    std::vector<Data> data;
    std::vector<engine::Handle<Daily>> dailyReward;
    engine::Handle<engine::Image> doubleReward;  // where flying rewards start
    engine::Handle<NotiReward> noti;
    engine::Handle<engine::Button> claim;
    engine::Handle<engine::Button> doubleClaim;
    engine::Handle<engine::Text> time;
    engine::Handle<DailyButton> dailyButton;
    std::string rewardStatus;
    std::string s_nextReward;

private:
    void LoadTexts();
    void LayOut();
    void Refresh();
    void Pay(int multiplier, std::string_view event);
    bool started = false;
};

/// Reports the opening of the calendar popup each time its node becomes visible.
class DailyPopup : public engine::Component {
public:
    void OnEnable() override;
};

}  // namespace game
