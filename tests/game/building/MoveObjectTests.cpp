/*
 * Drives tray thumbnails through scripted touches and swipes and checks where a part's copy rests,
 * how it follows the finger, when a drop places it and what is then saved. Many tests build one
 * section with a closing N-facing part, drag a card from its screen point to a spot, and compare
 * the thumbnail's flags with the saved ids. Movements take simulated time, so frames are stepped
 * before the results are read. The later tests watch when a card gets its copy, using IfMade() to
 * look without assuming that one exists.
 */
#include "game/building/MoveObject.h"

#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "game/building/BuildingModel.h"
#include "game/building/GameManger.h"
#include "game/core/MyEvent.h"
#include "game/economy/SaveSystem.h"
#include "tests/game/building/BuildingLevel.h"
#include "tests/game/building/TrayLevel.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using game::Direction;
using testing::ElementsAre;
using testing_support::TrayLevel;
using testing_support::TrayPart;

// A load that yields nothing gives an empty list, so a test can simply expect empty where no part
// was placed.
std::vector<int> Saved(TrayLevel& world) {
    auto loaded = game::SaveSystem::Load<std::vector<int32_t>>(world.generator().path);
    return loaded ? std::vector<int>(loaded->begin(), loaded->end()) : std::vector<int>{};
}

// The last part faces N, so the building shows facing N when play begins.
std::vector<testing_support::TraySection> OneSection(std::vector<TrayPart> parts) {
    // This part also counts in the totals: two parts passed in make a tray of three, so its
    // counter reads 1/3 after one placement.
    parts.push_back(TrayPart{.id = 99, .direction = Direction::N});
    return {{std::move(parts)}};
}

/// One line per card of the shipped buildings: its part, the card's size and the copy's rest in it.
std::string MeasureCards(const std::vector<std::string>& buildings) {
    std::ostringstream lines;
    // Nine significant digits are enough to write any float and read the same value back.
    lines.precision(9);
    for (const std::string& building : buildings) {
        testing_support::BuildingLevel level;
        const auto loaded = game::LoadBuildingModel(std::filesystem::path(VELMORA_TEST_CONTENT_DIR) / "buildings" /
                                                    (building + ".json"));
        // An ASSERT macro needs a function returning void, so a failed load is recorded here and
        // the building is skipped by hand before the model is dereferenced.
        EXPECT_TRUE(loaded.model) << building;
        if (!loaded.model) continue;
        level.Open(*loaded.model);
        for (const engine::Handle<engine::Node>& list : level.tray().parents)
            for (const game::MoveObject* card : list->GetComponentsInChildren<game::MoveObject>(true)) {
                // Taken through target and not IfMade(), because cards out of view are measured as
                // well and IfMade() may answer null for them.
                const engine::Node& copy = *card->target;
                const auto three = [&](const engine::Vec3& v) { lines << ' ' << v.x << ' ' << v.y << ' ' << v.z; };
                const engine::Quat turn = copy.localRotation;
                // The order of the columns is the file format. The golden file is compared by
                // position: one name, then 22 numbers (5 for the card, 12 for four vectors, 4 for
                // the rotation, 1 for the layer). A column added or moved here makes the golden
                // file out of date.
                lines << building << ' ' << card->objectId->iD << ' ' << card->originalX << ' ' << card->sizeDeltaY
                      << ' ' << card->sizeOverScale << ' ' << card->debugSize;
                three(card->defualtScale);
                three(card->oldPos);
                three(copy.localScale);
                three(copy.localPosition);
                lines << ' ' << turn.w << ' ' << turn.x << ' ' << turn.y << ' ' << turn.z << ' ' << copy.layer << '\n';
            }
    }
    return lines.str();
}

