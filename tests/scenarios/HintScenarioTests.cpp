// Hints as a player uses them: the hint button spends a saved tip or asks for a video, the section
// turns, the ghost floats over the spot, the thumbnail pulses and auto-fill places the part.

#include "engine/loop/Time.h"
#include "engine/scene/Node.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Text.h"
#include "game/building/AutoFill.h"
#include "game/building/HouseController.h"
#include "game/building/HouseGenerator.h"
#include "game/building/MoveObject.h"
#include "game/building/ObjectID.h"
#include "game/economy/EconomyKeys.h"
#include "game/levels/LevelKeys.h"
#include "game/rewards/AniNoti.h"
#include "game/services/AdManager.h"
#include "game/services/RewardedVideo.h"
#include "tests/game/support/HouseAds.h"
#include "tests/scenarios/ShippedLevels.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <glm/glm.hpp>

namespace {

using testing::Contains;
using testing::Not;
using testing_support::AdEnding;
using testing_support::FinishHouseAd;
using testing_support::ShippedLevels;

class HintScenarioTest : public ShippedLevels {
public:
    HintScenarioTest() { engine::Prefs::SetInt(game::TutorialPrefKey::FirstTutorial, 1); }

    static game::Inventory& Tray() { return *game::Inventory::Instance(); }
    static std::string Badge() { return engine::SceneManager::FindNode("Count")->GetComponent<engine::Text>()->text; }
    static int SavedTips() { return game::SaveSystem::LoadInt(game::StorageSaveKey::Tip, -1); }
    static bool GhostShown() {
        const game::ObjectID* spot = Tray().currentTip.Get();
        return spot != nullptr && spot->currentTip.Get() != nullptr;
    }
    static int HintedPart() {
        const game::ObjectID* spot = Tray().currentTip.Get();
        return spot ? spot->iD : -1;
    }
    static game::ObjectID& Spot(int id) {
        for (const auto& listed : game::HouseGenerator::Instance()->ids)
            if (listed->iD == id) return *listed;
        throw std::runtime_error("no spot");
    }
};

TEST_F(HintScenarioTest, TipsPayForHintsUntilNoneIsLeftThenAVideoDoes) {
    // The network fills nothing at first: no video is ready once the tip is spent.
    engine::SimulatedAdNetwork& network = testing_support::InstallAdNetwork(engine::AdFill::NoFill);
    game::AdManager& ads = testing_support::StartAds(*this);
    game::SaveSystem::SaveInt(game::StorageSaveKey::Tip, 1);
    Visit("cottage");
    EXPECT_EQ(Badge(), "1");
    EXPECT_FALSE(Shown("AutoFill"));

    Tap("Hint");
    StepSeconds(0.7);  // the section turns to the part's facing, then the ghost appears
    EXPECT_EQ(HintedPart(), 1) << "the first part of the tab that can go on now";
    EXPECT_TRUE(GhostShown());
    EXPECT_EQ(game::HouseController::Instance()->currentDirection, game::Direction::N);
    ASSERT_NE(Tray().currentTipUi.Get(), nullptr);
    EXPECT_TRUE(Tray().currentTipUi->isLinearing) << "the thumbnail pulses";
    EXPECT_TRUE(Shown("AutoFill"));
    EXPECT_EQ(Tray().hints, 1);
    EXPECT_EQ(SavedTips(), 0);
    EXPECT_EQ(Badge(), "ad");
    EXPECT_EQ(EventCount("hint"), 1);

    // Turning the building ends the hint.
    Play("swipe right\nframes 40\n");
    EXPECT_EQ(Tray().currentTip.Get(), nullptr);
    EXPECT_FALSE(Spot(1).currentTip.Get() != nullptr) << "the ghost is gone";
    EXPECT_FALSE(Shown("AutoFill"));

    // No tips and no video: a notice, nothing charged, no hint.
    ASSERT_FALSE(ads.IsRewardedVideoReady());
    Tap("Hint");
    EXPECT_TRUE(Shown("Toast"));
    EXPECT_EQ(game::AniNoti::Instance()->text->text, game::RewardedVideo::CheckConnectionNotice);
    EXPECT_FALSE(Shown("Loading"));
    StepSeconds(1.5);
    EXPECT_EQ(Tray().hints, 1);
    EXPECT_FALSE(GhostShown());

    // The network fills again; the next retry loads a video, watched to its end.
    network.SetFill(engine::AdFill::Fill);
    StepSeconds(game::AdManager::RetrySeconds + 0.1);
    ASSERT_TRUE(ads.IsRewardedVideoReady());
    Tap("Hint");
    EXPECT_TRUE(Shown("Loading"));
    ASSERT_TRUE(FinishHouseAd(*this, AdEnding::Watched));
    EXPECT_FALSE(Shown("Loading"));
    StepSeconds(0.7);
    EXPECT_TRUE(GhostShown()) << "the video paid for the hint";
    EXPECT_EQ(Tray().hints, 2);
    EXPECT_EQ(SavedTips(), 0);
    EXPECT_EQ(Badge(), "ad");
    EXPECT_TRUE(log().Contains("hint true"));
}

TEST_F(HintScenarioTest, AutoFillPlacesTheHintedPartAfterAVideoWhateverTheFacing) {
    testing_support::InstallAdNetwork(engine::AdFill::Fill);
    testing_support::StartAds(*this);
    Visit("cottage");
    Tap("Hint");  // paid with one of the tips a new player has
    StepSeconds(0.7);
    ASSERT_EQ(HintedPart(), 1);
    Tap("AutoFill");
    ASSERT_TRUE(FinishHouseAd(*this, AdEnding::Watched));
    StepSeconds(2.5);  // the turn, the jump
    EXPECT_THAT(game::ReadPlayState().placed, Contains(1));
    EXPECT_FALSE(Shown("AutoFill"));
    EXPECT_FALSE(GhostShown());
    EXPECT_EQ(EventCount("auto_fill"), 1);

    // The next part's facing is drawn at play; the hint turns the section to the drawn one.
    Spot(2).canShowTip = false;  // as if its prerequisites were missing: passed over
    Tap("Hint");
    StepSeconds(0.7);
    ASSERT_EQ(HintedPart(), 3);
    const game::MoveObject* thumbnail = Tray().currentTipUi.Get();
    const float match = glm::dot(thumbnail->target->right(), Spot(3).node().right());
    EXPECT_GT(match, 0.999f) << "the section faces the way the tray's copy does";
    Tap("AutoFill");
    ASSERT_TRUE(FinishHouseAd(*this, AdEnding::Watched));
    StepSeconds(2.5);
    EXPECT_THAT(game::ReadPlayState().placed, Contains(3));
    EXPECT_THAT(game::ReadPlayState().placed, Not(Contains(2)));
}

TEST_F(HintScenarioTest, PlacingByItselfRunsTheTabToTheEndAndOnlyRestoresTheSpeedAfter) {
    struct Row {
        const char* label;
        void (game::Inventory::*place)();
    };
    for (const Row& row : {Row{"one after another", &game::Inventory::GetItem},
                           Row{"a quarter second apart", &game::Inventory::GetAllItem}}) {
        SCOPED_TRACE(row.label);
        engine::Prefs::DeleteKey(game::InventoryPrefKey::Completed("cottage"));
        game::SaveSystem::Save(game::HouseGeneratorSaveKey::PlacedParts("cottage"), std::vector<int32_t>{});
        Visit("cottage");
        const std::vector<int> ids = game::ReadPlayState().ids;
        (Tray().*row.place)();
        StepSeconds(20.0);
        const game::PlayState state = game::ReadPlayState();
        EXPECT_TRUE(state.complete);
        EXPECT_EQ(state.counter, fmt::format("{0}/{0}", ids.size()));
        std::vector<int> placed = state.placed;
        std::sort(placed.begin(), placed.end());
        EXPECT_EQ(placed, ids) << "each part once";

        engine::Time::SetTimeScale(3.0f);
        Tray().GetItem();
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    }
}

}  // namespace
