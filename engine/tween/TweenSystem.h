#pragma once
// Owns every running tween of one engine and advances them in the frame's tween pass. Game code
// creates tweens through the Tweens facade; other engine modules build their own factories on
// Tweens::To, so this class only registers, finds, kills and advances.

#include "engine/tween/Tween.h"
#include "engine/tween/detail/TweenRandom.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Object;
namespace detail {
class TweenBase;
}

class TweenSystem {
public:
    TweenSystem();
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    /// Phase 7: advances scaled tweens by scaledDelta and unscaled ones by unscaledDelta. Tweens
    /// created during the pass first move in the next one.
    void Advance(float scaledDelta, float unscaledDelta);

    /// Registers a tween; it plays at once and first moves in the next tween pass.
    Tween Add(std::unique_ptr<detail::TweenBase> tween);
    /// Registers a sequence tween and returns its sequence handle.
    Sequence AddSequence(std::unique_ptr<detail::TweenBase> sequence);

    /// Stop every tween with that exact tag; see Tween::Kill for complete. Returns how many stopped.
    int KillById(std::string_view tag, bool complete = false);
    /// Stop every tween whose target is this object.
    int KillTarget(const Object& target, bool complete = false);
    int KillAll(bool complete = false);
    void Kill(uint64_t id, bool complete = false);

    bool IsActive(uint64_t id) const { return Find(id) != nullptr; }
    /// Tweens registered and neither finished nor killed.
    std::size_t activeCount() const;

    /// The running tween with that id, or nullptr.
    detail::TweenBase* Find(uint64_t id) const;
    /// Takes a running tween out of the system (for a sequence to own it); nullptr if unknown.
    std::unique_ptr<detail::TweenBase> Take(uint64_t id);
    detail::TweenRandom& random() { return randomSource; }

private:
    template <class Match>
    int KillWhere(const Match& match, bool complete);
    bool KillOne(detail::TweenBase& tween, bool complete);
    void RemoveStopped();

    std::vector<std::unique_ptr<detail::TweenBase>> tweens;  // creation order; empty slots were taken
    uint64_t nextId = 1;
    int busy = 0;  // inside the pass or a completing kill: removals wait until it is over
    detail::TweenRandom randomSource;
};

}  // namespace engine
