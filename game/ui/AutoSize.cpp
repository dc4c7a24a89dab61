/*
 * Sets the camera's half height once, on creation: 4.75 / 0.5 = 9.5 at 1:2, about 8.44 from 9:16
 * up.
 */
#include "game/ui/AutoSize.h"

#include "engine/render/Camera.h"

#include <algorithm>

namespace game {

void AutoSize::OnCreate() {
    if (engine::Camera* camera = engine::Camera::main())
        camera->orthographicSize = HalfWidth / std::min(camera->aspect(), WidestAspect);
}

}  // namespace game
