/*
 * Moves an icon along a straight line plus a bulge that swells and fades as half a sine wave, then
 * runs the landing callback and destroys the node. Initialize must come before the flight begins,
 * because the routine copies both end points and the bulge at its start.
 */
#include "game/economy/CanvasTravelingCoin.h"

#include "engine/loop/Time.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace game {

ICanvasTravelingObjectDelegate Chain(ICanvasTravelingObjectDelegate first, ICanvasTravelingObjectDelegate next) {
    if (!first) return next;
    if (!next) return first;
    // Both callbacks move into one closure, so chains can grow: Chain(Chain(a, b), c) runs a, b,
    // c.
    return [a = std::move(first), b = std::move(next)] {
        a();
        b();
    };
}

void CanvasTravelingCoin::Initialize(const engine::Vec3& start, const engine::Vec3& end, float flightSpeed,
                                     const engine::Vec3& curvedOffset) {
    startAnchoredPosition = start;
    endAnchoredPosition = end;
    speed = flightSpeed;
    trajectoryCurvedOffset = curvedOffset;
}

void CanvasTravelingCoin::OnStart() { motion = StartRoutine(Fly()); }

float CanvasTravelingCoin::GetHalfCircleValue(float t) { return std::sin(std::numbers::pi_v<float> * t); }

engine::Routine CanvasTravelingCoin::Fly() {
    engine::RectTransform& rect = engine::RectTransform::Of(node());
    const engine::Vec2 from(startAnchoredPosition);
    const engine::Vec2 travel = engine::Vec2(endAnchoredPosition) - from;
    const engine::Vec2 bulge(trajectoryCurvedOffset);
    float t = 0;
    while (t < 1.0f) {
        // A speed of 0.8 takes 1.25 seconds. The speed must be above zero, or t never reaches 1
        // and the icon never lands.
        t = std::min(1.0f, t + engine::Time::deltaTime() * speed);
        // The last step lands exactly on the end: sin(pi) is not quite 0 in floats.
        const float lift = t < 1.0f ? GetHalfCircleValue(t) : 0.0f;
        rect.SetAnchoredPosition(from + travel * t + bulge * lift);
        co_await engine::NextFrame{};
    }
    // The field is emptied before the call, so the callback runs once and may set a new one
    // without destroying itself while running.
    if (auto landed = std::exchange(onFinished, nullptr)) landed();
    node().Destroy();
}

}  // namespace game
