/*
 * Opens small made-up levels and checks what the generator sets up from them: the drawn facings,
 * the split into sections and tabs, restored progress, coins, saving and the numbering of parts.
 * Most tests prepare saved data and the tutorial flag first, because opening the level reads them,
 * and then inspect the house, the tray and the spots. The save file and the completion flag both
 * go by the name test_world. A few tests instead call the generator's own methods or send the
 * completion event after the level is open.
 */
#include "game/building/HouseGenerator.h"

#include "engine/core/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "game/building/BuildingKeys.h"
#include "game/building/SaveNotice.h"
#include "game/economy/SaveSystem.h"
#include "tests/game/building/BuildingLevel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

namespace {

using game::Direction;
using testing::ElementsAre;
using testing_support::BoxPart;
using testing_support::BuildingLevel;
using testing_support::Model;
using testing_support::Section;

// Looks at the node's own renderer only: a node without one counts as not shown, and an inactive
// parent makes no difference.
bool Shown(const engine::Node& n) {
    const auto* r = n.GetComponent<engine::Renderer>();
    return r && r->enabled();
}

TEST(HouseGeneratorTest, FixedFacingsDrawNothingAndVisitsRepeatTheDraws) {
    // Holds the facing of each part by id from the first level, as the reference for the next two
    // blocks. Each block has its own world, which ends before the next one starts.
    std::map<int, int> plain;
    {
        BuildingLevel world;
        world.Open(Model({Section("Main", {BoxPart(1), BoxPart(2), BoxPart(3), BoxPart(4)})}));
        plain = world.Facings();
        ASSERT_EQ(plain.size(), 4u);
        std::set<int> distinct;
        // If all facings were equal, a draw that moved from one part to the next would go
        // unnoticed below, so the comparison needs at least two different values.
        for (const auto& [id, facing] : plain) distinct.insert(facing);
        ASSERT_GT(distinct.size(), 1u) << "the seed should draw more than one facing";
    }
    {
        SCOPED_TRACE("a fixed part in between");
        BuildingLevel world;
        world.Open(
            Model({Section("Main", {BoxPart(1), BoxPart(9, Direction::W), BoxPart(2), BoxPart(3), BoxPart(4)})}));
        // Part 9 stands between parts 1 and 2 with W, which is 90 degrees. Once it is erased the
        // map must equal the reference, which holds only if a fixed part uses up no draw;
        // otherwise parts 2, 3 and 4 would each get a later one.
        std::map<int, int> facings = world.Facings();
        EXPECT_EQ(facings[9], 90);
        facings.erase(9);
        EXPECT_EQ(facings, plain);
    }
    {
        SCOPED_TRACE("second visit after part 2 was placed");
        BuildingLevel world;
        world.FinishTutorial();
        game::SaveSystem::Save("test_world", std::vector<int32_t>{2});
        world.Open(Model({Section("Main", {BoxPart(1), BoxPart(2), BoxPart(3), BoxPart(4)})}));
        std::map<int, int> facings = world.Facings();
        EXPECT_FALSE(world.Thumbnail(2)) << "a placed part has no thumbnail";
        // Part 2 is placed and has no thumbnail, so it has no facing to report. Parts 3 and 4 must
        // still match the first visit, so the draw for part 2 has to be made even though its
        // result isn't shown.
        plain.erase(2);
        EXPECT_EQ(facings, plain);
    }
}

TEST(HouseGeneratorTest, OnlyTheSectionsBeforeTheMainOneAreSplit) {
    {
        SCOPED_TRACE("one section");
        BuildingLevel world;
        world.Open(Model({Section("Main", {BoxPart(1)})}));
        engine::Node& generatorNode = world.generator().node();
        EXPECT_TRUE(generatorNode.activeInHierarchy());
        ASSERT_EQ(generatorNode.childCount(), 1u);
        // The only section is also the main one: it stays under the generator's node and gets no
        // turning control of its own.
        EXPECT_EQ(generatorNode.GetChild(0).GetComponent<game::HouseController>(), nullptr);
        EXPECT_EQ(world.tray().parents.size(), 1u);
    }
    {
        SCOPED_TRACE("three sections");
        BuildingLevel world;
        auto garden = Section("Garden", {BoxPart(1)}, 0.5f);
        // The offset tells the axes apart: x = 3 and z = 2 must become 0, so that the section
        // turns about its own centre, while the height of 0.4 and the scale of 0.5 are kept.
        garden.position = {3.0f, 0.4f, 2.0f};
        world.Open(Model({garden, Section("Annex", {BoxPart(2)}), Section("Main", {BoxPart(3)})}));
        const game::House& house = world.house();
        ASSERT_EQ(house.parts.size(), 3u);
        engine::Node& first = *house.parts[0].part;
        // A split section becomes a root node. That is why it can be active below while the
        // generator's node, which still holds the main section, is switched off.
        EXPECT_EQ(first.parent(), nullptr);
        EXPECT_TRUE(first.GetComponent<game::HouseController>());
        EXPECT_TRUE(engine::NearlyEqual(first.position(), {0.0f, 0.4f, 0.0f}));
        EXPECT_TRUE(engine::NearlyEqual(first.localScale, engine::Vec3(0.5f)));
        EXPECT_EQ(house.parts[1].part->parent(), nullptr);
        EXPECT_EQ(house.parts[2].part->parent(), &world.generator().node()) << "the main section stays";
        EXPECT_EQ(world.tray().parents.size(), 3u);
        // The first tab is shown: its section and its turning control; the rest waits for its tab.
        EXPECT_TRUE(first.activeInHierarchy());
        EXPECT_FALSE(world.generator().node().activeSelf());
        EXPECT_EQ(game::HouseController::Instance(), first.GetComponent<game::HouseController>());
    }
}

TEST(HouseGeneratorTest, SavedPartsComeBackOnlyOnceTheFirstTutorialIsDone) {
    for (const bool tutorialDone : {false, true}) {
        SCOPED_TRACE(testing::Message() << "tutorial done " << tutorialDone);
        BuildingLevel world;
        if (tutorialDone) world.FinishTutorial();
        game::SaveSystem::Save("test_world", std::vector<int32_t>{1, 77});  // 77 names no part
        // The last argument lists the parts that part 1 unlocks, here part 2. The placeholder has
        // to be added before the part is copied into the model.
        auto part = BoxPart(1, Direction::None, {2});
        part.masks.push_back(testing_support::Piece("Spot1", 0.5f));
        world.Open(Model({Section("Main", {part, BoxPart(2), BoxPart(3)})}));
        game::ObjectID& one = *world.Spot(1);
        game::ObjectID& two = *world.Spot(2);
        EXPECT_EQ(world.Thumbnail(1) == nullptr, tutorialDone);
        EXPECT_EQ(one.unlock, tutorialDone);
        EXPECT_EQ(Shown(one.node()), tutorialDone) << "a restored part is shown at its spot";
        EXPECT_EQ(one.masks[0]->activeSelf(), !tutorialDone) << "its placeholder is gone";
        // Part 2 waits for part 1: droppable from the start once part 1 was restored.
        EXPECT_EQ(two.node().GetComponent<engine::BoxCollider>()->enabled(), tutorialDone);
        EXPECT_EQ(two.canShowTip, tutorialDone);
        // Only part 1 counts as placed. The saved 77 matches no part, so it adds nothing to the
        // count: 1/3, not 2/3.
        EXPECT_EQ(world.tray().amount->text, tutorialDone ? "1/3" : "0/3");
    }
}

TEST(HouseGeneratorTest, AnUnreadableSavedListStartsTheLevelWithoutProgressAndIsKept) {
    BuildingLevel world;
    world.FinishTutorial();
    const std::string unreadable = "not a saved list";
    // The temporary stream closes at the end of this statement, so the text is on disk before Open
    // reads it. Writing to the path directly gets round SaveSystem, which would store a readable
    // list.
    std::ofstream(game::SaveSystem::PathOf("test_world"), std::ios::binary) << unreadable;
    // Both parts have the fixed facing N, so the drop of part 2 further down doesn't depend on a
    // drawn facing.
    world.Open(Model({Section("Main", {BoxPart(1, Direction::N), BoxPart(2, Direction::N)})}));
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "the saved parts of 'test_world' cannot be read"));
    EXPECT_TRUE(world.Thumbnail(1));
    EXPECT_TRUE(world.Thumbnail(2));
    EXPECT_EQ(world.tray().amount->text, "0/2");

    // Whatever the file holds may be the player's progress: a placement does not write over it.
    world.Play("drag-part 2\n");
    EXPECT_EQ(world.Thumbnail(2), nullptr) << "the placement itself goes ahead";
    std::ifstream file(game::SaveSystem::PathOf("test_world"), std::ios::binary);
    // The file is compared byte for byte with what was written, because loading it through
    // SaveSystem could not tell an untouched file from one that was replaced by other unreadable
    // data.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), unreadable);
    EXPECT_TRUE(game::ReadPlayState().placed.empty()) << "nothing of it is saved";
    const auto* notice = engine::SceneManager::FindAny<game::SaveNotice>();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->IsShown());
}

