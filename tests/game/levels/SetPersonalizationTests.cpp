/*
 * Checks both directions of the stored menu building: a saved choice decides whether the check
 * mark shows for the world being played, and SetThisMap writes a choice in the same form. Building
 * makes the worlds, and Control puts an active component around one of them. Each row gets a fresh
 * GameWorld, and a stored choice is written before Control activates the node.
 */
#include "game/levels/SetPersonalization.h"

#include "engine/scene/Node.h"
#include "engine/storage/Prefs.h"
#include "game/levels/LevelKeys.h"
#include "game/levels/LevelManager.h"
#include "tests/game/support/GameWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A local world is matched by its scene and a downloaded one by its linkScene, so rows with local
// worlds can leave the link empty.
game::World Building(const std::string& iD, const std::string& scene, bool isLocal, const std::string& link = "") {
    game::World world;
    world.iD = iD;
    world.scene = scene;
    world.isLocal = isLocal;
    world.linkScene = link;
    return world;
}

/// The level interface's control while `playing` is the world being played; the default building
/// behind the menu is the built-in cottage.
game::SetPersonalization& Control(const game::World& playing) {
    game::LevelManager::Instance()->world = playing;
    engine::Node& node = engine::Node::Create("MenuBackground");
    // The node is inactive while it is being filled, so activation finds defaultLevel, toggle and
    // the played world already in place.
    node.SetActive(false);
    engine::Node& mark = node.CreateChild("Chosen");
    auto& control = node.AddComponent<game::SetPersonalization>();
    control.defaultLevel.world = Building("cottage", "Cottage", true);
    control.toggle = &mark;
    node.SetActive(true);
    return control;
}

TEST(SetPersonalizationTest, TheCheckMarkShowsWhileThePlayedBuildingIsBehindTheMenu) {
    struct Row {
        const char* stored;
        game::World playing;
        bool shown;
    };
    const Row rows[] = {
        {"", Building("cottage", "Cottage", true), true},  // nothing chosen: the default is behind the menu
        {"", Building("townhouse", "Townhouse", true), false},
        {R"({"link":"Townhouse","isLocal":true})", Building("townhouse", "Townhouse", true), true},
        {R"({"link":"Townhouse","isLocal":true})", Building("cottage", "Cottage", true), false},
        {R"({"link":"Worlds/pier","isLocal":false})", Building("pier", "Pier", false, "Worlds/pier"), true},
        {"{not json", Building("cottage", "Cottage", true), true},  // unreadable: the default shows
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.stored) + " / " + row.playing.iD);
        testing_support::GameWorld world;
        // An empty stored text leaves the preference unset, which is a different case from storing
        // an empty string.
        if (*row.stored != '\0') engine::Prefs::SetString(game::SetPersonalizationPrefKey::Personalization, row.stored);
        game::SetPersonalization& control = Control(row.playing);
        EXPECT_EQ(control.toggle->activeSelf(), row.shown);
    }
}

TEST(SetPersonalizationTest, ChoosingStoresThePlayedBuildingAsTheMenuReadsIt) {
    struct Row {
        game::World playing;
        const char* stored;
    };
    // The townhouse also has a link, yet its row expects Townhouse: a local world is stored by
    // scene name, a downloaded one by link.
    const Row rows[] = {
        {Building("townhouse", "Townhouse", true, "Worlds/townhouse"), R"({"link":"Townhouse","isLocal":true})"},
        {Building("pier", "Pier", false, "Worlds/pier"), R"({"link":"Worlds/pier","isLocal":false})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.playing.iD);
        testing_support::GameWorld world;
        game::SetPersonalization& control = Control(row.playing);
        // Nothing is stored yet, so the default cottage counts as the building behind the menu and
        // neither row's world matches it. The mark then has to change from hidden to shown.
        EXPECT_FALSE(control.toggle->activeSelf());
        control.SetThisMap();
        EXPECT_EQ(engine::Prefs::GetString(game::SetPersonalizationPrefKey::Personalization), row.stored);
        EXPECT_TRUE(control.toggle->activeSelf());
    }
}

}  // namespace
