#pragma once
// CanvasTravelingCoin: one coin or diamond icon of a burst, flying on the canvas from where the
// reward was won to the counter's icon on an arc, then telling the counter and going away.

#include "engine/core/Math.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"

#include <functional>

namespace game {

/// Called when an icon lands; chained callbacks run in the order they were chained.
using ICanvasTravelingObjectDelegate = std::function<void()>;

/// Chains `next` after `first`; either may be empty.
ICanvasTravelingObjectDelegate Chain(ICanvasTravelingObjectDelegate first, ICanvasTravelingObjectDelegate next);

class ICanvasTravelingObject {
public:
    virtual ~ICanvasTravelingObject() = default;
    virtual const ICanvasTravelingObjectDelegate& GetOnFinished() const = 0;
    virtual void SetOnFinished(ICanvasTravelingObjectDelegate callback) = 0;
    /// Positions in canvas units from its lower-left corner; speed in flights a second.
    virtual void Initialize(const engine::Vec3& start, const engine::Vec3& end, float flightSpeed,
                            const engine::Vec3& curvedOffset) = 0;
};

class CanvasTravelingCoin : public engine::Component, public ICanvasTravelingObject {
public:
    /// Starts the flight.
    void OnStart() override;

    const ICanvasTravelingObjectDelegate& GetOnFinished() const override { return onFinished; }
    void SetOnFinished(ICanvasTravelingObjectDelegate callback) override { onFinished = std::move(callback); }
    void Initialize(const engine::Vec3& start, const engine::Vec3& end, float flightSpeed,
                    const engine::Vec3& curvedOffset) override;
    /// sin(pi t): 0 at both ends, 1 at mid-flight.
    static float GetHalfCircleValue(float t);

    ICanvasTravelingObjectDelegate onFinished;
    engine::Vec3 startAnchoredPosition{0.0f};
    engine::Vec3 endAnchoredPosition{0.0f};
    engine::Vec3 trajectoryCurvedOffset{0.0f};
    float speed = 1.0f;

private:
    engine::Routine Fly();
    engine::RoutineHandle motion;
};

}  // namespace game
