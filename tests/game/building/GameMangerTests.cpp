/*
 * Checks a level session from the outside: leaving it, pinching, the zoom button and the Escape
 * key. Each case opens a fresh TrayLevel, sends touches or keys, steps frames so that they are
 * handled, and then reads the log, the main camera's size or the session's zoom state. Several
 * tests run the same input with the tutorial or the zoom hint done and not done, so the expected
 * result follows from that flag alone.
 */
#include "game/building/GameManger.h"

#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "game/building/BuildingKeys.h"
#include "tests/game/building/TrayLevel.h"

#include <gtest/gtest.h>

namespace {

using testing_support::TrayLevel;
using testing_support::TrayPart;

engine::Vec2 ButtonPoint(const char* name) {
    engine::Node* button = engine::SceneManager::FindNode(name);
    EXPECT_NE(button, nullptr) << name;
    const engine::RectTransform& rect = engine::RectTransform::Of(*button);
    return rect.LocalToScreen(rect.rect().center());
}

// Builds a single section whose parts have the ids 1 to count, so a script can name them directly.
std::vector<testing_support::TraySection> Parts(int count) {
    std::vector<TrayPart> parts;
    for (int i = 1; i <= count; ++i) parts.push_back({.id = i});
    return {{parts}};
}

// Looks the session up on every call, so it finds the one in the level that is open now; call it
// only after Open.
game::GameManger& Session() { return *engine::SceneManager::FindAny<game::GameManger>(); }

/// Two fingers move apart (spread > 0) or together around a point.
void Pinch(TrayLevel& world, engine::Vec2 centre, float spread) {
    // The fingers start 300 pixels apart and each moves by spread, so the final gap is 300 + 2 *
    // spread: 540 for 120, and 100 for -100. And() keeps the pair in step.
    world.Touch()
        .Press(0, centre - engine::Vec2(150, 0))
        .And()
        .Press(1, centre + engine::Vec2(150, 0))
        .MoveTo(0, centre - engine::Vec2(150 + spread, 0), 6)
        .And()
        .MoveTo(1, centre + engine::Vec2(150 + spread, 0), 6)
        .Release(0)
        .And()
        .Release(1);
    // Twelve frames outlast the press, the six frames of movement and the release, so the gesture
    // is over when the caller checks.
    world.Step(12);
}

TEST(GameMangerTest, LeavingReportsQuitAndTheVisitsProgress) {
    TrayLevel world;
    world.Open(Parts(8));
    world.Play("drag-part 1\ndrag-part 2\ndrag-part 3\n");
    ASSERT_EQ(world.tray().currentItem, 3);

    world.Touch().Press(0, ButtonPoint("Back")).Release(0);
    world.Step(3);

    EXPECT_TRUE(world.log().Contains("quit_level: "));
    EXPECT_TRUE(world.log().Contains("**********result : leave \n"));
    EXPECT_TRUE(world.log().Contains("**********progress : 37 \n")) << "3 of 8 is 37.5, truncated";
}

TEST(GameMangerTest, PinchZoomsOnlyAfterTheFirstTutorialAndNotFromTheInterface) {
    struct Row {
        const char* name;
        bool tutorialDone;
        float startY;  // pixels from the bottom; the tray (above the banner's strip) is the lowest part
        bool zooms;
    };
    for (const Row& r : {Row{"over the building", true, 1100, true}, Row{"over the tray", true, 300, false},
                         Row{"before the tutorial", false, 1100, false}}) {
        SCOPED_TRACE(r.name);
        TrayLevel world;
        world.Open(Parts(2), r.tutorialDone);
        const float before = engine::Camera::main()->orthographicSize;
        Pinch(world, {540, r.startY}, 120);
        // An exact comparison is enough, since a refused pinch leaves the size untouched.
        EXPECT_EQ(engine::Camera::main()->orthographicSize != before, r.zooms);
        EXPECT_EQ(Session().isZoom, r.zooms);
    }
}

TEST(GameMangerTest, BackKeyDoesNothingBeforeTheFirstTutorial) {
    for (const bool tutorialDone : {false, true}) {
        SCOPED_TRACE(tutorialDone);
        TrayLevel world;
        world.Open(Parts(2), tutorialDone);
        // The button zooms in both rows, even before the tutorial, so the Escape key has something
        // to undo. Only the row with the tutorial done should then lose the zoom and the lock.
        world.Touch().Press(0, ButtonPoint("Zoom")).Release(0);
        world.Step(2);
        ASSERT_TRUE(Session().isZoom);
        EXPECT_TRUE(game::HouseController::Lock) << "turning is locked while zoomed";
        world.Touch().PressKey(engine::Key::Escape);
        world.Step(3);
        EXPECT_EQ(Session().isZoom, !tutorialDone);
        EXPECT_EQ(game::HouseController::Lock, !tutorialDone);
    }
}

TEST(GameMangerTest, ZoomingOutPastTheLimitRestoresTheViewOnlyAfterTheZoomHint) {
    for (const bool hintShown : {false, true}) {
        SCOPED_TRACE(hintShown);
        TrayLevel world;
        world.Open(Parts(2));
        if (hintShown) engine::Prefs::SetInt(game::GameMangerPrefKey::ZoomHintShown, 1);
        game::GameManger& session = Session();
        engine::Camera& camera = *engine::Camera::main();
        // Starting one unit beyond maxSize makes the pinch together end past the limit. Without
        // the hint the size is held at maxSize and the zoom stays on; with it, the size drops back
        // to defaultSize and the zoom ends.
        camera.orthographicSize = session.maxSize + 1;
        Pinch(world, {540, 1100}, -100);
        if (hintShown) {
            EXPECT_FALSE(session.isZoom);
            EXPECT_FLOAT_EQ(camera.orthographicSize, session.defaultSize);
        } else {
            EXPECT_TRUE(session.isZoom);
            EXPECT_FLOAT_EQ(camera.orthographicSize, session.maxSize);
        }
    }
}

}  // namespace
