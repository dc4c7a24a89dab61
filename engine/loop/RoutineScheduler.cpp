/*
 * Runs coroutines across frames: Start resumes a new one at once, and each co_await leads to
 * RegisterWait, which stamps the record and files it in the waiting or the end-of-frame list. The
 * two passes swap their list out before walking it, so waits made during a pass collect in a fresh
 * list. A stop does not search those lists; the passes skip records that are stopped or finished.
 * The vector named all keeps the records of live routines, and Finish destroys the coroutine frame
 * and takes the record out.
 */
#include "engine/loop/RoutineScheduler.h"

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

constexpr std::string_view RoutineRefusedLine =
    "StartRoutine: '{0}' on node '{1}' is not active in the hierarchy; the routine does not run";
constexpr std::string_view RoutineFailedLine = "Exception in a routine of {0} on node '{1}': {2}";

namespace detail {
void RegisterWait(RoutineRecord* record, WaitKind kind, double seconds, std::function<bool()> predicate) {
    Engine::Current().routines().RegisterWait(record, kind, seconds, std::move(predicate));
}
}  // namespace detail

RoutineScheduler::~RoutineScheduler() {
    // A coroutine handle does not own its frame, so frames still suspended here would leak without
    // this loop.
    for (const RecordPtr& record : all)
        if (record->coroutine) record->coroutine.destroy();
}

// Runs the routine up to its first co_await before returning, so one that does not wait has
// already ended when the caller gets the handle.
RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    // Takes the frame away from the Routine, whose destructor would destroy it on return; from
    // here on the scheduler must do that.
    auto coroutine = routine.Release();
    if (!owner.node().activeInHierarchy()) {
        Log::Error(fmt::format(RoutineRefusedLine, owner.TypeName(), owner.node().name));
        coroutine.destroy();
        return {};
    }
    auto record = std::make_shared<detail::RoutineRecord>();
    record->id = nextId++;
    record->owner = &owner;
    record->coroutine = coroutine;
    // Points into the coroutine frame, so it is valid only until Finish destroys that frame.
    record->failure = &coroutine.promise().failure;
    // Must be set before the first resume, because the awaiters find their record through the
    // promise.
    coroutine.promise().record = record.get();
    all.push_back(record);
    Resume(record);
    return RoutineHandle(record);
}

void RoutineScheduler::Stop(const RoutineHandle& routine) {
    if (RecordPtr record = routine.target().lock()) StopRecord(record);
}

void RoutineScheduler::StopAllOf(const Component& owner) {
    // Copy: stopping destroys frames whose locals may start or stop other routines.
    std::vector<RecordPtr> owned;
    for (const RecordPtr& record : all)
        if (record->owner == &owner) owned.push_back(record);
    for (const RecordPtr& record : owned) StopRecord(record);
}

void RoutineScheduler::StopRecord(const RecordPtr& record) {
    // Makes a repeated stop harmless, also one made by a frame's locals while Finish destroys
    // them.
    if (record->stopped || record->finished) return;
    record->stopped = true;
    // A routine that stops itself is torn down once it suspends, in Resume.
    if (!record->running) Finish(record);
}

// Called while the coroutine suspends. Turns a duration into an absolute time: 0.5 s asked for at
// scaled time 12.0 is due at 12.5.
void RoutineScheduler::RegisterWait(detail::RoutineRecord* record, detail::WaitKind kind, double seconds,
                                    std::function<bool()> predicate) {
    using detail::WaitKind;
    record->wait = kind;
    record->waitFrame = time.frameCount;
    record->predicate = std::move(predicate);
    RecordPtr shared = record->shared_from_this();
    switch (kind) {
        case WaitKind::Seconds: record->waitUntilTime = time.time + seconds; break;
        case WaitKind::SecondsRealtime: record->waitUntilTime = time.unscaledTime + seconds; break;
        case WaitKind::EndOfFrame:
            // In frame 40 a wait made before the end-of-frame pass targets 40, and one made inside
            // the pass targets 41, so a loop on EndOfFrame runs once a frame.
            record->waitFrame = inEndOfFrame ? time.frameCount + 1 : time.frameCount;
            waitingEndOfFrame.push_back(std::move(shared));
            return;
        default: break;
    }
    waiting.push_back(std::move(shared));
}

