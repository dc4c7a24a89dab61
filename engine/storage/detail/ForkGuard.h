#pragma once
// ForkGuard: keeps a fork() of the process from splitting an object that background threads
// update. While the process forks, the lock of every live guard is held, so no other thread is
// halfway through a change; afterwards the parent goes on as before, and in the child, where only
// the forking thread exists, each guard's `inChild` runs (with its lock held) to drop what belonged
// to the parent's threads.

#include <functional>
#include <mutex>

namespace engine::detail {

class ForkGuard {
public:
    ForkGuard(std::mutex& lock, std::function<void()> inChild);
    ~ForkGuard();
    ForkGuard(const ForkGuard&) = delete;
    ForkGuard& operator=(const ForkGuard&) = delete;

private:
    friend struct ForkGuardRegistry;
    std::mutex& lock;
    std::function<void()> inChild;
};

}  // namespace engine::detail
