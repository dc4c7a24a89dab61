/*
 * Keeps one hidden light as a template and hands out active copies of it, both masked to the
 * building's layers. A copy needs a target, set by Init or in the scene configuration.
 */
#include "game/levels/LightManger.h"

#include "engine/render/Light.h"
#include "engine/scene/Clone.h"
#include "engine/scene/Node.h"

namespace game {

namespace {

void LightOnly(engine::Node& holder, engine::LayerMask layers) {
    for (engine::Light* light : holder.GetComponentsInChildren<engine::Light>(true)) light->cullingMask = layers;
}

}  // namespace

void LightManger::Init(engine::Node& light) {
    target = &light;
    LightOnly(light, house);
    light.SetActive(false);
}

engine::Node* LightManger::CloneLightToHouse(engine::Node& parent) {
    engine::Node* source = target.Get();
    if (source == nullptr) return nullptr;
    engine::Node& copy = engine::Clone(*source, &parent);
    // Masked again because a configured target may not have gone through Init.
    LightOnly(copy, house);
    copy.SetActive(true);  // the kept light is hidden; its copy shines wherever its building shows
    return &copy;
}

}  // namespace game
