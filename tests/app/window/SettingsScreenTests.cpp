// The brightness slider of the settings panel seen in the drawn picture: the cottage's level
// off-screen, the slider dragged to its darkest by the scripted touch.

#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "game/building/Inventory.h"
#include "game/building/MoveObject.h"
#include "game/scenes/HeadlessPlay.h"
#include "game/ui/SettingsPanel.h"
#include "tests/app/window/GlTestWorld.h"

namespace app_test {
namespace {

using engine::Vec2;

// Compares two pixels of the cottage level's picture before and after a scripted drag of the
// brightness slider. SetUp opens the level only when a window exists. Play queues text commands
// and draws until they are used up or 600 frames have passed, while the drag itself is sent as raw
// touches because it starts from a position measured on the screen.
class SettingsScreenTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (!window) return;
        OpenCottage();
    }
    void TearDown() override { game::MoveObject::ResetShared(); }

    void Play(const std::string& text) {
        engine::ScriptedInput& script = world.Touch();
        ASSERT_FALSE(script.Append(text, "settings.txt", game::PlayCommands()).has_value());
        for (int i = 0; i < 600 && !script.finished(); ++i) Draw();
    }
};

TEST_F(SettingsScreenTest, TheDarkestBrightnessDimsTheSkyAndTheTrayInThePicture) {
    const Vec2 skyPoint(Width / 2.0f, Height * 0.85f);
    const Vec2 trayPoint(Width - 4.0f, 30.0f);  // the tray's sheet, right of the last card in view
    const engine::Bitmap before = Screen();

    Play("tap Settings\n");
    engine::Node* sliderNode = engine::SceneManager::FindNode(std::string(game::SettingsPanel::SliderName));
    ASSERT_NE(sliderNode, nullptr);
    const engine::RectTransform& rect = engine::RectTransform::Of(*sliderNode);
    const Vec2 low = rect.LocalToScreen(rect.rect().min);
    const Vec2 high = rect.LocalToScreen(rect.rect().max);
    const float y = (low.y + high.y) / 2;
    // The finger lands in the middle of the slider and ends 10 pixels left of its left edge, so
    // the drag runs past the low end instead of stopping just short of it.
    world.Touch().Press(0, {(low.x + high.x) / 2, y}).MoveTo(0, {low.x - 10, y}, 6).Release(0);
    Draw(10);
    Play("tap CloseSettings\n");
    Draw(40);
    const engine::Bitmap after = Screen();

    for (const Vec2& point : {skyPoint, trayPoint}) {
        SCOPED_TRACE(testing::Message() << point.x << ", " << point.y);
        const engine::Rgba8 lit = PixelAt(before, point);
        const engine::Rgba8 dim = PixelAt(after, point);
        // Without this a black pixel would pass below, since 0 times 0.76 is still 0.
        EXPECT_GT(lit.b, 200) << "a light picture to start with";
        // A channel of 200 should come out as 152, and 148 to 156 is accepted.
        for (const auto& [l, d] : {std::pair{lit.r, dim.r}, std::pair{lit.g, dim.g}, std::pair{lit.b, dim.b}})
            EXPECT_NEAR(d, l * 0.76, 4.0) << "76% of its brightness";
    }
}

}  // namespace
}  // namespace app_test
