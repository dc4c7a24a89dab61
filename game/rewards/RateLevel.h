#pragma once
// RateLevel: the level-rating slider. Its value picks one of five faces (angry to love, every
// fifth of the slider) for the handle and the preview, which grows with the value; every change
// makes the preview rise and fade a second later. The rating is not kept or sent.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <string_view>

namespace engine {
class Image;
class Slider;
}  // namespace engine

namespace game {

class RateLevel : public engine::Component {
public:
    static constexpr std::string_view ReactTag = "React";
    static constexpr float ReactDelaySeconds = 1.0f;
    static constexpr float ReactSeconds = 1.0f;
    static constexpr float ReactRise = 50.0f;

    /// Listens to the slider.
    void OnStart() override;
    void OnUpdate() override;
    /// The rating's answer; it does nothing.
    void Rate() {}

    /// 1 (angry) to 5 (love) for a slider value in [0, 1].
    static int ResultOf(float value);

    // Scene configuration
    engine::Handle<engine::Slider> slider;
    engine::Handle<engine::Image> handle;
    engine::Handle<engine::Image> preview;
    engine::Handle<engine::Image> angry;
    engine::Handle<engine::Image> sad;
    engine::Handle<engine::Image> like;
    engine::Handle<engine::Image> haha;
    engine::Handle<engine::Image> love;
    bool canRate = false;
    int result = 1;

private:
    void Changed();
};

}  // namespace game