TEST(MoveObjectTest, CardsAndCopiesOfShippedBuildingsRestAsWhenEachCopyWasMadeWithItsCard) {
    // Measured when every card cloned its part as it was made; a copy made later rests the same.
    const std::filesystem::path golden = std::filesystem::path(VELMORA_TEST_DATA_DIR) / "tray_cards.txt";
    const std::string measured =
        MeasureCards({"cottage", "townhouse", "windmill", "clock_tower", "harbour_warehouse", "market_square"});
    // Setting this variable writes the fresh measurements to the path it names, which can serve to
    // produce a new golden file. The comparison below still runs against the stored one.
    if (const char* out = std::getenv("VELMORA_TRAY_CARDS_OUT")) std::ofstream(out) << measured;
    std::ifstream file(golden);
    ASSERT_TRUE(file) << golden;
    std::istringstream now(measured);
    std::string wanted, got;
    int cards = 0;
    while (std::getline(file, wanted)) {
        ASSERT_TRUE(std::getline(now, got)) << "a card is missing: " << wanted;
        SCOPED_TRACE(wanted);
        std::istringstream a(wanted), b(got);
        std::string nameA, nameB;
        a >> nameA;
        b >> nameB;
        EXPECT_EQ(nameA, nameB);
        for (double x = 0, y = 0; a >> x;) {
            ASSERT_TRUE(b >> y);
            // The tolerance is absolute up to 1 and relative above it: a value of 0.2 may differ
            // by 0.00001, one of 500 by 0.005.
            EXPECT_NEAR(y, x, 1e-5 * std::max(1.0, std::abs(x)));
        }
        ++cards;
    }
    EXPECT_FALSE(std::getline(now, got)) << "more cards than measured: " << got;
    EXPECT_GT(cards, 100);
}

// Length and direction together make a drag. (0, 50) is 50 long and stays a tap; (36, 36) is about
// 50.9 long with equal sides and lifts the part; (60, 20) is about 63 long but mostly sideways, so
// it does not. In each case the release must put everything back, because no spot was reached.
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
        // The flag is static and so shared by the thumbnails: a value left set by one press would
        // be seen by the others.
        EXPECT_FALSE(game::MoveObject::alreadyItem) << "the press has ended";
        EXPECT_TRUE(thumbnail.scroll->horizontal) << "the tray scrolls again";
        EXPECT_EQ(thumbnail.target->parent(), &thumbnail.node()) << "the copy is back in its thumbnail";
        EXPECT_EQ(thumbnail.target->localPosition, thumbnail.oldPos);
    }
}

// Each refused drop breaks one condition only: part 1 meets its own spot at the wrong facing, part
// 2 has the right facing on the wrong spot. A refused drop saves nothing, and the same thumbnail
// can be dragged again later.
TEST(MoveObjectTest, DropPlacesOnlyOnOwnSpotAtMatchingFacing) {
    TrayLevel world;
    world.Open(OneSection({{.id = 1, .direction = Direction::W}, {.id = 2, .direction = Direction::N}}));
    game::MoveObject& one = *world.Thumbnail(1);

    world.DragTo(1, world.Spot(1));
    EXPECT_FALSE(one.wasPut) << "the section faces N, the part W";
    world.DragTo(2, world.Spot(1));
    EXPECT_FALSE(world.Thumbnail(2)->wasPut) << "another part's spot";
    EXPECT_TRUE(Saved(world).empty());

    // One swipe turns the building a quarter from N to W, and the 40 frames let the turn end
    // before the drag starts.
    world.Play("swipe left\nframes 40\n");
    EXPECT_EQ(game::HouseController::Instance()->currentDirection, Direction::W);
    world.DragTo(1, world.Spot(1));
    EXPECT_TRUE(one.wasPut);
    EXPECT_FALSE(one.node().activeSelf()) << "the placed thumbnail goes away";
    EXPECT_THAT(Saved(world), ElementsAre(1));
    EXPECT_EQ(world.tray().amount->text, "1/3");
}

// From N, one swipe left gives W and three give the side opposite W. A W part marked opposite
// therefore fits after one or three swipes but not at the start, a plain W part is refused after
// three, and an all-direction part fits at both facings tried.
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

