/*
 * Adds speed times the frame's delta time to the node's local Y angle.
 */
#include "game/ui/Rotate.h"

#include "engine/loop/Time.h"
#include "engine/scene/Node.h"

namespace game {

void Rotate::OnUpdate() {
    engine::Vec3 angles = node().localEulerAngles();
    angles.y += speed * engine::Time::deltaTime();
    node().SetLocalEulerAngles(angles);
}

}  // namespace game
