#include "engine/storage/detail/ForkGuard.h"

#include <pthread.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace engine::detail {

// Every live guard, in the order they were made. The fork handlers are installed once, on the
// first guard, and never removed, so the registry outlives every static that holds a guard.
struct ForkGuardRegistry {
    std::mutex mutex;
    std::vector<ForkGuard*> guards;

    static ForkGuardRegistry& Get() {
        static auto* registry = new ForkGuardRegistry;  // never destroyed: see above
        static std::once_flag installed;
        std::call_once(installed, [] { ::pthread_atfork(&BeforeFork, &InParent, &InChild); });
        return *registry;
    }

    static void BeforeFork() {
        ForkGuardRegistry& self = Get();
        self.mutex.lock();
        for (ForkGuard* guard : self.guards) guard->lock.lock();
    }
    static void InParent() {
        ForkGuardRegistry& self = Get();
        for (auto it = self.guards.rbegin(); it != self.guards.rend(); ++it) (*it)->lock.unlock();
        self.mutex.unlock();
    }
    static void InChild() {
        ForkGuardRegistry& self = Get();
        for (auto it = self.guards.rbegin(); it != self.guards.rend(); ++it) {
            if ((*it)->inChild) (*it)->inChild();
            (*it)->lock.unlock();
        }
        self.mutex.unlock();
    }
};

ForkGuard::ForkGuard(std::mutex& guarded, std::function<void()> child) : lock(guarded), inChild(std::move(child)) {
    ForkGuardRegistry& registry = ForkGuardRegistry::Get();
    std::lock_guard hold(registry.mutex);
    registry.guards.push_back(this);
}

ForkGuard::~ForkGuard() {
    ForkGuardRegistry& registry = ForkGuardRegistry::Get();
    std::lock_guard hold(registry.mutex);
    registry.guards.erase(std::find(registry.guards.begin(), registry.guards.end(), this));
}

}  // namespace engine::detail
