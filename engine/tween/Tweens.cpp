/*
 * Builds each kind of animation and registers it with the current engine's TweenSystem, which then
 * owns and steps it. The node functions wrap a raw node pointer in a getter and a setter, and
 * OnNode makes the same node the target. That target is what ends the tween before the pointer is
 * used on a destroyed node, so the two belong together. Sequence returns an empty timeline for the
 * caller to fill, and the kill functions pass straight through to the system.
 */
#include "engine/tween/Tweens.h"

#include "engine/loop/Engine.h"
#include "engine/scene/Node.h"
#include "engine/tween/detail/JumpTween.h"
#include "engine/tween/detail/PunchTween.h"
#include "engine/tween/detail/RotationTween.h"
#include "engine/tween/detail/SequenceTween.h"
#include "engine/tween/detail/ShakeTween.h"
#include "engine/tween/detail/ValueTween.h"

#include <memory>

namespace engine {
namespace {

// Looked up on each call and not cached, so a tween goes to whichever engine is current; there has
// to be one.
TweenSystem& System() { return Engine::Current().tweens(); }

TweenOptions OnNode(Node& node, TweenOptions options) {
    // Replaces any target the caller set: a node tween follows the lifetime of its own node.
    options.target = Handle<Object>(&node);
    return options;
}

}  // namespace

// T is deduced from end alone, because type_identity_t keeps get and set out of deduction. This is
// what lets callers pass plain lambdas.
template <TweenValue T>
Tween Tweens::To(std::type_identity_t<Getter<T>> get, std::type_identity_t<Setter<T>> set, const T& end,
                 TweenOptions options) {
    return System().Add(
        std::make_unique<detail::ValueTween<T>>(std::move(get), std::move(set), end, std::move(options)));
}

// The template body is visible only in this source file, so other code links against these
// instantiations. A type added to TweenValue needs its own line here.
template Tween Tweens::To<float>(Getter<float>, Setter<float>, const float&, TweenOptions);
template Tween Tweens::To<Vec2>(Getter<Vec2>, Setter<Vec2>, const Vec2&, TweenOptions);
template Tween Tweens::To<Vec3>(Getter<Vec3>, Setter<Vec3>, const Vec3&, TweenOptions);
template Tween Tweens::To<Color>(Getter<Color>, Setter<Color>, const Color&, TweenOptions);

Tween Tweens::Float(std::function<float()> get, std::function<void(float)> set, float end, TweenOptions options) {
    // Adapts the by-value setter to the const float& form that Setter<float> has.
    return To<float>(
        std::move(get), [set = std::move(set)](const float& value) { set(value); }, end, std::move(options));
}

Tween Tweens::RotateEuler(Getter<Quat> get, Setter<Quat> set, const Vec3& target, TweenOptions options) {
    // Quat is not a TweenValue, so this cannot go through To; RotationTween is given the target as
    // Euler degrees.
    return System().Add(
        std::make_unique<detail::RotationTween>(std::move(get), std::move(set), target, std::move(options)));
}

Tween Tweens::Move(Node& node, const Vec3& worldEnd, TweenOptions options) {
    Node* n = &node;
    // Goes through the world-space accessors at every read and write, where LocalMove uses the
    // local field directly.
    return To<Vec3>([n] { return n->position(); }, [n](const Vec3& v) { n->SetPosition(v); }, worldEnd,
                    OnNode(node, std::move(options)));
}

Tween Tweens::LocalMove(Node& node, const Vec3& localEnd, TweenOptions options) {
    Node* n = &node;
    return To<Vec3>([n] { return n->localPosition; }, [n](const Vec3& v) { n->localPosition = v; }, localEnd,
                    OnNode(node, std::move(options)));
}

Tween Tweens::Scale(Node& node, const Vec3& localEnd, TweenOptions options) {
    Node* n = &node;
    return To<Vec3>([n] { return n->localScale; }, [n](const Vec3& v) { n->localScale = v; }, localEnd,
                    OnNode(node, std::move(options)));
}

Tween Tweens::RotateEuler(Node& node, const Vec3& worldDegrees, TweenOptions options) {
    Node* n = &node;
    // The two callables select the getter-and-setter overload above, so this is not a recursive
    // call.
    return RotateEuler([n] { return n->rotation(); }, [n](const Quat& q) { n->SetRotation(q); }, worldDegrees,
                       OnNode(node, std::move(options)));
}

Tween Tweens::LocalRotateEuler(Node& node, const Vec3& localDegrees, TweenOptions options) {
    Node* n = &node;
    return RotateEuler([n] { return n->localRotation; }, [n](const Quat& q) { n->localRotation = q; }, localDegrees,
                       OnNode(node, std::move(options)));
}

Tween Tweens::Jump(Node& node, const Vec3& worldEnd, float height, int jumps, TweenOptions options) {
    Node* n = &node;
    // Built directly and not through To, because the path depends on the height and the hop count
    // as well as on the end point.
    return System().Add(std::make_unique<detail::JumpTween>([n] { return n->position(); },
                                                            [n](const Vec3& v) { n->SetPosition(v); }, worldEnd, height,
                                                            jumps, OnNode(node, std::move(options))));
}

Tween Tweens::PunchScale(Node& node, const Vec3& punch, TweenOptions options, PunchSettings shape) {
    Node* n = &node;
    // The punch is an offset, not an end value: a scale of 1 with a punch of 0.2 swells towards
    // 1.2 and comes back to 1.
    return System().Add(std::make_unique<detail::PunchTween>([n] { return n->localScale; },
                                                             [n](const Vec3& v) { n->localScale = v; }, punch, shape,
                                                             OnNode(node, std::move(options))));
}

Tween Tweens::PunchPosition(Node& node, const Vec3& punch, TweenOptions options, PunchSettings shape) {
    Node* n = &node;
    // Kicks the local position, unlike Jump, which moves the world position.
    return System().Add(std::make_unique<detail::PunchTween>([n] { return n->localPosition; },
                                                             [n](const Vec3& v) { n->localPosition = v; }, punch, shape,
                                                             OnNode(node, std::move(options))));
}

Tween Tweens::ShakeRotation(Node& node, TweenOptions options, ShakeSettings shape) {
    Node* n = &node;
    // Held once so that the random source and the registration come from the same system.
    TweenSystem& system = System();
    return system.Add(std::make_unique<detail::ShakeTween>([n] { return n->localRotation; },
                                                           [n](const Quat& q) { n->localRotation = q; }, shape,
                                                           system.random(), OnNode(node, std::move(options))));
}

engine::Sequence Tweens::Sequence(SequenceOptions options) {
    return System().AddSequence(std::make_unique<detail::SequenceTween>(std::move(options)));
}

Tween Tweens::DelayedCall(float seconds, std::function<void()> callback, SequenceOptions options) {
    // The qualifier is needed: inside Tweens, plain Sequence names the static function, which the
    // right-hand side calls.
    engine::Sequence call = Sequence(std::move(options));
    // The interval has to come first, because the callback lands at the current end of the
    // timeline. With seconds = 2 that end is at 2; a delay of 1 in the options moves the call to
    // about 3 seconds from now.
    call.AppendInterval(seconds).AppendCallback(std::move(callback));
    // Converting to Tween loses nothing, since Sequence adds no fields to the owner and the id.
    return call;
}

int Tweens::KillById(std::string_view tag, bool complete) { return System().KillById(tag, complete); }
int Tweens::KillTarget(const Object& target, bool complete) { return System().KillTarget(target, complete); }
int Tweens::KillAll(bool complete) { return System().KillAll(complete); }

}  // namespace engine
