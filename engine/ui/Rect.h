#pragma once
// Rect: an axis-aligned rectangle by its corners, in whatever space its owner names (an element's
// own local space, a viewport's space, screen pixels).

#include "engine/core/Math.h"

#include <algorithm>

namespace engine {

struct Rect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};

    static Rect FromPositionSize(Vec2 position, Vec2 size) { return Rect{position, position + size}; }

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    /// Min edges inclusive, max edges exclusive, so two touching rectangles never both contain a point.
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
    bool IsEmpty() const { return max.x <= min.x || max.y <= min.y; }
    Rect Intersect(const Rect& other) const {
        return Rect{glm::max(min, other.min), glm::max(glm::max(min, other.min), glm::min(max, other.max))};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
