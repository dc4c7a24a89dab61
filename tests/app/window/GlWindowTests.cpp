// The window off-screen: presenting lets frames through as a window's swap does, at most one
// waiting behind the one being drawn, so that a long run off-screen does not queue frame after
// frame (and what each one holds) in the driver.

#include "app/gl/FrameTarget.h"
#include "tests/app/window/GlTestWorld.h"

#include <gtest/gtest.h>

namespace app_test {
namespace {

TEST_F(GlTest, PresentingOffScreenLetsAtMostOneFrameWait) {
    app::gl::FrameTarget picture;
    picture.Resize(Width, Height);
    picture.Bind();
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    GLsync first = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    window->window().Present(picture);
    picture.Bind();
    glClearColor(0.6f, 0.4f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    window->window().Present(picture);
    // Asked without waiting and without flushing: only a frame already finished reads as done.
    const GLenum state = glClientWaitSync(first, 0, 0);
    glDeleteSync(first);
    EXPECT_EQ(state, static_cast<GLenum>(GL_ALREADY_SIGNALED)) << "the frame before the last presented is done";
}

}  // namespace
}  // namespace app_test
