#pragma once
// TweenBase: the timeline every tween shares (delay, loops, ease, callbacks, target liveness).
// A kind of tween supplies how it reads its start and writes a value at eased progress.

#include "engine/tween/Tween.h"

#include <cstdint>

namespace engine::detail {

class TweenBase {
public:
    explicit TweenBase(TweenOptions options);
    virtual ~TweenBase() = default;
    TweenBase(const TweenBase&) = delete;
    TweenBase& operator=(const TweenBase&) = delete;

    /// One pass step of delta seconds on the tween's own clock; true once it has finished, after
    /// its OnComplete ran.
    bool Step(double delta);
    /// Jumps to the end of the last loop and runs OnUpdate and OnComplete. Endless tweens: nothing.
    void Complete();
    /// Reads the start values unless already done.
    void Start();
    /// Sets the value for `time` seconds after the delay; true when that is past the last loop,
    /// in which case the exact final value was set.
    bool SeekTo(double time);
    /// Delay plus all loops (an endless tween counts one loop).
    double length() const;
    bool IsTargetDestroyed() const { return target.lifeShared() && target.Get() == nullptr; }
    void RunUpdate() const {
        if (onUpdate) onUpdate();
    }

    uint64_t id = 0;
    bool killed = false;      // removed at the end of the pass
    bool completing = false;  // inside Complete(); kills skip it
    bool started = false;     // start values read

    double elapsed = 0;  // seconds on the tween's clock, delay included
    double duration;
    Ease ease;
    Curve curve;
    double delay;
    int loops;
    LoopType loopType;
    std::string tag;
    Handle<Object> target;
    bool unscaled;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

protected:
    virtual void Capture() = 0;
    /// Value at eased progress of the current loop (0 = start, 1 = end; may overshoot).
    virtual void Apply(float eased) = 0;
    /// The exact end value.
    virtual void ApplyEnd() = 0;
    /// The exact start value.
    virtual void ApplyStart() = 0;
    /// Kinds with a motion of their own (punch, shake) play it on linear time.
    void UseLinearTime();

    int64_t cycle = 0;  // loop being played, from 0

private:
    float Eased(float progress) const;
};

}  // namespace engine::detail
