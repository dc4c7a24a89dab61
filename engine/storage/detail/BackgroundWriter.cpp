#include "engine/storage/detail/BackgroundWriter.h"

#include <sys/resource.h>
#include <unistd.h>

#include <utility>

namespace engine::detail {

namespace {
constexpr int BelowFrameThread = 10;  // nice value of the writer's thread
}  // namespace

BackgroundWriter::BackgroundWriter(std::function<void()> job)
    : pass(std::move(job)), forkGuard(mutex, [this] {
          // The parent's thread and its waits do not exist here; their objects are let go, not
          // destroyed, and the parent's pending work stays the parent's.
          (void)worker.release();
          (void)work.release();
          (void)done.release();
          work = std::make_unique<std::condition_variable>();
          done = std::make_unique<std::condition_variable>();
          finished = requested;
      }) {}

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    work->notify_one();
    if (worker) worker->join();
}

void BackgroundWriter::Request() {
    {
        std::lock_guard lock(mutex);
        ++requested;
        if (!worker) worker = std::make_unique<std::thread>([this] { Run(); });
    }
    work->notify_one();
}

void BackgroundWriter::Flush() {
    std::unique_lock lock(mutex);
    const uint64_t target = requested;
    done->wait(lock, [&] { return finished >= target; });
}

void BackgroundWriter::Run() {
    // Below the frame thread: woken by a request, the writer waits for a free moment instead of
    // taking over the processor of the thread that asked.
    (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), BelowFrameThread);
    std::unique_lock lock(mutex);
    for (;;) {
        work->wait(lock, [&] { return stopping || requested > finished; });
        if (requested == finished) return;  // stopping, and nothing is left to do
        const uint64_t upTo = requested;
        lock.unlock();
        pass();
        lock.lock();
        finished = upTo;
        done->notify_all();
    }
}

void DataFolderChanged() {}

}  // namespace engine::detail
