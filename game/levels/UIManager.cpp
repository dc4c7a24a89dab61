/*
 * Switches the level's nodes between layouts and decides what follows a finished building.
 * DeactiveWhenComplete changes the layout at once, then starts a routine that may wait on the
 * light-up dialog before a closing panel opens. Nodes and groups are reached through handles
 * checked at each use, so one that is unset or gone is passed over.
 */
#include "game/levels/UIManager.h"

#include "engine/scene/Node.h"
#include "game/building/House.h"
#include "game/levels/LevelManager.h"
#include "game/levels/UITranslate.h"
#include "game/rewards/RewardPanel.h"
#include "game/ui/Dialog.h"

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
    // Runs after the hiding pass, so a node in both lists ends up visible.
    for (const engine::Handle<engine::Node>& n : completeActive) SetShown(n, true);
    StartRoutine(CompleteSequence());
}

engine::Routine UIManager::CompleteSequence() {
    const House* house = engine::SceneManager::FindAny<House>();
    const bool hasUnlit = house != nullptr && house->demoBuilt;
    if (house == nullptr || house->HasLightItUp() || !hasUnlit) {
        OpenReward();
        co_return;
    }
    co_await engine::Seconds{LightOfferDelaySeconds};
    // The house is looked up again because the scene may have changed during the wait, which would
    // leave the old pointer dangling.
    if (house = engine::SceneManager::FindAny<House>(); house != nullptr && house->demoBuilt)
        if (engine::Node* dialog = lightPanel.Get()) OpenPanel(*dialog);
    // A missing or inactive panel passes at once, so a dialog that was never opened does not stall
    // the sequence.
    co_await engine::Until{[this] { return !lightPanel || !lightPanel->activeSelf(); }};
    co_await engine::Seconds{AfterLightSeconds};
    const LevelManager* levels = LevelManager::Instance();
    // Without a level manager the type counts as None, which leads to the reward.
    const LevelType type = levels != nullptr ? levels->type : LevelType::None;
    if (type == LevelType::Challenge) {
        ShowCompleteChallengePanel();
    } else if (type == LevelType::None) {
        OpenReward();
    }
}

void UIManager::OpenReward() {
    if (RewardPanel* panel = reward.Get()) panel->OpenReward(false);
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
