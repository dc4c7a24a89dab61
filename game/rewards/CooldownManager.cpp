/*
 * Keeps two lists: container owns the objects, and pooling points at those being counted. A
 * removal during the frame's pass only empties its slot, so the indices of the loop stay valid,
 * and the empty slots are erased once the pass is over.
 */
#include "game/rewards/CooldownManager.h"

#include <algorithm>

namespace game {

void CooldownManager::OnCreate() {
    if (!CheckInstance()) return;
    DontDestroyOnLoad();
}

void CooldownManager::OnUpdate() {
    counting = true;
    // By index: callbacks may start cooldowns (appended, counted in this pass) or stop them.
    for (std::size_t i = 0; i < pooling.size(); ++i)
        if (Cooldown* cooldown = pooling[i]) cooldown->OnUpdate();
    counting = false;
    std::erase(pooling, nullptr);
}

Cooldown& CooldownManager::GetCoolDown() {
    // Being done is not enough: an object still listed in pooling is passed over, since adding it
    // twice would count it down twice a frame.
    for (const std::unique_ptr<Cooldown>& cooldown : container)
        if (cooldown->isDone && std::find(pooling.begin(), pooling.end(), cooldown.get()) == pooling.end())
            return *cooldown;
    // Each object has its own allocation, so the pointers in pooling survive the growth of
    // container.
    return *container.emplace_back(std::make_unique<Cooldown>());
}

void CooldownManager::Add(Cooldown& cooldown) { pooling.push_back(&cooldown); }

void CooldownManager::Remove(const Cooldown& cooldown) {
    const auto found = std::find(pooling.begin(), pooling.end(), &cooldown);
    if (found == pooling.end()) return;
    if (counting)
        *found = nullptr;
    else
        pooling.erase(found);
}

Cooldown* CooldownManager::FindRunning(std::string_view id) const {
    for (Cooldown* cooldown : pooling)
        if (cooldown != nullptr && !cooldown->isDone && cooldown->id == id) return cooldown;
    return nullptr;
}

// Skips the slots emptied during a pass, so the count is also right when a callback asks for it.
std::size_t CooldownManager::runningCount() const {
    return static_cast<std::size_t>(std::count_if(pooling.begin(), pooling.end(), [](const Cooldown* c) { return c; }));
}

}  // namespace game