TEST(HouseGeneratorTest, AMenuPreviewShowsTheFinishedBuildingOnly) {
    BuildingLevel world;
    // The flag sits on the shared LevelManager and must be set before the scene loads, since it
    // decides what is built. The last line of the test clears it, so that later levels are not
    // opened as previews.
    game::LevelManager::Instance()->isPreview = true;
    game::RegisterLevelScene("Preview", Model({Section("Main", {BoxPart(1)})}));
    engine::SceneManager::LoadScene("Preview");
    world.Step(2);
    const game::House& house = *engine::SceneManager::FindAny<game::House>();
    EXPECT_TRUE(house.demoBuilt->activeSelf());
    EXPECT_FALSE(house.built->activeSelf());
    EXPECT_FALSE(house.building->activeSelf());
    // An empty id list shows that the preview skips the puzzle itself, not just its display.
    EXPECT_TRUE(game::HouseGenerator::Instance()->ids.empty()) << "no puzzle is set up";
    game::LevelManager::Instance()->isPreview = false;
}

TEST(HouseGeneratorTest, ACompletedWorldPaysNoCoinsAgain) {
    for (const bool completedBefore : {false, true}) {
        SCOPED_TRACE(testing::Message() << "completed before " << completedBefore);
        BuildingLevel world;
        // A value of 1 under the world's path marks it as completed. The level then offers 0 coins
        // in place of 120, so playing it again brings no second reward.
        if (completedBefore) engine::Prefs::SetInt("test_world", 1);
        world.Open(Model({Section("Main", {BoxPart(1)})}), testing_support::LevelWorld(), /*fromMenu*/ false);
        EXPECT_EQ(world.generator().path, "test_world");
        EXPECT_EQ(world.house().coin, completedBefore ? 0 : 120);
        EXPECT_EQ(world.house().info, "A test building.");
    }
}

