/*
 * Swipes, scripted turns and game events are sent to a section's turning control, and its facing
 * and yaw are read back. A turn has two stages: rawDirection changes as soon as it starts, while
 * currentDirection is checked after it has settled, when finishRotate is true again. The tests
 * therefore wait 0.6 seconds, longer than a turn takes, before judging the result. Lock and
 * Instance() belong to the class rather than to one control, so they affect whichever control is
 * in use.
 */
#include "game/building/HouseController.h"

#include "engine/core/Rotation.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/core/MyEvent.h"
#include "tests/game/support/GameWorld.h"

#include <gtest/gtest.h>

namespace {

using game::Direction;
using game::HouseController;

constexpr engine::Vec2 Start{500, 600};

/// One section with its turning control, facing N.
class TurnWorld : public testing_support::GameWorld {
public:
    explicit TurnWorld(bool hasEvent = true) {
        engine::SceneManager::Register("Turn", [this, hasEvent](engine::Scene& scene) {
            HouseController& c = scene.CreateNode("Section").AddComponent<HouseController>();
            c.hasEvent = hasEvent;
            control = &c;
        });
        engine::SceneManager::LoadScene("Turn");
        Step(2);
    }
    /// Drags one finger sideways by dx pixels (right is positive) over a few frames and keeps holding.
    void Hold(float dx, int finger = 0) {
        Touch().Press(finger, Start).MoveTo(finger, Start + engine::Vec2(dx, 0), 4);
        // Six frames cover the press and the four frames of movement. The finger stays down, so a
        // test that wants a new press must release it first.
        Step(6);
    }
    float Yaw() { return control->node().eulerAngles().y; }

    engine::Handle<HouseController> control;
};

TEST(HouseControllerTest, SwipeBeyondRangeTurnsAQuarterOncePerPress) {
    struct Row {
        float dx;
        Direction facing;  // once the turn has settled
    };
    // The range is exclusive on both sides: 100 pixels leave the section at N, while 101 turn it
    // to E and -101 to W.
    for (const Row& r :
         {Row{100, Direction::N}, Row{-100, Direction::N}, Row{101, Direction::E}, Row{-101, Direction::W}}) {
        SCOPED_TRACE(testing::Message() << "dx " << r.dx);
        TurnWorld world;
        world.Hold(r.dx);
        world.StepSeconds(0.6);
        EXPECT_EQ(world.control->currentDirection, r.facing);
        if (r.facing == Direction::N) continue;
        // Going on with the same press turns no further.
        world.Touch().MoveTo(0, Start + engine::Vec2(3 * r.dx, 0), 4);
        world.StepSeconds(0.8);
        EXPECT_EQ(world.control->currentDirection, r.facing);
        // Only lifting the finger makes the control ready for another turn. The two frames let the
        // release be handled before Hold presses again.
        world.Touch().Release(0);
        world.Step(2);
        world.Hold(r.dx);
        world.StepSeconds(0.6);
        EXPECT_NE(world.control->currentDirection, r.facing) << "a new press turns again";
    }
}

TEST(HouseControllerTest, TurningRightFromNorthLandsExactlyOnEast) {
    TurnWorld world;
    world.Hold(101);
    // The target facing is known while the section is still moving, so rawDirection alone doesn't
    // show that a turn has ended.
    EXPECT_EQ(world.control->rawDirection, Direction::E);
    EXPECT_FALSE(world.control->finishRotate);
    world.StepSeconds(0.6);
    EXPECT_TRUE(world.control->finishRotate);
    EXPECT_EQ(world.control->currentDirection, Direction::E);
    // The spot's right axis must match a copy built at -90 exactly, or a drop fails.
    EXPECT_LT(glm::length(world.control->node().right() - engine::Vec3(0, 0, 1)), 1e-5f);
    // A yaw of -90 reads back as 270 in the range from 0 to 360, so E is 270 here.
    EXPECT_FLOAT_EQ(world.Yaw(), 270.0f);
}

TEST(HouseControllerTest, NoTurnWithTwoFingersWhileTurningOrWhileAPartFlies) {
    {
        SCOPED_TRACE("two fingers");
        TurnWorld world;
        // Both fingers are down before the first one moves, so the 150 pixels, though beyond the
        // range, never count as a one-finger swipe.
        world.Touch().Press(0, Start).Press(1, {200, 200}).MoveTo(0, Start + engine::Vec2(-150, 0), 4);
        world.StepSeconds(0.8);
        EXPECT_EQ(world.Yaw(), 0.0f);
    }
    {
        SCOPED_TRACE("a second swipe while the first turn runs");
        TurnWorld world;
        world.Hold(-150);
        world.Touch().Release(0);
        world.Step(2);
        // This swipe comes a few frames after the first, before that turn has ended. If it were
        // kept for later, the section would go on past W.
        world.Hold(-150);
        world.StepSeconds(0.6);
        EXPECT_EQ(world.control->currentDirection, Direction::W);
    }
    {
        SCOPED_TRACE("a part flies in");
        TurnWorld world;
        game::MyEvent::OnEvent(game::MyEventType::OnStartPutObject);
        world.Hold(-150);
        world.StepSeconds(0.6);
        EXPECT_EQ(world.Yaw(), 0.0f);
        // The finger is lifted while the part is still flying, so the swipe after
        // OnPutObjectComplete is a fresh press and not the rest of the refused one.
        world.Touch().Release(0);
        game::MyEvent::OnEvent(game::MyEventType::OnPutObjectComplete);
        world.Step(2);
        world.Hold(-150);
        world.StepSeconds(0.6);
        EXPECT_EQ(world.control->currentDirection, Direction::W);
    }
    {
        SCOPED_TRACE("locked");
        TurnWorld world;
        HouseController::Lock = true;
        world.Hold(-150);
        world.StepSeconds(0.6);
        EXPECT_EQ(world.Yaw(), 0.0f);
    }
}

TEST(HouseControllerTest, SwipeToTheFacingItHasStillTakesATurnThenCallsBack) {
    TurnWorld world;
    int called = 0;
    // There is no angle to cover from N to N, yet the callback must wait for the normal duration:
    // not called at 0.4 seconds, called once by 0.6.
    world.control->SwipeTo(Direction::N, [&called] { ++called; });
    world.StepSeconds(0.4);
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(world.control->finishRotate);
    world.StepSeconds(0.2);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(world.control->finishRotate);
    EXPECT_EQ(world.control->currentDirection, Direction::N);

    // Half a turn is given the same 0.6 seconds as a quarter, so the duration doesn't grow with
    // the angle.
    world.control->SwipeTo(Direction::S, [&called] { ++called; });
    world.StepSeconds(0.6);
    EXPECT_EQ(called, 2);
    EXPECT_EQ(world.control->currentDirection, Direction::S);
    EXPECT_FLOAT_EQ(world.Yaw(), 180.0f);
}

TEST(HouseControllerTest, EnablingASectionMakesItsControlTheCurrentOne) {
    TurnWorld world;
    HouseController& other = world.control->node().scene().CreateNode("Other").AddComponent<HouseController>();
    EXPECT_EQ(HouseController::Instance(), &other);
    // The control is already enabled, so it has to be switched off first for the second call to
    // count as enabling and take Instance() back from the other section.
    world.control->SetEnabled(false);
    world.control->SetEnabled(true);
    EXPECT_EQ(HouseController::Instance(), world.control.Get());
    // Busy and free again act on the current control, whichever control subscribed.
    game::MyEvent::OnEvent(game::MyEventType::OnStartPutObject);
    EXPECT_FALSE(world.control->isDone);
    EXPECT_TRUE(other.isDone);
}

}  // namespace
