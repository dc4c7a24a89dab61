#pragma once
// UIManager: the level interface of "Main Scene". It slides its side groups away while the player
// zooms in and switches to the completion layout when the building is finished, then runs the
// completion sequence: the offer to light the building up, then the reward panel (or, in a
// challenge, the challenge-complete panel).

#include "engine/core/Handle.h"
#include "engine/loop/Routine.h"
#include "game/core/SceneSingleton.h"
#include "game/levels/IChallenge.h"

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
    void TimeOut() override;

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
    engine::Handle<engine::Node> completeChallengePanel;

private:
    engine::Routine CompleteSequence();
    void OpenReward();
};

}  // namespace game
