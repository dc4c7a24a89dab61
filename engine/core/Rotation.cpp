#include "engine/core/Rotation.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double SnapDegrees = 1e-4;
constexpr double GimbalThreshold = 0.99999;
constexpr double Pi = 3.14159265358979323846;

struct HalfTurn {
    double s, c;
};

// Sine and cosine of half an angle given in degrees, exact when the half angle is a multiple of 90.
HalfTurn HalfAngle(float degrees) {
    double half = std::fmod(static_cast<double>(degrees) * 0.5, 360.0);
    if (half < 0) half += 360.0;
    if (half == 0.0) return {0.0, 1.0};
    if (half == 90.0) return {1.0, 0.0};
    if (half == 180.0) return {0.0, -1.0};
    if (half == 270.0) return {-1.0, 0.0};
    const double radians = half * (Pi / 180.0);
    return {std::sin(radians), std::cos(radians)};
}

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
    // Built in double precision from exact half-angle sines, so quarter and half turns come out
    // as close to exact as a float quaternion can hold them.
    const HalfTurn x = HalfAngle(degrees.x), y = HalfAngle(degrees.y), z = HalfAngle(degrees.z);
    // q = qy * qx * qz with qx = (sx, 0, 0, cx), qy = (0, sy, 0, cy), qz = (0, 0, sz, cz).
    const double yxW = y.c * x.c, yxX = y.c * x.s, yxY = y.s * x.c, yxZ = -y.s * x.s;
    const double w = yxW * z.c - yxZ * z.s;
    const double qx = yxX * z.c + yxY * z.s;
    const double qy = yxY * z.c - yxX * z.s;
    const double qz = yxW * z.s + yxZ * z.c;
    return Quat(static_cast<float>(w), static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz));
}

Vec3 EulerAngles(const Quat& rotation) {
    // Matrix elements m_rc of the rotation, in double precision.
    const double x = rotation.x, y = rotation.y, z = rotation.z, w = rotation.w;
    const double m00 = 1 - 2 * (y * y + z * z), m02 = 2 * (x * z + w * y);
    const double m10 = 2 * (x * y + w * z), m11 = 1 - 2 * (x * x + z * z), m12 = 2 * (y * z - w * x);
    const double m20 = 2 * (x * z - w * y), m22 = 1 - 2 * (x * x + y * y);
    constexpr double ToDegrees = 180.0 / Pi;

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
    const double d = std::min(std::abs(static_cast<double>(RotationDot(a, b))), 1.0);
    if (d > 1.0 - 1e-6) return 0.0f;
    return static_cast<float>(2.0 * std::acos(d) * (180.0 / Pi));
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
