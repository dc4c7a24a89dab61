#pragma once
// TimeReward: the panel of the timed reward. Each pack's amount grows by its step every whole
// `perMinute` minutes of play time up to `maxMinute`; from `minMinute` on the player claims the
// packs by watching a video, with a bonus of 150 % or 200 % drawn once and kept until the claim.
// TimeRewardDisplay puts the badges up while a claim is possible.

#include "engine/core/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "engine/storage/TimeSpan.h"
#include "engine/ui/InterfaceEvent.h"
#include "game/economy/MoneyType.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class NotiReward;

class TimeRewardDisplay : public engine::Component {
public:
    void OnStart() override;
    void OnUpdate() override;
    /// Badges up while the play time is strictly above minMinute.
    void Refresh();

    engine::Handle<NotiReward> noti;
    engine::Handle<NotiReward> myNoti;
    int32_t minMinute = 10;
    int32_t maxMinute = 60;
    int32_t interval = 10;  // frames between refreshes
};

class TimeReward : public engine::Component {
public:
    static constexpr std::string_view PlayedMoreKey = "played_more";
    static constexpr std::string_view PlayedMoreText = "Played more than *time* minutes";
    static constexpr std::string_view ClaimKey = "claim";
    static constexpr std::string_view ClaimText = "Claim";
    static constexpr std::string_view LeftKey = "left";
    static constexpr std::string_view LeftText = "left";
    static constexpr float NoThanksSeconds = 2.0f;

    struct RewardPack {
        RewardType type = RewardType::Coin;
        int32_t amount = 0;     // paid per step
        int32_t perMinute = 1;  // minutes per step
        engine::Handle<engine::Text> text;
        int32_t value = 0;  // current amount before the bonus
    };

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void WatchVideo();
    /// Pays every pack with the bonus, restarts the clock and draws a new bonus.
    void Claim(int percent);
    void WaitToNoThanks(bool active);
    void MakeRandomPercent();
    void OnMinuteUpdate();
    void UpdateUi();

    /// A pack's amount after m minutes of play with the cap at maxMinute.
    static int32_t AmountAt(const RewardPack& pack, double minutes, int32_t maxMinute);

    std::vector<RewardPack> packs;
    engine::TimeSpan timer;
    bool updated = false;
    engine::Handle<TimeRewardDisplay> display;
    engine::Handle<engine::Text> textTime;
    engine::Handle<engine::Text> claimLeft;
    engine::Handle<engine::Text> bonusText;
    engine::Handle<engine::Button> watch;
    engine::Handle<engine::Button> claim;
    std::string eventLog = "time_reward";
    engine::InterfaceEvent<> onSuccess;
    int32_t percentBonus = 150;
    std::string text;
    std::string claimString;
    std::string leftText;

private:
    void LoadTexts();
    int32_t MinMinute() const;
    int32_t MaxMinute() const;
    double Minutes() const { return timer.totalMinutes(); }
    engine::RoutineHandle noThanks;
    int64_t shownMinute = -1;  // whole minutes the amounts were last worked out for
};

}  // namespace game
