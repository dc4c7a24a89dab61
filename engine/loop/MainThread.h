#pragma once
// The main-thread queue: other threads (save flusher, HTTP, services) post callbacks here; the
// frame runs them in post order in its main-thread phase. Post is the one thread-safe entry.

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    void Post(std::function<void()> callback);
    /// Runs what was posted before the call; callbacks posted meanwhile wait for the next frame.
    void Drain();
    bool empty() const;

private:
    mutable std::mutex mutex;
    std::vector<std::function<void()>> pending;
};

class MainThread {
public:
    /// Thread-safe: runs the callback on the main thread during the next frame.
    static void Post(std::function<void()> callback);
};

}  // namespace engine
