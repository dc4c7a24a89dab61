#pragma once
// The menu's five tabs and their sliding pages. SuperToggle is one tab button: it remembers the
// chosen tab in the level manager, so the menu reopens on it, and reports each tab the player
// enters. TabController lays the pages side by side and slides the strip to the chosen one.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/InterfaceEvent.h"
#include "game/core/SceneSingleton.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {
class Image;
class Node;
class RectTransform;
class Toggle;
}  // namespace engine

namespace game {

/// Tab ids 0 to 4; any other id has the empty name.
struct MenuTab {
    static constexpr std::array<std::string_view, 5> Names{"Gift", "Journey", "MyWorld", "House", "Shop"};
    static constexpr int Count = static_cast<int>(Names.size());
    static constexpr int Gift = 0;
    static constexpr int Journey = 1;
    static constexpr int Shop = 4;
    static constexpr std::string_view EnterTabEvent = "enter_tab";
    static constexpr std::string_view TabParam = "tab";
    static constexpr std::string_view EnterTabLine = "enter tab: {0}";
    static std::string_view Name(int id);
};

class SuperToggle : public engine::Component {
public:
    static constexpr float ResizeSeconds = 0.5f;

    void OnCreate() override;
    void OnStart() override;
    /// The toggle's change: a switch on remembers the tab, raises `on` and reports the entry.
    void OnChangeValue(bool isOn);
    void TurnOn();
    void Init(engine::Vec2 size, float max, engine::Handle<engine::RectTransform> focusMarker);
    bool IsOn() const;

    // Scene configuration
    int32_t id = 0;
    bool isDefault = false;
    bool animation = false;
    engine::Handle<engine::Toggle> toggle;
    engine::InterfaceEvent<> on;
    engine::InterfaceEvent<> off;
    float maxSize = 0;
    engine::Vec2 defaultSize{0.0f};
    engine::Handle<engine::RectTransform> focus;

    // State
    bool hasEvent = false;
    bool previousToggle = false;
};

class TabController : public SceneSingleton<TabController> {
public:
    void OnCreate() override;
    /// Page i (from 0) stands `size` x i to the right of the first.
    void Init();
    /// Slides the strip so that page number `page` (from 1) is in view.
    void SwipeToTab(int page);
    /// Switches on the tab at position num of the tab bar.
    void TurnToggle(int num);

    // Scene configuration
    float size = 1080;
    float duration = 0.3f;
    engine::Handle<engine::Image> mask;
    engine::Handle<engine::RectTransform> rect;  // the strip that holds the pages
    std::vector<engine::Handle<engine::Toggle>> toggles;
    engine::Handle<engine::Node> purchaseProgress;

    // State
    int32_t currentTab = 1;
};

}  // namespace game
