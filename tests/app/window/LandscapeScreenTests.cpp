// A window wider than tall: the game keeps its portrait play area in the middle, with bars at the
// sides, and is played there as on a phone.

#include "app/window/PlayArea.h"
#include "app/window/Screenshots.h"
#include "app/window/SdlInput.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "game/building/HouseGenerator.h"
#include "game/building/Inventory.h"
#include "game/building/MoveObject.h"
#include "game/building/ObjectID.h"
#include "game/scenes/HeadlessPlay.h"
#include "game/scenes/MainScene.h"
#include "tests/app/window/GlTestWorld.h"

#include <SDL.h>
#include <gmock/gmock.h>

namespace app_test {
namespace {

using engine::Vec2;
using engine::Vec3;

// The expected areas are nine sixteenths of the height, rounded down, and centred. For 1280x720
// that is 405 wide, with (1280 - 405) / 2 = 437 to its left. A 1080x2400 window is narrower than
// its 1350, so it keeps its full width.
TEST(PlayAreaTest, OnlyWindowsWiderThanThePortraitShapeGetBars) {
    struct Row {
        int width, height;
        int x, areaWidth;
    };
    for (const Row& r : {Row{720, 1280, 0, 720}, Row{1080, 2400, 0, 1080}, Row{1280, 720, 437, 405},
                         Row{640, 360, 219, 202}, Row{721, 1280, 0, 720}, Row{1000, 1000, 219, 562}}) {
        SCOPED_TRACE(testing::Message() << r.width << "x" << r.height);
        const app::PlayArea area = app::PlayArea::Fit(r.width, r.height);
        EXPECT_EQ(area.x, r.x);
        EXPECT_EQ(area.width, r.areaWidth);
        EXPECT_EQ(area.y, 0);
        EXPECT_EQ(area.height, r.height) << "the play area always takes the full height";
        // At 721x1280 the spare column falls on the right: x is 0, yet there is a bar. Testing x
        // alone would miss it.
        EXPECT_EQ(area.hasBars(), r.areaWidth < r.width);
    }
}

constexpr int WindowWidth = 640;
constexpr int WindowHeight = 360;

/// The cottage opened in a landscape window.
class LandscapeScreenTest : public GlTest {
protected:
    // OpenWindow's skip returns from OpenWindow only, so the missing window has to be checked
    // before anything is drawn. GoogleTest then leaves out the test body.
    void SetUp() override {
        OpenWindow(WindowWidth, WindowHeight);
        if (!window) return;
        OpenCottage();
    }
    // This state belongs to the class, not to one object, so it would otherwise carry over into
    // the next test.
    void TearDown() override { game::MoveObject::ResetShared(); }

