#pragma once
// Aside: work that would hold a frame up (composing a music loop, say) done beside the frames.
// On the desktop it runs on a thread of its own; the page has one thread, so there it runs when
// its result is first asked for, as it would have without Aside. A routine waits for it with
//
//   std::shared_future<Clip> clip = engine::RunAside([] { return Compose(); });
//   co_await engine::Until{[clip] { return engine::IsReady(clip); }};
//   Use(clip.get());
//
// The work must not touch the scene: it runs while frames go on.

#include <chrono>
#include <future>
#include <type_traits>
#include <utility>

namespace engine {

/// How this platform runs aside work: its own thread, or on the first ask (the page).
std::launch AsideLaunch();

template <class Work>
std::shared_future<std::invoke_result_t<Work>> RunAside(Work work) {
    return std::async(AsideLaunch(), std::move(work)).share();
}

/// Whether get() would return without waiting on another thread: the work is done, or it is the
/// page's and runs in get() itself.
template <class T>
bool IsReady(const std::shared_future<T>& result) {
    return result.valid() && result.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}

}  // namespace engine
