#pragma once
// Owns every running routine and resumes them in the routine pass and at the end of the frame.

#include "engine/loop/Routine.h"

#include <memory>
#include <vector>

namespace engine {

struct TimeState;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState& clockState) : time(clockState) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(const RoutineHandle& routine);
    void StopAllOf(const Component& owner);

    /// Phase 8: resumes routines waiting on a frame, on time or on a condition.
    void RunRoutinePass();
    /// Phase 14: resumes routines waiting for the end of the frame.
    void RunEndOfFramePass();

    void RegisterWait(detail::RoutineRecord* record, detail::WaitKind kind, double seconds,
                      std::function<bool()> predicate);
    std::size_t runningCount() const { return all.size(); }

private:
    using RecordPtr = std::shared_ptr<detail::RoutineRecord>;

    void Resume(const RecordPtr& record);
    void Finish(const RecordPtr& record);
    void StopRecord(const RecordPtr& record);
    bool IsDue(const detail::RoutineRecord& record) const;

    const TimeState& time;
    uint64_t nextId = 1;
    bool inEndOfFrame = false;
    std::vector<RecordPtr> all;
    std::vector<RecordPtr> waiting;
    std::vector<RecordPtr> waitingEndOfFrame;
    std::vector<RecordPtr> passBuffer;
};

}  // namespace engine
