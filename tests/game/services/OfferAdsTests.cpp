/*
 * Checks two effects of the stored preferences: when the daily offer pops up, and whether a panel
 * gives up the room kept for the banner. Each menu visit loads a fresh scene, while preferences
 * and clock carry over between visits.
 */
#include "game/services/OfferAds.h"

#include "engine/storage/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "game/services/FixUIWhenRemoveAd.h"
#include "tests/game/services/ServiceTesting.h"

#include <gtest/gtest.h>

namespace {

/// Opens a scene with the daily offer, as the menu does when it loads; true when the offer popup
/// came up.
bool OpenMenu(testing_support::GameWorld& world) {
    // Gives each visit its own scene name and builder. A builder refers to the local handle below,
    // so it must not run after its visit has returned.
    static int visit = 0;
    const std::string name = "Menu " + std::to_string(++visit);
    engine::Handle<engine::Node> offer;
    engine::SceneManager::Register(name, [&offer](engine::Scene& scene) {
        engine::Node& popup = scene.CreateNode("OfferPopup");
        popup.SetActive(false);
        scene.CreateNode("Offer").AddComponent<game::OfferAds>().canvas = &popup;
        offer = &popup;
    });
    engine::SceneManager::LoadScene(name);
    world.Step();
    return offer && offer->activeSelf();
}

TEST(OfferAdsTest, TheOfferComesOncePerDayNeverOnTheFirstLaunchAndNeverAfterRemoval) {
    testing_support::GameWorld world;
    testing_support::OpenEmptyLevel(world);
    engine::Prefs::SetInt("PlayTime", 0);
    EXPECT_FALSE(OpenMenu(world)) << "the first launch";
    engine::Prefs::SetInt("PlayTime", 1);
    EXPECT_TRUE(OpenMenu(world)) << "a later launch";
    EXPECT_FALSE(OpenMenu(world)) << "the same day again";
    world.clock().AdvanceSeconds(24 * 3600);
    EXPECT_TRUE(OpenMenu(world)) << "the next day";
    // Another day passes first, so only the removal can explain the missing offer.
    world.clock().AdvanceSeconds(24 * 3600);
    engine::Prefs::SetInt("RemoveAds", 1);
    EXPECT_FALSE(OpenMenu(world)) << "advertisements removed";
}

TEST(FixUIWhenRemoveAdTest, OnlyARemovalGivesTheBannersRoomBack) {
    for (const int removed : {0, 1}) {
        testing_support::GameWorld world;
        testing_support::OpenEmptyLevel(world);
        engine::Prefs::SetInt("RemoveAds", removed);
        engine::Node& panel = engine::Node::Create("Panel");
        // Kept inactive until the component has its rect.
        panel.SetActive(false);
        engine::RectTransform& rect = engine::RectTransform::Of(panel);
        rect.SetOffsetMin({12, 150});
        panel.AddComponent<game::FixUIWhenRemoveAd>().rect = &rect;
        panel.SetActive(true);
        // Only the lower offset changes, from 150 to 0; the left one stays 12.
        EXPECT_EQ(rect.offsetMin(), (engine::Vec2{12, removed ? 0.0f : 150.0f})) << removed;
    }
}

}  // namespace
