#pragma once
// Fade: the full-screen cover of a scene. It can fade away as the scene starts, and it is the cover
// the level manager fades in before it opens a level.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
}

namespace game {

class Fade : public engine::Component {
public:
    static constexpr float StartFadeSeconds = 0.5f;

    void OnCreate() override;

    // Scene configuration
    engine::Handle<engine::Image> image;
    bool autoFadeOnStartScene = false;
};

}  // namespace game
