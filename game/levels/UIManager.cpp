#include "game/levels/UIManager.h"

#include "engine/scene/Node.h"
#include "game/levels/LevelManager.h"
#include "game/levels/UITranslate.h"
#include "game/rewards/RewardPanel.h"

namespace game {

namespace {

void SetShown(const engine::Handle<engine::Node>& target, bool shown) {
    if (engine::Node* n = target.Get()) n->SetActive(shown);
}

}  // namespace

void UIManager::OnStart() { SetShown(skipButton, false); }

void UIManager::DeactiveWhenComplete(bool replay) {
    SetShown(replayButton, replay);
    SetShown(light, false);
    for (const engine::Handle<engine::Node>& n : completeDeactive) SetShown(n, false);
    for (const engine::Handle<engine::Node>& n : completeActive) SetShown(n, true);
    // The level closes on its panel: the challenge-complete panel in a challenge, else the reward.
    const LevelManager* levels = LevelManager::Instance();
    if (levels != nullptr && levels->type == LevelType::Challenge)
        ShowCompleteChallengePanel();
    else if (RewardPanel* panel = reward.Get())
        panel->OpenReward(false);
}

void UIManager::Show() {
    for (const engine::Handle<UITranslate>& group : {bottom, left, right})
        if (UITranslate* g = group.Get()) g->ComeBack();
}

void UIManager::Hiden() {
    for (const engine::Handle<UITranslate>& group : {bottom, left, right})
        if (UITranslate* g = group.Get()) g->Translate();
}

}  // namespace game
