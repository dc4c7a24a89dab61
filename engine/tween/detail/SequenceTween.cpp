/*
 * Plays child tweens and callbacks from a list sorted by start time. The building calls add
 * elements and extend duration, which the base class then uses as the loop length. During play the
 * base turns time into eased progress, the Apply hooks turn that into timeline seconds, and Goto
 * visits the elements in the direction of travel before it stores the new position.
 */
#include "engine/tween/detail/SequenceTween.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine::detail {
namespace {

constexpr std::string_view EndlessChildLine = "Sequence '{0}': an endless tween plays its first loop only";

TweenOptions AsTweenOptions(SequenceOptions options) {
    return TweenOptions{.duration = 0.0f,
                        .ease = options.ease,
                        .curve = {},
                        .delay = options.delay,
                        .loops = options.loops,
                        .loopType = options.loopType,
                        .tag = std::move(options.tag),
                        .target = std::move(options.target),
                        .unscaled = options.unscaled,
                        .onUpdate = std::move(options.onUpdate),
                        .onComplete = std::move(options.onComplete)};
}

}  // namespace

SequenceTween::SequenceTween(SequenceOptions options) : TweenBase(AsTweenOptions(std::move(options))) {}

void SequenceTween::Append(std::unique_ptr<TweenBase> child) {
    // Taken before Place extends duration, so that a following Join starts with this child: after
    // appending 2 s and then 1 s, a Join starts at 2.
    lastStart = duration;
    Place(duration, std::move(child));
}

void SequenceTween::Join(std::unique_ptr<TweenBase> child) { Place(lastStart, std::move(child)); }

void SequenceTween::Insert(double at, std::unique_ptr<TweenBase> child) { Place(std::max(0.0, at), std::move(child)); }

void SequenceTween::AppendInterval(double seconds) { duration += std::max(0.0, seconds); }

void SequenceTween::AppendCallback(std::function<void()> callback) {
    Element element{.start = duration, .child = nullptr, .callback = std::move(callback)};
    // The upper bound lies behind equal start times, so elements that share a time keep their
    // insertion order.
    const auto at = std::upper_bound(elements.begin(), elements.end(), element.start,
                                     [](double t, const Element& e) { return t < e.start; });
    elements.insert(at, std::move(element));
}

void SequenceTween::Place(double at, std::unique_ptr<TweenBase> child) {
    // SeekTo never reports an endless tween as finished, so such a child would never be marked
    // done or run its onComplete.
    if (child->loops < 0) {
        Log::Warning(fmt::format(EndlessChildLine, tag));
        child->loops = 1;
    }
    duration = std::max(duration, at + child->length());
    Element element{.start = at, .child = std::move(child), .callback = nullptr};
    const auto where =
        std::upper_bound(elements.begin(), elements.end(), at, [](double t, const Element& e) { return t < e.start; });
    elements.insert(where, std::move(element));
}

void SequenceTween::Apply(float eased) {
    FinishLoopIfChanged();
    Goto(std::clamp(static_cast<double>(eased) * duration, 0.0, duration));
}

void SequenceTween::ApplyEnd() {
    FinishLoopIfChanged();
    Goto(duration);
}

void SequenceTween::ApplyStart() {
    FinishLoopIfChanged();
    Goto(0.0);
}

void SequenceTween::FinishLoopIfChanged() {
    // SeekTo sets cycle before it calls an Apply hook, so a difference here means a loop boundary
    // was crossed since the last visit.
    if (cycle == playedCycle) return;
    // The loop just left plays out to its end first, so its last children land and its callbacks run.
    const bool wentBackwards = loopType == LoopType::Yoyo && playedCycle % 2 == 1;
    // In a yoyo, loop 0 ends at duration and loop 1, played backwards, ends at 0.
    Goto(wentBackwards ? 0.0 : duration);
    if (loopType == LoopType::Restart) Rewind();
    playedCycle = cycle;
}

void SequenceTween::Goto(double time) {
    const bool forwards = time >= position;
    if (forwards) {
        for (Element& element : elements) {
            Visit(element, time, true);
            // A callback run by the visit may kill the sequence; the remaining elements are then
            // left alone and position keeps its old value.
            if (killed) return;
        }
    } else {
        for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
            Visit(*it, time, false);
            if (killed) return;
        }
    }
    position = time;
}

void SequenceTween::Visit(Element& element, double time, bool forwards) {
    if (element.dropped) return;
    if (!element.child) {
        // The interval excludes the old position and includes the new one, so a callback is not
        // repeated when the next step starts on its time. Starting from BeforeStart lets one at 0
        // run too.
        if (forwards && position < element.start && element.start <= time) element.callback();
        return;
    }
    TweenBase& child = *element.child;
    if (child.IsTargetDestroyed()) {
        element.dropped = true;
        return;
    }
    const double local = time - element.start - child.delay;
    if (forwards) {
        if (local < 0 || element.done) return;
        child.Start();
        const bool finished = child.SeekTo(local);
        child.RunUpdate();
        if (finished) {
            element.done = true;
            // Called without being cleared, unlike in Step, because the child may finish again in
            // the next loop.
            if (child.onComplete) child.onComplete();
        }
        return;
    }
    const double before = position - element.start - child.delay;
    // A child that had not moved past its start has nothing to undo. For a child at 2 without
    // delay, going from 3 to 1 gives before 1 and local -1, which is clamped to 0.
    if (!child.started || before <= 0) return;
    element.done = false;
    child.SeekTo(std::max(0.0, local));
    child.RunUpdate();
}

void SequenceTween::Rewind() {
    // Going from last to first lets the earlier child's write stand where two children drive the
    // same value.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        it->done = false;
        if (it->dropped || !it->child || !it->child->started || it->child->IsTargetDestroyed()) continue;
        it->child->SeekTo(0.0);
    }
    // Lies before 0, so callbacks at time 0 run again in the next loop.
    position = BeforeStart;
}

}  // namespace engine::detail
