#pragma once
// Light: a light source of the scene. It lights only the renderers whose layer is in its culling
// mask; switching it off (SetEnabled(false)) or hiding its node takes it out of every draw.

#include "engine/core/Math.h"
#include "engine/render/ComponentRegistry.h"
#include "engine/render/Layers.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderWorld;

enum class LightType : int { Directional = 0, Point = 1, Spot = 2 };
enum class LightShadows : int { None = 0, Hard = 1, Soft = 2 };

class Light final : public Component {
public:
    Light();
    ~Light() override;
    Component* CloneInto(Node& target) const override;

    // Scene configuration
    LightType type = LightType::Directional;
    Color color{1, 1, 1, 1};
    float intensity = 1.0f;
    float range = 10.0f;      // point and spot lights, world units
    float spotAngle = 30.0f;  // full cone angle, degrees
    LightShadows shadows = LightShadows::None;
    LayerMask cullingMask = AllLayers;

private:
    friend class ComponentRegistry<Light>;
    RenderWorld* world;
    std::size_t registrySlot = 0;
};

}  // namespace engine