// Frame times are sums of float deltas: a wait of 0.3 s after three frames of 0.1 s must be over.
constexpr double WaitToleranceSeconds = 1e-5;

bool RoutineScheduler::IsDue(const detail::RoutineRecord& record) const {
    using detail::WaitKind;
    if (time.frameCount <= record.waitFrame) return false;  // every wait lasts at least into the next frame
    switch (record.wait) {
        case WaitKind::NextFrame: return true;
        // With a time scale of 0 scaled time stands still and this wait holds, while
        // SecondsRealtime goes on.
        case WaitKind::Seconds: return time.time + WaitToleranceSeconds >= record.waitUntilTime;
        case WaitKind::SecondsRealtime: return time.unscaledTime + WaitToleranceSeconds >= record.waitUntilTime;
        case WaitKind::Until: return record.predicate();
        default: return false;
    }
}

void RoutineScheduler::RunRoutinePass() {
    passBuffer.clear();
    // The buffer's shared pointers keep each record alive through the pass, even when a resumed
    // routine stops another one.
    passBuffer.swap(waiting);
    std::vector<RecordPtr> stillWaiting;
    for (const RecordPtr& record : passBuffer) {
        if (record->stopped || record->finished) continue;
        bool due = false;
        try {
            due = IsDue(*record);
        } catch (const std::exception& e) {
            Log::Error(fmt::format(RoutineFailedLine, record->owner->TypeName(), record->owner->node().name, e.what()));
            // A predicate that threw ends its routine here; the coroutine is not resumed.
            StopRecord(record);
            continue;
        }
        if (due)
            Resume(record);
        else
            stillWaiting.push_back(record);
    }
    // Waits registered during this pass were made later than every wait still pending.
    stillWaiting.insert(stillWaiting.end(), waiting.begin(), waiting.end());
    waiting.swap(stillWaiting);
    passBuffer.clear();
}

void RoutineScheduler::RunEndOfFramePass() {
    inEndOfFrame = true;
    std::vector<RecordPtr> batch;
    batch.swap(waitingEndOfFrame);
    for (const RecordPtr& record : batch) {
        if (record->stopped || record->finished) continue;
        if (record->waitFrame <= time.frameCount)
            Resume(record);
        else
            waitingEndOfFrame.push_back(record);
    }
    inEndOfFrame = false;
}

// Runs the coroutine to its next suspension, reports a failure, and tears it down if it has ended.
void RoutineScheduler::Resume(const RecordPtr& record) {
    record->wait = detail::WaitKind::None;
    // While this is set, StopRecord only marks the record, since a frame must not be destroyed
    // while it executes.
    record->running = true;
    record->coroutine.resume();
    record->running = false;
    // Read before Finish, which destroys the frame that holds the exception.
    if (*record->failure) {
        try {
            std::rethrow_exception(*record->failure);
        } catch (const std::exception& e) {
            Log::Error(fmt::format(RoutineFailedLine, record->owner->TypeName(), record->owner->node().name, e.what()));
        } catch (...) {
            Log::Error(fmt::format(RoutineFailedLine, record->owner->TypeName(), record->owner->node().name,
                                   "unknown exception"));
        }
    }
    // An exception also takes the coroutine to its final suspend point, so done() covers failures
    // as well as normal ends.
    if (record->coroutine.done() || record->stopped) Finish(record);
}

void RoutineScheduler::Finish(const RecordPtr& record) {
    // Set before the frame is destroyed, so a local's destructor that stops this routine again
    // returns early.
    record->finished = true;
    if (record->coroutine) {
        // The handle is cleared first, so nothing reached from the destruction can destroy the
        // frame twice.
        auto coroutine = std::exchange(record->coroutine, {});
        coroutine.destroy();
    }
    // The argument must not be an element of all, whose elements move during the erase; callers
    // pass a pointer held elsewhere.
    std::erase(all, record);
}

}  // namespace engine
