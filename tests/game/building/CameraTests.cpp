/*
 * Plays scripted touches against a small scene and checks how the orbit, free camera, pan and
 * close-up components move its pivot and orthographic camera. Each test builds its own
 * CameraWorld, whose constructor loads the scene and runs two frames, then queues touches, steps
 * enough frames to play them, and reads back the pivot's rotation or the camera's size. The
 * component under test is either the orbit that the scene already holds or one that the test adds.
 */
#include "game/building/CameraController.h"
#include "game/building/CameraRotate.h"
#include "game/building/CameraSwipe.h"
#include "game/building/ZoomEvent.h"

#include "engine/core/Rotation.h"
#include "engine/render/Camera.h"
#include "game/building/HouseGenerator.h"
#include "tests/game/support/GameWorld.h"

#include <gtest/gtest.h>

namespace {

/// A camera on a pivot, as the level scene has it, and a generator facing the finished side S.
class CameraWorld : public testing_support::GameWorld {
public:
    // The builder lambda fills the three handles through this, so they are usable only once
    // LoadScene has run it. The two frames after that let the components start before a test
    // touches them.
    CameraWorld() {
        engine::Screen::SetSize(720, 1280);
        engine::SceneManager::Register("View", [this](engine::Scene& scene) {
            scene.CreateNode("Generator").AddComponent<game::HouseGenerator>().completeDirection = game::Direction::S;
            engine::Node& p = scene.CreateNode("Pivot");
            p.localRotation = engine::EulerRotation(0, 40, 0);
            pivot = &p;
            orbit = &p.AddComponent<game::CameraRotate>();
            orbit->target = &p;
            engine::Node& eye = p.CreateChild("Main Camera");
            eye.tag = std::string(engine::Camera::MainCameraTag);
            eye.localRotation = engine::EulerRotation(30, 0, 0);
            camera = &eye.AddComponent<engine::Camera>();
            camera->orthographic = true;
            camera->orthographicSize = 6;
        });
        engine::SceneManager::LoadScene("View");
        Step(2);
    }
    float Yaw() { return pivot->eulerAngles().y; }

    engine::Handle<engine::Node> pivot;
    engine::Handle<game::CameraRotate> orbit;
    engine::Handle<engine::Camera> camera;
};

TEST(CameraRotateTest, AimsAtTheShowSideSpinsAndSettlesAfterADrag) {
    CameraWorld world;
    world.orbit->OnComplete();
    EXPECT_FLOAT_EQ(world.Yaw(), 135.0f);  // 315 - 180
    world.StepSeconds(2.0);
    // Two seconds at 2.5 degrees a second add 5 to the 135 set by OnComplete, which gives 140.
    EXPECT_NEAR(world.Yaw(), 140.0f, 0.1f) << "2.5 degrees a second";

    // The finger goes 200 pixels sideways and 240 vertically, so the drag changes the pitch too
    // and the limits below are put to use. It is still down during the checks, as the release
    // comes later.
    world.Touch().Press(0, {360, 640}).MoveTo(0, {560, 400}, 20);
    world.Step(22);
    EXPECT_FALSE(world.orbit->autoRotation);
    const engine::Vec3 dragged = world.pivot->eulerAngles();
    EXPECT_GT(dragged.y, 141.0f) << "a drag to the right turns the view round";
    EXPECT_LE(world.orbit->targetRotation.x, game::CameraRotate::MaxPitch);
    EXPECT_GE(world.orbit->targetRotation.x, game::CameraRotate::MinPitch);
    world.Touch().Release(0);
    world.StepSeconds(4.0);
    EXPECT_TRUE(world.orbit->autoRotation) << "settled, so the slow spin resumes";
}

TEST(CameraRotateTest, TwoFingersOrAClearedFlagKeepTheOrbitStill) {
    CameraWorld world;
    world.orbit->canRotate = false;
    const float still = world.Yaw();
    world.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(world.Yaw(), still);
    world.orbit->canRotate = true;
    // Without And() the presses fall on successive frames, so one finger is alone for a moment.
    // The tolerance of 0.05 degrees equals 0.02 seconds of spin; a whole second would add 2.5 and
    // fail.
    world.Touch().Press(0, {300, 600}).Press(1, {420, 700});
    world.StepSeconds(1.0);
    EXPECT_NEAR(world.Yaw(), still, 0.05f) << "only the frame before the second finger spins";
}

TEST(CameraControllerTest, PitchBelowTheHorizonStaysWithinTheLimits) {
    CameraWorld world;
    auto& free = world.pivot->AddComponent<game::CameraController>();
    free.minX = -20;
    free.maxX = 40;
    free.defaultSpeed = 0;
    free.cam = world.camera;
    world.pivot->SetRotation(engine::EulerRotation(-10, 40, 0));
    world.Step(3);
    const float pitch = world.pivot->eulerAngles().x;
    // Euler angles may read back as 350 for a pitch of -10. Compared raw, 350 exceeds maxX = 40,
    // so the value is brought back to the signed range first: 350 - 360 = -10.
    EXPECT_NEAR(pitch > 180 ? pitch - 360 : pitch, -10.0f, 0.01f) << "not thrown up to the upper limit";

    // And() lets both fingers move during the same frames. Their gap grows from 100 pixels (300 to
    // 400) to 200 (250 to 450).
    world.Touch().Press(0, {300, 600}).Press(1, {400, 600}).MoveTo(0, {250, 600}, 5).And().MoveTo(1, {450, 600}, 5);
    world.Step(8);
    EXPECT_LT(world.camera->orthographicSize, 6.0f) << "spreading two fingers zooms in";
    EXPECT_GE(world.camera->orthographicSize, free.clampSizeCam.x);
}

TEST(CameraSwipeTest, OneFingerPansTheCameraAgainstTheFinger) {
    CameraWorld world;
    auto& pan = world.pivot->AddComponent<game::CameraSwipe>();
    pan.camera = world.pivot;
    const engine::Vec3 before = world.pivot->position();
    world.Touch().Press(0, {300, 600}).MoveTo(0, {400, 600}, 5);
    world.Step(7);
    const engine::Vec3 moved = world.pivot->position() - before;
    EXPECT_LT(glm::dot(moved, world.pivot->right()), 0.0f) << "the picture follows the finger";
}

TEST(ZoomEventTest, CloseUpReturnsToTheDefaultViewAfterFiveSeconds) {
    CameraWorld world;
    // The pivot's own orbit is switched off, as its spin would spoil the exact yaw of 90 below.
    // ZoomEvent's effect on canRotate is read from a second CameraRotate on the camera's node.
    world.orbit->SetEnabled(false);
    auto& zoom = world.camera->node().AddComponent<game::ZoomEvent>();
    world.camera->node().AddComponent<game::CameraRotate>().target = world.pivot;
    zoom.cam = world.camera;
    zoom.rotY = 90;
    world.Step();
    zoom.Zoom(3);
    world.StepSeconds(1.1);
    EXPECT_FLOAT_EQ(world.camera->orthographicSize, 3.0f);
    EXPECT_FLOAT_EQ(world.Yaw(), 90.0f);
    EXPECT_FALSE(world.camera->node().GetComponent<game::CameraRotate>()->canRotate);
    world.StepSeconds(5.0);
    EXPECT_FLOAT_EQ(world.camera->orthographicSize, 6.0f);
    EXPECT_TRUE(world.camera->node().GetComponent<game::CameraRotate>()->canRotate);
}

}  // namespace