// The entry lets part 1 land on spot 2 while the building faces W. At N the part's own facing
// already matches, and then a different part's spot is refused; after the turn the entry decides.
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
    // The first leg goes 80 straight up, since a rise of only 50 is still a tap, and the second
    // carries the copy over the building.
    world.Touch().Press(0, from).MoveTo(0, from + engine::Vec2(0, 80), 3).MoveTo(0, to, 5);
    world.StepSeconds(0.5);
    EXPECT_NEAR(glm::distance(thumbnail.target->localScale, base), 0.0f, 1e-4f) << "back to its base size";
    const engine::Camera& camera = *engine::Camera::main();
    const engine::Vec3 finger = camera.ScreenToWorldPoint(engine::Vec3(to, 0));
    const engine::Vec3 offset = thumbnail.target->position() - finger;
    // Measuring along the camera's own axes makes the expected lead over the finger, 6 up and 5
    // forward, independent of how the camera is turned.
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
    // The first part must really be on the move here, or the second thumbnail's refusal would
    // prove nothing.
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
    // A read-out is expected to be above 0, so a -1 that survives the frames before this line and
    // is gone after it shows that the switch made the difference. Neither thumbnail is touched in
    // between.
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
        // The three low bits of the counter choose the signs of x, y and z, so 0 to 7 reach all
        // eight corners: 5 is binary 101 and gives (1, -1, 1). All are projected because which
        // corner lies outermost on the screen depends on the view.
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
    // The world scale is compared, since the copy's local scale also depends on the node it hangs
    // under.
    EXPECT_NEAR(glm::distance(thumbnail.target->lossyScale(), engine::Vec3(1.0f)), 0.0f, 1e-3f)
        << "over the building the copy has the part's own size";
    world.Touch().Release(0);
    world.Step(3);
}

// The glow is read from isLinearing while the copy is held, the outcome from wasPut after the
// release, and both must equal the same expected value. In the third row part 1 faces N like the
// building, so spot 2 is refused although its entry names N. In the fourth the building has turned
// to W, the part's own facing no longer matches, and the entry for W admits it.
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
    // The building has to turn from N to W before part 3 can land, so the wait covers both the
    // turn and the placement.
    world.StepSeconds(2.0);
    EXPECT_TRUE(world.Thumbnail(3)->wasPut);
    EXPECT_THAT(Saved(world), ElementsAre(3));

    // The hint has left the building facing W while part 1 needs N, so drag-part has to turn it
    // first. DragTo leaves the facing alone, which is why tests of refused facings use that
    // instead.
    world.Play("drag-part 1\n");
    EXPECT_TRUE(world.Thumbnail(2)->CanAutoPut()) << "its prerequisite is placed";
    EXPECT_THAT(Saved(world), ElementsAre(3, 1));
}

