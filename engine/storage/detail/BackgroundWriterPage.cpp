// The writer in the page, which has one thread: a request runs its pass soon after (a zero-delay
// timer of the browser), outside the save that asked and before the next frame, so a burst of
// saves still costs one pass. After each pass the page is asked to copy the data folder to the
// browser's lasting storage (Module.velmoraDataWritten, set by the page's script).

#include "engine/storage/detail/BackgroundWriter.h"

#include <emscripten/emscripten.h>

#include <unordered_set>
#include <utility>

namespace engine::detail {

namespace {

// The writers alive: a timer that fires after its writer has gone does nothing.
std::unordered_set<BackgroundWriter*>& LiveWriters() {
    static std::unordered_set<BackgroundWriter*> writers;
    return writers;
}

}  // namespace

BackgroundWriter::BackgroundWriter(std::function<void()> job) : pass(std::move(job)), forkGuard(mutex, [] {}) {
    LiveWriters().insert(this);
}

BackgroundWriter::~BackgroundWriter() {
    Flush();
    LiveWriters().erase(this);
}

void BackgroundWriter::Request() {
    const bool waiting = requested > finished;
    ++requested;
    if (waiting) return;  // the timer already set runs this request's pass too
    emscripten_async_call(
        [](void* writer) {
            if (LiveWriters().contains(static_cast<BackgroundWriter*>(writer)))
                static_cast<BackgroundWriter*>(writer)->Run();
        },
        this, 0);
}

void BackgroundWriter::Flush() { Run(); }

void BackgroundWriter::Run() {
    if (requested == finished) return;
    const uint64_t upTo = requested;
    pass();
    finished = upTo;
    DataFolderChanged();
}

void DataFolderChanged() {
    EM_ASM({
        if (Module.velmoraDataWritten) Module.velmoraDataWritten();
    });
}

}  // namespace engine::detail
