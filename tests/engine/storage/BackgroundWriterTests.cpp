#include "engine/storage/detail/BackgroundWriter.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {

using engine::detail::BackgroundWriter;

TEST(BackgroundWriterTest, FlushAndShutdownWaitForTheWorkAskedFor) {
    std::atomic<int> passes{0};
    {
        BackgroundWriter writer([&] { ++passes; });
        writer.Flush();  // nothing asked for: returns at once
        EXPECT_EQ(passes, 0);
        writer.Request();
        writer.Flush();
        EXPECT_EQ(passes, 1);
        writer.Request();
        writer.Request();
    }
    // The destructor ran the work of the two last requests: in one shared pass, or in two.
    EXPECT_GE(passes, 2);
    EXPECT_LE(passes, 3);
}

// A child forked while the parent's writer is in a pass has no writer thread: it must start its own
// instead of waiting for a pass that will never end there.
TEST(BackgroundWriterTest, AForkedChildRunsItsOwnPasses) {
    std::atomic<bool> started{false};
    std::atomic<bool> release{false};
    std::atomic<int> passes{0};
    BackgroundWriter writer([&] {
        ++passes;
        started = true;
        while (!release) std::this_thread::yield();
    });
    writer.Request();
    while (!started) std::this_thread::yield();

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(10);  // a child stuck waiting ends with SIGALRM and fails the test
        release = true;
        writer.Request();
        writer.Flush();
        ::_exit(passes == 2 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

    release = true;
    writer.Flush();
    EXPECT_EQ(passes, 1);
}

}  // namespace
