#pragma once
// A headless-clock test world that draws: the test world's engine with the game's window opened
// off-screen (no display needed) at a small size. Tests that use it skip, saying why, when this
// machine cannot make an OpenGL ES 3 context.

#include "app/window/GameWindow.h"
#include "engine/image/Bitmap.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace app_test {

class GlTest : public testing::Test {
protected:
    static constexpr int Width = 360;
    static constexpr int Height = 640;

    void SetUp() override { OpenWindow(Width, Height); }

    void OpenWindow(int width, int height) {
        KeepGlLoaded();
        app::GameWindowSettings settings;
        settings.window.width = width;
        settings.window.height = height;
        settings.window.offscreen = true;
        settings.fixedDt = world.frameSeconds;
        app::GameWindowOpen opened = app::GameWindow::Open(world.engine(), settings);
        if (!opened.window) GTEST_SKIP() << "no OpenGL ES 3 context off-screen: " << opened.error;
        window = std::move(opened.window);
    }

    /// Runs frames through the window (input, the engine's frame, drawing, screenshots).
    void Draw(int frames = 1) {
        for (int i = 0; i < frames; ++i) window->Step();
    }

    /// The screen as last drawn, rows from the top down.
    engine::Bitmap Screen() const;

    /// Opens the cottage's level as a player does once the first tutorial is done (the level with
    /// the tray on top) and draws it until its thumbnails settled in their cards.
    void OpenCottage();

    testing_support::TestWorld world;
    std::unique_ptr<app::GameWindow> window;

private:
    /// Holds SDL's off-screen video and its GL library for the whole test run, so the GL driver
    /// stays loaded between tests: it is not reloaded for every test, and what it keeps for itself
    /// stays reachable instead of reading as leaked once its library is gone.
    static void KeepGlLoaded();
};

/// Pixel helpers, in screen pixels with the origin at the bottom left like the engine's.
engine::Rgba8 PixelAt(const engine::Bitmap& screen, engine::Vec2 point);
/// Channel-wise distance between two colours (the largest difference, 0..255).
int Distance(engine::Rgba8 a, engine::Rgba8 b);
engine::Rgba8 ToRgba8(const engine::Color& colour);

}  // namespace app_test
