/*
 * Sizes the tabs once on creation and turns finger swipes into tab changes while enabled. Layout
 * fills tabs and buttons in step, so one index means the same tab in both and in CurrentTab and
 * OpenTab. A swipe passes the owner check first, then the mask check and the angle test, and
 * finally switches on a neighbouring tab's button.
 */
#include "game/ui/ToggleSwitchAnimation.h"

#include "engine/input/Gestures.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/MenuTabs.h"

namespace game {

void ToggleSwitchAnimation::OnCreate() { Layout(); }

void ToggleSwitchAnimation::OnEnable() { engine::Gestures::onSwipe().Add(this, &ToggleSwitchAnimation::OnFingerSwipe); }

void ToggleSwitchAnimation::OnDisable() {
    engine::Gestures::onSwipe().Remove(this, &ToggleSwitchAnimation::OnFingerSwipe);
}

void ToggleSwitchAnimation::Layout() {
    tabs.clear();
    buttons.clear();
    engine::RectTransform* bar = content.Get();
    if (bar == nullptr) return;
    engine::Node& row = bar->node();
    for (std::size_t i = 0; i < row.childCount(); ++i) {
        engine::Node& child = row.GetChild(i);
        // Hidden children take no position, so indices count the active tabs, not the children of
        // the bar.
        if (!child.activeSelf()) continue;
        tabs.emplace_back(&engine::RectTransform::Of(child));
        // A child without a SuperToggle still adds an empty handle, which keeps the two lists
        // aligned; later uses skip it.
        buttons.emplace_back(child.GetComponent<SuperToggle>());
    }
    const std::size_t n = tabs.size();
    // A single tab would make the division by n - 1 below a division by zero.
    if (n < 2) return;
    const float width = bar->rect().width();
    // For five tabs in a bar 1000 wide, the chosen one gets 200 * 1.5 = 300 and the others 700 / 4
    // = 175 each, which fills the bar exactly.
    const float chosen = width / static_cast<float>(n) * ChosenWidthFactor;
    const float others = (width - chosen) / static_cast<float>(n - 1);
    if (engine::RectTransform* marker = focus.Get()) marker->SetSizeDelta({chosen, marker->sizeDelta().y});
    for (std::size_t i = 0; i < n; ++i) {
        engine::RectTransform& tab = *tabs[i];
        const engine::Vec2 size{others, tab.sizeDelta().y};
        tab.SetSizeDelta(size);
        if (SuperToggle* button = buttons[i].Get()) button->Init(size, chosen, focus);
    }
}

int ToggleSwitchAnimation::CurrentTab() const {
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (const SuperToggle* button = buttons[i].Get(); button != nullptr && button->IsOn())
            return static_cast<int>(i);
    return 0;
}

void ToggleSwitchAnimation::OpenTab(int tab) {
    if (tab < 0 || static_cast<std::size_t>(tab) >= buttons.size()) return;
    if (SuperToggle* button = buttons[static_cast<std::size_t>(tab)].Get()) button->TurnOn();
}

// An angle of 90 is a swipe to the right and -90 one to the left; 45 is too steep and does
// nothing. With five tabs, a right swipe on tab 0 opens tab 4.
void ToggleSwitchAnimation::Swipe(float angleDegrees) {
    const int count = static_cast<int>(buttons.size());
    if (count == 0 || IsMasked()) return;
    const int current = CurrentTab();
    // A finger moving right pulls the previous page into view, one moving left the next.
    if (angleDegrees >= SwipeMinDegrees && angleDegrees <= SwipeMaxDegrees)
        OpenTab(current == 0 ? count - 1 : current - 1);
    else if (angleDegrees <= -SwipeMinDegrees && angleDegrees >= -SwipeMaxDegrees)
        OpenTab(current == count - 1 ? 0 : current + 1);
}

void ToggleSwitchAnimation::OnFingerSwipe(const engine::Finger& finger) {
    if (StartsOnOwner(finger)) return;
    Swipe(engine::Gestures::SwipeAngle(finger));
}

bool ToggleSwitchAnimation::IsMasked() const {
    for (const engine::Handle<engine::Node>& mask : maskSwipe)
        if (const engine::Node* blocking = mask.Get(); blocking != nullptr && blocking->activeInHierarchy())
            return true;
    return false;
}

// The starting point decides, even if the finger ends elsewhere. Hidden owners claim nothing.
bool ToggleSwitchAnimation::StartsOnOwner(const engine::Finger& finger) const {
    for (const engine::Handle<engine::Node>& pager : swipeOwners) {
        engine::Node* area = pager.Get();
        if (area == nullptr || !area->activeInHierarchy()) continue;
        if (engine::RectTransform::Of(*area).ContainsScreenPoint(finger.startScreenPosition)) return true;
    }
    return false;
}

}  // namespace game
