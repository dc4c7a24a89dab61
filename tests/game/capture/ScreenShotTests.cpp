// The share screen's file, headless: written at the screen's size without alpha and replaced by
// every capture; a folder that cannot be made or a file that cannot be replaced is one log line,
// and the picture written before stays.

#include "engine/image/Png.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/capture/ScreenShot.h"
#include "game/capture/TakeScreenShot.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class ScreenShotTest : public testing::Test {
protected:
    void SetUp() override {
        game::ScreenShot::Reset();
        engine::SceneManager::Register("Stage", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Stage");
        world.Step();
        engine::Node& eye = engine::Node::Create("Main Camera");
        eye.tag = engine::Camera::MainCameraTag;
        camera = &eye.AddComponent<engine::Camera>();
        camera->clearFlags = engine::CameraClear::SolidColor;
        world.Step();
    }
    void TearDown() override { game::ScreenShot::Reset(); }

    bool Logged(const std::string& part) {
        for (const auto& line : world.log().lines())
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }
    std::filesystem::path Share() const { return world.dataDir() / "ScreenShot" / "share.png"; }

    testing_support::TestWorld world;
    engine::Camera* camera = nullptr;
};

TEST_F(ScreenShotTest, EveryCaptureReplacesTheFileAtTheScreensSize) {
    for (const engine::Color colour : {engine::Color{1, 0, 0, 0.5f}, engine::Color{0, 0, 1, 1}}) {
        camera->backgroundColor = colour;
        ASSERT_TRUE(game::ScreenShot::TakeScreenShot("ScreenShot", "share", nullptr));
        const engine::PngReadResult read = engine::LoadPng(Share());
        ASSERT_TRUE(read.image.has_value()) << read.error;
        const engine::ScreenInfo& screen = world.engine().screen();
        EXPECT_EQ(read.image->width, screen.width);
        EXPECT_EQ(read.image->height, screen.height);
        const engine::Rgba8 expected{static_cast<uint8_t>(colour.r * 255), 0, static_cast<uint8_t>(colour.b * 255),
                                     255};
        EXPECT_EQ(read.image->At(3, 3), expected) << "opaque: the file keeps no alpha";
    }
    EXPECT_TRUE(Logged("Path not found. Has been created"));
    EXPECT_EQ(game::ScreenShot::lastPath(), Share());
    EXPECT_EQ(game::TakeScreenShot::SharePath(), Share());
    EXPECT_FALSE(std::filesystem::exists(Share().string() + ".part"));
}

TEST_F(ScreenShotTest, AFileThatCannotBeWrittenIsOneLineAndKeepsThePictureBefore) {
    // The folder's place is taken by a file: nothing can be written.
    std::ofstream(world.dataDir() / "ScreenShot") << "in the way";
    EXPECT_FALSE(game::ScreenShot::TakeScreenShot("ScreenShot", "share", camera));
    EXPECT_TRUE(Logged("screenshot: cannot create"));
    std::filesystem::remove(world.dataDir() / "ScreenShot");

    // A good picture, then one that cannot take its place (a folder stands there instead).
    ASSERT_TRUE(game::ScreenShot::TakeScreenShot("ScreenShot", "share", camera));
    ASSERT_TRUE(game::ScreenShot::TakeScreenShot("ScreenShot", "other", camera));
    std::filesystem::create_directories(world.dataDir() / "ScreenShot" / "blocked.png" / "inside");
    EXPECT_FALSE(game::ScreenShot::TakeScreenShot("ScreenShot", "blocked", camera));
    EXPECT_TRUE(Logged("screenshot: cannot replace"));
    EXPECT_TRUE(engine::LoadPng(Share()).image.has_value());

    // Names that would lead out of the data folder write nothing.
    for (const char* name : {"../escape", "", ".."}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(game::ScreenShot::TakeScreenShot("ScreenShot", name, camera));
    }
    EXPECT_TRUE(Logged("Path invalid"));
    EXPECT_FALSE(std::filesystem::exists(world.dataDir().parent_path() / "escape.png"));
}

}  // namespace
