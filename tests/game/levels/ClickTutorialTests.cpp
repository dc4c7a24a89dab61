/*
 * Tests a hint that is shown beside a toggle until the player first turns that toggle on. The
 * component copies an inactive template, and turning the toggle on removes the copy and stores a
 * mark under the hint's key. Each test loads the same small scene; loading it again within one
 * world keeps the stored mark, which is how a later visit is played out.
 */
#include "game/levels/ClickTutorial.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Toggle.h"
#include "game/levels/LevelKeys.h"
#include "tests/game/support/GameWorld.h"

#include <gtest/gtest.h>

namespace {

/// A toggle with its one-time hint "tabs"; the hint template sits beside it, inactive.
void LoadHintedToggle(testing_support::GameWorld& world) {
    engine::SceneManager::Register("Hinted", [](engine::Scene& scene) {
        engine::Node& root = scene.CreateNode("Root");
        engine::Node& hint = root.CreateChild("Hint");
        hint.SetActive(false);
        engine::Node& button = root.CreateChild("Tab");
        auto& toggle = button.AddComponent<engine::Toggle>();
        auto& once = button.AddComponent<game::ClickTutorial>();
        once.hint = &hint;
        once.parent = &root;
        once.toggle = &toggle;
        once.key = "tabs";
    });
    engine::SceneManager::LoadScene("Hinted");
    world.Step(2);
}

engine::Toggle& TheToggle() { return *engine::SceneManager::FindNode("Tab")->GetComponent<engine::Toggle>(); }
// The copy carries the suffix, so this search cannot mistake the template, named plain "Hint", for
// a hint on screen.
bool HintShown() { return engine::SceneManager::FindNode("Hint(Clone)") != nullptr; }

TEST(ClickTutorialTest, TheHintShowsUntilTheToggleFirstTurnsOnAndNeverAgain) {
    testing_support::GameWorld world;
    LoadHintedToggle(world);
    EXPECT_TRUE(HintShown());

    TheToggle().SetIsOn(true);
    TheToggle().SetIsOn(false);
    world.Step();
    EXPECT_FALSE(HintShown());
    EXPECT_EQ(engine::Prefs::GetInt(game::TutorialPrefKey::ClickHint("tabs"), 0), 1);

    // The scene is built anew but the stored mark remains, so the new component must decide from
    // the mark not to make a copy.
    LoadHintedToggle(world);
    EXPECT_FALSE(HintShown()) << "a used hint is never shown again";
}

TEST(ClickTutorialTest, TurningTheToggleOffLeavesTheHint) {
    testing_support::GameWorld world;
    LoadHintedToggle(world);
    // Sets the toggle on without telling its listeners, so that turning it off is a real change
    // and the only one the hint hears of.
    TheToggle().SetIsOnWithoutNotify(true);
    TheToggle().SetIsOn(false);
    world.Step();
    EXPECT_TRUE(HintShown());
    EXPECT_FALSE(engine::Prefs::HasKey(game::TutorialPrefKey::ClickHint("tabs")));
}

}  // namespace
