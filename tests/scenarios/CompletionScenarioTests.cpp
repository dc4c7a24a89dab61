// The end of a level as a player meets it: the offer to light the building up, the lit model, the
// reward panel and the way back to the menu; the lights switch of a lit building.

#include "engine/input/Input.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/building/House.h"
#include "game/levels/LevelKeys.h"
#include "game/levels/UIManager.h"
#include "game/rewards/AniNoti.h"
#include "game/rewards/RewardPanel.h"
#include "game/services/AdManager.h"
#include "game/services/RewardedVideo.h"
#include "game/services/UiContent.h"
#include "tests/game/support/HouseAds.h"
#include "tests/scenarios/ShippedLevels.h"

#include <gtest/gtest.h>

namespace {

using testing_support::AdEnding;
using testing_support::FinishHouseAd;
using testing_support::ShippedLevels;

// Fixture for the tests that finish a building. Its static helpers look the scene's objects up
// again on each call, so they follow whichever level is open at that moment. LitShown needs an
// open level, since Building dereferences what FindAny returns without a check.
class CompletionScenarioTest : public ShippedLevels {
public:
    // Stored before a test opens its first level, so each building starts for a player past the
    // tutorial.
    CompletionScenarioTest() { engine::Prefs::SetInt(game::TutorialPrefKey::FirstTutorial, 1); }

