/*
 * Checks that a scrolled list comes back at its old position when its scene is loaded again. The
 * scene builder makes a fresh list on each load and points the handle at it, so the position can
 * only survive through the preference stored under the key. The constructor just registers the
 * scene; a test has to call Open before it uses the handle.
 */
#include "game/ui/RectScrollEx.h"

#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "tests/game/support/GameWorld.h"

#include <gtest/gtest.h>

namespace {

constexpr std::string_view Key = "world_list_scroll";

// A vertical list of 2000 units in a 400-unit view, remembered under Key; it reopens with each load.
class RectScrollExTest : public testing::Test {
protected:
    RectScrollExTest() {
        engine::SceneManager::Register("Menu", [this](engine::Scene& scene) {
            engine::Node& canvas = scene.CreateNode("Canvas");
            canvas.AddComponent<engine::Canvas>();
            engine::Node& view = canvas.CreateChild("List");
            engine::RectTransform::Of(view).SetSizeDelta({600, 400});
            view.AddComponent<engine::Image>();
            view.AddComponent<engine::RectMask>();
            engine::Node& content = view.CreateChild("Content");
            engine::RectTransform& rows = engine::RectTransform::Of(content);
            // Tied to the top edge with the pivot there too, the content takes the view's width
            // and its 2000 units hang downwards.
            rows.SetAnchors({0, 1}, {1, 1});
            rows.SetPivot({0.5f, 1});
            rows.SetSizeDelta({0, 2000});
            auto& list = view.AddComponent<engine::ScrollRect>();
            list.horizontal = false;
            list.content = &rows;
            list.viewport = &engine::RectTransform::Of(view);
            auto& remembered = view.AddComponent<game::RectScrollEx>();
            remembered.key = std::string(Key);
            remembered.scroll = &list;
            scroll = &list;
        });
    }
    void Open() {
        engine::SceneManager::LoadScene("Menu");
        world.Step(3);
    }

    testing_support::GameWorld world;
    engine::Handle<engine::ScrollRect> scroll;
};

TEST_F(RectScrollExTest, TheListReopensWhereThePlayerLeftIt) {
    Open();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f) << "the top the first time";
    // The content can travel 2000 - 400 = 1600 units, and 1 is the top, so 0.25 lies 1200 units
    // down.
    scroll->SetVerticalNormalizedPosition(0.25f);
    world.Step();
    // The default of -1 is outside the range of 0 to 1, so a missing entry cannot pass.
    EXPECT_NEAR(engine::Prefs::GetFloat(Key, -1), 0.25f, 1e-4f) << "stored as it scrolls";
    Open();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4f);
}

}  // namespace
