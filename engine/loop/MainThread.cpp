/*
 * Carries callbacks from any thread to the frame thread through one mutex-guarded vector, which
 * Drain empties with a swap.
 */
#include "engine/loop/MainThread.h"

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"

namespace engine {

constexpr std::string_view CallbackFailedLine = "Exception in a main-thread callback: {0}";

void MainThreadQueue::Post(std::function<void()> callback) {
    std::lock_guard lock(mutex);
    pending.push_back(std::move(callback));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        // The lock covers the swap alone, so a callback may call Post itself without deadlock.
        std::lock_guard lock(mutex);
        batch.swap(pending);
    }
    for (auto& callback : batch) {
        // A std::exception costs only the callback that threw it; the rest of the batch still
        // runs.
        try {
            callback();
        } catch (const std::exception& e) {
            Log::Error(fmt::format(CallbackFailedLine, e.what()));
        }
    }
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(mutex);
    return pending.empty();
}

void MainThread::Post(std::function<void()> callback) { Engine::Current().mainThread().Post(std::move(callback)); }

}  // namespace engine
