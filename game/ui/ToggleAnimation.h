#pragma once
// ToggleAnimation: the on/off switch of the settings screens. The knob squashes, slides across in
// the switch's track and swells back, then takes the colour and icon of the new state.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <string_view>

namespace engine {
class Image;
class Node;
class Toggle;
}  // namespace engine

namespace game {

class ToggleAnimation : public engine::Component {
public:
    static constexpr std::string_view ChangeValueLine = "change value";
    static constexpr float StretchHeight = 1.1f;
    static constexpr float StretchSeconds = 0.1f;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    // Scene configuration
    float duration = 0.3f;           // seconds of the knob's slide
    engine::Vec2 scale{1.2f, 0.8f};  // the knob's squash halfway across
    engine::Color onColor{0.169f, 0.702f, 0.639f, 1.0f};
    engine::Color offColor{0.6f, 0.6f, 0.6f, 1.0f};
    engine::Handle<engine::Node> graphicOn;
    engine::Handle<engine::Node> graphicOff;
    engine::Handle<engine::Node> onTarget;
    engine::Handle<engine::Node> offTarget;
    engine::Handle<engine::Node> point;  // the knob

private:
    engine::Toggle* OwnToggle() const;
    void ShowState(bool isOn);
    void Change(bool isOn);

    engine::Tween running;
};

}  // namespace game
