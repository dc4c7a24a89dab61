#pragma once
// UIManager: the level interface of "Main Scene". It slides its side groups away while the player
// zooms in and switches to the completion layout when the building is finished, then runs the
// completion sequence: the offer to light the building up, then the reward panel (or, in a
// challenge, the challenge-complete panel).

#include "engine/core/Handle.h"
#include "engine/loop/Routine.h"
#include "game/core/SceneSingleton.h"
#include "game/levels/IChallenge.h"

#include <cstdint>
#include <vector>

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace game {

class RewardPanel;
class UITranslate;

class UIManager : public SceneSingleton<UIManager>, public IChallenge {
public:
    void OnStart() override;

    static constexpr float LightOfferDelaySeconds = 2.0f;
    static constexpr float AfterLightSeconds = 1.0f;

    /// Enters the completion layout: the replay button shows only for `replay`, the light-up entry
    /// hides, then the nodes to hide and to show on completion; then starts the completion sequence.
    void DeactiveWhenComplete(bool replay);
    /// Brings the bottom, left and right groups back.
    void Show();
    /// Slides the bottom, left and right groups away.
    void Hiden();
    /// The challenge's clock ran out: the fail panel, with its add-time button in the item form
    /// while the wallet holds extra-time items, else in the video form while videos are left.
    void TimeOut() override;
    /// Time was granted: hides the fail panel; a watched video counts toward MaxWatch.
    void HideChallengePanel(bool isWatch);
    void ShowCompleteChallengePanel();

    // Scene configuration
    std::vector<engine::Handle<engine::Node>> completeDeactive;
    std::vector<engine::Handle<engine::Node>> completeActive;
    engine::Handle<RewardPanel> reward;
    engine::Handle<engine::Node> skipButton;
    engine::Handle<engine::Node> light;
    engine::Handle<UITranslate> bottom;
    engine::Handle<UITranslate> left;
    engine::Handle<UITranslate> right;
    engine::Handle<engine::Node> replayButton;
    engine::Handle<engine::Node> lightPanel;  // the light-up dialog
    engine::Handle<engine::Text> startedChallengeText;
    engine::Handle<engine::Text> countdownText;

    // The challenge's panels
    static constexpr float VideoLabelInset = 129.5f;  // reference pixels left of the label for the video icon
    engine::Handle<engine::Text> watchedTimeLeft;
    engine::Handle<engine::Node> failChallengePanel;
    engine::Handle<engine::Node> watchAddTime;
    int32_t watchedTime = 0;
    int32_t MaxWatch = 3;
    engine::Handle<engine::Node> imageVideo;
    engine::Handle<engine::Node> textAddTime;
    engine::Handle<engine::Node> hideGiveUp;
    engine::Handle<engine::Node> completeChallengePanel;

private:
    engine::Routine CompleteSequence();
    void OpenReward();
};

}  // namespace game
