/*
 * Draws small scenes through the real renderer in a GL window and checks them by reading pixels
 * back. Each test builds nodes, calls Draw, then copies the frame with Screen or a render texture
 * with ReadPixels. Sample points mostly come from projecting a world position through the camera,
 * so they follow the window's size. Colours are compared by distance where lighting or rounding
 * may shift them, and exactly where an unlit colour must arrive unchanged. Two tests also read the
 * last frame's statistics to check batching and the reuse of the ground shade.
 */
#include "app/gl/GlRenderBackend.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "tests/app/window/GlTestWorld.h"

#include <glm/gtc/quaternion.hpp>

namespace app_test {
namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;
using engine::Vec3;

// The layer LevelCamera leaves out of its mask, so nodes placed on it need a camera of their own
// or a widened mask.
constexpr int TrayLayer = 8;
const Color Sky{0.749f, 0.890f, 0.961f, 1};
const Color Horizon{1.000f, 0.957f, 0.878f, 1};

// Fixture helpers that build a camera, build a coloured box and turn a world point into a screen
// pixel. The nodes belong to the scene, so the helpers return references.
class GlRenderBackendTest : public GlTest {
protected:
    /// An orthographic camera ten units tall looking along +z at the origin.
    engine::Camera& LevelCamera(engine::CameraClear clear = engine::CameraClear::Skybox) {
        Node& node = Node::Create("Level Camera");
        node.localPosition = Vec3(0, 0, -10);
        auto& camera = node.AddComponent<engine::Camera>();
        camera.orthographic = true;
        // Half the visible height: 5 units above and 5 below the centre.
        camera.orthographicSize = 5;
        camera.clearFlags = clear;
        camera.cullingMask = engine::AllLayers & ~engine::LayerBit(TrayLayer);
        return camera;
    }

    Node& Solid(std::string name, Vec3 position, Vec3 size, Color color,
                std::string_view shader = engine::Shader::Lit) {
        // `name` is moved from here, so the material below takes its name from the node instead.
        Node& node = Node::Create(std::move(name));
        node.localPosition = position;
        auto& renderer = node.AddComponent<engine::MeshRenderer>();
        renderer.mesh = engine::Mesh::Box(size);
        // Each box gets a material of its own, so a test can recolour one box without touching the
        // others.
        auto material = engine::Material::Create(shader, node.name);
        material->SetColor(color);
        renderer.SetSharedMaterial(material);
        return node;
    }

