// Cameras: the pointer-to-world mapping the drag follows, the world-to-screen mapping of flying
// icons, the matrices the back-end draws with, and which camera is the main one.

#include "engine/core/Rotation.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <glm/gtx/string_cast.hpp>

namespace {

using engine::Camera;
using engine::Node;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// The tolerance bounds the length of the difference vector, not each component, and is in the
// units of the values compared: world units for positions, pixels for the x and y of screen
// points. A NaN makes the comparison false, so it fails the check.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance) {
    EXPECT_LT(glm::length(actual - expected), tolerance)
        << glm::to_string(actual) << " vs " << glm::to_string(expected);
}

// The node goes into the current world, so a TestWorld has to exist before the call and outlive
// the returned reference. Angles are in degrees.
Camera& MakeCamera(const char* name, Vec3 position, Vec3 euler) {
    Node& node = Node::Create(name);
    node.localPosition = position;
    node.SetEulerAngles(euler);
    return node.AddComponent<Camera>();
}

TEST(CameraTest, OrthographicScreenWorldRoundTrips) {
    struct Row {
        int width, height;
        float size;
        Vec3 position, euler;
    };
    // The second size is chosen by half-width: 1080 / 1920 is 0.5625, so a half-height of 4.75 /
    // 0.5625 = 8.44 shows 4.75 units to each side. The other rows add a landscape screen, a square
    // one and a roll about the view axis.
    const Row rows[] = {
        {720, 1280, 8.44f, {0, 5, -20}, {0, 0, 0}},
        {1080, 1920, 4.75f / 0.5625f, {3, 10, -3}, {30, -45, 0}},
        {1920, 1080, 2.5f, {-4, 0, 9}, {0, 90, 0}},
        {800, 800, 12.0f, {0, 0, 0}, {10, 200, 15}},
    };
    // z is the distance along the camera's forward axis. One point lies behind the camera (-2) and
    // one outside the narrower screens (x = 1500), because an orthographic mapping can be inverted
    // there too.
    const Vec3 screenPoints[] = {{0, 0, 0}, {360, 640, 0}, {100, 1200, 5}, {719, 3, -2}, {1500, 900, 40}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << "x" << row.height << " size " << row.size);
        testing_support::TestWorld world;
        engine::Screen::SetSize(row.width, row.height);
        Camera& camera = MakeCamera("Level Camera", row.position, row.euler);
        camera.orthographic = true;
        camera.orthographicSize = row.size;
        const Node& eye = camera.node();
        const float aspect = static_cast<float>(row.width) / static_cast<float>(row.height);
        EXPECT_FLOAT_EQ(camera.aspect(), aspect);

        // The screen's centre is the camera itself, its top-right corner half a view up and right.
        ExpectNear(camera.ScreenToWorldPoint({row.width / 2.0f, row.height / 2.0f, 0}), eye.position(), 1e-4f);
        // orthographicSize is half the visible height. In the first row the corner lies 8.44 up
        // and 8.44 * 0.5625 = 4.7475 to the right of the eye.
        ExpectNear(camera.ScreenToWorldPoint({float(row.width), float(row.height), 0}),
                   eye.position() + eye.right() * (row.size * aspect) + eye.up() * row.size, 1e-3f);
        ExpectNear(camera.ScreenToWorldPoint({row.width / 2.0f, row.height / 2.0f, 5}),
                   eye.position() + eye.forward() * 5.0f, 1e-4f);

        for (const Vec3& screen : screenPoints) {
            SCOPED_TRACE(glm::to_string(screen));
            const Vec3 worldPoint = camera.ScreenToWorldPoint(screen);
            ExpectNear(camera.WorldToScreenPoint(worldPoint), screen, 2e-2f);
        }
        // Moving one pixel right moves size * aspect * 2 / width along the camera's right axis.
        const Vec3 step = camera.ScreenToWorldPoint({11, 0, 0}) - camera.ScreenToWorldPoint({10, 0, 0});
        // First row: 2 * 8.44 * 0.5625 / 720 is about 0.0132 units, the same as 2 * 8.44 / 1280
        // vertically, so pixels are square.
        ExpectNear(step, eye.right() * (2 * row.size * aspect / row.width), 1e-4f);
    }
}