TEST(HouseGeneratorTest, PlacementsAreSavedAndBigMapsAlsoKeepTheNames) {
    for (const game::LevelType type : {game::LevelType::None, game::LevelType::BigMap}) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(type));
        BuildingLevel world;
        // The world is a copy with only its type changed, so any difference in what gets saved
        // comes from the type.
        game::World target = testing_support::LevelWorld();
        target.levelType = type;
        world.Open(Model({Section("Main", {BoxPart(1), BoxPart(2)})}), target);
        game::HouseGenerator& generator = world.generator();
        // Part 2 is saved before part 1 so that the order can be checked: the list must come back
        // as 2, 1, in the order of placement and not sorted by id.
        generator.SaveId(2);
        generator.SaveName("Part2");
        generator.SaveId(1);
        generator.SaveName("Part1");
        EXPECT_THAT(*game::SaveSystem::Load<std::vector<int32_t>>("test_world"), ElementsAre(2, 1));
        // The names have their own entry, the path followed by _big_map. Other level types must
        // leave it absent, not empty, even though SaveName is called for them as well.
        const auto names = game::SaveSystem::Load<std::vector<std::string>>("test_world_big_map");
        if (type == game::LevelType::BigMap) {
            ASSERT_TRUE(names);
            EXPECT_THAT(*names, ElementsAre("Part2", "Part1"));
        } else {
            EXPECT_FALSE(names);
        }
        generator.DeleteFileSave();
        EXPECT_FALSE(game::SaveSystem::Load<std::vector<int32_t>>("test_world"));
    }
}

