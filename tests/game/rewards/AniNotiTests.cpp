/*
 * Plays the toast and the loading overlay of AniNoti frame by frame and checks what is visible at
 * chosen moments. The fixture builds a small canvas scene, wires the component to its nodes and
 * keeps handles to them, so a test can push a message, step the world and read scale, height and
 * alpha directly. Times are counted in steps of 0.25 s.
 */
#include "game/rewards/AniNoti.h"

#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/localization/Translation.h"
#include "tests/game/support/GameWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Quarter-second frames land exactly on the toast's 0.5 s and 2.5 s marks.
class AniNotiTest : public testing::Test {
protected:
    // The holder is inactive while AniNoti is added and its four references are set, so the
    // component is first activated with everything wired. Activating it earlier would run it with
    // empty references.
    AniNotiTest() {
        engine::SceneManager::Register("Level", [this](engine::Scene& scene) {
            engine::Node& canvas = scene.CreateNode("Canvas");
            canvas.AddComponent<engine::Canvas>();
            engine::Node& holder = canvas.CreateChild("AniNoti");
            holder.SetActive(false);
            engine::Node& toast = holder.CreateChild("Toast");
            engine::RectTransform::Of(toast);
            back = &toast.AddComponent<engine::Image>();
            engine::Node& label = toast.CreateChild("Text");
            line = &label.AddComponent<engine::Text>();
            loading = &holder.CreateChild("Loading");
            loading->SetActive(false);
            game::AniNoti& created = holder.AddComponent<game::AniNoti>();
            created.target = &toast;
            created.image = back;
            created.text = line;
            created.loadingPanel = loading;
            holder.SetActive(true);
            notice = &created;
        });
        engine::SceneManager::LoadScene("Level");
        world.Step();
    }
    engine::Node& Toast() const { return *notice->target; }
    // Height of the toast above its starting point: 0 when a message is pushed, RiseHeight when it
    // has gone.
    float Rise() const { return engine::RectTransform::Of(Toast()).anchoredPosition().y; }

    // Declared before the handles, so the engine exists when the constructor body registers the
    // scene, and outlives the handles on destruction.
    testing_support::GameWorld world{{.frameSeconds = 0.25}};
    engine::Handle<game::AniNoti> notice;
    engine::Handle<engine::Image> back;
    engine::Handle<engine::Text> line;
    engine::Handle<engine::Node> loading;
};

TEST_F(AniNotiTest, ToastGrowsRisesFadesAndGoes) {
    EXPECT_EQ(game::AniNoti::Instance(), notice.Get());
    EXPECT_FALSE(notice->IsToastShown()) << "hidden until pushed";
    notice->Push("Not enough coins");
    EXPECT_TRUE(notice->IsToastShown());
    EXPECT_EQ(line->text, "Not enough coins");
    world.Step(2);  // 0.5 s: grown and opaque
    EXPECT_FLOAT_EQ(Toast().localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(line->color.a, 1.0f);
    EXPECT_FLOAT_EQ(back->color.a, 1.0f);
    // The rise lasts longer than the growth: at full size the toast is still on its way up.
    EXPECT_GT(Rise(), 0.0f);
    EXPECT_LT(Rise(), game::AniNoti::RiseHeight);
    world.Step(7);  // 2.25 s: fading, still up
    EXPECT_TRUE(notice->IsToastShown());
    EXPECT_GT(line->color.a, 0.0f);
    EXPECT_LT(line->color.a, 1.0f);
    world.Step(1);  // 2.5 s: gone
    EXPECT_FLOAT_EQ(Rise(), game::AniNoti::RiseHeight);
    EXPECT_FLOAT_EQ(line->color.a, 0.0f);
    EXPECT_FALSE(notice->IsToastShown());
}

TEST_F(AniNotiTest, ASecondToastStartsAgainAndLastsItsWholeTime) {
    notice->Push("first");
    world.Step(6);  // 1.5 s into the first
    notice->Push("second");
    EXPECT_EQ(line->text, "second");
    // Push puts scale and height back at once; no frame is stepped before these checks.
    EXPECT_FLOAT_EQ(Toast().localScale.x, 0.0f);
    EXPECT_FLOAT_EQ(Rise(), 0.0f);
    world.Step(6);  // the first one's end has passed
    EXPECT_TRUE(notice->IsToastShown()) << "the replaced toast does not hide the new one";
    // The second toast began at 1.5 s, so it ends at 4.0 s. The six frames above reached 3.0 s,
    // past the first one's end at 2.5 s, and these four complete it.
    world.Step(4);
    EXPECT_FALSE(notice->IsToastShown());
}

TEST_F(AniNotiTest, AnEmptyMessageAndTheConnectionMessageBothShowTheTranslatedOne) {
    const std::string translated =
        game::Translation::Get(game::AniNoti::CheckInternetKey, game::AniNoti::CheckInternetText);
    for (const std::string& message : {std::string(), std::string(game::AniNoti::CheckInternetText)}) {
        SCOPED_TRACE(message);
        // Overwriting the label makes sure that each push really writes it, since both rounds
        // expect the same text.
        line->text = "stale";
        notice->Push(message);
        EXPECT_EQ(line->text, translated);
    }
}

TEST_F(AniNotiTest, LoadingOverlayRunsItsCallbacksAfterTheDelayUnlessHidden) {
    std::vector<std::string> calls;
    // onLoaded is set on the object the call returns, after the overlay is already showing. One
    // second is four frames: three leave both callbacks waiting, the fourth runs the one passed in
    // first and then onLoaded.
    notice->ShowLoadingPanel(1.0f, [&calls] { calls.push_back("complete"); }).onLoaded = [&calls] {
        calls.push_back("loaded");
    };
    EXPECT_TRUE(notice->IsLoadingShown());
    world.Step(3);
    EXPECT_TRUE(calls.empty());
    world.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"complete", "loaded"}));
    EXPECT_TRUE(notice->IsLoadingShown()) << "the finished video or interstitial closes it";

    calls.clear();
    // The overlay is still up from the first run, so this call starts a new delay on a visible
    // panel. It is hidden after 0.5 s, and the eight frames that follow go well past the 1 s mark.
    notice->ShowLoadingPanel(1.0f, [&calls] { calls.push_back("complete"); });
    world.Step(2);
    notice->HideLoadingPanel();
    EXPECT_FALSE(notice->IsLoadingShown());
    world.Step(8);
    EXPECT_TRUE(calls.empty()) << "hiding cancels the pending callbacks";
}

}  // namespace
