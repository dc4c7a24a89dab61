#pragma once
// AnalyticsMgr: the one door to the event analytics service. It lives for the whole run; every
// report is handed to the service and sent at once.

#include "engine/sdk/Analytics.h"
#include "game/core/SceneSingleton.h"

#include <string>
#include <string_view>

namespace game {

/// The events reported through AnalyticsMgr; the level manager owns "level_start" and "level_complete".
struct AnalyticsEvent {
    static constexpr std::string_view StepComplete = "step_complete";
    static constexpr std::string_view QuitLevel = "quit_level";
    static constexpr std::string_view RestartLevel = "restart_level";
    static constexpr std::string_view Hint = "hint";
    static constexpr std::string_view AutoFill = "auto_fill";
    static constexpr std::string_view LightItUp = "light_it_up";
    static constexpr std::string_view EnterTab = "enter_tab";
    static constexpr std::string_view Convert = "convert";  // the one event sent with an empty map
    static constexpr std::string_view Purchase = "purchase";
    static constexpr std::string_view MoreCoinClick = "more_coin_click";
    static constexpr std::string_view MoreDiamondClick = "more_diamond_click";
    static constexpr std::string_view ClaimX2EndLevel = "claim_x2_end_level";
    static constexpr std::string_view OpenGiftRewardPopup = "open_gift_reward_popup";
    static constexpr std::string_view OpenDailyRewardPopup = "open_daily_reward_popup";
    static constexpr std::string_view ClaimDailyReward = "claim_daily_reward";
    static constexpr std::string_view ClaimX2DailyReward = "claim_x2_daily_reward";
    static constexpr std::string_view ClaimGiftPack = "claim_gift_pack";
    static constexpr std::string_view OpenTimeRewardPopup = "open_time_reward_popup";
    static constexpr std::string_view ClaimTimeReward = "claim_time_reward";
    static constexpr std::string_view Spin = "spin";
    static constexpr std::string_view WatchToSpin = "watch_to_spin";
    static constexpr std::string_view LuckyBoxReady = "lucky_box_ready";
    static constexpr std::string_view GetLuckyBox = "get_lucky_box";
};

/// Parameter keys of those events.
struct AnalyticsParam {
    static constexpr std::string_view Level = "level";      // the world's levelString
    static constexpr std::string_view Step = "step";        // 1 + the finished tab's position
    static constexpr std::string_view IsVideo = "isVideo";  // hint: true after a watched video
    static constexpr std::string_view Tab = "tab";          // enter_tab: EnterTabName
    static constexpr std::string_view Product = "product";  // purchase: the store product identifier
};

/// The "tab" text of "enter_tab" for a menu tab number: "Gift", "Journey", "MyWorld", "House",
/// "Shop" for 0 to 4, "" for any other number.
std::string_view EnterTabName(int tab);

class AnalyticsMgr : public SceneSingleton<AnalyticsMgr> {
public:
    /// Keeps its node across scene loads.
    void OnCreate() override;

    /// An event with parameters (an empty map is sent as an empty map).
    void ReportEvent(const std::string& eventName, const engine::AnalyticsParams& eventData);
    /// An event with a bare name.
    void ReportEvent(const std::string& eventName);
};

}  // namespace game
