#pragma once
// The panels that close a level in "Main Scene": the reward panel with its lucky-box gauge and
// dialogs, and the challenge's count-in, time-left label, time-out panel and complete panel.

#include "game/rewards/LevelRewardBalance.h"

namespace engine {
class Canvas;
class Node;
class ScreenTransition;
}  // namespace engine

namespace game {

class UIManager;

struct LevelEndPanels {
    static constexpr const char* RewardPanelName = "RewardPanel";
    static constexpr const char* LuckyDialogName = "LuckyDialog";
    static constexpr const char* LuckyRewardedName = "LuckyRewarded";
    static constexpr const char* RatePanelName = "RatePanel";
    static constexpr const char* FailPanelName = "FailChallenge";
    static constexpr const char* CompletePanelName = "CompleteChallenge";

    /// The balance of content/balance/level-rewards.json, read once; the built-in one when the
    /// file is missing or has problems (each logged with its JSON path).
    static const LevelRewardBalance& Balance();

    /// The reward panel, hidden, wired to the interface; it leaves through `cover`.
    static void BuildRewardPanel(engine::Node& canvasNode, engine::Canvas& canvas, engine::ScreenTransition& cover,
                                 UIManager& ui);
    /// The challenge's labels and panels, hidden, wired to the interface.
    static void BuildChallengePanels(engine::Node& canvasNode, UIManager& ui);
};

}  // namespace game
