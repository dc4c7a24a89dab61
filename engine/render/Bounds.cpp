#include "engine/render/Bounds.h"

#include <glm/common.hpp>

namespace engine {

bool Bounds::Contains(const Vec3& point) const {
    const Vec3 low = min(), high = max();
    return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y && point.z >= low.z &&
           point.z <= high.z;
}

Bounds Bounds::Transformed(const Mat4& matrix) const {
    // The centre moves with the matrix; the half-size grows by the absolute linear part.
    const Vec3 movedCenter = Vec3(matrix * Vec4(center, 1.0f));
    const Vec3 half = extents();
    Vec3 movedHalf(0.0f);
    for (int column = 0; column < 3; ++column) movedHalf += glm::abs(Vec3(matrix[column])) * half[column];
    return {movedCenter, movedHalf * 2.0f};
}

}  // namespace engine
