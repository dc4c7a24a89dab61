/*
 * Resolves the small owner-and-id handles to live tweens at each call, and builds sequences
 * through them. A sequence operation first finds the sequence with Editable; for a child tween,
 * TakeChild then moves ownership out of the system so that it can be handed to the sequence. Both
 * steps yield null for a tween that has started or has elapsed time, so a timeline has to be built
 * before its first advance. On null the timeline is left as it was and the handle is still
 * returned for chaining.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Assert.h"
#include "engine/loop/Engine.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/detail/SequenceTween.h"

#include <fmt/format.h>

#include <memory>

namespace engine {
namespace {

constexpr std::string_view SequenceStartedMessage = "Sequence::{0}: the sequence has already started playing";
constexpr std::string_view NotASequenceMessage = "Sequence::{0}: the sequence is not running";
constexpr std::string_view ChildNotRunningMessage = "Sequence::{0}: the tween is not running on this engine";
constexpr std::string_view ChildIsSelfMessage = "Sequence::{0}: a sequence cannot contain itself";
constexpr std::string_view ChildAdvancedMessage = "Sequence::{0}: the tween has already advanced on its own";

/// Takes the tween out of the system for the sequence to own; nullptr (asserted) when it may not.
std::unique_ptr<detail::TweenBase> TakeChild(TweenSystem& system, const detail::SequenceTween& sequence,
                                             const char* operation, const Tween& tween) {
    const detail::TweenBase* child = system.Find(tween.id());
    const bool running = child != nullptr && tween.isActive();
    ENGINE_ASSERT(running, fmt::format(ChildNotRunningMessage, operation));
    if (!running) return nullptr;
    // Has to come before Take, which would otherwise move the sequence out of the system and hand
    // it to itself. Both pointers come from Find, so the same id gives the same address.
    ENGINE_ASSERT(child != &sequence, fmt::format(ChildIsSelfMessage, operation));
    if (child == &sequence) return nullptr;
    const bool fresh = !child->started && child->elapsed == 0;
    ENGINE_ASSERT(fresh, fmt::format(ChildAdvancedMessage, operation));
    if (!fresh) return nullptr;
    // From here on Find no longer sees the child, so its own handle reads as inactive.
    return system.Take(tween.id());
}

}  // namespace

TweenSystem* Tween::system() const {
    // The owner pointer is only compared, not dereferenced, until it equals the current engine's
    // system; HasCurrent is tested before Current is called.
    if (owner == nullptr || !Engine::HasCurrent() || &Engine::Current().tweens() != owner) return nullptr;
    return owner;
}

bool Tween::isActive() const {
    const TweenSystem* tweens = system();
    return tweens != nullptr && tweens->IsActive(tweenId);
}

void Tween::Kill(bool complete) const {
    if (TweenSystem* tweens = system()) tweens->Kill(tweenId, complete);
}

detail::SequenceTween* Sequence::Editable(const char* operation) const {
    TweenSystem* tweens = system();
    // A finished or killed sequence and a tween of another kind both end up null here, since
    // dynamic_cast keeps null as null.
    auto* sequence = tweens ? dynamic_cast<detail::SequenceTween*>(tweens->Find(id())) : nullptr;
    ENGINE_ASSERT(sequence != nullptr, fmt::format(NotASequenceMessage, operation));
    if (sequence == nullptr) return nullptr;
    const bool fresh = !sequence->started && sequence->elapsed == 0;
    ENGINE_ASSERT(fresh, fmt::format(SequenceStartedMessage, operation));
    return fresh ? sequence : nullptr;
}

Sequence& Sequence::Append(const Tween& tween) {
    if (detail::SequenceTween* sequence = Editable("Append")) {
        // The raw sequence pointer survives TakeChild: erasing slots moves the unique_ptrs inside
        // the vector, not the tweens they point to.
        if (auto child = TakeChild(*system(), *sequence, "Append", tween)) sequence->Append(std::move(child));
    }
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (detail::SequenceTween* sequence = Editable("Join")) {
        if (auto child = TakeChild(*system(), *sequence, "Join", tween)) sequence->Join(std::move(child));
    }
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    if (detail::SequenceTween* sequence = Editable("Insert")) {
        if (auto child = TakeChild(*system(), *sequence, "Insert", tween))
            sequence->Insert(atSeconds, std::move(child));
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (detail::SequenceTween* sequence = Editable("AppendInterval")) sequence->AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (detail::SequenceTween* sequence = Editable("AppendCallback")) sequence->AppendCallback(std::move(callback));
    return *this;
}

}  // namespace engine
