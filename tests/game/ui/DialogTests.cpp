/*
 * Checks the timing of two kinds of dialog frame by frame: a holder that pops and shrinks a child
 * panel, and a sheet that animates itself and raises events. The fixture builds both in one scene
 * and keeps handles to them. The tests open or close a dialog, step an exact number of frames and
 * look at scale, visibility and event counts. The counts depend on the 1/60 s frame, so another
 * frame length would move the checks.
 */
#include "game/ui/Dialog.h"

#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/TransitionDialog.h"
#include "tests/game/support/GameWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Frames of 1/60 s: the 0.1 s pop and shrink take six frames.
class DialogTest : public testing::Test {
protected:
    DialogTest() {
        engine::Screen::SetSize(1080, 1920);
        engine::SceneManager::Register("Menu", [this](engine::Scene& scene) {
            engine::Node& canvas = scene.CreateNode("Canvas");
            canvas.AddComponent<engine::Canvas>();
            // The dialog component sits on the holder and not on the panel it hides, so the holder
            // stays active while the panel is away.
            engine::Node& holder = canvas.CreateChild("ConfirmDialog");
            engine::Node& shown = holder.CreateChild("Panel");
            engine::RectTransform::Of(shown).SetSizeDelta({600, 400});
            shown.AddComponent<engine::Image>();
            engine::Node& close = shown.CreateChild("Close");
            engine::RectTransform::Of(close).SetSizeDelta({200, 100});
            close.AddComponent<engine::Image>();
            closeButton = &close.AddComponent<engine::Button>();
            game::Dialog& created = holder.AddComponent<game::Dialog>();
            created.panel = &shown;
            created.isInstance = true;
            dialog = &created;
            panel = &shown;
            engine::Node& sheet = canvas.CreateChild("Sheet");
            engine::RectTransform::Of(sheet).SetSizeDelta({600, 400});
            sheet.AddComponent<engine::Image>();
            transition = &sheet.AddComponent<game::TransitionDialog>();
            engine::Node& cancel = sheet.CreateChild("Cancel");
            transition->cancelButton = &cancel;
            // The wait before the cancel button appears; the sheet itself starts hidden until a
            // test opens it.
            transition->time = 0.5f;
            sheet.SetActive(false);
        });
        engine::SceneManager::LoadScene("Menu");
        world.Step();
    }
    float Scale() const { return panel->localScale.value().x; }
    // Measured at the moment of the call, so it follows whatever scale the panel has then.
    engine::Vec2 CloseCentre() const {
        const engine::RectTransform& rect = engine::RectTransform::Of(closeButton->node());
        return rect.LocalToScreen(rect.rect().center());
    }

    testing_support::GameWorld world;
    engine::Handle<game::Dialog> dialog;
    engine::Handle<engine::Node> panel;
    engine::Handle<engine::Button> closeButton;
    engine::Handle<game::TransitionDialog> transition;
};

TEST_F(DialogTest, OpensWithAPopAndHidesOnlyOnceItHasShrunk) {
    EXPECT_EQ(game::Dialog::Instance(), dialog.Get());
    EXPECT_FALSE(panel->activeSelf()) << "hidden until opened";
    dialog->Open();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FLOAT_EQ(Scale(), 1.2f);
    // Three of six frames from 1.2 to 1.0 give 1.2 - 0.2 * 3 / 6 = 1.1.
    world.Step(3);
    EXPECT_NEAR(Scale(), 1.1f, 1e-4f) << "linear, half way";
    world.Step(3);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);

    closeButton->onClick.AddListener([this] { dialog->Close(); });
    world.Touch().Press(0, CloseCentre()).Release(0);
    world.Step(2);  // the press, then the release that clicks
    ASSERT_FALSE(dialog->IsOpen());
    std::vector<float> shrinking;
    // The limit of 20 samples ends the loop even if the panel never hides.
    while (panel->activeSelf() && shrinking.size() < 20) {
        shrinking.push_back(Scale());
        world.Step();
    }
    ASSERT_GE(shrinking.size(), 5u) << "the panel stays up for the shrink";
    // Read backwards the scales must rise, which means they never grow from one frame to the next.
    EXPECT_TRUE(std::is_sorted(shrinking.rbegin(), shrinking.rend())) << "it only shrinks";
    // A linear shrink over six frames would stand at about 0.17 one frame before its end.
    EXPECT_LT(shrinking.back(), 0.25f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
}

TEST_F(DialogTest, ReopeningWhileClosingKeepsTheDialogUp) {
    dialog->Open();
    world.Step(6);
    dialog->Close();
    // Two frames are a third of the shrink, so the reopening lands in the middle of it.
    world.Step(2);
    dialog->Open();
    // Ten frames outlast the six of either animation, so a leftover close would have hidden the
    // panel by now.
    world.Step(10);
    EXPECT_TRUE(panel->activeSelf()) << "the interrupted close never hides it";
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(DialogTest, KeepsItsActionUntilDisabled) {
    int confirmed = 0;
    dialog->Register([&confirmed] { ++confirmed; });
    EXPECT_TRUE(panel->activeSelf()) << "registering opens the dialog";
    dialog->Invoke();
    // The second call shows that invoking does not use the action up.
    dialog->Invoke();
    EXPECT_EQ(confirmed, 2);
    // Switching the holder off and on disables the component without destroying it.
    dialog->node().SetActive(false);
    dialog->node().SetActive(true);
    dialog->Invoke();
    EXPECT_EQ(confirmed, 2) << "the action went with the disable";
}

TEST_F(DialogTest, TransitionRaisesOpenAfterThePopAndHidesAfterClose) {
    int opened = 0;
    int closed = 0;
    transition->onOpen.AddListener([&opened] { ++opened; });
    transition->onClose.AddListener([&closed] { ++closed; });
    engine::Node& sheet = transition->node();
    engine::Node& cancel = *sheet.FindChild("Cancel");
    transition->Open();
    EXPECT_TRUE(sheet.activeSelf());
    EXPECT_FALSE(cancel.activeSelf()) << "the cancel button waits";
    // Stops one frame short of the six, so the event is seen to come with the last frame and not
    // before.
    world.Step(5);
    EXPECT_EQ(opened, 0);
    world.Step(1);
    EXPECT_EQ(opened, 1);
    EXPECT_FLOAT_EQ(sheet.localScale.value().x, 1.0f);
    // With the 0.1 s already stepped this makes 0.55 s since the opening, just past the 0.5 s
    // wait.
    world.StepSeconds(0.45);
    EXPECT_TRUE(cancel.activeSelf()) << "shown after its half second";
    transition->Close();
    // The same boundary on the way out: still up after five frames, hidden and reported on the
    // sixth.
    world.Step(5);
    EXPECT_TRUE(sheet.activeSelf());
    EXPECT_EQ(closed, 0);
    world.Step(1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(sheet.activeSelf());
}

}  // namespace
