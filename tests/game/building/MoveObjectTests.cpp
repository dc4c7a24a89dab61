#include "game/building/MoveObject.h"

#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/building/GameManger.h"
#include "game/core/MyEvent.h"
#include "game/economy/SaveSystem.h"
#include "tests/game/building/TrayLevel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using game::Direction;
using testing::ElementsAre;
using testing_support::TrayLevel;
using testing_support::TrayPart;

std::vector<int> Saved(TrayLevel& world) {
    auto loaded = game::SaveSystem::Load<std::vector<int32_t>>(world.generator().path);
    return loaded ? std::vector<int>(loaded->begin(), loaded->end()) : std::vector<int>{};
}

// The last part faces N, so the building shows facing N when play begins.
std::vector<testing_support::TraySection> OneSection(std::vector<TrayPart> parts) {
    parts.push_back(TrayPart{.id = 99, .direction = Direction::N});
    return {{std::move(parts)}};
}

TEST(MoveObjectTest, ShortPressIsATapAndEqualSidesCountAsDrag) {
    struct Row {
        engine::Vec2 move;
        bool drag;
    };
    for (const Row& r : {Row{{0, 50}, false}, Row{{50, 0}, false}, Row{{36, 36}, true}, Row{{60, 20}, false}}) {
        SCOPED_TRACE(testing::Message() << r.move.x << "," << r.move.y);
        TrayLevel world;
        // The tray at the bottom of the screen, as with the advertisements removed, keeps the spot
        // out of reach of these short moves.
        engine::Prefs::SetInt("RemoveAds", 1);
        world.Open(OneSection({{.id = 1}}));
        game::MoveObject& thumbnail = *world.Thumbnail(1);
        const engine::Vec2 from = *game::ThumbnailPoint(1);
        world.Touch().Press(0, from).MoveTo(0, from + r.move, 2);
        world.Step(4);
        EXPECT_EQ(!thumbnail.canChangeState && !thumbnail.scroll->horizontal, r.drag);
        world.Touch().Release(0);
        world.StepSeconds(0.6);
        EXPECT_FALSE(thumbnail.wasPut);
        EXPECT_FALSE(game::MoveObject::alreadyItem) << "the press has ended";
        EXPECT_TRUE(thumbnail.scroll->horizontal) << "the tray scrolls again";
        EXPECT_EQ(thumbnail.target->parent(), &thumbnail.node()) << "the copy is back in its thumbnail";
        EXPECT_EQ(thumbnail.target->localPosition, thumbnail.oldPos);
    }
}

TEST(MoveObjectTest, DropPlacesOnlyOnOwnSpotAtMatchingFacing) {
    TrayLevel world;
    world.Open(OneSection({{.id = 1, .direction = Direction::W}, {.id = 2, .direction = Direction::N}}));
    game::MoveObject& one = *world.Thumbnail(1);

    world.DragTo(1, world.Spot(1));
    EXPECT_FALSE(one.wasPut) << "the section faces N, the part W";
    world.DragTo(2, world.Spot(1));
    EXPECT_FALSE(world.Thumbnail(2)->wasPut) << "another part's spot";
    EXPECT_TRUE(Saved(world).empty());

    world.Play("swipe left\nframes 40\n");
    EXPECT_EQ(game::HouseController::Instance()->currentDirection, Direction::W);
    world.DragTo(1, world.Spot(1));
    EXPECT_TRUE(one.wasPut);
    EXPECT_FALSE(one.node().activeSelf()) << "the placed thumbnail goes away";
    EXPECT_THAT(Saved(world), ElementsAre(1));
    EXPECT_EQ(world.tray().amount->text, "1/3");
}

