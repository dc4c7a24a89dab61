/*
 * Dirties the game's static state in one level and checks that the next GameWorld starts with
 * fresh values, so that one test's leftovers cannot decide another's result.
 */
#include "game/levels/SharedState.h"

#include "engine/ui/RectTransform.h"
#include "game/building/HouseController.h"
#include "game/building/MoveObject.h"
#include "game/core/MyEvent.h"
#include "game/services/ReportEvent.h"
#include "tests/game/building/TrayLevel.h"

#include <gtest/gtest.h>

namespace {

TEST(SharedStateTest, ATestStartsFromAFreshGameWhateverTheLastOneLeftBehind) {
    {
        testing_support::TrayLevel last;
        last.Open({{{{.id = 1}, {.id = 2}}}});
        // Zoomed in (turning locked) with a thumbnail pressed and dragged when the test ends.
        const engine::RectTransform& zoom = engine::RectTransform::Of(*engine::SceneManager::FindNode("Zoom"));
        last.Touch().Press(0, zoom.LocalToScreen(zoom.rect().center())).Release(0);
        const engine::Vec2 from = *game::ThumbnailPoint(1);
        last.Touch().Press(0, from).MoveTo(0, from + engine::Vec2(0, 200), 4);
        last.Step(8);
        // Both flags must be set at this point: if the touches had not set them, the checks after
        // the block would pass without proving a reset.
        ASSERT_TRUE(game::HouseController::Lock);
        ASSERT_TRUE(game::MoveObject::alreadyItem);
        game::ReportEvent::DebugLog = false;
        game::MyEvent::IsInit = true;
    }
    // The last level is destroyed at the end of the block above, so the two worlds are not alive
    // together.
    testing_support::GameWorld next;
    EXPECT_FALSE(game::HouseController::Lock);
    EXPECT_FALSE(game::MoveObject::alreadyItem);
    EXPECT_TRUE(game::ReportEvent::DebugLog);
    EXPECT_FALSE(game::MyEvent::IsInit);
    EXPECT_TRUE(game::MyEvent::OnPutObjectComplete.empty());
}

}  // namespace
