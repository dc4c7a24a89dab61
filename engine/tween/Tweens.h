#pragma once
// Tweens: the static facade that creates value animations on the current engine and stops them.
//
//     engine::Tweens::Scale(model, zoomed, {.duration = 0.5f, .ease = engine::Ease::OutBack, .tag = "ZoomModel"});
//
// Every tween reads its start value at its first advance after the delay (so "set, then animate"
// starts from the value set), ends on exactly its end value, then runs OnComplete and is removed.
// Killing never runs OnComplete unless asked to complete. Node tweens take the node as their target:
// they end silently once it is destroyed and KillTarget(node) stops them.
//
// Other modules animate their own properties through To: a getter, a setter, the end value and a
// target whose destruction ends the tween (the getter and setter may rely on it being alive):
//
//     engine::Tweens::To<engine::Color>([image] { return image->color; },
//                                       [image](const engine::Color& c) { image->color = c; }, faded,
//                                       {.duration = 0.3f, .target = engine::Handle<engine::Object>(image)});

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

#include <concepts>
#include <functional>
#include <string_view>
#include <type_traits>

namespace engine {

class Node;

/// Value kinds a tween moves per component.
template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3> || std::same_as<T, Color>;

class Tweens {
public:
    // --- Any value through a getter and a setter ---
    /// T comes from the end value: float, Vec2, Vec3 or Color.
    template <TweenValue T>
    static Tween To(std::type_identity_t<Getter<T>> get, std::type_identity_t<Setter<T>> set, const T& end,
                    TweenOptions options = {});
    static Tween Float(std::function<float()> get, std::function<void(float)> set, float end,
                       TweenOptions options = {});
    /// Turns a rotation to Euler target angles (degrees), each axis the short way round; it ends
    /// exactly on EulerRotation(target).
    static Tween RotateEuler(Getter<Quat> get, Setter<Quat> set, const Vec3& target, TweenOptions options = {});

    // --- Nodes (the node is the target) ---
    static Tween Move(Node& node, const Vec3& worldEnd, TweenOptions options = {});
    static Tween LocalMove(Node& node, const Vec3& localEnd, TweenOptions options = {});
    static Tween Scale(Node& node, const Vec3& localEnd, TweenOptions options = {});
    static Tween RotateEuler(Node& node, const Vec3& worldDegrees, TweenOptions options = {});
    static Tween LocalRotateEuler(Node& node, const Vec3& localDegrees, TweenOptions options = {});
    /// Moves the world position to worldEnd in `jumps` hops of `height` metres; ends exactly on worldEnd.
    static Tween Jump(Node& node, const Vec3& worldEnd, float height, int jumps, TweenOptions options = {});
    /// Kicks the local scale by `punch` and swings back to it; the punch keeps its own timing, so
    /// the ease is not used.
    static Tween PunchScale(Node& node, const Vec3& punch, TweenOptions options = {}, PunchSettings shape = {});
    static Tween PunchPosition(Node& node, const Vec3& punch, TweenOptions options = {}, PunchSettings shape = {});
    /// Shakes the local rotation and returns exactly to it; the ease is not used.
    static Tween ShakeRotation(Node& node, TweenOptions options = {}, ShakeSettings shape = {});

    // --- Timelines ---
    static engine::Sequence Sequence(SequenceOptions options = {});
    /// Runs the callback after `seconds` (a sequence of one interval then the callback).
    static Tween DelayedCall(float seconds, std::function<void()> callback, SequenceOptions options = {});

    // --- Stopping (no OnComplete unless complete is set) ---
    static int KillById(std::string_view tag, bool complete = false);
    static int KillTarget(const Object& target, bool complete = false);
    static int KillAll(bool complete = false);
};

}  // namespace engine