    /// Places the last part of the world and waits for the light-up offer.
    void FinishAndWaitForTheOffer(const std::string& worldId) {
        // One part is left in the tray, the last in ids, so placing ids.back() completes the
        // building.
        VisitOnePartShort(worldId);
        PlayParts({game::ReadPlayState().ids.back()});
        // A fatal assertion in this helper ends only the helper; the calling test runs on from its
        // next line.
        ASSERT_TRUE(game::ReadPlayState().complete);
        // The checks stand at 1.0 s and 1.0 + 1.2 = 2.2 s, one on each side of the two-second
        // wait.
        StepSeconds(1.0);
        EXPECT_FALSE(Shown("LightPanel")) << "the offer waits two seconds";
        StepSeconds(1.2);
        ASSERT_TRUE(Shown("LightPanel"));
        StepSeconds(1.0);  // the completion's fade-in has cleared the screen
    }
    static game::House& Building() { return *engine::SceneManager::FindAny<game::House>(); }
    // Both halves count: while the two models are active together, the building does not pass as
    // lit.
    static bool LitShown() { return Building().built->activeSelf() && !Building().demoBuilt->activeSelf(); }
    static bool RewardShown() { return Shown("RewardPanel"); }
};

// Two buildings in one run, because the free light-up is spent once per player and not once per
// building. The second building then meets the three ends of a video request in turn: none
// available, closed early, watched.
TEST_F(CompletionScenarioTest, TheFirstLightUpIsFreeAndEveryLaterOneTakesAVideo) {
    // The network fills nothing at first: no video is ready for the second building.
    engine::SimulatedAdNetwork& network = testing_support::InstallAdNetwork(engine::AdFill::NoFill);
    game::AdManager& ads = testing_support::StartAds(*this);
    FinishAndWaitForTheOffer("cottage");
    EXPECT_FALSE(LitShown()) << "finished but not yet lit";
    EXPECT_EQ(engine::SceneManager::FindNode("NoThanks"), nullptr) << "the first light-up offers no way out";
    EXPECT_EQ(engine::SceneManager::FindNode("Video"), nullptr) << "and shows no video icon";

    Tap("LightItUp");
    // FirstTimeLight carries no building name, unlike LitUp, so this 1 also ends the free offer
    // for the townhouse below.
    EXPECT_EQ(engine::Prefs::GetInt(game::LightItUpPrefKey::FirstTimeLight, 0), 1);
    EXPECT_TRUE(engine::Prefs::HasKey(game::HousePrefKey::LitUp("cottage")));
    EXPECT_TRUE(engine::SceneManager::FindNode("LightSparkle")->GetComponent<engine::ParticleEffect>()->isPlaying())
        << "the sparkle plays";
    EXPECT_EQ(game::HouseAdPresenter::Current(), nullptr) << "the free light-up shows no video";
    // The wait is split: the model and the dialog are checked 1.5 s after the tap, the reward
    // panel at 1.5 + 0.5 = 2.0 s.
    StepSeconds(1.5);
    EXPECT_TRUE(LitShown()) << "the lit model springs up in place of the unlit one";
    EXPECT_FALSE(Shown("LightPanel"));
    EXPECT_FALSE(game::UIManager::Instance()->reward->canShowAd) << "no interstitial after a light-up";
    StepSeconds(0.5);
    EXPECT_TRUE(RewardShown()) << "the reward panel follows a second after the dialog";

    // The next building: the dialog offers a video, and no video means a notice and no light.
    FinishAndWaitForTheOffer("townhouse");
    // The button exists now because the cottage's light-up set FirstTimeLight to 1.
    ASSERT_TRUE(Shown("NoThanks"));
    {
        // The lower edge of the button is compared with the banner's height, both in screen pixels
        // counted from the bottom. With a share of 0.1 on a screen 1920 high the edge must reach
        // 191.5; the half pixel allows for rounding.
        const engine::RectTransform& refuse = engine::RectTransform::Of(*engine::SceneManager::FindNode("NoThanks"));
        EXPECT_GE(refuse.LocalToScreen(refuse.rect().min).y,
                  static_cast<float>(engine::Screen::height()) * game::UiContent::BannerShare() - 0.5f)
            << "the way out stands above the banner, where a finger can reach it";
    }
    ASSERT_TRUE(Shown("Video"));
    // Guards the case itself: with a video ready, the tap would open it instead of the notice.
    ASSERT_FALSE(ads.IsRewardedVideoReady());
    Tap("LightItUp");
    EXPECT_TRUE(Shown("Toast"));
    EXPECT_FALSE(game::AniNoti::Instance()->text->text.empty());
    EXPECT_FALSE(Shown("Loading"));
    EXPECT_TRUE(log().Contains("**********result : not_available"));
    StepSeconds(1.5);
    EXPECT_FALSE(LitShown());
    EXPECT_TRUE(Shown("LightPanel")) << "the dialog stays open";

    // The network fills again; the next retry loads a video.
    network.SetFill(engine::AdFill::Fill);
    // A new fill alone loads nothing. The step runs just past the retry interval so that the next
    // request meets the network that fills.
    StepSeconds(game::AdManager::RetrySeconds + 0.1);
    ASSERT_TRUE(ads.IsRewardedVideoReady());
    Tap("LightItUp");
    EXPECT_TRUE(Shown("Loading"));
    ASSERT_TRUE(FinishHouseAd(*this, AdEnding::ClosedEarly));
    EXPECT_FALSE(Shown("Loading"));
    EXPECT_TRUE(log().Contains("**********result : canceled"));
    StepSeconds(1.5);
    // The stored key is checked as well as the model, since the key is what would make the
    // building count as lit on a later visit.
    EXPECT_FALSE(engine::Prefs::HasKey(game::HousePrefKey::LitUp("townhouse"))) << "a closed video lights nothing";
    EXPECT_FALSE(LitShown());
    EXPECT_TRUE(Shown("LightPanel"));

    // No retry interval has passed since the video closed, so this one cannot have come from the
    // timed retry.
    ASSERT_TRUE(ads.IsRewardedVideoReady()) << "the next video loaded as the last closed";
    Tap("LightItUp");
    ASSERT_TRUE(FinishHouseAd(*this, AdEnding::Watched));
    EXPECT_FALSE(Shown("Loading"));
    EXPECT_TRUE(log().Contains("**********result : watched"));
    EXPECT_TRUE(log().Contains("light_it_up: 2"));
    // Three taps on this dialog leave one event: the unavailable and the canceled tries are not
    // counted.
    EXPECT_EQ(EventCount("light_it_up"), 1);
    StepSeconds(1.5);
    EXPECT_TRUE(LitShown());
    EXPECT_TRUE(RewardShown());
}

TEST_F(CompletionScenarioTest, AfterTheOfferTheLevelTypeDecidesWhatOpens) {
    struct Row {
        game::LevelType type;
        bool reward;
    };
    // Without this the offer would be the free one, which has no NoThanks button to tap.
    engine::Prefs::SetInt(game::LightItUpPrefKey::FirstTimeLight, 1);
    for (const Row& row : {Row{game::LevelType::None, true}, Row{game::LevelType::Challenge, false},
                           Row{game::LevelType::BigMap, false}}) {
        SCOPED_TRACE(static_cast<int>(row.type));
        // A copy, so changing the level type leaves the catalogue's own entry as it is.
        game::World world = WorldOf("cottage");
        world.levelType = row.type;
        Visit(world);
        // The first visit only serves to learn the part ids. All but the last are then saved as
        // placed, so ids 4, 7, 9 would save 4 and 7, and the second visit opens with 9 to play.
        const std::vector<int> ids = game::ReadPlayState().ids;
        game::SaveSystem::Save(game::HouseGeneratorSaveKey::PlacedParts("cottage"),
                               std::vector<int32_t>(ids.begin(), ids.end() - 1));
        // Each row finishes the same cottage, so the completion stored by the row before has to
        // go.
        engine::Prefs::DeleteKey(game::InventoryPrefKey::Completed("cottage"));
        Visit(world);
        PlayParts({ids.back()});
        StepSeconds(3.2);
        ASSERT_TRUE(Shown("LightPanel"));
        Tap("NoThanks");
        StepSeconds(0.1);  // the dialog shrinks away
        EXPECT_FALSE(Shown("LightPanel"));
        // With the 0.1 s above this makes 1.3 s since the tap, longer than the second the reward
        // panel takes after the dialog, so its absence in the other two rows means something.
        StepSeconds(1.2);
        EXPECT_EQ(RewardShown(), row.reward);
        EXPECT_FALSE(LitShown()) << "declined: the building stays unlit";
    }
}

TEST_F(CompletionScenarioTest, ALitBuildingSkipsTheOfferAndRemembersItsLightsSwitch) {
    engine::Prefs::SetInt(game::HousePrefKey::LitUp("cottage"), 1);
    VisitOnePartShort("cottage");
    PlayParts({game::ReadPlayState().ids.back()});
    Step(2);
    EXPECT_TRUE(RewardShown()) << "at once";
    EXPECT_TRUE(LitShown());
    // Longer than the two-second wait of the offer, so a late dialog would be seen here.
    StepSeconds(3.0);
    EXPECT_FALSE(Shown("LightPanel")) << "never offered again";

    ASSERT_TRUE(Shown("LightSwitch"));
    Tap("LightSwitch");  // lights off
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(engine::Prefs::GetInt(game::HousePrefKey::TurnLight("cottage"), -1), 0);
    EXPECT_FALSE(LitShown());

    Visit("cottage");  // opened from the menu, complete
    Step(2);
    // LitUp is still set, yet the unlit model shows: the stored switch decides between the models
    // once a building has been lit.
    EXPECT_TRUE(Building().demoBuilt->activeSelf()) << "the stored choice comes back";
    EXPECT_FALSE(Building().built->activeSelf());
    EXPECT_FALSE(engine::SceneManager::FindNode("LightSwitch")->GetComponent<engine::Toggle>()->isOn());

    // Only LitUp goes; the switch's stored 0 stays, which shows that the switch's visibility hangs
    // on LitUp.
    engine::Prefs::DeleteKey(game::HousePrefKey::LitUp("cottage"));
    Visit("cottage");
    Step(2);
    EXPECT_FALSE(Shown("LightSwitch")) << "hidden for a building never lit";
}

TEST_F(CompletionScenarioTest, ABuildingWithoutAnUnlitModelOpensTheRewardAtOnceEvenInAChallenge) {
    game::World world = WorldOf("cottage");
    // A challenge gives no reward panel after a declined offer, so the panel below can only come
    // from the missing unlit model.
    world.levelType = game::LevelType::Challenge;
    Visit(world);
    const std::vector<int> ids = game::ReadPlayState().ids;
    game::SaveSystem::Save(game::HouseGeneratorSaveKey::PlacedParts("cottage"),
                           std::vector<int32_t>(ids.begin(), ids.end() - 1));
    Visit(world);
    // Taken away after the second visit, because each visit builds the level anew, and before the
    // last part, so that completion finds no unlit model.
    Building().demoBuilt->Destroy();
    Step();
    PlayParts({ids.back()});
    Step(2);
    EXPECT_TRUE(RewardShown());
    // LitShown is no use here, as it reads demoBuilt, which is destroyed.
    EXPECT_TRUE(Building().built->activeSelf());
    StepSeconds(3.0);
    EXPECT_FALSE(Shown("LightPanel"));
}

TEST_F(CompletionScenarioTest, TheRecordBannerPopsUpStaysAWhileAndFades) {
    // Already lit, so no offer comes up over the banner while its timing is measured.
    engine::Prefs::SetInt(game::HousePrefKey::LitUp("cottage"), 1);
    VisitOnePartShort("cottage");
    PlayParts({game::ReadPlayState().ids.back()});
    const engine::Text& record = *engine::SceneManager::FindNode("TimeRecord")->GetComponent<engine::Text>();
    // The checks fall at 1, 5 and 8 seconds after the last part: popped up, still opaque, fully
    // faded.
    StepSeconds(1.0);
    EXPECT_EQ(engine::SceneManager::FindNode("TimeOld")->localScale, engine::Vec3(1.0f)) << "popped up";
    EXPECT_FLOAT_EQ(record.color.a, 1.0f);
    StepSeconds(4.0);
    EXPECT_FLOAT_EQ(record.color.a, 1.0f) << "still there after five seconds";
    StepSeconds(3.0);
    EXPECT_FLOAT_EQ(record.color.a, 0.0f);
    EXPECT_FALSE(record.text.empty()) << "faded, not cleared";
}

TEST_F(CompletionScenarioTest, ClaimOnTheRewardPanelHeadsForTheMenu) {
    engine::Prefs::SetInt(game::HousePrefKey::LitUp("cottage"), 1);
    VisitOnePartShort("cottage");
    PlayParts({game::ReadPlayState().ids.back()});
    Step(2);
    ASSERT_TRUE(RewardShown());
    StepSeconds(3.2);
    Tap("Claim");
    StepSeconds(5);  // the coins fly, then the panel fades out towards the menu
    // The fixture has no Menu scene to load, so the request is recognised by the engine's message
    // about the failed load.
    EXPECT_TRUE(log().Contains("Scene 'Menu' couldn't be loaded")) << "the level manager asked for the menu";
}

}  // namespace
