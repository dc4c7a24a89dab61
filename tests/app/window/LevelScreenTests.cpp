/*
 * Checks the drawn cottage level by its pixels, with wide colour tolerances instead of a stored
 * reference picture. The fixture opens the level, and each test finds its sample points from the
 * live scene, through the camera for things in the world and through RectTransform for the
 * interface. Both give screen points with the origin at the bottom left, which PixelAt and
 * MeanAround look up in a picture from Screen. Tests that act on the level take one picture before
 * and another after.
 */
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "game/building/HouseGenerator.h"
#include "game/building/Inventory.h"
#include "game/building/MoveObject.h"
#include "game/building/ObjectID.h"
#include "game/scenes/HeadlessPlay.h"
#include "tests/app/window/GlTestWorld.h"

#include <map>

namespace app_test {
namespace {

using engine::Vec2;
using engine::Vec3;

/// The cottage's level as a player opens it, drawn off-screen at a phone's shape.
class LevelScreenTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // A skip inside the base SetUp returns only from the function that raised it, so the
        // missing window is checked again before drawing.
        if (!window) return;
        OpenCottage();
    }
    void TearDown() override { game::MoveObject::ResetShared(); }

    /// The screen rectangle of an interface element.
    static std::pair<Vec2, Vec2> OnScreen(const engine::Node& node) {
        // Of takes a node that can be changed; the cast lets callers pass a const one, and the
        // rectangle is only read here.
        const engine::RectTransform& rect = engine::RectTransform::Of(const_cast<engine::Node&>(node));
        return {rect.LocalToScreen(rect.rect().min), rect.LocalToScreen(rect.rect().max)};
    }
    /// Mean colour of the pixels within `radius` of a point.
    static engine::Rgba8 MeanAround(const engine::Bitmap& screen, Vec2 at, int radius) {
        // Radius 2 averages 5 x 5 = 25 pixels, which evens out texture and edge smoothing. Near
        // the border PixelAt clamps, so edge pixels count more than once.
        int r = 0, g = 0, b = 0, n = 0;
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx, ++n) {
                const engine::Rgba8 p = PixelAt(screen, at + Vec2(dx, dy));
                r += p.r, g += p.g, b += p.b;
            }
        return {static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(b / n), 255};
    }
};

bool NearWhite(engine::Rgba8 p) { return p.r > 225 && p.g > 225 && p.b > 225; }

TEST_F(LevelScreenTest, AGlanceFindsSkyBuildingTrayCardsAndTheirCopies) {
    const engine::Bitmap screen = Screen();

    // Not blank: many colours, none covering most of the screen.
    std::map<int, int> colours;
    // Pixels are four bytes each. Dropping the low three bits of red, green and blue puts near
    // shades in one bucket, so 200 and 207 both count as 25 and slight shading does not pass for
    // variety.
    for (std::size_t i = 0; i < screen.pixels.size(); i += 4)
        ++colours[(screen.pixels[i] >> 3) << 10 | (screen.pixels[i + 1] >> 3) << 5 | (screen.pixels[i + 2] >> 3)];
    int commonest = 0;
    for (const auto& [colour, count] : colours) commonest = std::max(commonest, count);
    EXPECT_GT(colours.size(), 60u);
    // Half of 360 x 640 is 115200 pixels; a plain cleared screen would put all 230400 in one
    // bucket.
    EXPECT_LT(commonest, Width * Height / 2);

    // Sky above the building: pale blue.
    const engine::Rgba8 sky = PixelAt(screen, {Width / 2.0f, Height * 0.8f});
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(sky.b, 200);

    // The building where the camera points: the foundation slab under the camera's target.
    const engine::Camera& camera = *engine::Camera::main();
    // Converting to Vec2 drops the depth and keeps the screen position.
    const Vec2 slab(camera.WorldToScreenPoint(Vec3(0, 0.2f, 0)));
    const engine::Rgba8 foundation = MeanAround(screen, slab, 2);
    EXPECT_GT(Distance(foundation, sky), 40) << "something stands where the camera looks";
    EXPECT_LE(Distance(foundation, engine::Rgba8{0xC9, 0xC2, 0xB5, 255}), 60) << "the foundation's stone colour";

    // The tray's cards sit in the bottom sheet, white at their edges, each with its part's copy
    // standing in the middle.
    int cards = 0;
    for (game::MoveObject* thumbnail :
         game::Inventory::Instance()->parents[0]->GetComponentsInChildren<game::MoveObject>(false)) {
        const auto [low, high] = OnScreen(thumbnail->node());
        // Cards partly outside the screen are skipped too, since PixelAt would clamp their missing
        // points to the border and sample the wrong thing.
        if (high.x > Width || low.x < 0) continue;  // scrolled out of view
        SCOPED_TRACE(thumbnail->target->name);
        ++cards;
        EXPECT_LT(high.y, Height * 0.25f) << "in the tray at the bottom";
        EXPECT_TRUE(NearWhite(PixelAt(screen, {low.x + 6, (low.y + high.y) / 2}))) << "the card's edge";
        int copyPixels = 0;
        // The 10 pixel inset keeps the card's rim out of the count. Every second pixel each way is
        // sampled, so 20 hits stand for about 80 pixels.
        for (float y = low.y + 10; y < high.y - 10; y += 2)
            for (float x = low.x + 10; x < high.x - 10; x += 2)
                if (!NearWhite(PixelAt(screen, {x, y}))) ++copyPixels;
        EXPECT_GT(copyPixels, 20) << "the copy stands in its card";
    }
    // Without this the loop would pass when no card was in view.
    EXPECT_GE(cards, 3);
}

