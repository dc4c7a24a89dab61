/*
 * Checks that OpenUrl logs the address and passes it, unchanged and once, to the opener set on the
 * engine. Application is static, so the calls reach the TestWorld's engine without being given it.
 * An empty address ends in a warning and does not reach the opener.
 */
#include "engine/loop/Engine.h"
#include "tests/support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ApplicationTest, OpenUrlLogsTheAddressAndHandsItToThePlatformOnce) {
    testing_support::TestWorld world;
    engine::Application::OpenUrl("https://example.org/page");  // no platform opener: logged only
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Info, "OpenURL: https://example.org/page"));

    std::vector<std::string> opened;
    world.engine().SetUrlOpener([&opened](const std::string& url) { opened.push_back(url); });
    engine::Application::OpenUrl("https://example.org/a b;c");
    engine::Application::OpenUrl("");
    EXPECT_THAT(opened, testing::ElementsAre("https://example.org/a b;c")) << "passed on as written, once";
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "OpenURL: no address given"));
}

}  // namespace
