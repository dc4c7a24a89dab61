#pragma once
// UIManager: the level interface of "Main Scene". It slides its side groups away while the player
// zooms in and switches to the completion layout when the building is finished.

#include "engine/core/Handle.h"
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

    /// Enters the completion layout: the replay button shows only for `replay`, the light-up entry
    /// hides, then the nodes to hide and to show on completion.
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
    engine::Handle<engine::Text> startedChallengeText;
    engine::Handle<engine::Text> countdownText;
};

}  // namespace game
