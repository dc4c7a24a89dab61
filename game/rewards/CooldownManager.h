#pragma once
// CooldownManager: owns every Cooldown and counts the running ones down once per frame, in the
// order they were started. One instance is kept across scene loads.

#include "game/core/SceneSingleton.h"
#include "game/rewards/Cooldown.h"

#include <memory>
#include <string_view>
#include <vector>

namespace game {

class CooldownManager : public SceneSingleton<CooldownManager> {
public:
    /// Keeps its node across scene loads.
    void OnCreate() override;
    void OnUpdate() override;

    /// A finished cooldown to reuse (the first one), else a new one.
    Cooldown& GetCoolDown();
    void Add(Cooldown& cooldown);
    /// Takes the cooldown out of the running list; one started during this frame's pass is still
    /// counted in the same pass.
    void Remove(const Cooldown& cooldown);
    /// The first running cooldown with this id, or nullptr.
    Cooldown* FindRunning(std::string_view id) const;
    std::size_t runningCount() const;

    std::vector<std::unique_ptr<Cooldown>> container;  // every cooldown ever made
    std::vector<Cooldown*> pooling;                    // running, in start order; empty slots mid-pass

private:
    bool counting = false;
};

}  // namespace game
