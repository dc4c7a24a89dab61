#pragma once
// EventSystem: the interface's pointer queries for game code, on the current engine's interface
// system. Pointer id -1 is the primary pointer (the primary touch, or the mouse); any other id
// names a touch.

#include "engine/core/Math.h"
#include "engine/ui/InterfaceSystem.h"

#include <vector>

namespace engine {

class EventSystem {
public:
    static InterfaceSystem& current();
    static bool IsPointerOverInterface(int pointerId = -1) { return current().IsPointerOverInterface(pointerId); }
    /// Topmost first.
    static std::vector<InterfaceHit> RaycastInterface(Vec2 screen) { return current().Raycast(screen); }
};

}  // namespace engine
