// Work beside the frames: on the desktop it runs on a thread of its own, and its result reads as
// not ready until the work is done.

#include "engine/loop/Aside.h"

#include <future>
#include <thread>

#include <gtest/gtest.h>

namespace {

TEST(AsideTest, WorkRunsOffTheCallingThreadAndIsReadyOnlyOnceDone) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    const std::shared_future<std::thread::id> worker = engine::RunAside([released] {
        released.wait();
        return std::this_thread::get_id();
    });
    EXPECT_FALSE(engine::IsReady(worker)) << "still held back";
    release.set_value();
    EXPECT_NE(worker.get(), std::this_thread::get_id());
    EXPECT_TRUE(engine::IsReady(worker));
    EXPECT_FALSE(engine::IsReady(std::shared_future<int>())) << "no work at all is never ready";
}

}  // namespace
