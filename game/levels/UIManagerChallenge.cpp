// The level interface's challenge panels: the time-out panel with its add-time button and the
// challenge-complete panel.

#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/Storage.h"
#include "game/levels/UIManager.h"

#include <string>

namespace game {

namespace {

void SetShown(const engine::Handle<engine::Node>& target, bool shown) {
    if (engine::Node* n = target.Get()) n->SetActive(shown);
}

/// Moves the label's left edge in from its parent's by `inset`, keeping its right edge.
void SetLeftInset(engine::Node& label, float inset) {
    engine::RectTransform& rect = engine::RectTransform::Of(label);
    rect.SetOffsetMin({inset, rect.offsetMin().y});
}

}  // namespace

void UIManager::TimeOut() {
    SetShown(failChallengePanel, true);
    const int timers = Storage::Ensure().TotalTimer();
    engine::Text* number = watchedTimeLeft.Get();
    if (timers >= 1) {
        if (number != nullptr) number->text = std::to_string(timers);
        SetShown(imageVideo, false);
        if (engine::Node* label = textAddTime.Get()) SetLeftInset(*label, 0.0f);
        return;
    }
    SetShown(imageVideo, true);
    if (engine::Node* label = textAddTime.Get()) SetLeftInset(*label, VideoLabelInset);
    if (watchedTime < MaxWatch) {
        if (number != nullptr) number->text = std::to_string(MaxWatch - watchedTime);
    } else {
        SetShown(watchAddTime, false);
        SetShown(hideGiveUp, true);
    }
}

void UIManager::HideChallengePanel(bool isWatch) {
    SetShown(failChallengePanel, false);
    if (isWatch) ++watchedTime;
}

void UIManager::ShowCompleteChallengePanel() { SetShown(completeChallengePanel, true); }

}  // namespace game