TEST_F(LevelScreenTest, DroppingAPartOnItsSpotChangesThePixelsThere) {
    const game::ObjectID* spot = nullptr;
    for (const engine::Handle<game::ObjectID>& identity : game::HouseGenerator::Instance()->ids)
        if (identity && identity->iD == 1) spot = identity.Get();
    ASSERT_NE(spot, nullptr);
    const engine::Camera& camera = *engine::Camera::main();
    const Vec2 at(camera.WorldToScreenPoint(spot->node().position() + Vec3(0, 0.05f, 0)));
    // Taken before the drag, at a point fixed now, so both samples look at the same place.
    const engine::Rgba8 before = MeanAround(Screen(), at, 3);

    engine::ScriptedInput& script = world.Touch();
    ASSERT_FALSE(script.Append("drag-part 1\n", "drop.txt", game::PlayCommands()).has_value());
    // Drawing runs the script's frames as well; the cap stops a stuck drag from hanging the test.
    for (int i = 0; i < 600 && !script.finished(); ++i) Draw();
    Draw(10);
    ASSERT_TRUE(game::Inventory::Instance()->currentItem >= 1) << "the floor was placed";

    const engine::Rgba8 after = MeanAround(Screen(), at, 3);
    EXPECT_GT(Distance(before, after), 30) << "the floor now covers its spot";
    EXPECT_GT(after.r, after.b + 30) << "in its wooden colour";
}

TEST_F(LevelScreenTest, BackWithoutAMenuDarkensOnlyWhileItFadesAndLeavesTheLevelInView) {
    const Vec2 skyPoint(Width / 2.0f, Height * 0.8f);
    const engine::Rgba8 sky = MeanAround(Screen(), skyPoint, 2);
    engine::Node* back = engine::SceneManager::FindNode("Back");
    ASSERT_NE(back, nullptr);
    const auto [low, high] = OnScreen(*back);
    // Press and release are only queued here; the frames drawn next play them.
    world.Touch().Press(0, (low + high) * 0.5f).Release(0);
    Draw(2 + 30);  // the tap, then half way into the leaving fade
    const engine::Rgba8 fading = MeanAround(Screen(), skyPoint, 2);
    // Blue is the sky's strongest channel, so a dark cover shows clearly in it. The sample must
    // fall while the fade is running, which is why the frame count above matters.
    EXPECT_LT(fading.b + 40, sky.b) << "the cover darkens the screen while the level is left";

    Draw(90);  // the fade ends, "Menu" is refused, and the cover fades back out
    const engine::Bitmap after = Screen();
    // The small tolerance would catch a cover left partly opaque as well as a black screen.
    EXPECT_LE(Distance(MeanAround(after, skyPoint, 2), sky), 6) << "the sky is back, not a black screen";
    // The first card is looked up after the fade, so its position is the current one.
    const game::MoveObject* card =
        game::Inventory::Instance()->parents[0]->GetComponentsInChildren<game::MoveObject>(false)[0];
    const auto [cardLow, cardHigh] = OnScreen(card->node());
    EXPECT_TRUE(NearWhite(PixelAt(after, {cardLow.x + 6, (cardLow.y + cardHigh.y) / 2}))) << "the tray's cards in view";
}

}  // namespace
}  // namespace app_test
