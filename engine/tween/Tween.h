#pragma once
// Settings and handles of value animations. A tween is created through the Tweens facade with a
// TweenOptions (designated initialisers), registered with the current engine's TweenSystem and
// played at once; the returned Tween is a small handle to stop it or ask whether it still runs.

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/tween/Curve.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class TweenSystem;
namespace detail {
class SequenceTween;
}

template <class T>
using Getter = std::function<T()>;
template <class T>
using Setter = std::function<void(const T&)>;

enum class LoopType : uint8_t {
    Restart,  // every loop starts again from the start value
    Yoyo,     // odd loops play backwards, mirroring time
};

/// Settings of one value tween.
struct TweenOptions {
    float duration = 1.0f;  // seconds of one loop; 0 or less jumps to the end at the first advance
    Ease ease = Ease::OutQuad;
    Curve curve{};       // when it has keys, replaces ease: sampled at progress x its end time
    float delay = 0.0f;  // seconds before the first loop; start values are read after it
    int loops = 1;       // -1: endless (never completes)
    LoopType loopType = LoopType::Restart;
    std::string tag{};                   // KillById matches it exactly; empty: untagged
    Handle<Object> target{};             // the tween ends silently once this object is destroyed
    bool unscaled = false;               // runs on real time, ignoring the time scale
    std::function<void()> onUpdate{};    // after every value change
    std::function<void()> onComplete{};  // once, after the exact end value is set
};

/// Settings of a sequence (and of a delayed call): like TweenOptions without a duration, which
/// comes from the elements, and with a linear ease over the whole timeline.
struct SequenceOptions {
    Ease ease = Ease::Linear;
    float delay = 0.0f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    std::string tag{};
    Handle<Object> target{};
    bool unscaled = false;
    std::function<void()> onUpdate{};
    std::function<void()> onComplete{};
};

/// Shape of a punch: a kick by the punch vector that swings back and forth and dies out.
struct PunchSettings {
    int vibrato = 10;         // half-swings over the whole punch; 1 is a single swell and return
    float elasticity = 1.0f;  // 0..1: how far the swings go to the opposite side
};

/// Shape of a rotation shake: random kicks in pitch and yaw that roughly reverse each time.
struct ShakeSettings {
    float strength = 90.0f;    // largest offset, degrees
    int vibrato = 10;          // direction changes per second
    float randomness = 90.0f;  // degrees: each kick lies within half of this of the reverse of the last
    bool fadeOut = true;       // the offsets shrink linearly to 0
};

/// Handle of a running tween. It stays valid after the tween ends (it then reads as inactive) and
/// is inert once its engine is gone. A tween appended to a sequence is run by the sequence and no
/// longer reads as active on its own.
class Tween {
public:
    Tween() = default;

    /// Registered and neither finished nor killed.
    bool isActive() const;
    /// Stops the tween where it is; with complete, a finite tween first jumps to its end value and
    /// runs its OnUpdate and OnComplete. Endless tweens are only stopped.
    void Kill(bool complete = false) const;
    uint64_t id() const { return tweenId; }

protected:
    friend class TweenSystem;
    Tween(TweenSystem& system, uint64_t id) : owner(&system), tweenId(id) {}
    /// The owning system while its engine is the current one, else nullptr.
    TweenSystem* system() const;

private:
    TweenSystem* owner = nullptr;
    uint64_t tweenId = 0;
};

/// A timeline of tweens, intervals and callbacks, played as one tween. Elements are added in the
/// frame it is created, before it first advances; tweens added to it must not have advanced yet.
/// A part keeps its ease, delay, loops and callbacks; the sequence's own clock, tag and target
/// apply to the whole (KillById and KillTarget see only the sequence). It completes after its
/// last element.
class Sequence : public Tween {
public:
    Sequence() = default;

    /// Starts the tween at the current end of the timeline.
    Sequence& Append(const Tween& tween);
    /// Starts the tween together with the element appended or joined last.
    Sequence& Join(const Tween& tween);
    /// Starts the tween at a time (seconds) of the timeline.
    Sequence& Insert(float atSeconds, const Tween& tween);
    /// Lengthens the timeline by an idle interval.
    Sequence& AppendInterval(float seconds);
    /// Runs the callback when the timeline passes its current end, playing forwards.
    Sequence& AppendCallback(std::function<void()> callback);

private:
    friend class TweenSystem;
    using Tween::Tween;
    /// The sequence while it may still be edited; nullptr (asserted) otherwise.
    detail::SequenceTween* Editable(const char* operation) const;
};

}  // namespace engine
