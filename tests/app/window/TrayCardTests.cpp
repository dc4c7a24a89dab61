// The tray's cards drawn off-screen: each part's 3D copy whole, centred and legible in its card,
// a locked card veiled with its padlock on top, copies clipped to the tray's list, and a copy
// lifted out of its card at the part's own size whatever the zoom.

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/building/BuildingModel.h"
#include "game/building/HouseGenerator.h"
#include "game/building/Inventory.h"
#include "game/building/MoveObject.h"
#include "game/building/ObjectID.h"
#include "game/core/MyEvent.h"
#include "game/core/SceneSingleton.h"
#include "game/levels/LevelKeys.h"
#include "game/scenes/HeadlessPlay.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/MainScene.h"
#include "tests/app/window/GlTestWorld.h"

#include <algorithm>
#include <vector>

namespace app_test {
namespace {

using engine::Vec2;
using engine::Vec3;

constexpr int Lamp = 1, OffCentre = 2, Rod = 3, Plain = 4, Locked = 5;
const engine::Color LampGlass{1.0f, 0.83f, 0.43f, 1};  // #FFD36E
const engine::Color Slate{0.43f, 0.48f, 0.55f, 1};
const engine::Color Green{0.2f, 0.75f, 0.3f, 1};

game::PartRecord Part(int id, std::string name, std::vector<game::MeshRecord> meshes, Vec3 at, bool locked = false) {
    game::PartRecord part;
    part.node.name = std::move(name);
    part.node.position = at;
    part.node.meshes = std::move(meshes);
    game::PartIdRecord identity;
    identity.iD = id;
    identity.direction = game::Direction::N;
    identity.defaultLock = locked;
    part.id = identity;
    return part;
}

game::MeshRecord Mesh(std::string shape, Vec3 at, Vec3 scale, engine::Color colour) {
    game::MeshRecord mesh;
    mesh.shape = std::move(shape);
    mesh.position = at;
    mesh.scale = scale;
    mesh.color = colour;
    return mesh;
}

/// Five parts in one tab, at the scale of a building like the townhouse (so they are fitted to
/// their cards): a lamp post whose glass is a second mesh, a part whose mesh stands far from its
/// own origin, a thin rod, a plain box and a locked one.
game::BuildingModel CardsModel() {
    game::BuildingModel model;
    model.name = "Cards";
    model.seed = "cards";
    model.cameraSize = 11;
    model.cameraTarget = {0, 1, 0};
    game::SectionRecord section;
    section.name = "Yard";
    section.parts = {
        Part(Lamp, "Lamp",
             {Mesh("cylinder", {0, 0, 0}, {0.1f, 2.0f, 0.1f}, Slate),
              Mesh("box", {0, 1.1f, 0}, {0.3f, 0.35f, 0.3f}, LampGlass)},
             {-3, 1, 0}),
        Part(OffCentre, "Shed", {Mesh("box", {2.5f, 0, 0}, {1.2f, 1.2f, 1.2f}, Slate)}, {-2, 0.6f, 2}),
        Part(Rod, "Rod", {Mesh("cylinder", {0, 0, 0}, {0.06f, 3.0f, 0.06f}, Slate)}, {0, 1.5f, -2}),
        Part(Plain, "Block", {Mesh("box", {0, 0, 0}, {1.0f, 1.0f, 1.0f}, Green)}, {3, 0.5f, -1}),
        Part(Locked, "Crate", {Mesh("box", {0, 0, 0}, {1.0f, 1.0f, 1.0f}, Green)}, {2, 0.5f, 2}, true),
    };
    model.sections.push_back(std::move(section));
    return model;
}

bool NearWhite(engine::Rgba8 p) { return p.r > 235 && p.g > 235 && p.b > 235; }
bool Warm(engine::Rgba8 p) { return p.r > 150 && p.r > p.b + 60 && p.g > p.b + 30; }

class TrayCardTest : public GlTest {
protected:
    void SetUp() override {
        game::MyEvent::Reset();
        game::SceneSingletons::ResetAll();
        GlTest::SetUp();
        if (!window) return;
        engine::Prefs::SetInt(game::TutorialPrefKey::FirstTutorial, 1);
        game::MainScene::Register();
        game::RegisterLevelScene("Cards", CardsModel());
        engine::SceneManager::LoadScene("Cards");
        engine::SceneManager::LoadScene(std::string(game::MainScene::Name), engine::LoadMode::Additive);
        Draw(40);  // started, and the thumbnails settled in their cards
        ASSERT_TRUE(game::Inventory::Instance() != nullptr && game::Inventory::Instance()->hasStarted());
    }
    void TearDown() override {
        game::MoveObject::ResetShared();
        game::MyEvent::Reset();
        game::SceneSingletons::ResetAll();
    }

