#pragma once
// Rotations in the engine's convention: left-handed, y up, z forward. Euler angles are degrees,
// x = pitch, y = yaw, z = roll, applied roll first, then pitch, then yaw about the fixed axes
// (R = Ry * Rx * Rz). Read-back gives each angle in [0, 360), snapped to whole degrees when it lies
// within 1e-4 degrees of one, so a quarter turn reads back as exactly 90, 180, 270 or 0.

#include "engine/core/Math.h"

namespace engine {

/// Rotation from Euler angles in degrees.
Quat EulerRotation(const Vec3& degrees);
inline Quat EulerRotation(float x, float y, float z) { return EulerRotation(Vec3(x, y, z)); }
/// Euler angles of a rotation, each in [0, 360).
Vec3 EulerAngles(const Quat& rotation);

/// Dot product of two rotations as 4-vectors.
float RotationDot(const Quat& a, const Quat& b);
/// Angle between two rotations in degrees; 0 when |dot| exceeds 0.999999.
float RotationAngle(const Quat& a, const Quat& b);
/// Normalised linear interpolation, t clamped to [0, 1], taking the short way.
Quat RotationLerp(const Quat& a, Quat b, float t);

/// The usual vector equality: squared length of the difference below 1e-10.
bool NearlyEqual(const Vec3& a, const Vec3& b);
/// Zero vector when the length is 1e-5 or less.
Vec3 NormalizedOrZero(const Vec3& v);
/// |a - b| < max(1e-6 * max(|a|, |b|), 8 * float epsilon of denormals).
bool Approximately(float a, float b);

}  // namespace engine
