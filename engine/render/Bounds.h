#pragma once
// Bounds: an axis-aligned box given by its centre and full size, in whatever space its owner
// says (a mesh's local space, or the world for a renderer's bounds).

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
    Vec3 center{0.0f};
    Vec3 size{0.0f};

    Vec3 extents() const { return size * 0.5f; }
    Vec3 min() const { return center - extents(); }
    Vec3 max() const { return center + extents(); }
    bool Contains(const Vec3& point) const;

    static Bounds FromMinMax(const Vec3& low, const Vec3& high) { return {(low + high) * 0.5f, high - low}; }
    /// The axis-aligned box around this box carried through a matrix (all eight corners).
    Bounds Transformed(const Mat4& matrix) const;

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace engine
