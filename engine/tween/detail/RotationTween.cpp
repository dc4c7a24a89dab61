/*
 * Capture reads the start rotation and works out a wrapped turn per axis; Apply adds the eased
 * share of that turn to the start angles. The end hooks bypass this sum and write the target's
 * rotation or the stored start rotation directly.
 */
#include "engine/tween/detail/RotationTween.h"

#include "engine/core/Rotation.h"

#include <cmath>

namespace engine::detail {
namespace {

float WrappedTurn(float start, float target) {
    // Start 350 and target 10 differ by -340, which the second loop lifts to 20. A difference of
    // exactly -180 becomes 180.
    float turn = std::fmod(target, 360.0f) - start;
    while (turn > 180.0f) turn -= 360.0f;
    while (turn <= -180.0f) turn += 360.0f;
    return turn;
}

}  // namespace

Vec3 ShortestTurn(const Vec3& startDegrees, const Vec3& targetDegrees) {
    return Vec3(WrappedTurn(startDegrees.x, targetDegrees.x), WrappedTurn(startDegrees.y, targetDegrees.y),
                WrappedTurn(startDegrees.z, targetDegrees.z));
}

RotationTween::RotationTween(Getter<Quat> getter, Setter<Quat> setter, const Vec3& targetDegrees, TweenOptions options)
    : TweenBase(std::move(options)), get(std::move(getter)), set(std::move(setter)), target(targetDegrees) {}

void RotationTween::Capture() {
    startRotation = get();
    startAngles = EulerAngles(startRotation);
    turn = ShortestTurn(startAngles, target);
}

void RotationTween::Apply(float eased) { set(EulerRotation(startAngles + turn * eased)); }
void RotationTween::ApplyEnd() { set(EulerRotation(target)); }
void RotationTween::ApplyStart() { set(startRotation); }

}  // namespace engine::detail
