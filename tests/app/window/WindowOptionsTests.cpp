/*
 * Feeds command lines to TakeWindowOptions from two tables, one of accepted lines and one of
 * refused ones. The call works in place: it fills a WindowOptions and edits the argument list, so
 * a row is judged by the returned error together with what is left in the list. A nullopt result
 * means the line was accepted.
 */
#include "app/WindowOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

TEST(WindowOptionsTest, TakesItsOwnOptionsAndLeavesTheHeadlessOnes) {
    struct Row {
        Args args;
        app::DisplayMode mode;
        int width, height;
        std::string screenshot;
        // What must be left in args, in its old order. In the second row "--world" and "cottage"
        // stay although they stand between two window options.
        Args rest;
    };
    // "--headless" sets the mode and yet stays in the list, unlike "--offscreen" and "--window".
    const Row rows[] = {
        {{}, app::DisplayMode::Auto, 720, 1280, "", {}},
        {{"--offscreen", "--world", "cottage", "--size", "1080x1920", "--screenshot", "out.png"},
         app::DisplayMode::Offscreen, 1080, 1920, "out.png", {"--world", "cottage"}},
        {{"--window", "--script", "play.txt"}, app::DisplayMode::Window, 720, 1280, "", {"--script", "play.txt"}},
        {{"--headless", "--frames", "3"}, app::DisplayMode::Headless, 720, 1280, "", {"--headless", "--frames", "3"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.args));
        // A copy, because the call edits the vector and the row is still needed for comparison.
        Args args = row.args;
        app::WindowOptions options;
        ASSERT_EQ(app::TakeWindowOptions(args, options), std::nullopt);
        EXPECT_EQ(options.mode, row.mode);
        EXPECT_EQ(options.width, row.width);
        EXPECT_EQ(options.height, row.height);
        EXPECT_EQ(options.screenshot, row.screenshot);
        EXPECT_EQ(args, row.rest);
    }
}

TEST(WindowOptionsTest, BadOrConflictingOptionsAreRefusedWithTheReason) {
    struct Row {
        Args args;
        std::string error;
    };
    // The refused value is quoted as typed, and a missing one shows as ''. '0x100' has the right
    // form, but its width of 0 is below 1.
    const Row rows[] = {
        {{"--size", "720"}, "--size needs WIDTHxHEIGHT in pixels, each 1 to 8192 (got '720')"},
        {{"--size", "0x100"}, "--size needs WIDTHxHEIGHT in pixels, each 1 to 8192 (got '0x100')"},
        {{"--size", "720x1280x3"}, "--size needs WIDTHxHEIGHT in pixels, each 1 to 8192 (got '720x1280x3')"},
        {{"--size"}, "--size needs WIDTHxHEIGHT in pixels, each 1 to 8192 (got '')"},
        {{"--screenshot"}, "--screenshot needs a file"},
        {{"--window", "--offscreen"}, "choose one of --offscreen and --window"},
        {{"--headless", "--screenshot", "a.png"},
         "--screenshot needs a picture: use --window or --offscreen instead of --headless"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.args));
        Args args = row.args;
        app::WindowOptions options;
        EXPECT_EQ(app::TakeWindowOptions(args, options), row.error);
        EXPECT_EQ(args, row.args) << "nothing is taken out of a refused command line";
    }
}

}  // namespace