TEST(HouseGeneratorTest, SceneryOnlySectionGetsAnEmptyTabAndStaysVisible) {
    BuildingLevel world;
    auto yard = Section("Yard", {});
    game::NodeRecord fenceRecord = testing_support::Piece("Fence", 1.0f, "Assembly");
    // The post has no tag of its own. It must be shown because it lies under the fence, which the
    // Assembly tag marks as scenery.
    fenceRecord.children.push_back(testing_support::Piece("Post", 0.2f));
    yard.scenery.push_back(fenceRecord);
    world.Open(Model({yard, Section("Main", {BoxPart(1)})}));
    ASSERT_EQ(world.tray().parents.size(), 2u);
    // The search includes inactive nodes, so the tab really has no thumbnails and isn't merely
    // hiding them.
    EXPECT_TRUE(world.tray().parents[0]->GetComponentsInChildren<game::MoveObject>(true).empty());
    engine::Node& fence = *world.house().parts[0].part->FindChild("Fence");
    EXPECT_TRUE(Shown(fence));
    EXPECT_TRUE(Shown(*fence.FindChild("Post")));
    // The finished part is in the scene from the start with its renderer switched off, so here
    // Shown is false although the node exists.
    EXPECT_FALSE(Shown(*world.Spot(1)->node().parent()->FindChild("Part1"))) << "parts wait until placed";
}

TEST(HouseGeneratorTest, CompletionTurnsTheBuildingBackAndChallengesStartEmpty) {
    BuildingLevel world;
    game::World target = testing_support::LevelWorld();
    target.levelType = game::LevelType::Challenge;
    world.FinishTutorial();
    game::SaveSystem::Save("test_world", std::vector<int32_t>{1});
    world.Open(Model({Section("Main", {BoxPart(1), BoxPart(2, Direction::S)})}), target);
    game::HouseGenerator& generator = world.generator();
    // Part 2 has the fixed facing S, which is 180 degrees, and the generator's node is left at
    // that angle after setup.
    EXPECT_TRUE(engine::NearlyEqual(generator.node().eulerAngles(), {0, 180, 0})) << "the last drawn facing";
    EXPECT_EQ(game::HouseController::Instance()->currentDirection, Direction::S) << "drops compare with it";
    generator.InitChallenge();
    // The list must exist and be empty. Part 1 was saved before the level opened, so without
    // InitChallenge doing its work the list could still hold it.
    EXPECT_TRUE(generator.objectUnlocked && generator.objectUnlocked->empty());
    game::MyEvent::OnEvent(game::MyEventType::OnCompleteAllPart);
    // Completing all parts brings the building from 180 back to 0, which is the facing it was
    // modelled in.
    EXPECT_TRUE(engine::NearlyEqual(generator.node().eulerAngles(), engine::Vec3(0.0f)));
}

TEST(HouseGeneratorTest, AuthoringNumbersPartsAndGivesFacings) {
    BuildingLevel world;
    world.Open(Model({Section("Main", {BoxPart(5)})}));
    game::HouseGenerator& generator = world.generator();
    engine::Node& section = *world.house().parts[0].part;
    // The new children cover both cases: the shed has the scenery tag and must get no identity,
    // while the untagged gate and bench must get one.
    section.CreateChild("Shed").tag = "Assembly";
    section.CreateChild("Gate");
    section.CreateChild("Bench");
    generator.InitID();
    EXPECT_EQ(world.Spot(5)->iD, 5) << "a part with an identity keeps it";
    const game::ObjectID* gate = section.FindChild("Gate")->GetComponent<game::ObjectID>();
    const game::ObjectID* bench = section.FindChild("Bench")->GetComponent<game::ObjectID>();
    ASSERT_TRUE(gate && bench);
    EXPECT_EQ(section.FindChild("Shed")->GetComponent<game::ObjectID>(), nullptr);
    EXPECT_EQ(gate->iD, 2);  // counted from 1 with the part already there, scenery left out
    EXPECT_EQ(bench->iD, 3);
    // A part numbered by InitID must also get a real facing, since None stands for one that is
    // still to be drawn.
    for (const game::ObjectID* made : {gate, bench}) EXPECT_NE(made->direction, Direction::None);

    generator.AutoId();
    std::vector<int> numbers;
    for (game::ObjectID* id : generator.node().GetComponentsInChildren<game::ObjectID>(false))
        numbers.push_back(id->iD);
    // AutoId, unlike InitID, overwrites existing numbers and counts from 0 in the order of the
    // tree: 5, 2, 3 become 0, 1, 2.
    EXPECT_THAT(numbers, ElementsAre(0, 1, 2));
    generator.ClearID();
    // A frame runs before the search, so components whose removal waits for the end of a frame are
    // gone too. The search includes inactive nodes, so none can be left on a hidden one.
    world.Step();
    EXPECT_TRUE(section.GetComponentsInChildren<game::ObjectID>(true).empty());
}

}  // namespace
