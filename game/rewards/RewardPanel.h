#pragma once
// RewardPanel: the panel that closes a level. It shows the building's coin reward and a video
// multiplier of 2 to 5, pays the coins (multiplied after a watched video), adds boxes to the lucky
// box, then leads back to "Menu": past the share screen after every completion but the first, and
// into an end-of-level interstitial when the remote pattern "Interstitial_End_Level" says so. A
// replayed or skipped building pays nothing and goes straight back.

#include "engine/core/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {
class ScreenTransition;
class Text;
}  // namespace engine

#include <string_view>

namespace game {

class LuckyBox;
class Rate;

class RewardPanel : public engine::Component {
public:
    static constexpr std::string_view MenuScene = "Menu";
    static constexpr std::string_view ClaimCoinPlacement = "claim_coin";
    static constexpr std::string_view FinishLevelPlacement = "finish_level";
    static constexpr float OpenSeconds = 0.1f;
    static constexpr float ContinueDelaySeconds = 2.0f;
    static constexpr float CentreSeconds = 1.0f;
    static constexpr float LeaveDelaySeconds = 1.25f;
    static constexpr float TransitionSeconds = 1.0f;
    static constexpr float VideoLoadingSeconds = 1.0f;
    static constexpr float InterstitialLoadingSeconds = 0.5f;
    static constexpr int LuckyBoxesPerLevel = 4;

    /// Opens the panel (the completion sequence passes false: no scale animation).
    void OpenReward(bool animated);
    /// Marks the level as skipped: no coin reward.
    void SkipLevel();
    /// The claim button: pays the coins from `target` and leaves, or leaves at once without a reward.
    void Claim(engine::Node* target);
    /// The claim button as the scene wires it: the coins start from the button itself.
    void Continue();
    /// The multiply button: after a watched video pays the coins times `bonus` and leaves.
    void ClaimBonus(engine::Node* target);

    /// Steps the remote end-of-level pattern and answers whether its digit is 1.
    static bool CanShowInterstitial();

    // Scene configuration and state
    engine::Handle<engine::Text> coin;
    engine::Handle<engine::Text> t_bonus;
    engine::Handle<engine::Text> infoHouse;
    int32_t houseCoin = 0;
    int32_t bonus = 2;
    engine::Handle<engine::Node> buttonContinue;
    engine::Handle<engine::Node> buttonBonus;
    bool skipLevel = false;
    engine::Handle<engine::ScreenTransition> transition;
    engine::Handle<engine::Node> rateLevel;
    engine::Handle<LuckyBox> luckyBox;
    engine::Handle<engine::Node> box;
    engine::Handle<engine::Text> textBox;
    int32_t amountLuckyBox = LuckyBoxesPerLevel;
    engine::Handle<engine::Node> capturePanel;
    engine::Handle<engine::Node> record;
    engine::Handle<Rate> rate;
    bool canShowAd = true;  // an interstitial may follow the reward
    /// Weights of the multipliers firstMultiplier, firstMultiplier + 1, ...
    std::vector<int> multiplierWeights{40, 30, 20, 10};
    int32_t firstMultiplier = 2;

private:
    engine::Routine DelayedOpen();
    engine::Routine WaitToLoadScene(bool canShowAds);
    engine::Routine BackToMainMenu();
    engine::Routine ShowDescriptionLater();
    void HideButtons();
    void ClearPanel();
    void FadeToMenu(bool withInterstitial);
    static void ShowEndOfLevelInterstitial();

    bool leaving = false;
};

}  // namespace game