    /// Screen pixel of a world point seen by the camera.
    static Vec2 Seen(const engine::Camera& camera, Vec3 world) { return Vec2(camera.WorldToScreenPoint(world)); }
};

TEST_F(GlRenderBackendTest, DrawsTheSceneFlatShadedOverTheSkyWhereTheCameraLooks) {
    engine::Camera& camera = LevelCamera();
    Node& box = Solid("Box", Vec3(0), Vec3(2), Color{0.8f, 0.4f, 0.2f, 1});
    box.localRotation = glm::quat(glm::radians(Vec3(0, 45, 0)));
    Draw();
    const engine::Bitmap screen = Screen();
    ASSERT_EQ(screen.width, Width);
    ASSERT_EQ(screen.height, Height);

    // The sky: pale blue at the top, cream at the bottom.
    EXPECT_LE(Distance(PixelAt(screen, {2, Height - 1}), ToRgba8(Sky)), 6);
    // Row 0 is the bottom of the picture and Height - 1 the top, so this reads the horizon end of
    // the gradient.
    EXPECT_LE(Distance(PixelAt(screen, {2, 0}), ToRgba8(Horizon)), 6);

    // The box turned by 45 degrees shows two faces, each of one colour, lit differently.
    const Vec2 centre = Seen(camera, Vec3(0));
    // The turned box has a vertical edge at its centre, so points left and right of it lie on
    // different faces. Two points on each face show whether its colour is uniform.
    const engine::Rgba8 left = PixelAt(screen, centre + Vec2(-20, 0)),
                        leftLower = PixelAt(screen, centre + Vec2(-30, -25));
    const engine::Rgba8 right = PixelAt(screen, centre + Vec2(20, 0)),
                        rightLower = PixelAt(screen, centre + Vec2(30, -25));
    EXPECT_LE(Distance(left, leftLower), 1);
    EXPECT_LE(Distance(right, rightLower), 1);
    EXPECT_GT(Distance(left, right), 8);
    // The box colour falls from red 0.8 through green 0.4 to blue 0.2. Lighting may change the
    // brightness but must keep that order.
    for (const engine::Rgba8 face : {left, right}) {
        EXPECT_GT(face.r, face.g);
        EXPECT_GT(face.g, face.b);
        EXPECT_GT(Distance(face, ToRgba8(Sky)), 60);
    }
}

TEST_F(GlRenderBackendTest, TransparentItemsBlendOverWhatIsInFrontOfTheirBack) {
    engine::Camera& camera = LevelCamera();
    // The camera sits at z -10 looking along +z, so a smaller z is nearer. The wall at 2 lies
    // behind the ghost at 0 and in front of the hidden ghost at 4.
    Solid("Wall", Vec3(0, 0, 2), Vec3(4, 4, 0.2f), Color{0, 0, 1, 1}, engine::Shader::Unlit);
    Solid("Ghost", Vec3(-1, 0, 0), Vec3(1.5f), Color{1, 1, 1, 0.5f}, engine::Shader::UnlitTransparent);
    Solid("Hidden ghost", Vec3(1, 0, 4), Vec3(1.5f), Color{1, 0, 0, 0.5f}, engine::Shader::UnlitTransparent);
    Draw();
    const engine::Bitmap screen = Screen();
    // Half white over blue: red and green are 0.5 * 1 + 0.5 * 0, about 128, and blue is 0.5 * 1 +
    // 0.5 * 1, which is 255.
    EXPECT_LE(Distance(PixelAt(screen, Seen(camera, Vec3(-1, 0, 0))), engine::Rgba8{128, 128, 255, 255}), 2);
    // The wall's depth must reject the ghost behind it; if it were blended in, red would rise and
    // blue would fall.
    EXPECT_LE(Distance(PixelAt(screen, Seen(camera, Vec3(1, 0, 0))), engine::Rgba8{0, 0, 255, 255}), 1);
}

TEST_F(GlRenderBackendTest, OnlyLayersInTheCullingMaskAreDrawnAndEmissionBrightens) {
    engine::Camera& camera = LevelCamera();
    const Color clay{0.4f, 0.3f, 0.3f, 1};
    Solid("Plain", Vec3(-1.5f, 0, 0), Vec3(1), clay);
    Node& glowing = Solid("Glowing", Vec3(1.5f, 0, 0), Vec3(1), clay);
    // An emission of 0.67 is about 171 of 255, so the bound of 150 below leaves some slack.
    glowing.GetComponent<engine::MeshRenderer>()->sharedMaterial()->SetColor(engine::Material::EmissionColorProperty,
                                                                             Color{0.67f, 0.67f, 0.67f, 1});
    Solid("Tray copy", Vec3(0, 2, 0), Vec3(1), Color{1, 0, 0, 1}).layer = TrayLayer;
    Draw();
    engine::Bitmap screen = Screen();
    const engine::Rgba8 plain = PixelAt(screen, Seen(camera, Vec3(-1.5f, 0, 0)));
    const engine::Rgba8 glow = PixelAt(screen, Seen(camera, Vec3(1.5f, 0, 0)));
    // Green and blue are compared, not red: clay's red of 0.4 plus 0.67 can pass 1 and clip, which
    // would shrink the difference.
    EXPECT_GE(glow.g - plain.g, 150);
    EXPECT_GE(glow.b - plain.b, 150);
    EXPECT_GT(Distance(PixelAt(screen, Seen(camera, Vec3(0, 2, 0))), engine::Rgba8{255, 0, 0, 255}), 100)
        << "the tray's layer is not in the level camera's mask";

    // The same scene with only the mask widened, so the box appearing now shows that the mask
    // alone had hidden it.
    camera.cullingMask = engine::AllLayers;
    Draw();
    screen = Screen();
    EXPECT_GT(Distance(PixelAt(screen, Seen(camera, Vec3(0, 2, 0))), ToRgba8(Sky)), 60);
}

TEST_F(GlRenderBackendTest, RenderTexturesAreDrawnAndReadBackApartFromTheScreen) {
    // This is the only camera in the test and it draws into the texture, so nothing but the sky
    // should reach the screen.
    Node& eye = Node::Create("Snapshot Camera");
    eye.localPosition = Vec3(0, 0, -10);
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 1;
    camera.clearFlags = engine::CameraClear::SolidColor;
    // Zero alpha lets the test tell untouched background from drawn pixels.
    camera.backgroundColor = Color{0, 0, 0, 0};
    // Two world units over 32 rows make 16 pixels a unit, so the box of 0.5 covers about 8 by 8
    // pixels around (32, 16) and leaves (1, 1) empty.
    auto picture = std::make_shared<engine::RenderTexture>("Snapshot", 64, 32);
    camera.targetTexture = picture;
    Node& box = Solid("Part", Vec3(0), Vec3(0.5f), Color{1, 0, 0, 1}, engine::Shader::Unlit);
    Draw();

    auto& backend = window->renderer();
    std::optional<engine::PixelBuffer> pixels = backend.ReadPixels(picture.get());
    ASSERT_TRUE(pixels.has_value());
    ASSERT_EQ(pixels->width, 64);
    ASSERT_EQ(pixels->height, 32);
    // Reads `pixels` by reference, so after the second ReadPixels it looks at the new picture.
    // Rows are 64 pixels of 4 bytes: (32, 16) starts at (16 * 64 + 32) * 4 = 4224.
    auto at = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * 64 + static_cast<std::size_t>(x)) * 4;
        return engine::Rgba8{pixels->rgba[i], pixels->rgba[i + 1], pixels->rgba[i + 2], pixels->rgba[i + 3]};
    };
    EXPECT_EQ(at(32, 16), (engine::Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(at(1, 1).a, 0);
    // The middle of the screen lies inside the gradient, away from the pure top colour, hence the
    // wide tolerance; the red box would be much farther off.
    EXPECT_LE(Distance(PixelAt(Screen(), {Width / 2.0f, Height / 2.0f}), ToRgba8(Sky)), 60)
        << "the screen shows the sky";

    // A camera drawn on its own, outside the frame, as the snapshot service does.
    box.GetComponent<engine::MeshRenderer>()->sharedMaterial()->SetColor(Color{0, 1, 0, 1});
    camera.Render();
    pixels = backend.ReadPixels(picture.get());
    ASSERT_TRUE(pixels.has_value());
    EXPECT_EQ(at(32, 16), (engine::Rgba8{0, 255, 0, 255}));
    // A texture no camera has drawn into has no pixels to give, and that is reported as an empty
    // optional. The temporary texture lives until the end of this statement.
    EXPECT_FALSE(backend.ReadPixels(std::make_shared<engine::RenderTexture>("Never drawn", 4, 4).get()).has_value());
}

TEST_F(GlRenderBackendTest, TheInterfaceLiesBetweenTheSceneAndTheOverlayCameras) {
    engine::Camera& level = LevelCamera();
    Solid("Building", Vec3(0), Vec3(4), Color{0, 0.6f, 0, 1}, engine::Shader::Unlit);

    Node& canvasNode = Node::Create("Canvas");
    canvasNode.AddComponent<engine::Canvas>();
    Node& cardNode = canvasNode.CreateChild("Card");
    engine::RectTransform& card = engine::RectTransform::Of(cardNode);
    // With the anchors at zero, the anchored position counts from the canvas's corner, so the
    // card's centred pivot lands in the middle of the screen.
    card.SetAnchors(Vec2(0), Vec2(0));
    card.SetPivot(Vec2(0.5f));
    card.SetSizeDelta(Vec2(100));
    card.SetAnchoredPosition(Vec2(Width / 2.0f, Height / 2.0f));
    cardNode.AddComponent<engine::Image>().color = Color{1, 1, 1, 1};

    // The tray camera sees the canvas's pixels as world units, as the tray's copies stand in it.
    Node& trayEye = Node::Create("Tray Camera");
    trayEye.localPosition = Vec3(Width / 2.0f, Height / 2.0f, -1000);
    auto& tray = trayEye.AddComponent<engine::Camera>();
    tray.orthographic = true;
    // Half the screen height makes one world unit one pixel. The camera at z -1000 sees the copy
    // at -500 from 500 units away, well within the far plane of 2000.
    tray.orthographicSize = Height / 2.0f;
    // The higher depth draws this camera after the level's, and clearing depth alone keeps the
    // colours already on screen.
    tray.depth = 10;
    tray.clearFlags = engine::CameraClear::DepthOnly;
    tray.cullingMask = engine::LayerBit(TrayLayer);
    tray.farClipPlane = 2000;
    Solid("Copy", Vec3(Width / 2.0f, Height / 2.0f, -500), Vec3(30), Color{1, 0, 0, 1}, engine::Shader::Unlit).layer =
        TrayLayer;
    Draw(2);

    const engine::Bitmap screen = Screen();
    const Vec2 centre(Width / 2.0f, Height / 2.0f);
    // The copy reaches 15 pixels from the centre and the card 50, so the centre shows the copy and
    // an offset of 35 shows the card alone.
    EXPECT_EQ(PixelAt(screen, centre), (engine::Rgba8{255, 0, 0, 255})) << "the copy stands over the card";
    EXPECT_EQ(PixelAt(screen, centre + Vec2(35, 35)), (engine::Rgba8{255, 255, 255, 255}))
        << "the card over the building";
    // Near the corner of the building, whose half size is 2, and meant to fall outside the card.
    // Unlit green of 0.6 is 153 of 255.
    EXPECT_LE(Distance(PixelAt(screen, Seen(level, Vec3(1.8f, 1.8f, 0))), engine::Rgba8{0, 153, 0, 255}), 1);
}

TEST_F(GlRenderBackendTest, MaskedElementsAreClippedAndShapesKeepTheirCorners) {
    LevelCamera();
    Node& canvasNode = Node::Create("Canvas");
    canvasNode.AddComponent<engine::Canvas>();
    // Anchors and pivot at zero make `corner` the element's own corner, measured in pixels from
    // its parent's corner.
    auto box = [&](Node& parent, std::string name, Vec2 corner, Vec2 size) -> engine::RectTransform& {
        Node& node = parent.CreateChild(std::move(name));
        engine::RectTransform& rect = engine::RectTransform::Of(node);
        rect.SetAnchors(Vec2(0), Vec2(0));
        rect.SetPivot(Vec2(0));
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(corner);
        return rect;
    };
    engine::RectTransform& viewport = box(canvasNode, "Viewport", Vec2(0, 400), Vec2(180, 100));
    viewport.node().AddComponent<engine::RectMask>();
    // The row is 360 wide inside a mask of 180, so x = 90 must show it, while x = 270 lies within
    // the row but beyond the mask.
    auto& row = box(viewport.node(), "Row", Vec2(0), Vec2(360, 100)).node().AddComponent<engine::Image>();
    row.color = Color{0, 0, 0, 1};

    auto& disc = box(canvasNode, "Disc", Vec2(100, 100), Vec2(120)).node().AddComponent<engine::Image>();
    disc.sprite = "round";
    disc.color = Color{1, 0.478f, 0.349f, 1};
    auto& check = box(canvasNode, "Check", Vec2(240, 100), Vec2(100)).node().AddComponent<engine::Image>();
    check.sprite = "icon/check";
    check.color = Color{0.169f, 0.702f, 0.639f, 1};
    Draw(2);

    const engine::Bitmap screen = Screen();
    EXPECT_EQ(PixelAt(screen, {90, 450}), (engine::Rgba8{0, 0, 0, 255}));
    EXPECT_GT(Distance(PixelAt(screen, {270, 450}), engine::Rgba8{0, 0, 0, 255}), 100) << "clipped by the mask";
    EXPECT_LE(Distance(PixelAt(screen, {160, 160}), ToRgba8(disc.color)), 1);
    // The disc is centred on (160, 160) with radius 60. This point is 57 away on both axes, about
    // 81 in all, so it lies in the square but outside the circle.
    EXPECT_GT(Distance(PixelAt(screen, {103, 103}), ToRgba8(disc.color)), 60) << "a round sprite has no corners";
    // Counts the pixels in the icon's tint within its 100 by 100 square. Of 10000, the bounds
    // accept more than 800 and fewer than 5000, which rules out both an empty icon and a filled
    // square.
    int checkInk = 0;
    for (int y = 100; y < 200; ++y)
        for (int x = 240; x < 340; ++x)
            if (Distance(PixelAt(screen, Vec2(x, y)), ToRgba8(check.color)) <= 2) ++checkInk;
    EXPECT_GT(checkInk, 800) << "the check mark is drawn in its tint";
    EXPECT_LT(checkInk, 5000);
}

TEST_F(GlRenderBackendTest, ManyPartsOfOneShapeDrawInAFewCalls) {
    engine::Camera& camera = LevelCamera();
    // One mesh is shared by all the parts, while each part has its own material in one of three
    // colours; the draw count below shows that separate materials do not split the batch.
    const auto mesh = engine::Mesh::Box(Vec3(0.2f));
    const Color colours[] = {{0.9f, 0.8f, 0.6f, 1}, {0.7f, 0.4f, 0.3f, 1}, {0.5f, 0.6f, 0.4f, 1}};
    for (int i = 0; i < 500; ++i) {
        Node& node = Node::Create("Part");
        // Lays the parts out in 25 columns and 20 rows. The last, i = 499, is column 24 and row
        // 19, at x = 24 * 0.2 - 2.4 = 2.4 and y = 19 * 0.24 - 2.4 = 2.16, the point sampled at the
        // end.
        node.localPosition =
            Vec3(static_cast<float>(i % 25) * 0.2f - 2.4f, static_cast<float>(i / 25) * 0.24f - 2.4f, 0);
        auto& renderer = node.AddComponent<engine::MeshRenderer>();
        renderer.mesh = mesh;
        auto material = engine::Material::Create(engine::Shader::Lit, "Part");
        material->SetColor(colours[i % 3]);
        renderer.SetSharedMaterial(material);
    }
    Draw();
    const app::gl::FrameStats& stats = window->renderer().lastFrame();
    EXPECT_EQ(stats.items, 500);
    EXPECT_LE(stats.drawCalls, 6) << "sky, ground shade and one batch";
    const engine::Bitmap screen = Screen();
    EXPECT_GT(Distance(PixelAt(screen, Seen(camera, Vec3(2.4f, 2.16f, 0))), ToRgba8(Sky)), 30) << "the last part";
}

// The ground darkens around what stands on it. The picture of that shade is drawn again only
// when something standing moved: a frame where nothing did keeps it, and a moved tower takes its
// shade along.
TEST_F(GlRenderBackendTest, TheGroundShadeFollowsWhatStandsOnItAndIsKeptWhileNothingMoves) {
    engine::Camera& camera = LevelCamera();
    camera.node().localPosition = Vec3(0, 10, 0);
    camera.node().localRotation = glm::quat(glm::radians(Vec3(90, 0, 0)));  // looking straight down
    // The lawn's top is at y 0.05, and the tower, 2 high and centred at 1.05, starts exactly
    // there.
    Solid("Lawn", Vec3(0, 0, 0), Vec3(9, 0.1f, 9), Color{0.66f, 0.79f, 0.54f, 1});
    Node& tower = Solid("Tower", Vec3(-2, 1.05f, 0), Vec3(1, 2, 1), Color{0.9f, 0.8f, 0.6f, 1});
    const auto shadeAt = [&](const engine::Bitmap& screen, Vec3 at) { return PixelAt(screen, Seen(camera, at)); };

    Draw();
    // The baseline for the two frames below: this first frame has to draw the shade, so its count
    // includes those passes.
    const int firstCalls = window->renderer().lastFrame().drawCalls;
    const engine::Bitmap first = Screen();
    // A spot far from both places where the tower stands, used as the unshaded lawn colour.
    const engine::Rgba8 open = shadeAt(first, Vec3(3, 0.05f, 3));
    // The tower's side is at x = -2 + 0.5 = -1.5, so this point lies 0.04 beyond it. Seen straight
    // down without perspective, the tower does not cover it.
    EXPECT_GT(Distance(shadeAt(first, Vec3(-1.46f, 0.05f, 0)), open), 6) << "shade beside the tower";

    Draw();
    EXPECT_EQ(window->renderer().lastFrame().drawCalls, firstCalls - 3) << "the kept shade: no cover, no blur";
    // Reusing the shade must not change the picture by a single pixel.
    EXPECT_EQ(Screen().pixels, first.pixels);

    // Mirrors the tower to x = 2, so its near side is at 1.5 and the point at 1.46 takes over the
    // role of the one at -1.46.
    tower.localPosition = Vec3(2, 1.05f, 0);
    Draw();
    EXPECT_EQ(window->renderer().lastFrame().drawCalls, firstCalls) << "drawn again after the move";
    const engine::Bitmap moved = Screen();
    EXPECT_LE(Distance(shadeAt(moved, Vec3(-1.46f, 0.05f, 0)), open), 2) << "no shade where the tower was";
    EXPECT_GT(Distance(shadeAt(moved, Vec3(1.46f, 0.05f, 0)), open), 6) << "shade beside it now";
}

}  // namespace
}  // namespace app_test
