#pragma once
// UIAnimation: a frame-by-frame sprite animation on an image, played in an endless loop with a rest
// after each round.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class Routine;
}  // namespace engine

namespace game {

class UIAnimation : public engine::Component {
public:
    void OnStart() override;

    // Scene configuration
    engine::Handle<engine::Image> image;
    std::vector<std::string> sprites;
    float delayStep = 0.1f;  // seconds each sprite shows
    float delayLoop = 1.0f;  // seconds of rest after the last one

private:
    engine::Routine Play();
};

}  // namespace game
