/*
 * Keeps the running tweens in creation order, steps them once per pass and drops those that ended.
 * Ending has two stages: a tween is first flagged as killed, then RemoveStopped frees it once no
 * BusyScope is open. This lets a callback add or kill tweens, even its own, while a pass or a kill
 * is still looping over them. An exception from a tween's step or completion is logged by Guarded
 * and ends that tween alone.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/detail/TweenBase.h"

#include <algorithm>
#include <exception>

namespace engine {
namespace {

constexpr std::string_view TweenFailedLine = "Exception in tween '{0}': {1}; the tween is stopped";
constexpr std::string_view UnknownFailure = "unknown exception";
// Steps smaller than this are skipped, so a tween on a frozen clock neither moves nor calls back.
constexpr float MinimumStep = 1e-7f;

/// Runs one step of a tween's own code and logs a failure; false when it threw.
template <class Body>
bool Guarded(const detail::TweenBase& tween, const Body& body) {
    try {
        body();
        return true;
    } catch (const std::exception& e) {
        Log::Error(fmt::format(TweenFailedLine, tween.tag, e.what()));
    } catch (...) {
        Log::Error(fmt::format(TweenFailedLine, tween.tag, UnknownFailure));
    }
    return false;
}

/// Keeps removals from freeing tweens while their code may still be on the stack.
class BusyScope {
public:
    explicit BusyScope(int& counter) : count(counter) { ++count; }
    ~BusyScope() { --count; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int& count;
};

}  // namespace

TweenSystem::TweenSystem() = default;
// Defined here, where TweenBase is complete: destroying the unique_ptr elements needs the full
// type, which the header only declares.
TweenSystem::~TweenSystem() = default;

void TweenSystem::Advance(float scaledDelta, float unscaledDelta) {
    {
        BusyScope scope(busy);
        // Fixed before the loop, so tweens added by callbacks wait for the next pass. With 3
        // tweens at the start and one added by the second, indices 0 to 2 run and index 3 does
        // not.
        const std::size_t count = tweens.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Read anew by index: an Add from a callback may reallocate the vector, which moves
            // the unique_ptrs but leaves the tween in place. The slot is null if its tween was
            // taken during the pass.
            detail::TweenBase* tween = tweens[i].get();
            if (tween == nullptr || tween->killed) continue;
            // Tested before the clock, so a tween whose time is frozen is still dropped when its
            // target goes.
            if (tween->IsTargetDestroyed()) {
                tween->killed = true;
                continue;
            }
            const float delta = tween->unscaled ? unscaledDelta : scaledDelta;
            if (delta < MinimumStep) continue;
            bool finished = false;
            if (!Guarded(*tween, [&] { finished = tween->Step(delta); }) || finished) tween->killed = true;
        }
    }
    RemoveStopped();
}

Tween TweenSystem::Add(std::unique_ptr<detail::TweenBase> tween) {
    // Ids start at 1 and count up, so the id 0 of a default handle matches no tween.
    tween->id = nextId++;
    tweens.push_back(std::move(tween));
    return Tween(*this, tweens.back()->id);
}

Sequence TweenSystem::AddSequence(std::unique_ptr<detail::TweenBase> sequence) {
    const Tween added = Add(std::move(sequence));
    return Sequence(*this, added.id());
}

int TweenSystem::KillById(std::string_view tag, bool complete) {
    return KillWhere([tag](const detail::TweenBase& t) { return t.tag == tag; }, complete);
}

int TweenSystem::KillTarget(const Object& target, bool complete) {
    const detail::Life* life = target.lifeRecord().get();
    // Matches on the address of the shared life record, not on the object pointer.
    return KillWhere([life](const detail::TweenBase& t) { return t.target.lifeShared().get() == life; }, complete);
}

int TweenSystem::KillAll(bool complete) {
    return KillWhere([](const detail::TweenBase&) { return true; }, complete);
}

void TweenSystem::Kill(uint64_t id, bool complete) {
    detail::TweenBase* tween = Find(id);
    if (tween == nullptr) return;
    {
        BusyScope scope(busy);
        KillOne(*tween, complete);
    }
    RemoveStopped();
}

std::size_t TweenSystem::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(tweens.begin(), tweens.end(), [](const auto& t) { return t && !t->killed; }));
}

detail::TweenBase* TweenSystem::Find(uint64_t id) const {
    // Handles are mostly used on fresh tweens, which sit at the back.
    for (auto it = tweens.rbegin(); it != tweens.rend(); ++it) {
        // Ids are unique, so a match that is already killed ends the search with null.
        if (*it && (*it)->id == id) return (*it)->killed ? nullptr : it->get();
    }
    return nullptr;
}

std::unique_ptr<detail::TweenBase> TweenSystem::Take(uint64_t id) {
    for (auto& slot : tweens) {
        if (slot && slot->id == id && !slot->killed) {
            // Leaves a null slot behind. RemoveStopped erases it at once, or after the running
            // pass, and the loops skip it until then. The slot reference may dangle after that
            // call, hence the immediate return.
            std::unique_ptr<detail::TweenBase> taken = std::move(slot);
            RemoveStopped();
            return taken;
        }
    }
    return nullptr;
}

template <class Match>
int TweenSystem::KillWhere(const Match& match, bool complete) {
    int stopped = 0;
    {
        BusyScope scope(busy);
        // Tweens that completion callbacks create are not part of this kill.
        const std::size_t count = tweens.size();
        // Without the open scope, a kill made by a callback could erase slots and shift the rest,
        // and this loop would skip tweens or index past the end.
        for (std::size_t i = 0; i < count; ++i) {
            detail::TweenBase* tween = tweens[i].get();
            if (tween != nullptr && match(*tween) && KillOne(*tween, complete)) ++stopped;
        }
    }
    RemoveStopped();
    return stopped;
}

bool TweenSystem::KillOne(detail::TweenBase& tween, bool complete) {
    // The completing flag stops a tween's own callbacks from completing it a second time; such a
    // nested kill is not counted.
    if (tween.killed || tween.completing) return false;
    if (complete && !tween.IsTargetDestroyed()) {
        tween.completing = true;
        Guarded(tween, [&] { tween.Complete(); });
        tween.completing = false;
    }
    // Set only after Complete, so the tween still reads as active inside its completion callbacks.
    // It is also set when Complete threw.
    tween.killed = true;
    return true;
}

void TweenSystem::RemoveStopped() {
    // Scopes nest: a kill inside a pass raises the counter to 2 and back to 1, so its own call
    // here does nothing and the pass erases at its end.
    if (busy > 0) return;
    std::erase_if(tweens, [](const auto& t) { return !t || t->killed; });
}

}  // namespace engine
