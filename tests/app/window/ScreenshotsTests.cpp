/*
 * Follows a screenshot from a script line to a file and back. The queue's commands note the file
 * when the script reaches the line, and WriteDue, called after the frame is drawn, reads the
 * renderer and saves it. The same script line is also run without a window, and the row order is
 * checked on a tiny image.
 */
#include "app/window/Screenshots.h"

#include "engine/image/Png.h"
#include "engine/render/NullRenderBackend.h"
#include "tests/app/window/GlTestWorld.h"

namespace app_test {
namespace {

class ScreenshotsTest : public GlTest {};

TEST_F(ScreenshotsTest, TheScriptLineWritesTheFrameItIsReachedInAtTheWindowSize) {
    app::ScreenshotQueue shots(true);
    // The space in the name checks that the command takes the whole rest of the line as the path.
    const std::filesystem::path first = world.dataDir() / "shots" / "first frame.png";
    const std::filesystem::path later = world.dataDir() / "later.png";
    engine::ScriptedInput& script = world.Touch();
    const auto problem = script.Append("screenshot " + first.string() + "\nframes 3\nscreenshot " + later.string() + "\n",
                                       "shots.txt", shots.Commands());
    ASSERT_FALSE(problem.has_value()) << *problem;
    EXPECT_EQ(script.Append("screenshot\n", "bad.txt", shots.Commands()), "bad.txt:1: screenshot: expected FILE");

    auto frame = [&] {
        // Drawing comes first: it runs the script line that asks for the picture and makes the
        // frame that WriteDue saves.
        Draw();
        shots.WriteDue(window->renderer());
    };
    frame();
    ASSERT_TRUE(std::filesystem::exists(first));
    EXPECT_FALSE(std::filesystem::exists(later));
    // Four frames are enough to pass the three-frame pause and reach the second line.
    for (int i = 0; i < 4; ++i) frame();
    ASSERT_TRUE(std::filesystem::exists(later));
    EXPECT_EQ(shots.written(), (std::vector<std::filesystem::path>{first, later}));

    const engine::PngReadResult read = engine::LoadPng(later);
    ASSERT_TRUE(read.image.has_value()) << read.error;
    EXPECT_EQ(read.image->width, Width);
    EXPECT_EQ(read.image->height, Height);
    // Nothing is drawn after the last write, so the screen can still be compared byte for byte.
    EXPECT_EQ(read.image->pixels, Screen().pixels) << "the file holds the screen as drawn, top row first";
    EXPECT_TRUE(world.log().Contains("screenshot: wrote"));
}

TEST(ScreenshotQueueTest, HeadlessTheLineIsAcceptedAndWritesNothing) {
    testing_support::TestWorld world;
    app::ScreenshotQueue queue(false);
    const std::filesystem::path file = world.dataDir() / "never.png";
    engine::ScriptedInput& script = world.Touch();
    ASSERT_FALSE(script.Append("screenshot " + file.string() + "\n", "s.txt", queue.Commands()).has_value());
    world.Step();
    // A null backend stands in for the renderer; the queue was built with false.
    engine::NullRenderBackend nothing;
    queue.WriteDue(nothing);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(world.log().Contains("nothing is drawn without a window"));
}

TEST(ScreenshotQueueTest, PicturesTurnTopRowFirst) {
    engine::PixelBuffer pixels{1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};  // bottom row first
    const engine::Bitmap opaque = app::ToImage(pixels, true);
    EXPECT_EQ(opaque.pixels, (std::vector<uint8_t>{5, 6, 7, 255, 1, 2, 3, 255}));
    // With false the alpha bytes 8 and 4 stay; with true, above, both become 255. The rows swap
    // either way.
    EXPECT_EQ(app::ToImage(pixels, false).pixels, (std::vector<uint8_t>{5, 6, 7, 8, 1, 2, 3, 4}));
}

}  // namespace
}  // namespace app_test
