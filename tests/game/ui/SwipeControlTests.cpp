/*
 * Drives a three-page pager with scripted touches and button clicks and checks where its strip
 * comes to rest. The fixture builds the scene in code, keeps a handle to the control and collects
 * the pages it reports. A drag takes the control from Idle through Dragging to Settling and back
 * to Idle, while a step button goes straight to Settling. Page and strip checks are made once Idle
 * is reached, except where a test looks at the movement itself.
 */
#include "game/ui/SwipeControl.h"

#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/support/GameWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr float PageWidth = 1000;
constexpr int Pages = 3;

// A 1080 x 1920 screen with a pager of three 1000-unit pages in its middle, a step button on each
// side and a cover over its right end that is not part of it. Frames are 1/60 s.
class SwipeControlTest : public testing::Test {
protected:
    SwipeControlTest() {
        engine::Screen::SetSize(1080, 1920);
        engine::SceneManager::Register("Store", [this](engine::Scene& scene) {
            engine::Node& canvas = scene.CreateNode("Canvas");
            canvas.AddComponent<engine::Canvas>();
            engine::Node& frame = canvas.CreateChild("Pager");
            // Centred on the screen, the pager covers x 40 to 1040 and y 760 to 1160, which the
            // touch points in the tests rely on.
            engine::RectTransform::Of(frame).SetSizeDelta({PageWidth, 400});
            frame.AddComponent<engine::Image>();
            engine::Node& strip = frame.CreateChild("Strip");
            engine::RectTransform::Of(strip).SetSizeDelta({PageWidth, 400});
            for (const char* name : {"Previous", "Next"}) {
                engine::Node& step = canvas.CreateChild(name);
                engine::RectTransform::Of(step).SetAnchoredPosition({0, -600});
                step.AddComponent<engine::Image>();
                step.AddComponent<engine::Button>();
            }
            engine::Node& cover = canvas.CreateChild("Cover");
            engine::RectTransform& coverRect = engine::RectTransform::Of(cover);
            coverRect.SetSizeDelta({100, 100});
            // 400 units right of the centre is x 940, so the cover takes presses from x 890 to
            // 990. It is a child of the canvas and not of the pager, and is created later, so it
            // lies on top.
            coverRect.SetAnchoredPosition({400, 0});
            cover.AddComponent<engine::Image>();
            auto& control = frame.AddComponent<game::SwipeControl>();
            control.parent = &engine::RectTransform::Of(frame);
            control.stripRect = &engine::RectTransform::Of(strip);
            control.previous = canvas.FindChild("Previous")->GetComponent<engine::Button>();
            control.next = canvas.FindChild("Next")->GetComponent<engine::Button>();
            control.Initialize();
            // Gives pages at 0, 1000 and 2000. The strip moves the opposite way, so page 2 shows
            // when its x is -2000.
            for (int page = 0; page < Pages; ++page)
                control.AddPagePosition({PageWidth * static_cast<float>(page), 0, 0});
            // Added before the first frame, so the report of the opening page is caught too.
            control.onPageSelected.AddListener([this](int page) { reported.push_back(page); });
            pager = &control;
        });
        engine::SceneManager::LoadScene("Store");
        world.Step(2);
    }
    float StripX() const { return pager->stripRect->anchoredPosition().x; }
    /// Plays a finger from the middle of the pager `dx` pixels sideways over `frames` frames, then
    /// lets the pages settle.
    void Drag(float dx, int frames, engine::Vec2 from = {540, 960}) {
        world.Touch().Press(0, from).MoveTo(0, from + engine::Vec2(dx, 0), frames).Release(0);
        // One frame for the press, `frames` for the movement and one for the release, with one to
        // spare.
        for (int i = 0; i < frames + 3; ++i) world.Step();
        Settle();
    }
    void Settle() {
        // Gives up after 300 frames, five seconds, so a pager that doesn't settle fails the
        // assertion below instead of hanging. That assertion leaves this helper but not the test
        // that called it.
        for (int i = 0; i < 300 && pager->state() != game::SwipeControl::State::Idle; ++i) world.Step();
        ASSERT_EQ(pager->state(), game::SwipeControl::State::Idle);
    }

    testing_support::GameWorld world;
    engine::Handle<game::SwipeControl> pager;
    std::vector<int> reported;
};

