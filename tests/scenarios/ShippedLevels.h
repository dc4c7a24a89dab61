#pragma once
// ShippedLevels: the shipped catalogue registered in a headless engine, with worlds opened as from
// the menu and played through scripted input: parts dragged, buttons tapped where they are drawn.

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/Analytics.h"
#include "engine/ui/RectTransform.h"
#include "game/building/BuildingKeys.h"
#include "game/building/Inventory.h"
#include "game/economy/SaveSystem.h"
#include "game/levels/LevelManager.h"
#include "game/scenes/CatalogueScenes.h"
#include "game/scenes/HeadlessPlay.h"
#include "game/scenes/MainScene.h"
#include "tests/game/support/GameWorld.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace testing_support {

/// The shipped catalogue registered in a headless engine; worlds open as from the menu and are
/// played through scripted input.
class ShippedCatalogue : public GameWorld {
public:
    /// A finger dragging the tray's list to the left, from its right edge.
    static constexpr const char* ScrollTrayToItsEnd = "press 1000 160\nmove 300 160 12\nrelease\nframes 30\n";

    ShippedCatalogue() {
        engine::Screen::SetSize(1080, 1920);
        engine::SceneManager::Register("Boot", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Boot");
        Step();
        game::MainScene::Register();
        const game::CatalogueScenesResult catalogue = game::RegisterCatalogueScenes(game::FindContentFolder());
        EXPECT_TRUE(catalogue.problems.empty());
        worlds = catalogue.worlds;
    }

    const game::World& WorldOf(const std::string& worldId) const { return *game::FindWorld(worlds, worldId); }

    void Visit(const game::World& world) {
        game::LevelManager::Instance()->OpenScene(world, true);
        Step();
        for (int i = 0; i < 10 && !Started(); ++i) Step();
        ASSERT_TRUE(Started()) << world.iD;
    }
    void Visit(const std::string& worldId) { Visit(WorldOf(worldId)); }
    /// Opens the world with every part but the last already placed.
    void VisitOnePartShort(const std::string& worldId) {
        Visit(worldId);
        const std::vector<int> ids = game::ReadPlayState().ids;
        game::SaveSystem::Save(game::HouseGeneratorSaveKey::PlacedParts(worldId),
                               std::vector<int32_t>(ids.begin(), ids.end() - 1));
        Visit(worldId);
    }
    static bool Started() {
        const auto* tray = engine::SceneManager::FindAny<game::Inventory>();
        return tray && tray->hasStarted();
    }
    void Play(const std::string& text) {
        auto error = Touch().Append(text, "scenario", game::PlayCommands());
        ASSERT_FALSE(error) << *error;
        for (int i = 0; i < 100000 && !Touch().finished(); ++i) Step();
        ASSERT_TRUE(Touch().finished());
    }
    void PlayParts(const std::vector<int>& ids) {
        std::string script;
        for (int id : ids) script += fmt::format("drag-part {}\n", id);
        Play(script);
    }
    /// A tap on the middle of the named interface node, as a player's finger.
    void Tap(const std::string& name) {
        engine::Node* node = engine::SceneManager::FindNode(name);
        ASSERT_NE(node, nullptr) << name;
        ASSERT_TRUE(node->activeInHierarchy()) << name << " is not shown";
        const engine::RectTransform& rect = engine::RectTransform::Of(*node);
        const engine::Vec2 at = rect.LocalToScreen(rect.rect().center());
        Play(fmt::format("press {} {}\nrelease\nframes 2\n", at.x, at.y));
    }
    static bool Shown(const std::string& name) {
        const engine::Node* node = engine::SceneManager::FindNode(name);
        return node != nullptr && node->activeInHierarchy();
    }
    /// Analytics lines naming the event.
    int EventCount(const std::string& eventName) {
        const auto* lines = dynamic_cast<engine::JsonLinesAnalytics*>(&engine().analytics());
        if (lines == nullptr) return -1;
        const std::string needle = fmt::format("\"event\":\"{}\"", eventName);
        return static_cast<int>(std::count_if(lines->lines().begin(), lines->lines().end(), [&](const std::string& l) {
            return l.find(needle) != std::string::npos;
        }));
    }

    std::vector<game::World> worlds;
};

/// The same as a test fixture.
class ShippedLevels : public ShippedCatalogue, public testing::Test {};

}  // namespace testing_support
