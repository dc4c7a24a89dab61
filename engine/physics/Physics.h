#pragma once
// Physics: ray casts of the current engine against the box hit volumes.

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ray.h"

#include <limits>
#include <vector>

namespace engine {

class Physics {
public:
    /// Every layer but "Ignore Raycast".
    static constexpr LayerMask DefaultRaycastLayers = AllLayers & ~LayerBit(LayerTable::IgnoreRaycast);
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    /// One hit per box whose entry point lies within maxDistance along the direction (which need
    /// not be unit length). Boxes that are switched off, on nodes not active in the hierarchy, on
    /// layers outside the mask, or that contain the origin are not hit. The hits come in a stable
    /// but unspecified order (not by distance). A zero direction hits nothing.
    static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = Infinity,
                                              LayerMask mask = DefaultRaycastLayers);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              LayerMask mask = DefaultRaycastLayers) {
        return RaycastAll(ray.origin, ray.direction, maxDistance, mask);
    }
};

}  // namespace engine
