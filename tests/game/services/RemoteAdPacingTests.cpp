// The interstitial pacing the online services tune: the fetched "ads_time" spaces interstitials,
// and a fetched "middle_ads" asks for one while the player is still building. The values come from
// the local services the way a player's launch fetches them, and the advertisements from the local
// ad network through the house panel.

#include "game/building/Inventory.h"
#include "game/services/AdManager.h"
#include "game/services/HouseAdPresenter.h"
#include "game/services/RemoteSettings.h"
#include "tests/game/building/TrayLevel.h"
#include "tests/game/support/HouseAds.h"
#include "tests/support/LocalServices.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using game::AdManager;
using game::HouseAdPresenter;
using game::RemoteKey;
using game::RemoteSettings;
using testing_support::AdEnding;
using testing_support::LocalServices;
using testing_support::TrayLevel;
using testing_support::TrayPart;

constexpr double WaitSeconds = 20.0;

/// Starts the remote settings as the launch does, and runs frames until the fetch has answered
/// and its values are activated.
void FetchRemoteValues(TrayLevel& level) {
    engine::SceneManager::Register(
        "Boot", [](engine::Scene& scene) { scene.CreateNode("RemoteSettings").AddComponent<RemoteSettings>(); });
    engine::SceneManager::LoadScene("Boot");
    for (int frame = 0; frame < 50; ++frame) {
        ASSERT_TRUE(level.engine().http().WaitUntilIdle(WaitSeconds));
        level.Step();
        if (level.engine().http().inFlight() == 0 && level.engine().mainThread().empty()) {
            ASSERT_TRUE(level.log().Contains(RemoteSettings::FetchSucceededLine));
            return;
        }
    }
    FAIL() << "the services kept answering";
}

/// A building of `count` parts in one section, with the ad service running on a filling network
/// and the start-up cooldown of interstitials run out.
void OpenWithAds(TrayLevel& level, int count) {
    testing_support::InstallAdNetwork(engine::AdFill::Fill);
    std::vector<TrayPart> parts;
    for (int id = 1; id <= count; ++id) parts.push_back({.id = id});
    level.Open({{parts}});
    testing_support::StartAds(level);
    level.StepSeconds(AdManager::FirstCooldownSeconds + 0.1);
}

int CountLines(const engine::CapturingLog& log, std::string_view text) {
    int count = 0;
    for (const engine::LogLine& line : log.lines()) count += line.text == text ? 1 : 0;
    return count;
}

class RemoteAdPacingTest : public testing::Test {
protected:
    static void SetUpTestSuite() { services = std::make_unique<LocalServices>(); }
    static void TearDownTestSuite() { services.reset(); }
    void SetUp() override { ASSERT_EQ(services->problem(), ""); }

    static inline std::unique_ptr<LocalServices> services;
};

TEST_F(RemoteAdPacingTest, TheFetchedAdsTimeSpacesInterstitialsByFrameTime) {
    struct Row {
        const char* name;
        std::string served;
        int64_t spacing;  // seconds between one interstitial closing and the next allowed
    };
    const Row rows[] = {
        {"fetched two minutes", R"({"ads_time": 120})", 120},
        {"nothing fetched: the default", "{}", 30},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        services->SetRemoteConfig(row.served);
        TrayLevel level({.net = {.servicesUrl = services->url()}});
        FetchRemoteValues(level);
        ASSERT_EQ(RemoteSettings::GetInt(RemoteKey::AdsTime), row.spacing);
        OpenWithAds(level, 1);
        AdManager& ads = *AdManager::Instance();
        int closed = 0;
        const auto request = [&ads, &closed] {
            ads.ShowInterstitialAd(game::InterstitialType::LevelFinish, {}, {}, [&closed] { ++closed; });
            return HouseAdPresenter::Current() != nullptr;
        };

        ASSERT_TRUE(request()) << "the first one shows once the start-up cooldown has run out";
        ASSERT_TRUE(testing_support::FinishHouseAd(level, AdEnding::Watched));
        EXPECT_EQ(closed, 1);
        level.Step();
        ASSERT_EQ(HouseAdPresenter::Current(), nullptr);

        level.StepSeconds(static_cast<double>(row.spacing) - 1.0);
        bool canShow = true;
        EXPECT_FALSE(ads.IsInterstitialReady(canShow));
        EXPECT_FALSE(canShow);
        EXPECT_FALSE(request()) << "refused a second before the spacing has passed";
        EXPECT_EQ(closed, 1) << "a refused request runs nothing";

        level.StepSeconds(1.1);
        EXPECT_TRUE(ads.IsInterstitialReady(canShow));
        EXPECT_TRUE(request()) << "allowed once it has passed";
    }
}

TEST_F(RemoteAdPacingTest, MiddleAdsAsksForAnInterstitialAfterTheNinthPlacedPart) {
    struct Row {
        const char* name;
        std::string served;
        bool middleAds;
    };
    const Row rows[] = {
        {"fetched on", R"({"middle_ads": true})", true},
        {"fetched off", R"({"middle_ads": false})", false},
        {"nothing fetched: off by default", "{}", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        services->SetRemoteConfig(row.served);
        TrayLevel level({.net = {.servicesUrl = services->url()}});
        FetchRemoteValues(level);
        ASSERT_EQ(RemoteSettings::GetBool(RemoteKey::MiddleAds), row.middleAds);
        OpenWithAds(level, 11);  // one part left over: the building is not finished by the tenth

        for (int placed = 1; placed <= 10; ++placed) {
            SCOPED_TRACE("after part " + std::to_string(placed));
            level.Play("drag-part " + std::to_string(placed) + "\n");
            ASSERT_EQ(level.tray().currentItem, placed) << "the part was placed";
            const bool expected = row.middleAds && placed == 9;
            const bool shown = HouseAdPresenter::Current() != nullptr;
            EXPECT_EQ(shown, expected);
            EXPECT_EQ(CountLines(level.log(), game::Inventory::ShowInterLine), row.middleAds && placed >= 9 ? 1 : 0);
            if (shown) {
                ASSERT_TRUE(testing_support::FinishHouseAd(level, AdEnding::Watched));
            }
        }
    }
}

}  // namespace
