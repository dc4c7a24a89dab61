#pragma once
// Routines: C++20 coroutines that run over several frames. A routine belongs to the component that
// started it and stops for good when that component's node leaves the active hierarchy, when the
// component is destroyed, or when it is stopped explicitly.
//
//   engine::Routine Blink::Flash() {
//       co_await engine::Seconds{0.5f};   // scaled time
//       co_await engine::NextFrame{};
//       co_await engine::Until{[this] { return ready; }};
//   }
//   StartRoutine(Flash());

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;
class RoutineScheduler;

/// Resumes in the routine pass of the next frame.
struct NextFrame {};
/// Resumes in the first later frame whose scaled time reached the start time plus seconds.
struct Seconds {
    float seconds = 0;
};
/// As Seconds, on unscaled time.
struct SecondsRealtime {
    float seconds = 0;
};
/// Resumes at the end of this frame (or of the next one when already there).
struct EndOfFrame {};
/// Resumes in the first routine pass, from the next frame on, where the predicate holds.
struct Until {
    std::function<bool()> predicate;
};

namespace detail {

enum class WaitKind { None, NextFrame, Seconds, SecondsRealtime, EndOfFrame, Until };

struct RoutineRecord : std::enable_shared_from_this<RoutineRecord> {
    uint64_t id = 0;
    Component* owner = nullptr;
    std::coroutine_handle<> coroutine;
    std::exception_ptr* failure = nullptr;
    WaitKind wait = WaitKind::None;
    uint64_t waitFrame = 0;     // frame in which the wait began (or, for end of frame, the target frame)
    double waitUntilTime = 0;   // for Seconds / SecondsRealtime
    std::function<bool()> predicate;
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

void RegisterWait(RoutineRecord* record, WaitKind kind, double seconds, std::function<bool()> predicate);

struct WaitAwaiter {
    RoutineRecord** record;
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) { RegisterWait(*record, kind, seconds, std::move(predicate)); }
    void await_resume() const noexcept {}
};

}  // namespace detail

/// Handle to a started routine; empty when the start failed. Awaiting it waits until it ends.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineRecord> target) : record(std::move(target)) {}
    /// True while the routine has neither finished nor been stopped.
    bool isRunning() const {
        auto r = record.lock();
        return r && !r->finished && !r->stopped;
    }
    explicit operator bool() const { return !record.expired(); }
    const std::weak_ptr<detail::RoutineRecord>& target() const { return record; }

private:
    std::weak_ptr<detail::RoutineRecord> record;
};

class [[nodiscard]] Routine {
public:
    struct promise_type {
        detail::RoutineRecord* record = nullptr;
        std::exception_ptr failure;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { failure = std::current_exception(); }

        detail::WaitAwaiter await_transform(NextFrame) { return {&record, detail::WaitKind::NextFrame, 0, {}}; }
        detail::WaitAwaiter await_transform(Seconds s) { return {&record, detail::WaitKind::Seconds, s.seconds, {}}; }
        detail::WaitAwaiter await_transform(SecondsRealtime s) {
            return {&record, detail::WaitKind::SecondsRealtime, s.seconds, {}};
        }
        detail::WaitAwaiter await_transform(EndOfFrame) { return {&record, detail::WaitKind::EndOfFrame, 0, {}}; }
        detail::WaitAwaiter await_transform(Until u) {
            return {&record, detail::WaitKind::Until, 0, std::move(u.predicate)};
        }
        detail::WaitAwaiter await_transform(const RoutineHandle& other) {
            auto target = other.target();
            return {&record, detail::WaitKind::Until, 0, [target] {
                        auto r = target.lock();
                        return !r || r->finished || r->stopped;
                    }};
        }
        /// Any asynchronous operation with isDone(): resumes in the routine pass after it is done.
        template <class Operation>
            requires requires(const Operation& op) { op->isDone(); }
        detail::WaitAwaiter await_transform(const Operation& operation) {
            return {&record, detail::WaitKind::Until, 0, [operation] { return operation->isDone(); }};
        }
    };

    Routine(Routine&& other) noexcept : coroutine(std::exchange(other.coroutine, {})) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (coroutine) coroutine.destroy();
    }

private:
    friend class RoutineScheduler;
    explicit Routine(std::coroutine_handle<promise_type> handle) : coroutine(handle) {}
    std::coroutine_handle<promise_type> Release() { return std::exchange(coroutine, {}); }

    std::coroutine_handle<promise_type> coroutine;
};

}  // namespace engine