    static game::MoveObject& Thumbnail(int id) {
        for (game::MoveObject* m :
             game::Inventory::Instance()->parents[0]->GetComponentsInChildren<game::MoveObject>(true))
            if (m->objectId && m->objectId->iD == id) return *m;
        throw std::runtime_error("no thumbnail");
    }
    static engine::Node& PartNode(int id) {
        for (const engine::Handle<game::ObjectID>& identity : game::HouseGenerator::Instance()->ids)
            if (identity && identity->iD == id) return identity->node();
        throw std::runtime_error("no part");
    }
    /// The card's rectangle on the screen, inset past its rounded corners and shadow.
    struct Box {
        Vec2 low, high;
        Vec2 centre() const { return 0.5f * (low + high); }
    };
    static Box Card(const game::MoveObject& thumbnail, float inset = 6) {
        const engine::RectTransform& rect = engine::RectTransform::Of(const_cast<engine::Node&>(thumbnail.node()));
        return {rect.LocalToScreen(rect.rect().min) + Vec2(inset), rect.LocalToScreen(rect.rect().max) - Vec2(inset)};
    }
    /// The bounding box of the pixels inside the box that pass the test; low > high when none.
    template <class Test>
    static Box PixelsWhere(const engine::Bitmap& screen, const Box& inside, Test test, int* count = nullptr) {
        Box found{Vec2(1e9f), Vec2(-1e9f)};
        int n = 0;
        for (float y = std::floor(inside.low.y) + 0.5f; y < inside.high.y; ++y)
            for (float x = std::floor(inside.low.x) + 0.5f; x < inside.high.x; ++x)
                if (test(PixelAt(screen, {x, y}))) {
                    found.low = glm::min(found.low, Vec2(x, y));
                    found.high = glm::max(found.high, Vec2(x, y));
                    ++n;
                }
        if (count != nullptr) *count = n;
        return found;
    }
};

TEST_F(TrayCardTest, EveryCopyStandsWholeCentredAndLegibleInItsCard) {
    const engine::Bitmap screen = Screen();
    auto ink = [](engine::Rgba8 p) { return !NearWhite(p); };

    int glass = 0;
    PixelsWhere(screen, Card(Thumbnail(Lamp)), Warm, &glass);
    EXPECT_GT(glass, 8) << "the lamp's glass, a mesh of its own, is in the card with its post";

    for (int id : {Lamp, OffCentre, Rod, Plain}) {
        SCOPED_TRACE(id);
        const Box card = Card(Thumbnail(id));
        const Box copy = PixelsWhere(screen, card, ink);
        ASSERT_LE(copy.low.x, copy.high.x) << "the copy is drawn";
        EXPECT_NEAR(copy.centre().x, card.centre().x, 4.0f) << "centred across by its box";
        EXPECT_NEAR(copy.centre().y, card.centre().y, 4.0f) << "centred up by its box";
    }

    // The rod stands upright: each row of it must be a few pixels wide, not a hair.
    const Box card = Card(Thumbnail(Rod));
    const Box rod = PixelsWhere(screen, card, ink);
    std::vector<int> widths;
    for (float y = rod.low.y + 4; y < rod.high.y - 4; ++y) {
        int width = 0;
        for (float x = card.low.x; x < card.high.x; ++x) width += ink(PixelAt(screen, {x, y})) ? 1 : 0;
        widths.push_back(width);
    }
    ASSERT_FALSE(widths.empty());
    std::sort(widths.begin(), widths.end());
    EXPECT_GE(widths[widths.size() / 2], 4) << "a 6 cm rod three metres long";
}

TEST_F(TrayCardTest, ALockedCardShowsItsPadlockOverTheVeiledCopy) {
    const engine::Bitmap screen = Screen();
    const Box card = Card(Thumbnail(Locked));
    const Box middle{card.centre() - Vec2(14), card.centre() + Vec2(14)};
    int padlock = 0, bare = 0;
    PixelsWhere(screen, middle, NearWhite, &padlock);
    const engine::Rgba8 green = ToRgba8(Green);
    PixelsWhere(
        screen, card, [&](engine::Rgba8 p) { return p.g > p.r + 60 && p.g > p.b + 40 && p.g > 120; }, &bare);
    EXPECT_GT(padlock, 60) << "the white padlock in the middle of the card";
    EXPECT_EQ(bare, 0) << "the copy shows only through the grey veil (green " << int(green.g) << ")";

    int unveiled = 0;
    PixelsWhere(
        screen, Card(Thumbnail(Plain)), [&](engine::Rgba8 p) { return p.g > p.r + 60 && p.g > p.b + 40; }, &unveiled);
    EXPECT_GT(unveiled, 50) << "the same copy in an open card is bright";
}

TEST_F(TrayCardTest, CopiesAreClippedToTheTraysListButNotOnceLiftedOut) {
    // Narrow the list's viewport to the left third of the screen: the cards beyond it, and the
    // copies standing in them, must vanish.
    engine::Node& list = *game::Inventory::Instance()->parents[0];
    engine::RectTransform& viewport = *list.GetComponent<engine::ScrollRect>()->viewport;
    viewport.SetAnchors({0, 0}, {0, 1});
    viewport.SetPivot({0, 0.5f});
    viewport.SetSizeDelta({360, 0});
    Draw(2);
    const engine::Bitmap screen = Screen();
    const Box edge{Vec2(Width / 3.0f + 3, 0), Vec2(Width, Height * 0.25f)};
    const Box lastCard = Card(Thumbnail(Plain), 0);
    ASSERT_GT(lastCard.low.x, edge.low.x) << "the last card lies beyond the viewport";
    int ink = 0;
    PixelsWhere(
        screen, {glm::max(lastCard.low, edge.low), glm::min(lastCard.high, edge.high)},
        [](engine::Rgba8 p) { return p.g > p.r + 60 && p.g > p.b + 40; }, &ink);
    EXPECT_EQ(ink, 0) << "nothing of the copy outside the list";

    // Lifted out of the tray, the copy is drawn above it, free of the list's clip.
    game::MoveObject& plain = Thumbnail(Plain);
    const Vec2 from = Card(Thumbnail(Lamp)).centre();
    (void)plain;
    engine::ScriptedInput& touch = world.Touch();
    touch.Press(0, from).MoveTo(0, from + Vec2(0, 40), 3).MoveTo(0, Vec2(Width * 0.7f, Height * 0.6f), 6);
    Draw(14);
    const engine::Bitmap lifted = Screen();
    int warm = 0;
    PixelsWhere(lifted, {Vec2(Width / 3.0f + 3, Height * 0.3f), Vec2(Width, Height)}, Warm, &warm);
    EXPECT_GT(warm, 4) << "the lamp rides under the finger, outside the list";
    touch.Release(0);
    Draw(40);
}

TEST_F(TrayCardTest, ALiftedCopyHasThePartsOwnSizeAtTheCurrentZoom) {
    for (float zoom : {1.0f, 0.5f}) {
        SCOPED_TRACE(zoom);
        engine::Camera& camera = *engine::Camera::main();
        camera.orthographicSize = 11 * zoom;
        Draw(2);
        game::MoveObject& thumbnail = Thumbnail(Plain);
        const Vec2 from = Card(thumbnail).centre();
        engine::ScriptedInput& touch = world.Touch();
        touch.Press(0, from).MoveTo(0, from + Vec2(0, 40), 3).MoveTo(0, Vec2(Width * 0.5f, Height * 0.6f), 6);
        Draw(30);  // lifted, and shrunk back from its card size
        const Vec3 copy = thumbnail.target->GetComponent<engine::Renderer>()->bounds().size;
        const Vec3 part = PartNode(Plain).GetComponent<engine::Renderer>()->bounds().size;
        EXPECT_NEAR(copy.x, part.x, 0.01f * part.x);
        EXPECT_NEAR(copy.y, part.y, 0.01f * part.y);
        const float onScreen = (camera.WorldToScreenPoint(Vec3(copy.x, 0, 0)) - camera.WorldToScreenPoint(Vec3(0))).x;
        const float partOnScreen =
            (camera.WorldToScreenPoint(Vec3(part.x, 0, 0)) - camera.WorldToScreenPoint(Vec3(0))).x;
        EXPECT_NEAR(onScreen, partOnScreen, 0.5f) << "as big on the screen as the part it stands for";
        touch.Release(0);
        Draw(40);  // back in its card
        camera.orthographicSize = 11;
    }
}

}  // namespace
}  // namespace app_test
