#include "engine/core/Rotation.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double SnapDegrees = 1e-4;
constexpr double GimbalThreshold = 0.99999;

double Normalised(double degrees) {
    const double nearest = std::round(degrees);
    if (std::abs(degrees - nearest) < SnapDegrees) degrees = nearest;
    degrees = std::fmod(degrees, 360.0);
    if (degrees < 0) degrees += 360.0;
    if (degrees >= 360.0) degrees -= 360.0;
    return degrees == 0.0 ? 0.0 : degrees;  // no -0
}

}  // namespace

Quat EulerRotation(const Vec3& degrees) {
    const Quat qx = glm::angleAxis(glm::radians(degrees.x), Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(glm::radians(degrees.y), Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(glm::radians(degrees.z), Vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

Vec3 EulerAngles(const Quat& rotation) {
    // Matrix elements m_rc of the rotation, in double precision.
    const double x = rotation.x, y = rotation.y, z = rotation.z, w = rotation.w;
    const double m00 = 1 - 2 * (y * y + z * z), m02 = 2 * (x * z + w * y);
    const double m10 = 2 * (x * y + w * z), m11 = 1 - 2 * (x * x + z * z), m12 = 2 * (y * z - w * x);
    const double m20 = 2 * (x * z - w * y), m22 = 1 - 2 * (x * x + y * y);
    constexpr double ToDegrees = 180.0 / 3.14159265358979323846;

    double pitch, yaw, roll;
    if (std::abs(m12) > GimbalThreshold) {
        // Gimbal lock: the whole turn goes to yaw.
        pitch = std::asin(std::clamp(-m12, -1.0, 1.0)) * ToDegrees;
        yaw = std::atan2(-m20, m00) * ToDegrees;
        roll = 0;
    } else {
        pitch = std::asin(std::clamp(-m12, -1.0, 1.0)) * ToDegrees;
        yaw = std::atan2(m02, m22) * ToDegrees;
        roll = std::atan2(m10, m11) * ToDegrees;
    }
    return Vec3(static_cast<float>(Normalised(pitch)), static_cast<float>(Normalised(yaw)),
                static_cast<float>(Normalised(roll)));
}

float RotationDot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

float RotationAngle(const Quat& a, const Quat& b) {
    const float d = std::min(std::abs(RotationDot(a, b)), 1.0f);
    if (d > 1.0f - 1e-6f) return 0.0f;
    return glm::degrees(2.0f * std::acos(d));
}

Quat RotationLerp(const Quat& a, Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (RotationDot(a, b) < 0) b = -b;
    const Quat mixed(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    return glm::normalize(mixed);
}

bool NearlyEqual(const Vec3& a, const Vec3& b) {
    const Vec3 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}

Vec3 NormalizedOrZero(const Vec3& v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : Vec3(0.0f);
}

bool Approximately(float a, float b) {
    return std::abs(a - b) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 8.0f * 1.4e-45f);
}

}  // namespace engine
