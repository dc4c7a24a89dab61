#pragma once
// LightManger: the light that shines on the building alone. It keeps the light node, restricts it
// to the building's render layers and hands out copies of it for buildings that carry their own.

#include "engine/core/Handle.h"
#include "engine/render/Layers.h"
#include "game/core/SceneSingleton.h"

namespace engine {
class Node;
}

namespace game {

class LightManger : public SceneSingleton<LightManger> {
public:
    /// Keeps `light` as the target, lights only the building's layers with it and hides it.
    void Init(engine::Node& light);
    /// A copy of the target under `parent`, lighting only the building's layers; nullptr without a
    /// target.
    engine::Node* CloneLightToHouse(engine::Node& parent);

    // Scene configuration
    engine::LayerMask ui = 0;
    engine::LayerMask house = engine::AllLayers;
    engine::Handle<engine::Node> target;
};

}  // namespace game