TEST_F(SwipeControlTest, QuickFlicksStepOnePageAndSlowReleasesSettleOnTheNearest) {
    // Five frames last about 0.08 s and count as quick; 40 frames last about 0.67 s and count as
    // slow. A quick move of 108 pixels is exactly 10% of 1080 and so too short. A slow drag of 700
    // from page 2 leaves the strip at -2000 + 700 = -1300, nearest to -1000, which is page 1.
    struct Row {
        const char* what;
        int startPage;
        float dx;
        int frames;
        int endPage;
    };
    // A quick flick is a release within 0.3 s; it must travel more than 10% of the 1080-pixel screen.
    const Row rows[] = {
        {"quick flick left", 0, -300, 5, 1},
        {"quick flick right", 1, 300, 5, 0},
        {"quick flick right on the first page", 0, 300, 5, 0},
        {"quick flick left on the last page", 2, -300, 5, 2},
        {"quick flick of only 10% of the screen", 0, -108, 5, 0},
        {"slow drag a little way", 0, -300, 40, 0},
        {"slow drag past half a page", 0, -700, 40, 1},
        {"slow drag back past half a page", 2, 700, 40, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        pager->GotoPage(row.startPage);
        // Cleared after the jump to the start page, so that what is left comes from the drag
        // alone.
        reported.clear();
        Drag(row.dx, row.frames);
        EXPECT_EQ(pager->currentPage(), row.endPage);
        EXPECT_FLOAT_EQ(StripX(), -PageWidth * static_cast<float>(row.endPage)) << "exactly on the page";
        // A drag that ends on the page it began on is reported too, and just once: the flick right
        // on the first page expects {0}.
        EXPECT_EQ(reported, std::vector<int>{row.endPage}) << "reports the page it settles on";
    }
}

TEST_F(SwipeControlTest, TheStripFollowsTheFingerThenSlidesHomeOverSeveralFrames) {
    world.Touch().Press(0, {540, 960}).MoveTo(0, {440, 960}, 10);
    // One frame for the press and ten for the movement. There is no release yet, so the strip has
    // the full 100 pixels and no slide has begun.
    world.Step(11);
    EXPECT_NEAR(StripX(), -100, 1e-3f) << "only sideways, with the finger";
    EXPECT_EQ(pager->state(), game::SwipeControl::State::Dragging);
    world.Touch().Release(0);
    // Enough frames for the release to arrive and the slide to begin, but too few for it to end.
    world.Step(2);
    EXPECT_EQ(pager->state(), game::SwipeControl::State::Settling);
    const float early = StripX();
    EXPECT_LT(early, 0.0f);
    EXPECT_GT(early, -100.0f) << "a slide, not a jump";
    Settle();
    EXPECT_FLOAT_EQ(StripX(), 0.0f);
}

TEST_F(SwipeControlTest, PressesOutsideThePagerOrOnACoverDoNotDrag) {
    // The first point is 540 pixels from the pager's centre line, beyond its half height of 200.
    // The second is the middle of the cover. Both use a flick that would turn the page if it began
    // on the pager.
    for (const engine::Vec2 from : {engine::Vec2{540, 1500}, engine::Vec2{940, 960}}) {
        SCOPED_TRACE(testing::Message() << from.x << ", " << from.y);
        Drag(-300, 5, from);
        EXPECT_EQ(pager->currentPage(), 0);
        EXPECT_FLOAT_EQ(StripX(), 0.0f);
    }
}

TEST_F(SwipeControlTest, StepButtonsSlideOnePageAndShowOnlyWhereTheyLead) {
    const engine::Node& previous = pager->previous->node();
    const engine::Node& next = pager->next->node();
    EXPECT_EQ(reported, std::vector<int>{0}) << "the first page is reported after the first frame";
    EXPECT_FALSE(previous.activeSelf());
    EXPECT_TRUE(next.activeSelf());
    // Invoked directly, without a touch, so this checks the step and not the hit test.
    pager->next->onClick.Invoke();
    world.Step();
    EXPECT_EQ(pager->state(), game::SwipeControl::State::Settling);
    Settle();
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_FLOAT_EQ(StripX(), -PageWidth);
    EXPECT_TRUE(previous.activeSelf());
    pager->next->onClick.Invoke();
    Settle();
    EXPECT_FALSE(next.activeSelf()) << "nothing after the last page";
    // Pages count from 0, so 3 is past the end, and 2 is where the pager already stands. No frame
    // is stepped before the check, so a slide begun by either call would show.
    pager->SwipeToPage(3);
    pager->SwipeToPage(2);
    EXPECT_EQ(pager->state(), game::SwipeControl::State::Idle) << "no page beyond, and the current one is no move";
    EXPECT_EQ(pager->currentPage(), 2);
}

}  // namespace
