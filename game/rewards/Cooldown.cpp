/*
 * Create takes an idle object from the manager, fills it in and puts it on the running list, where
 * OnUpdate lowers currentTime each frame until it reaches 0 or less. Kill and running out both set
 * isDone and leave the list, which makes the object free for reuse.
 */
#include "game/rewards/Cooldown.h"

#include "engine/loop/Time.h"
#include "game/rewards/CooldownManager.h"

#include <utility>

namespace game {

Cooldown* Cooldown::Create(float time, std::function<void()> onComplete, std::string_view id) {
    CooldownManager* manager = CooldownManager::Instance();
    if (manager == nullptr) return nullptr;
    Cooldown& cooldown = manager->GetCoolDown();
    cooldown.currentTime = time;
    cooldown.id = std::string(id);
    cooldown.onComplete = std::move(onComplete);
    cooldown.isDone = false;
    manager->Add(cooldown);
    return &cooldown;
}

void Cooldown::Kill(std::string_view id) {
    CooldownManager* manager = CooldownManager::Instance();
    if (manager == nullptr) return;
    Cooldown* running = manager->FindRunning(id);
    if (running == nullptr) return;
    running->onComplete = nullptr;
    running->isDone = true;
    running->currentTime = 0;
    manager->Remove(*running);
}

void Cooldown::OnUpdate() {
    currentTime -= engine::Time::deltaTime();
    if (currentTime > 0) return;
    isDone = true;
    // Out of the running list before the callback, which may start this very cooldown again.
    if (CooldownManager* manager = CooldownManager::Instance()) manager->Remove(*this);
    // The callback is moved out before it runs: if it starts this same object again, the new
    // onComplete is not overwritten.
    if (auto done = std::exchange(onComplete, nullptr)) done();
}

}  // namespace game
