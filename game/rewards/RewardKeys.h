#pragma once
// Save-file and preference keys owned by the rewards: daily reward and gift, prize wheel, timed
// reward, reward panel, rating, lucky box and update prompt. "Default" keys are the ones a
// component uses unless its configuration names another.

#include <string_view>

namespace game {

/// DailyReward: the day (0 to 4) to claim next, and the packed local moment of the last claim.
struct DailyRewardSaveKey {
    static constexpr std::string_view Day = "Day";
    static constexpr std::string_view Time = "Time";
};

/// DailyGift: the local day its packs were last made claimable again (a packed date file); each
/// pack has a preference key of its own, one of them "support_pack_daily".
struct DailyGiftKey {
    static constexpr std::string_view DefaultSave = "daily_gift";
    static constexpr std::string_view SupportPackDaily = "support_pack_daily";
};

/// WheelSpinner: spins held, spins earned with videos in this free-spin period, and the packed
/// moment of the first spin after a free spin was granted.
struct WheelSpinnerSaveKey {
    static constexpr std::string_view Ticket = "Ticket";
    static constexpr std::string_view WatchInWheel = "WatchInWheel";
    static constexpr std::string_view TimeSpin = "TimeSpin";
};

/// Timer: play time toward the timed reward, a plain tick count rather than a date.
struct TimerSaveKey {
    static constexpr std::string_view DefaultSave = "time_reward";
};

/// TimeReward: bonus percentage (150 or 200) of the next timed reward.
struct TimeRewardPrefKey {
    static constexpr std::string_view PercentBonus = "percent_bonus";
};

/// RewardPanel: end-of-level interstitial pattern position, reward panels opened (the rating
/// request comes at every fifth) and whether the share panel is offered.
struct RewardPanelPrefKey {
    static constexpr std::string_view RatioInterstitialEndLevel = "Ratio_Interstitial_End_Level";
    static constexpr std::string_view RatioRate = "RatioRate";
    static constexpr std::string_view FirstTimeShare = "FirstTimeShare";
};

/// Rate and RateGame: 1 once the player answered the rating request.
struct RatePrefKey {
    static constexpr std::string_view CanRate = "CanRate";
};

/// LuckyBox: boxes collected toward the lucky box (0 to 10).
struct LuckyBoxPrefKey {
    static constexpr std::string_view LuckyBox = "lucky_box";
};

/// The update prompt tests only the presence of its configured key.
struct UpdatePromptPrefKey {
    static constexpr std::string_view DefaultKey = "update_1.0_image_ok_ban";
};

}  // namespace game
