/*
 * Plays the rating dialog from the request to the answer. Rate decides from the stored RatioRate
 * count whether to open the dialog, RateButton lights the stars, and RateGame turns the number of
 * lit stars into a closed request or an opened store page. The count must be stored before
 * ShowRate is called, and the answer is checked through the preferences and the world's log.
 */
#include "game/rewards/Rate.h"

#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/rewards/RateButton.h"
#include "game/rewards/RateGame.h"
#include "tests/game/support/GameWorld.h"

#include <gtest/gtest.h>

namespace {

// The log line by which the tests recognise that the store page was opened.
constexpr std::string_view StoreLine = "OpenURL: https://play.google.com/store/apps/details?id=com.velmora.game";

// The rating dialog with its five stars, each a button whose first child is the lit picture.
class RateTest : public testing::Test {
protected:
    RateTest() {
        engine::SceneManager::Register("Menu", [this](engine::Scene& scene) {
            engine::Node& root = scene.CreateNode("Rate");
            dialog = &root.CreateChild("RatePanel");
            dialog->SetActive(false);
            engine::Node& row = dialog->CreateChild("Stars");
            for (int i = 0; i < 5; ++i) {
                engine::Node& star = row.CreateChild("Star" + std::to_string(i + 1));
                // Created first so that it is the star's first child, and dark until a star is
                // tapped.
                star.CreateChild("Lit").SetActive(false);
                star.AddComponent<engine::Button>();
                stars.emplace_back(&star.AddComponent<game::RateButton>());
            }
            // Rate sits on the root, which stays active, while RateGame sits on the dialog itself
            // and is hidden along with it.
            request = &root.AddComponent<game::Rate>();
            request->ratePanel = dialog;
            answers = &dialog->AddComponent<game::RateGame>();
            answers->listStar = &row;
            answers->ratePanel = dialog;
        });
        engine::SceneManager::LoadScene("Menu");
        world.Step();
    }
    /// The reward panel's part: one more panel opened, then the request.
    void OpenRewardPanel() {
        // Raised before the request because ShowRate reads the stored value: the first panel asks
        // with 1, the fifth with 5.
        engine::Prefs::SetInt("RatioRate", engine::Prefs::GetInt("RatioRate", 0) + 1);
        request->ShowRate();
    }
    bool StoreOpened() { return world.log().Contains(StoreLine); }

    testing_support::GameWorld world;
    engine::Handle<engine::Node> dialog;
    engine::Handle<game::Rate> request;
    engine::Handle<game::RateGame> answers;
    std::vector<engine::Handle<game::RateButton>> stars;
};

TEST_F(RateTest, TappingAStarLightsItAndTheOnesBefore) {
    dialog->SetActive(true);
    // The index starts at 0, so stars[3] is the fourth star and lights four. Tapping stars[1]
    // afterwards must also darken the third and fourth.
    stars[3]->ChangeStar();
    EXPECT_EQ(answers->LitStars(), 4);
    stars[1]->ChangeStar();
    EXPECT_EQ(answers->LitStars(), 2);
    stars[1]->node().GetComponent<engine::Button>()->onClick.Invoke();  // bound to its button
    stars[4]->node().GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(answers->LitStars(), 5);
}

TEST_F(RateTest, AskedAtEveryFifthPanelUntilAFewStarsCloseItForGood) {
    for (int panel = 1; panel <= 4; ++panel) {
        OpenRewardPanel();
        EXPECT_FALSE(dialog->activeSelf()) << "panel " << panel;
    }
    OpenRewardPanel();
    EXPECT_TRUE(dialog->activeSelf());
    // Hidden by hand so that the dialog seen after panel 10 is a new request and not the one from
    // panel 5.
    dialog->SetActive(false);
    answers->NoRateEvent();  // "later": asked again at the tenth
    for (int panel = 6; panel <= 10; ++panel) OpenRewardPanel();
    EXPECT_TRUE(dialog->activeSelf());
    stars[2]->ChangeStar();
    answers->Submit();
    EXPECT_FALSE(dialog->activeSelf());
    // Contrary to how the key reads, a stored 1 goes with no more asking: panels 15 and 20 below
    // pass without the dialog.
    EXPECT_EQ(engine::Prefs::GetInt("CanRate", 0), 1);
    EXPECT_FALSE(StoreOpened()) << "three stars only close the request";
    for (int panel = 11; panel <= 20; ++panel) OpenRewardPanel();
    EXPECT_FALSE(dialog->activeSelf());
}

TEST_F(RateTest, AnAbsentCountDoesNotAskAndFiveStarsOpenTheStorePage) {
    request->ShowRate();  // no count stored yet: read as 1
    EXPECT_FALSE(dialog->activeSelf());
    // 15 is a multiple of five, so the dialog opens although the counts before it were never
    // stored.
    engine::Prefs::SetInt("RatioRate", 15);
    request->ShowRate();
    EXPECT_TRUE(dialog->activeSelf());
    stars[4]->ChangeStar();
    answers->Submit();
    EXPECT_TRUE(StoreOpened());
}

}  // namespace