TEST(MoveObjectTest, FacingRulesOfOppositeAndAllDirectionParts) {
    struct Row {
        const char* name;
        TrayPart part;
        int swipesLeft;  // quarter turns from N, each +90
        bool placed;
    };
    const Row rows[] = {
        {"opposite at its facing", {.id = 1, .direction = Direction::W, .oppositeDirection = true}, 1, true},
        {"opposite turned half", {.id = 1, .direction = Direction::W, .oppositeDirection = true}, 3, true},
        {"opposite a quarter off", {.id = 1, .direction = Direction::W, .oppositeDirection = true}, 0, false},
        {"plain turned half", {.id = 1, .direction = Direction::W}, 3, false},
        {"every facing", {.id = 1, .direction = Direction::W, .allDirection = true}, 0, true},
        {"every facing, turned", {.id = 1, .direction = Direction::W, .allDirection = true}, 2, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TrayLevel world;
        world.Open(OneSection({r.part}));
        for (int i = 0; i < r.swipesLeft; ++i) world.Play("swipe left\nframes 40\n");
        world.DragTo(1, world.Spot(1));
        EXPECT_EQ(world.Thumbnail(1)->wasPut, r.placed);
        EXPECT_EQ(Saved(world).size(), r.placed ? 1u : 0u);
    }
}

TEST(MoveObjectTest, AnotherDirectionEntryPlacesOnTheOtherSpotOnlyAtItsFacing) {
    TrayLevel world;
    world.Open(OneSection({{.id = 1, .direction = Direction::N, .customDir = {{.iD = 2, .direction = Direction::W}}},
                           {.id = 2, .direction = Direction::N}}));
    world.DragTo(1, world.Spot(2));
    EXPECT_FALSE(world.Thumbnail(1)->wasPut) << "at N the other spot only matches by facing, and is passed over";

    world.Play("swipe left\nframes 40\n");
    world.DragTo(1, world.Spot(2));
    EXPECT_TRUE(world.Thumbnail(1)->wasPut);
    EXPECT_THAT(Saved(world), ElementsAre(2)) << "the spot it landed on is the one saved";
}

TEST(MoveObjectTest, HalfScalePartShowsSmallInTrayAndRidesHigher) {
    TrayLevel world;
    world.Open(OneSection({{.id = 1, .scale = 0.5f}}));
    game::MoveObject& thumbnail = *world.Thumbnail(1);
    world.StepSeconds(0.5);
    const engine::Vec3 base = thumbnail.defualtScale;
    EXPECT_NEAR(glm::distance(thumbnail.target->localScale, 0.5f * base), 0.0f, 1e-4f);

    const engine::Vec2 from = *game::ThumbnailPoint(1);
    const engine::Vec2 to(540, 1200);
    world.Touch().Press(0, from).MoveTo(0, from + engine::Vec2(0, 80), 3).MoveTo(0, to, 5);
    world.StepSeconds(0.5);
    EXPECT_NEAR(glm::distance(thumbnail.target->localScale, base), 0.0f, 1e-4f) << "back to its base size";
    const engine::Camera& camera = *engine::Camera::main();
    const engine::Vec3 finger = camera.ScreenToWorldPoint(engine::Vec3(to, 0));
    const engine::Vec3 offset = thumbnail.target->position() - finger;
    EXPECT_NEAR(glm::dot(offset, camera.node().up()), 6.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(offset, camera.node().forward()), 5.0f, 1e-3f);
    world.Touch().Release(0);
    world.Step(2);
}

TEST(MoveObjectTest, SecondThumbnailIgnoredWhileOneIsDragged) {
    TrayLevel world;
    world.Open(OneSection({{.id = 1}, {.id = 2}}));
    const engine::Vec2 first = *game::ThumbnailPoint(1);
    const engine::Vec2 second = *game::ThumbnailPoint(2);
    world.Touch().Press(0, first).MoveTo(0, first + engine::Vec2(0, 200), 4);
    world.Step(6);
    ASSERT_TRUE(world.Thumbnail(1)->canMove);
    world.Touch().Press(1, second);
    world.Step(2);
    EXPECT_FALSE(world.Thumbnail(2)->canMove);
    world.Touch().Release(1).And().Release(0);
    world.Step(3);
}

// Idle thumbnails skip their frame; the session's debug switch still reaches every one of them.
TEST(MoveObjectTest, TheDebugSwitchShowsTheSizeReadOutOnIdleThumbnails) {
    TrayLevel world;
    world.Open(OneSection({{.id = 1}, {.id = 2}}));
    world.Step(3);
    game::GameManger* session = game::GameManger::Instance();
    ASSERT_NE(session, nullptr);
    world.Thumbnail(1)->debugSize = world.Thumbnail(2)->debugSize = -1.0f;  // marks a read-out not made
    world.Step(2);
    EXPECT_EQ(world.Thumbnail(2)->debugSize, -1.0f) << "switched off: no read-out";
    session->isDebug = true;
    world.Step(2);
    EXPECT_GT(world.Thumbnail(1)->debugSize, 0.0f);
    EXPECT_GT(world.Thumbnail(2)->debugSize, 0.0f);
}

TEST(MoveObjectTest, AFullSizePartRestsFittedInItsCardAndIsLiftedOutAtItsOwnSize) {
    TrayLevel world;
    world.Open(OneSection({{.id = 1}}));
    world.StepSeconds(0.6);
    game::MoveObject& thumbnail = *world.Thumbnail(1);
    EXPECT_GT(thumbnail.TrayScale(), 0.0f);
    EXPECT_LT(thumbnail.TrayScale(), 1.0f) << "a one-metre box is larger than its card at the level's scale";

    // Seen through the level camera, as the tray camera sees it, the copy stands inside its card.
    const engine::Camera& camera = *engine::Camera::main();
    const engine::RectTransform& card = engine::RectTransform::Of(thumbnail.node());
    const engine::Vec2 cardLow = card.LocalToScreen(card.rect().min), cardHigh = card.LocalToScreen(card.rect().max);
    const engine::Bounds copy = thumbnail.target->GetComponent<engine::Renderer>()->bounds();
    for (int corner = 0; corner < 8; ++corner) {
        const engine::Vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
        const engine::Vec3 seen = camera.WorldToScreenPoint(copy.center + sign * copy.extents());
        EXPECT_GT(seen.x, cardLow.x);
        EXPECT_LT(seen.x, cardHigh.x);
        EXPECT_GT(seen.y, cardLow.y);
        EXPECT_LT(seen.y, cardHigh.y);
    }

    const engine::Vec2 from = *game::ThumbnailPoint(1);
    world.Touch().Press(0, from).MoveTo(0, from + engine::Vec2(0, 80), 3).MoveTo(0, engine::Vec2(540, 1200), 5);
    world.StepSeconds(0.5);
    EXPECT_NEAR(glm::distance(thumbnail.target->lossyScale(), engine::Vec3(1.0f)), 0.0f, 1e-3f)
        << "over the building the copy has the part's own size";
    world.Touch().Release(0);
    world.Step(3);
}

TEST(MoveObjectTest, TheGlowOverASpotPromisesExactlyWhatTheDropDoes) {
    struct Row {
        const char* name;
        std::vector<game::AnotherDirection> customDir;
        int spot;        // the spot the copy is held over, then dropped on
        int swipesLeft;  // quarter turns from N, each +90
        bool placed;
    };
    const Row rows[] = {
        {"own spot at its facing", {}, 1, 0, true},
        {"own spot a quarter off", {}, 1, 1, false},
        {"another spot whose entry names the facing, while the facings match",
         {{.iD = 2, .direction = Direction::N}},
         2,
         0,
         false},
        {"another spot whose entry names the facing, the facings apart",
         {{.iD = 2, .direction = Direction::W}},
         2,
         1,
         true},
        {"another spot at a facing no entry names", {{.iD = 2, .direction = Direction::W}}, 2, 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TrayLevel world;
        world.Open(OneSection(
            {{.id = 1, .direction = Direction::N, .customDir = r.customDir}, {.id = 2, .direction = Direction::N}}));
        for (int i = 0; i < r.swipesLeft; ++i) world.Play("swipe left\nframes 40\n");
        game::MoveObject& thumbnail = *world.Thumbnail(1);
        const engine::Vec2 from = *game::ThumbnailPoint(1);
        world.Touch().Press(0, from).MoveTo(0, from + engine::Vec2(0, 80), 3).MoveTo(0, world.Spot(r.spot), 10);
        world.Step(16);
        EXPECT_EQ(thumbnail.isLinearing, r.placed) << "held over the spot";
        world.Touch().Release(0);
        world.StepSeconds(0.9);
        EXPECT_EQ(thumbnail.wasPut, r.placed) << "dropped there";
        EXPECT_EQ(Saved(world), r.placed ? std::vector<int>{r.spot} : std::vector<int>{});
    }
}

TEST(MoveObjectTest, APartNoOtherPartRequiresCanBeHintedFromTheStart) {
    TrayLevel world;
    // 1 keeps 2 locked; nothing keeps 1 or 3 locked.
    world.Open(OneSection({{.id = 1, .targets = {2}}, {.id = 2}, {.id = 3, .direction = Direction::W}}));
    EXPECT_TRUE(world.Thumbnail(1)->CanAutoPut());
    EXPECT_TRUE(world.Thumbnail(3)->CanAutoPut());
    EXPECT_FALSE(world.Thumbnail(2)->CanAutoPut()) << "2 waits for 1";

    world.Thumbnail(3)->AutoPut({});  // what the hint's auto-placement does: turns the building, then places
    world.StepSeconds(2.0);
    EXPECT_TRUE(world.Thumbnail(3)->wasPut);
    EXPECT_THAT(Saved(world), ElementsAre(3));

    world.Play("drag-part 1\n");
    EXPECT_TRUE(world.Thumbnail(2)->CanAutoPut()) << "its prerequisite is placed";
    EXPECT_THAT(Saved(world), ElementsAre(3, 1));
}

TEST(MoveObjectTest, EveryPlacementIsSavedBeforeTheTrayHearsOfIt) {
    for (const bool byHint : {false, true}) {
        SCOPED_TRACE(byHint ? "placed by the hint" : "dropped by the player");
        TrayLevel world;
        world.Open(OneSection({{.id = 1}, {.id = 2, .direction = Direction::W}}));
        std::vector<std::vector<int>> savedAtPlacement;
        std::vector<int> savedAtCompletion;
        game::MyEvent::OnPutObjectComplete.Add(&world, [&] { savedAtPlacement.push_back(Saved(world)); });
        game::MyEvent::OnCompleteAllPart.Add(&world, [&] { savedAtCompletion = Saved(world); });
        for (int id : {1, 2, 99}) {
            if (byHint) {
                world.Thumbnail(id)->AutoPut({});
                world.StepSeconds(2.0);
            } else {
                world.Play("drag-part " + std::to_string(id) + "\n");
            }
        }
        EXPECT_THAT(savedAtPlacement, ElementsAre(ElementsAre(1), ElementsAre(1, 2), ElementsAre(1, 2, 99)));
        EXPECT_THAT(savedAtCompletion, ElementsAre(1, 2, 99)) << "the save file holds every part at completion";
        EXPECT_TRUE(world.tray().isComplete);
    }
}

}  // namespace

TEST(MoveObjectTest, TrayCopiesShareOneTrayLookOfTheirMaterialUntilOneGlows) {
    TrayLevel world;
    world.Open(OneSection({{.id = 1, .direction = Direction::N}, {.id = 2, .direction = Direction::N}}));
    game::MoveObject& first = *world.Thumbnail(1);
    game::MoveObject& second = *world.Thumbnail(2);
    const std::shared_ptr<engine::Material> look = first.render->sharedMaterials().front();
    EXPECT_EQ(look, second.render->sharedMaterials().front()) << "one tray look for the shared material";
    EXPECT_EQ(look->renderQueue(), game::MoveObject::TrayRenderQueue);
    const auto* part = engine::SceneManager::FindNode("Part1")->GetComponent<engine::MeshRenderer>();
    EXPECT_NE(part->sharedMaterials().front(), look);
    EXPECT_NE(part->sharedMaterials().front()->renderQueue(), game::MoveObject::TrayRenderQueue)
        << "the building keeps its own";
    const engine::Color unlit = look->GetColor(engine::Material::EmissionColorProperty);

    const engine::Vec2 from = *game::ThumbnailPoint(1);
    world.Touch().Press(0, from).MoveTo(0, from + engine::Vec2(0, 80), 3).MoveTo(0, world.Spot(1), 10);
    world.Step(16);
    ASSERT_TRUE(first.isLinearing);
    const std::shared_ptr<engine::Material> glowing = first.render->sharedMaterials().front();
    EXPECT_NE(glowing, look) << "the glowing copy lights its own material";
    EXPECT_EQ(glowing->renderQueue(), game::MoveObject::TrayRenderQueue);
    EXPECT_EQ(second.render->sharedMaterials().front(), look);
    EXPECT_EQ(look->GetColor(engine::Material::EmissionColorProperty), unlit) << "the others do not glow with it";
    world.Touch().Release(0);
}
