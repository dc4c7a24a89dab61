#pragma once
// BackgroundWriter: one thread that does a storage pass (syncing files, copying a log) off the
// frame thread whenever it is asked. Requests made before a pass starts share that pass, so a burst
// of saves costs one pass. Flush waits for the work asked for so far (tests, shutdown, tools); the
// destructor finishes it before the thread stops. The thread starts at the first request, and a
// forked child starts its own when it asks (see ForkGuard).

#include "engine/storage/detail/ForkGuard.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace engine::detail {

class BackgroundWriter {
public:
    /// `pass` runs on the writer's thread, never on two threads at once.
    explicit BackgroundWriter(std::function<void()> pass);
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    /// Asks for a pass that starts after this call. Takes only a short lock; never waits for a pass.
    void Request();
    /// Blocks until a pass that started after the latest request has finished.
    void Flush();

private:
    void Run();

    std::function<void()> pass;
    std::mutex mutex;
    // Held by pointer: a forked child must not touch the parent's waiting state or thread.
    std::unique_ptr<std::condition_variable> work = std::make_unique<std::condition_variable>();
    std::unique_ptr<std::condition_variable> done = std::make_unique<std::condition_variable>();
    std::unique_ptr<std::thread> worker;
    uint64_t requested = 0;
    uint64_t finished = 0;
    bool stopping = false;
    ForkGuard forkGuard;  // last: watches the members above
};

/// Files of the data folder changed outside a writer's pass (a preference stored on the frame
/// thread). The page copies the folder to the browser's lasting storage; the desktop has nothing
/// to do.
void DataFolderChanged();

}  // namespace engine::detail