    static engine::Rgba8 Bar() {
        return {app::PlayArea::BarRgb[0], app::PlayArea::BarRgb[1], app::PlayArea::BarRgb[2], 255};
    }
};

TEST_F(LandscapeScreenTest, ThePortraitAreaStandsBetweenBarsAndAPartIsPlacedOnTheBuilding) {
    const app::PlayArea& area = window->playArea();
    ASSERT_TRUE(area.hasBars());
    EXPECT_EQ(world.engine().screen().width, area.width) << "the game's screen is the play area";
    EXPECT_EQ(world.engine().screen().height, WindowHeight);

    engine::ScriptedInput& script = world.Touch();
    // Append returns a problem when it cannot take the script, so no value means the line was
    // accepted.
    ASSERT_FALSE(script.Append("drag-part 1\n", "landscape.txt", game::PlayCommands()).has_value());
    // The limit turns a script that never finishes into a failed check below instead of an endless
    // loop.
    for (int i = 0; i < 600 && !script.finished(); ++i) Draw();
    Draw(10);
    EXPECT_THAT(game::ReadPlayState().placed, testing::ElementsAre(1)) << "the floor landed on its spot";

    // The screen read back covers the play area alone; InWindow sets it between the bars at full
    // window size. With the area at x 219 and 202 wide, the columns checked below are 0, 218, 421
    // and 639, the outer and inner edge of each bar.
    const engine::Bitmap picture = app::InWindow(Screen(), area);
    ASSERT_EQ(picture.width, WindowWidth);
    ASSERT_EQ(picture.height, WindowHeight);
    // The bars are bars: one colour from top to bottom on both sides.
    for (const int x : {0, area.x - 1, area.x + area.width, WindowWidth - 1})
        for (const int y : {0, WindowHeight / 2, WindowHeight - 1}) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(picture.At(x, y), Bar());
        }
    // Inside: sky at the top, the placed floor above the tray, the tray's white sheet at the bottom.
    const Vec2 middleTop(area.x + area.width / 2.0f, WindowHeight * 0.2f);
    // Bitmap rows count from the top, so a fifth of the height (row 72) is up in the sky. No flip
    // is wanted here, unlike with PixelAt.
    const engine::Rgba8 sky = picture.At(static_cast<int>(middleTop.x), static_cast<int>(middleTop.y));
    EXPECT_GT(sky.b, sky.r) << "pale blue sky";
    const game::ObjectID* floor = nullptr;
    // Handles in the list can be empty, hence the test before reading the id.
    for (const engine::Handle<game::ObjectID>& identity : game::HouseGenerator::Instance()->ids)
        if (identity && identity->iD == 1) floor = identity.Get();
    ASSERT_NE(floor, nullptr);
    const Vec3 onScreen = engine::Camera::main()->WorldToScreenPoint(floor->node().position() + Vec3(0, 0.05f, 0));
    // The canvas is matched by width, so the tray is this many pixels tall.
    const float trayTop =
        game::MainScene::TrayHeight * static_cast<float>(area.width) / game::MainScene::ReferenceWidth;
    EXPECT_GT(onScreen.y, trayTop) << "the floor's spot is above the tray";
    EXPECT_GT(onScreen.x, 0.0f);
    EXPECT_LT(onScreen.x, static_cast<float>(area.width));
    // The projected point is measured from the play area's bottom left, so it is looked up in the
    // play area's own picture, not in the one with bars.
    const engine::Rgba8 wood = PixelAt(Screen(), Vec2(onScreen.x, onScreen.y));
    EXPECT_GT(wood.r, wood.b + 30) << "the floor's wood is seen there, not covered by the tray";
}

TEST_F(LandscapeScreenTest, WindowInputIsMovedIntoThePlayAreaAndTheBarsTakeNoPresses) {
    // Events are handed straight to this input, and world.Step runs the engine's frame without
    // drawing the window.
    app::SdlInput input(world.engine(), window->window());
    const app::PlayArea& area = input.playArea();
    auto mouse = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
        return e;
    };
    const float scale = window->window().pixelScale();
    // SDL's mouse positions are in window units while the play area is in pixels, so the pixel
    // position is divided by the scale. At scale 1 this is x 109, half way across the left bar.
    const int barX = static_cast<int>(static_cast<float>(area.x / 2) / scale);
    input.Handle(mouse(SDL_MOUSEBUTTONDOWN, barX, 100));
    world.Step();
    EXPECT_FALSE(world.engine().input().pointerHeld()) << "a press on a bar is not the game's";
    // The release ends the bar's press, so the next press starts from a clean state.
    input.Handle(mouse(SDL_MOUSEBUTTONUP, barX, 100));
    world.Step();

    const int inside = static_cast<int>(static_cast<float>(area.x + 10) / scale);
    input.Handle(mouse(SDL_MOUSEBUTTONDOWN, inside, 100));
    world.Step();
    ASSERT_TRUE(world.engine().input().pointerHeld());
    const Vec2 at = world.engine().input().pointerPosition();
    // At scale 1 the press is at x 229, and 229 - 219 = 10. The tolerance allows for the cast to
    // whole window units.
    EXPECT_NEAR(at.x, 10.0f, 1.5f) << "measured from the play area's left edge";
    // SDL counts y from the top and the game from the bottom: 360 - 100 = 260 at scale 1.
    EXPECT_NEAR(at.y, static_cast<float>(WindowHeight) - 100.0f * scale, 1.5f);
    input.Handle(mouse(SDL_MOUSEBUTTONUP, inside, 100));
    world.Step();
    EXPECT_FALSE(world.engine().input().pointerHeld());
}

}  // namespace
}  // namespace app_test
