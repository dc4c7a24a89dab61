// The end of a level played through the scripted touch: a building finished and claimed with and
// without the video multiplier, completions filling the lucky box again and again, and a challenge
// that runs out of time, buys more and is finished.

#include "engine/storage/Prefs.h"
#include "game/building/BuildingKeys.h"
#include "game/economy/SaveSystem.h"
#include "game/rewards/RewardKeys.h"
#include "tests/game/levels/ChallengeLevel.h"
#include "tests/game/rewards/RewardLevel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::ChallengeLevel;
using testing_support::RewardLevel;

// Each row builds its own world and finishes it with the same drag, so the two payments differ
// only in how they are claimed.
TEST(LevelEndScenarioTest, AFinishedBuildingPaysItsCoinsOnceOrTimesTheMultiplierAfterAVideo) {
    for (const bool video : {false, true}) {
        SCOPED_TRACE(video ? "with the video" : "without");
        RewardLevel world;
        world.OpenPaying(60);
        // The balance is read before the last part goes on, so the check below measures what this
        // one completion adds.
        const int coins = game::ReadPlayState().wallet.coin;
        world.Play("drag-part 1\nwait 3.1\n");
        // The bonus has to be read while the end panel is up, because the taps below leave the
        // level for the menu.
        const int bonus = world.panel().bonus;
        if (video) {
            world.Play("tap Bonus\nwait 1.05\nwait 5.1\ntap Close\nwait 3\n");
        } else {
            world.Play("tap Claim\nwait 3\n");
        }
        // The multiplier replaces the single payment and is not added to it: with a bonus of 3 the
        // video pays 180, not 240.
        EXPECT_EQ(game::ReadPlayState().wallet.coin, coins + (video ? 60 * bonus : 60));
        EXPECT_EQ(game::ReadPlayState().scene, "Menu");
        EXPECT_EQ(engine::Prefs::GetInt(game::LuckyBoxPrefKey::LuckyBox), 4);
        EXPECT_EQ(world.Count(R"("event":"claim_x2_end_level")"), video ? 1 : 0);
    }
}

TEST(LevelEndScenarioTest, TenCompletionsOpenTheLuckyBoxAtEveryThirdAndEachVideoPaysItsDiamonds) {
    RewardLevel world;
    world.OpenPaying(5);
    // The path is copied while the level is open, since each pass ends in the menu and the next
    // one deletes the save before reopening.
    const std::string save(game::HouseGeneratorSaveKey::PlacedParts(world.generator().path));
    std::vector<int> opened;
    int diamondsOffered = 0;
    const int diamondsBefore = game::ReadPlayState().wallet.diamond;
    for (int completion = 1; completion <= 10; ++completion) {
        SCOPED_TRACE(completion);
        if (completion > 1) {
            // The save must go before the level reopens, so that part 1 is not already in place
            // when it is dragged.
            game::SaveSystem::DeletePath(save);  // the building is new again
            world.Reopen();
            engine::SceneManager::FindAny<game::House>()->coin = 5;
        }
        world.Play("drag-part 1\nwait 3.1\n");
        // Completions 5 and 10 bring the rating panel, which is dismissed before Claim is tapped.
        if (completion % 5 == 0) {
            EXPECT_TRUE(world.HasPanel("RatePanel")) << "every fifth panel asks for a rating";
            world.Play("tap Later\n");
        }
        world.Play("tap Claim\nwait 3.5\n");
        if (world.HasPanel("LuckyDialog")) {
            opened.push_back(completion);
            // The offer is added up while its dialog is still open; the total is compared with the
            // wallet once all ten passes are over.
            diamondsOffered += world.panel().luckyBox->Offer();
            world.Play("tap Watch\nwait 1.05\nwait 5.1\ntap Close\nwait 1\ntap OK\nwait 3\n");
        }
        // From the second completion on, the share screen is offered before the level leaves.
        EXPECT_EQ(world.HasPanel("CapturePanel"), completion > 1);
        if (world.HasPanel("CapturePanel")) world.Play("tap No thanks\nwait 3\n");
        ASSERT_EQ(game::ReadPlayState().scene, "Menu");
    }
    EXPECT_EQ(opened, (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(game::ReadPlayState().wallet.diamond, diamondsBefore + diamondsOffered);
    EXPECT_EQ(engine::Prefs::GetInt(game::LuckyBoxPrefKey::LuckyBox), 4) << "the tenth completion's boxes";
}

TEST(LevelEndScenarioTest, AChallengeTimesOutBuysTimeWithAnItemAndAVideoAndIsFinished) {
    ChallengeLevel world;
    world.OpenChallenge(0, 8, 1);
    world.Play("wait 4.1\ndrag-part 1\nwait 8\n");
    EXPECT_EQ(game::ReadPlayState().panels.front(), "FailChallenge");
    // The first extension needs no video, so no Close tap follows it, unlike the second one below.
    world.Play("tap AddTime\nwait 20\n");
    EXPECT_EQ(world.Timers(), 0);
    // The first 16 characters are the label and two zero fields; whatever follows them still
    // changes and is left out.
    EXPECT_EQ(world.TimeLeft().substr(0, 16), "Time Left: 00:00");
    world.Play("wait 10.5\n");
    ASSERT_EQ(game::ReadPlayState().panels.front(), "FailChallenge");
    EXPECT_EQ(world.ui().watchedTimeLeft->text, "3");
    world.Play("tap AddTime\nwait 5.2\ntap Close\nwait 1\ndrag-part 2\n");
    // Time was bought twice but the count is 1, so the extension paid with an item is not counted
    // as a watched video.
    EXPECT_EQ(world.ui().watchedTime, 1);
    EXPECT_TRUE(game::ReadPlayState().complete);
    world.LightUpForFree();
    EXPECT_EQ(game::ReadPlayState().panels.front(), "CompleteChallenge");
    world.Play("wait 0.5\ntap Menu\nwait 0.5\n");  // the completion fade is over by now
    EXPECT_EQ(game::ReadPlayState().scene, "Menu");
}

}  // namespace