TEST(CameraTest, PerspectiveScreenWorldRoundTrips) {
    testing_support::TestWorld world;
    engine::Screen::SetSize(1080, 1920);
    Camera& camera = MakeCamera("Interface Camera", {1, 2, -10}, {5, 20, 0});
    camera.fieldOfView = 60;
    const Node& eye = camera.node();
    // fieldOfView is the full vertical angle, so half of 60 degrees spans tan(30) * 10 = 5.77
    // units upwards at depth 10, and 5.77 * 0.5625 = 3.25 sideways.
    const float halfHeight = std::tan(glm::radians(30.0f)) * 10.0f;
    ExpectNear(camera.ScreenToWorldPoint({1080, 1920, 10}),
               eye.position() + eye.forward() * 10.0f + eye.up() * halfHeight + eye.right() * (halfHeight * 0.5625f),
               1e-3f);
    // Depths stay above zero: in perspective every pixel at depth 0 falls on the eye itself and
    // could not be mapped back.
    for (const Vec3& screen : {Vec3(0, 0, 10), Vec3(540, 960, 3), Vec3(1000, 100, 25)}) {
        SCOPED_TRACE(glm::to_string(screen));
        ExpectNear(camera.WorldToScreenPoint(camera.ScreenToWorldPoint(screen)), screen, 2e-2f);
        // The ray through a pixel passes through that pixel's points at every depth.
        const engine::Ray ray = camera.ScreenPointToRay(Vec2(screen));
        const Vec3 target = camera.ScreenToWorldPoint(screen);
        const Vec3 offset = target - ray.origin;
        // Only the direction is compared, so the ray may start anywhere on the line before the
        // point, but its direction must have unit length.
        ExpectNear(glm::normalize(offset), ray.direction, 1e-4f);
    }
}

TEST(CameraTest, MatricesAgreeWithTheScreenMapping) {
    // What the back-end draws at a pixel must be what ScreenToWorldPoint says is there.
    for (const bool orthographic : {true, false}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        testing_support::TestWorld world;
        engine::Screen::SetSize(720, 1280);
        Camera& camera = MakeCamera("Camera", {2, 8, -12}, {25, -30, 5});
        camera.orthographic = orthographic;
        camera.orthographicSize = 6;
        const engine::Mat4 viewProjection = camera.projectionMatrix() * camera.viewMatrix();
        for (const Vec3& screen : {Vec3(0, 0, 1), Vec3(360, 640, 20), Vec3(700, 1000, 100)}) {
            SCOPED_TRACE(glm::to_string(screen));
            const Vec4 clip = viewProjection * Vec4(camera.ScreenToWorldPoint(screen), 1.0f);
            // In perspective w grows with depth; in orthographic it is 1 and the division changes
            // nothing.
            const Vec3 ndc = Vec3(clip) / clip.w;
            // Pixels 0 to 720 map to -1 to 1: x = 360 gives 0, x = 700 gives 0.944. y runs upwards
            // in both spaces, so there is no flip.
            EXPECT_NEAR(ndc.x, 2 * screen.x / 720 - 1, 1e-4f);
            EXPECT_NEAR(ndc.y, 2 * screen.y / 1280 - 1, 1e-4f);
            EXPECT_GT(ndc.z, -1.0f);  // between the near and the far plane
            EXPECT_LT(ndc.z, 1.0f);
        }
    }
}

TEST(CameraTest, TargetTextureSetsTheAspect) {
    testing_support::TestWorld world;
    engine::Screen::SetSize(720, 1280);
    Camera& camera = MakeCamera("Snapshot Camera", {0, 0, 0}, {0, 0, 0});
    camera.orthographic = true;
    camera.orthographicSize = 1;
    // The texture's 400 / 200 replaces the screen's 720 / 1280, so with size 1 the view reaches 2
    // units right and 1 up, and pixel coordinates run to 400 and 200.
    camera.targetTexture = std::make_shared<engine::RenderTexture>("Snapshot", 400, 200);
    EXPECT_EQ(camera.pixelWidth(), 400);
    EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);
    ExpectNear(camera.ScreenToWorldPoint({400, 200, 0}), {2, 1, 0}, 1e-5f);
}

TEST(CameraTest, MainCameraIsTheFirstEnabledTaggedOneInSceneOrder) {
    testing_support::TestWorld world;
    EXPECT_EQ(Camera::main(), nullptr);

    Camera& untagged = MakeCamera("Plain", {}, {});
    Camera& later = MakeCamera("Later", {}, {});
    Camera& earlier = MakeCamera("Earlier", {}, {});
    Node& hiddenRig = Node::Create("Hidden Rig");
    Camera& hidden = hiddenRig.CreateChild("Hidden").AddComponent<Camera>();
    for (Camera* camera : {&later, &earlier, &hidden}) camera->node().tag = std::string(Camera::MainCameraTag);
    // Scene order is now Hidden Rig, Plain, Later, Earlier. Hidden is the first tagged camera, but
    // its parent is inactive, so Later wins.
    hiddenRig.SetSiblingIndex(0);
    hiddenRig.SetActive(false);
    EXPECT_EQ(Camera::main(), &later);

    earlier.node().SetSiblingIndex(0);  // now first in the scene, though created last
    EXPECT_EQ(Camera::main(), &earlier);
    earlier.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &later);
    later.node().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // Earlier is still disabled and Later inactive, so activating the parent leaves its child as
    // the only candidate.
    hiddenRig.SetActive(true);
    EXPECT_EQ(Camera::main(), &hidden);

    // Loaded scenes come before the nodes kept across loads.
    engine::SceneManager::KeepAcrossLoads(hiddenRig);
    earlier.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &earlier);
    (void)untagged;
}

}  // namespace