// Both handlers read the save file at the moment they are called. If the event came before the
// save, the snapshots would lag one part behind: nothing, then 1, then 1 and 2. The hint and the
// player's drop are both tried, since each must keep this order.
TEST(MoveObjectTest, EveryPlacementIsSavedBeforeTheTrayHearsOfIt) {
    for (const bool byHint : {false, true}) {
        SCOPED_TRACE(byHint ? "placed by the hint" : "dropped by the player");
        TrayLevel world;
        world.Open(OneSection({{.id = 1}, {.id = 2, .direction = Direction::W}}));
        std::vector<std::vector<int>> savedAtPlacement;
        std::vector<int> savedAtCompletion;
        game::MyEvent::OnPutObjectComplete.Add(&world, [&] { savedAtPlacement.push_back(Saved(world)); });
        game::MyEvent::OnCompleteAllPart.Add(&world, [&] { savedAtCompletion = Saved(world); });
        // 99 is the part OneSection adds; without placing it the building would stay incomplete
        // and the completion snapshot would stay empty.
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
    // The part on the building must keep its own material and queue. The tray look is a separate
    // material, because setting the tray's queue on the original would change how the building is
    // drawn.
    const auto* part = engine::SceneManager::FindNode("Part1")->GetComponent<engine::MeshRenderer>();
    EXPECT_NE(part->sharedMaterials().front(), look);
    EXPECT_NE(part->sharedMaterials().front()->renderQueue(), game::MoveObject::TrayRenderQueue)
        << "the building keeps its own";
    // Taken before any glow, as the reference that shows later whether the shared look was lit as
    // well.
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

namespace {

/// The cards of the tray's first tab, left to right.
std::vector<game::MoveObject*> FirstTabCards(TrayLevel& world) {
    // The pointers belong to the level's nodes, so the list is valid only while that level stays
    // open. Children of the row without a MoveObject are skipped.
    std::vector<game::MoveObject*> cards;
    engine::ScrollRect* list = world.tray().GetScrollRect(0);
    const engine::Node& row = list->viewport->node().GetChild(0);
    for (std::size_t i = 0; i < row.childCount(); ++i)
        if (auto* card = row.GetChild(i).GetComponent<game::MoveObject>()) cards.push_back(card);
    return cards;
}

// Ids run from 1, so the card at index i holds part i + 1, which the tests rely on. The last part
// faces N like the others, so the building starts at N without the extra part OneSection adds.
std::vector<TrayPart> ManyParts(int count) {
    std::vector<TrayPart> parts;
    for (int id = 1; id <= count; ++id) parts.push_back({.id = id, .direction = Direction::N});
    return parts;
}

}  // namespace

// Forty cards make the row longer than the tray, so its last two start out of view, one open and
// one locked. They are scrolled in after the building has turned, and the open one must match the
// first card's copy in rotation, scale, position and layer. The locked one gets a copy as well,
// but without the tray look.
TEST(MoveObjectTest, OnlyCardsInViewHoldCopiesAndACopyMadeLateRestsAsTheFirstOnes) {
    TrayLevel world;
    std::vector<TrayPart> parts = ManyParts(40);
    parts.back().defaultLock = true;  // the first tab's lock: released when the tab is finished
    world.Open({{parts}});
    const std::vector<game::MoveObject*> cards = FirstTabCards(world);
    ASSERT_EQ(cards.size(), 40u);
    const game::MoveObject& first = *cards.front();
    ASSERT_NE(first.target.IfMade(), nullptr) << "in view from the first frame";
    const game::MoveObject& late = *cards[38];
    const game::MoveObject& locked = *cards[39];
    EXPECT_EQ(late.target.IfMade(), nullptr) << "out of view: no copy";
    EXPECT_EQ(locked.target.IfMade(), nullptr);
    EXPECT_EQ(late.objectId->iD, 39) << "the card knows its part without a copy";
    const int withCopies = static_cast<int>(std::count_if(
        cards.begin(), cards.end(), [](const game::MoveObject* card) { return card->target.IfMade() != nullptr; }));
    EXPECT_GT(withCopies, 3);
    EXPECT_LT(withCopies, 20);

    // The section turns, and the parts' renderers are off, before the late copies are made.
    world.Play("swipe left\nframes 40\n");
    // Without this turn the rotation check below would also pass for a copy that took the part's
    // present facing instead of the one it had when the card was made.
    ASSERT_EQ(game::HouseController::Instance()->currentDirection, Direction::W);
    world.tray().GetScrollRect(0)->SetHorizontalNormalizedPosition(1);
    world.Step();
    ASSERT_NE(late.target.IfMade(), nullptr) << "scrolled into view";
    ASSERT_NE(locked.target.IfMade(), nullptr);

    const engine::Node& early = *first.target.IfMade();
    const engine::Node& copy = *late.target.IfMade();
    EXPECT_LT(
        glm::distance(
            glm::vec4(copy.localRotation.w, copy.localRotation.x, copy.localRotation.y, copy.localRotation.z),
            glm::vec4(early.localRotation.w, early.localRotation.x, early.localRotation.y, early.localRotation.z)),
        1e-6f)
        << "the facing the part had when its card was made";
    EXPECT_EQ(copy.localScale, early.localScale);
    EXPECT_EQ(copy.localPosition, early.localPosition);
    EXPECT_EQ(copy.localPosition, late.oldPos);
    EXPECT_EQ(copy.layer, early.layer);
    EXPECT_EQ(copy.parent(), &late.node());
    for (const game::MoveObject* card : {&late, &locked}) {
        const engine::Node& made = *card->target.IfMade();
        const bool trayLook = card == &late;
        SCOPED_TRACE(trayLook ? "open card" : "locked card");
        for (const engine::Renderer* renderer : made.GetComponentsInChildren<engine::Renderer>(true)) {
            EXPECT_TRUE(renderer->enabled()) << "drawn, though the part's own renderers are off";
            // Each condition is compared with trayLook, so the locked card is checked in the
            // opposite sense: its copy must not have shadows switched off, nor sit in the tray's
            // render queue.
            EXPECT_EQ(renderer->shadowCasting == engine::ShadowCasting::Off, trayLook);
            EXPECT_EQ(renderer->sharedMaterials().front()->renderQueue() == game::MoveObject::TrayRenderQueue,
                      trayLook);
        }
    }
    EXPECT_EQ(late.render.Get(), copy.GetComponent<engine::Renderer>());
    EXPECT_TRUE(late.node().GetComponentsInChildren<game::ObjectID>(true).empty())
        << "the card's record is the copy's identity: the part's, cloned with the copy, is gone";
}

// Part 40 is the last card, out of view, and the others wait for it, so the hint has no other
// choice. The hint needs a copy to pulse and the placement one to move, and neither may depend on
// the card having been scrolled into view.
TEST(MoveObjectTest, AHintAndAPlacementByItselfMakeTheCopyOfACardOutOfView) {
    TrayLevel world;
    std::vector<TrayPart> parts = ManyParts(40);
    for (int id = 1; id < 40; ++id) parts.back().targets.push_back(id);  // every other part waits for 40
    world.Open({{parts}});
    game::MoveObject& last = *FirstTabCards(world).back();
    ASSERT_EQ(last.target.IfMade(), nullptr);

    world.tray().GetTip();
    EXPECT_EQ(world.tray().currentTipUi.Get(), &last) << "the only part that can be hinted";
    EXPECT_NE(last.target.IfMade(), nullptr);
    EXPECT_TRUE(last.isLinearing) << "its copy pulses";
    world.Step();

    last.AutoPut({});
    world.StepSeconds(2.0);
    EXPECT_TRUE(last.wasPut);
    EXPECT_THAT(Saved(world), ElementsAre(40));
}

TEST(MoveObjectTest, ATabShownMakesTheCopiesOfItsCardsInViewWithinTheFrameThatShowsIt) {
    TrayLevel world;
    world.Open({{ManyParts(3)}, {{{.id = 11}, {.id = 12}, {.id = 99, .direction = Direction::N}}}});
    const engine::Node& secondRow = world.tray().GetScrollRect(1)->viewport->node().GetChild(0);
    ASSERT_EQ(secondRow.childCount(), 3u);
    const game::MoveObject& hidden = *secondRow.GetChild(0).GetComponent<game::MoveObject>();
    EXPECT_EQ(hidden.target.IfMade(), nullptr) << "its tab is not shown";

    world.tray()._toggles[1]->SetIsOn(true);
    // A single step is allowed on purpose: copies made a frame later would let the new tab appear
    // with empty cards first.
    world.Step();
    for (std::size_t i = 0; i < secondRow.childCount(); ++i)
        EXPECT_NE(secondRow.GetChild(i).GetComponent<game::MoveObject>()->target.IfMade(), nullptr) << i;
}
