/*
 * Checks the parts standing on the building: when a waiting spot starts to accept drops, what a
 * part shows once opened, how its faded tip is made and removed, and how build effects are pooled.
 * The tests open a small model in a BuildingLevel and read the components on the part's node, such
 * as its collider and renderers. Parts are opened either by scripted drags, which go through the
 * tray, or by calling Open() directly, which leaves the tray out.
 */
#include "game/building/ObjectID.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/WaterAnimator.h"
#include "game/building/ObjectPool.h"
#include "tests/game/building/BuildingLevel.h"

#include <gtest/gtest.h>

namespace {

using game::Direction;
using testing_support::BoxPart;
using testing_support::BuildingLevel;
using testing_support::Model;
using testing_support::Section;

// The collider is what a drop can land on, so an enabled one stands for an open spot. The part
// must have a BoxCollider, since the pointer is used without a null check.
bool Droppable(game::ObjectID& part) { return part.node().GetComponent<engine::BoxCollider>()->enabled(); }

// Parts 1 and 2 both list 3 as a target, so 3 has two prerequisites. Running both orders shows
// that opening needs the pair and does not hang on which one comes last.
TEST(ObjectIDTest, APartListedByTwoOpensOnlyOnceBothArePlacedInEitherOrder) {
    for (const auto& order : {std::pair{1, 2}, std::pair{2, 1}}) {
        SCOPED_TRACE(testing::Message() << "placing " << order.first << " then " << order.second);
        BuildingLevel world;
        world.Open(Model({Section(
            "Main", {BoxPart(1, Direction::N, {3}), BoxPart(2, Direction::N, {3}), BoxPart(3, Direction::N)})}));
        game::ObjectID& shared = *world.Spot(3);
        EXPECT_FALSE(Droppable(shared));
        EXPECT_FALSE(shared.canShowTip);
        world.Play("drag-part " + std::to_string(order.first) + "\nwait 0.5\n");
        EXPECT_TRUE(world.Spot(order.first)->unlock);
        EXPECT_FALSE(Droppable(shared)) << "one prerequisite is not enough";
        EXPECT_FALSE(shared.canShowTip);
        world.Play("drag-part " + std::to_string(order.second) + "\nwait 0.5\n");
        EXPECT_TRUE(Droppable(shared));
        EXPECT_TRUE(shared.canShowTip);
        EXPECT_TRUE(world.Thumbnail(3));
    }
}

TEST(ObjectIDTest, OpeningShowsThePartAndRemovesItsPlaceholders) {
    BuildingLevel world;
    auto part = BoxPart(1, Direction::N);
    part.node.meshes.push_back(testing_support::Mesh(0.2f));
    part.masks.push_back(testing_support::Piece("Spot", 0.5f));
    auto water = BoxPart(2, Direction::N);
    water.id->water = true;
    water.node.children.push_back(testing_support::Piece("Ripples", 0.3f));
    world.Open(Model({Section("Main", {part, water})}));

    game::ObjectID& one = *world.Spot(1);
    ASSERT_EQ(one.masks.size(), 1u);
    EXPECT_TRUE(one.masks[0]->activeInHierarchy()) << "the empty spot is marked";
    one.Open();
    EXPECT_FALSE(one.masks[0]->activeSelf());
    for (engine::Renderer* r : one.node().GetComponentsInChildren<engine::Renderer>(true)) EXPECT_TRUE(r->enabled());

    game::ObjectID& pond = *world.Spot(2);
    auto* surface = pond.node().GetComponent<engine::WaterAnimator>();
    ASSERT_TRUE(surface);
    EXPECT_FALSE(surface->enabled()) << "still water until placed";
    pond.Open();
    EXPECT_TRUE(surface->enabled());
    // The animated surface replaces the part's own mesh, which stays hidden after opening; a child
    // mesh such as Ripples is drawn as usual.
    EXPECT_FALSE(pond.node().GetComponent<engine::Renderer>()->enabled()) << "the surface draws the water";
    EXPECT_TRUE(pond.node().FindChild("Ripples")->GetComponent<engine::Renderer>()->enabled());
    EXPECT_TRUE(pond.unlock);
}

TEST(ObjectIDTest, OneFadedGhostTowardsTheViewerAndNoneForWater) {
    BuildingLevel world;
    auto water = BoxPart(2, Direction::N);
    water.id->water = true;
    world.Open(Model({Section("Main", {BoxPart(1, Direction::N), water})}));
    game::ObjectID& part = *world.Spot(1);
    // Counted before any tip, so that two ShowTip calls may add one child in total and HidenTip
    // has to bring the number back.
    const std::size_t siblings = part.node().parent()->childCount();

    part.ShowTip();
    part.ShowTip();
    world.Step();
    EXPECT_EQ(part.node().parent()->childCount(), siblings + 1) << "a single ghost";
    engine::Node& ghost = *part.currentTip;
    // Ten units towards the level camera, so that the ghost covers its spot on the screen.
    const engine::Vec3 towardsCamera = -engine::Camera::main()->node().forward();
    EXPECT_TRUE(engine::NearlyEqual(ghost.position() - part.node().position(), 10.0f * towardsCamera));
    EXPECT_FALSE(ghost.GetComponent<engine::BoxCollider>()->enabled()) << "a ghost cannot be dropped on";
    world.StepSeconds(0.6);
    engine::Renderer& drawn = *ghost.GetComponent<engine::Renderer>();
    EXPECT_TRUE(drawn.enabled());
    // The ghost fades to 0.5 on a material of its own; fading the shared one would make the next
    // ghost start half visible.
    EXPECT_FLOAT_EQ(drawn.materials()[0]->color().a, 0.5f);
    EXPECT_FLOAT_EQ(world.generator().fadeMaterial->color().a, 0.0f) << "the shared fade material is untouched";

    part.HidenTip();
    world.Step();
    EXPECT_EQ(part.node().parent()->childCount(), siblings);

    game::ObjectID& pond = *world.Spot(2);
    pond.ShowTip();
    EXPECT_FALSE(pond.currentTip);
}

TEST(ObjectIDTest, PoolSpawnsTheBuildEffectAndReusesReturnedOnes) {
    BuildingLevel world;
    world.Open(Model({Section("Main", {BoxPart(1)})}));
    game::ObjectPool& pool = *game::ObjectPool::Instance();
    engine::Node& puff = pool.Spawn(game::ObjectType::VfxBuild);
    EXPECT_EQ(puff.parent(), nullptr);
    EXPECT_TRUE(puff.activeInHierarchy());
    ASSERT_TRUE(puff.GetComponent<engine::ParticleEffect>());
    EXPECT_TRUE(puff.GetComponent<engine::ParticleEffect>()->isPlaying());
    game::ObjectPool::Return(puff);
    // A returned node is handed out again as the same object, so a caller must not go on using it
    // after Return. The next call finds it in use and gets a new one.
    EXPECT_EQ(&pool.Spawn(game::ObjectType::VfxBuild), &puff);
    EXPECT_NE(&pool.Spawn(game::ObjectType::VfxBuild), &puff) << "one in use, so a new one";

    // Both effects spawned above are still in use, so the pool has no returned one to give and
    // must turn to the emptied table, where Spawn throws instead of giving nothing.
    pool.objectTable.data.clear();
    EXPECT_FALSE(pool.objectTable.GetData(game::ObjectType::VfxBuild));
    EXPECT_THROW(pool.Spawn(game::ObjectType::VfxBuild), engine::InvalidOperation);
}

}  // namespace
