/*
 * Turns elapsed seconds into a loop number and eased progress, and hands the result to the hooks
 * of the derived tween. Step advances the clock, waits out the delay, calls Start so that values
 * are captured once, then seeks and runs the callbacks. SeekTo can also be driven from outside, as
 * a sequence does with its children.
 */
#include "engine/tween/detail/TweenBase.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::detail {

// Negative loops become -1 for endless, and 0 becomes 1.
TweenBase::TweenBase(TweenOptions options)
    : duration(std::max(0.0f, options.duration)),
      ease(options.ease),
      curve(std::move(options.curve)),
      delay(std::max(0.0f, options.delay)),
      loops(options.loops < 0 ? -1 : std::max(1, options.loops)),
      loopType(options.loopType),
      tag(std::move(options.tag)),
      target(std::move(options.target)),
      unscaled(options.unscaled),
      onUpdate(std::move(options.onUpdate)),
      onComplete(std::move(options.onComplete)) {}

bool TweenBase::Step(double delta) {
    elapsed += delta;
    if (elapsed < delay) return false;
    Start();
    const bool finished = SeekTo(elapsed - delay);
    // Setters and callbacks run user code that may kill the tween, so the flag is checked after
    // each of them.
    if (killed) return false;
    RunUpdate();
    if (killed || !finished) return false;
    // Emptied before the call, so it cannot run a second time.
    if (auto done = std::exchange(onComplete, nullptr)) done();
    return true;
}

void TweenBase::Complete() {
    if (loops < 0) return;
    Start();
    SeekTo(duration * loops);
    RunUpdate();
    if (auto done = std::exchange(onComplete, nullptr)) done();
}

void TweenBase::Start() {
    if (started) return;
    started = true;
    Capture();
}

bool TweenBase::SeekTo(double time) {
    if (loops > 0 && time >= duration * loops) {
        cycle = loops - 1;
        // An even number of yoyo loops finishes on a backward one, so the final value is the start
        // value.
        const bool endsBackwards = loopType == LoopType::Yoyo && loops % 2 == 0;
        if (endsBackwards) {
            ApplyStart();
        } else {
            ApplyEnd();
        }
        return true;
    }
    if (duration <= 0) {  // endless and instant: sits on the end value
        ApplyEnd();
        return false;
    }
    const double loopsDone = std::floor(time / duration);
    cycle = static_cast<int64_t>(loopsDone);
    // At 5 s with a duration of 2, two loops are done and progress is 0.5.
    float progress = static_cast<float>((time - loopsDone * duration) / duration);
    if (loopType == LoopType::Yoyo && cycle % 2 == 1) progress = 1.0f - progress;
    Apply(Eased(progress));
    return false;
}

double TweenBase::length() const { return delay + duration * std::max(1, loops); }

void TweenBase::UseLinearTime() {
    ease = Ease::Linear;
    curve = Curve();
}

float TweenBase::Eased(float progress) const {
    if (curve.empty()) return ApplyEase(ease, progress);
    // Stretches progress over the curve's own time span, which need not end at 1.
    return curve.Evaluate(progress * curve.endTime());
}

}  // namespace engine::detail
