#pragma once
// ToggleSwitchAnimation: the menu's tab bar. It sizes the tab buttons (the chosen one wider, with
// the focus marker behind it) and turns horizontal swipes into the previous or next tab, wrapping
// round at both ends. Swipes do nothing while a blocking panel is up, and a swipe that starts on
// an element that pages by itself (the item store) is that element's own.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class Node;
class RectTransform;
struct Finger;
}  // namespace engine

namespace game {

class SuperToggle;

class ToggleSwitchAnimation : public engine::Component {
public:
    static constexpr float ChosenWidthFactor = 1.5f;  // the chosen tab against an even share
    static constexpr float SwipeMinDegrees = 60.0f;   // from straight up, either side
    static constexpr float SwipeMaxDegrees = 120.0f;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Position in the bar of the first tab switched on; 0 when none is.
    int CurrentTab() const;
    /// Switches on the tab at that position of the bar.
    void OpenTab(int tab);
    /// What a finished swipe in this direction does (degrees clockwise from straight up).
    void Swipe(float angleDegrees);

    // Scene configuration
    engine::Handle<engine::RectTransform> content;  // the tab bar
    engine::Handle<engine::RectTransform> focus;    // the focus marker
    std::vector<engine::Handle<engine::Node>> maskSwipe;
    std::vector<engine::Handle<engine::Node>> swipeOwners;  // a swipe starting inside one is not a tab swipe

    // Found in the bar when created
    std::vector<engine::Handle<engine::RectTransform>> tabs;
    std::vector<engine::Handle<SuperToggle>> buttons;

private:
    void Layout();
    void OnFingerSwipe(const engine::Finger& finger);
    bool IsMasked() const;
    bool StartsOnOwner(const engine::Finger& finger) const;
};

}  // namespace game
