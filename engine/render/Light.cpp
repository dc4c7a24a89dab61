/*
 * Registers each light with the render world of the engine that is current at construction, and
 * removes it from that same world on destruction through the stored pointer.
 */
#include "engine/render/Light.h"

#include "engine/loop/Engine.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Node.h"

namespace engine {

Light::Light() : world(&Engine::Current().render()) { world->lights().Add(*this); }

Light::~Light() { world->lights().Remove(*this); }

Component* Light::CloneInto(Node& target) const {
    // AddComponent constructs the copy, which registers itself; world and registrySlot are
    // therefore left alone below.
    Light& copy = target.AddComponent<Light>();
    copy.type = type;
    copy.color = color;
    copy.intensity = intensity;
    copy.range = range;
    copy.spotAngle = spotAngle;
    copy.shadows = shadows;
    copy.cullingMask = cullingMask;
    return &copy;
}

}  // namespace engine
