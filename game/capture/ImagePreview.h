#pragma once
// ImagePreview: shows the picture of the current building as it stands before any part is placed.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine {
class RawImage;
}

namespace game {

class ImagePreview : public engine::Component {
public:
    void OnStart() override;

    // Scene configuration
    engine::Handle<engine::RawImage> image;
};

}  // namespace game
