/*
 * Checks the simulated ad network, its banner and the attribution log. A load is answered on a
 * later frame, so the tests step the world between Load or CreateBanner and the next Show. The
 * network draws through a presenter, here HeldScreen, and reports to a listener per format, which
 * Journal turns into lines in one shared list; comparing that list checks both which notifications
 * came and their order. The last test reads the attribution file directly after one revenue
 * record.
 */
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/Attribution.h"

#include "tests/support/TestWorld.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

/// A screen that shows each advertisement until the test closes it.
class HeldScreen final : public engine::IAdPresenter {
public:
    // Keeps the answer instead of giving it, so the advertisement stays open and the test can look
    // at the paused game until it calls Close.
    void PresentFullScreen(engine::AdFormat, const engine::AdInfo&, double seconds,
                           std::function<void(Outcome)> answer) override {
        shownSeconds = seconds;
        done = std::move(answer);
    }
    void SetBanner(bool visible, engine::Color) override { banner = visible; }
    // Emptying the member before the call means one showing is answered once, and an answer that
    // presents another advertisement does not have its new callback wiped afterwards. An
    // advertisement must be open: calling an empty std::function throws std::bad_function_call.
    void Close(Outcome outcome) { std::exchange(done, {})(outcome); }

    std::function<void(Outcome)> done;
    double shownSeconds = 0;
    bool banner = false;
};

class SimulatedAdNetworkTest : public testing::Test {
protected:
    /// Every notification of a format as "format.step" lines.
    engine::AdListener Journal(const std::string& format) {
        // The callbacks hold a pointer to the fixture and append to its list, so formats sharing
        // the fixture would be journalled in the order they happened.
        engine::AdListener listener;
        // Makes one callback per step name. The name is captured as a bare pointer, which is fine
        // for string literals as they live as long as the program.
        auto note = [this, format](const char* step) {
            return [this, format, step](const std::string&, const engine::AdInfo&) {
                steps.push_back(format + "." + step);
            };
        };
        listener.loaded = note("loaded");
        listener.displayed = note("displayed");
        listener.hidden = note("hidden");
        listener.clicked = note("clicked");
        listener.revenuePaid = note("revenue");
        listener.rewardReceived = note("reward");
        listener.loadFailed = [this, format](const std::string&, const engine::AdError& e) {
            steps.push_back(format + ".failed " + e.name);
        };
        listener.displayFailed = [this, format](const std::string&, const engine::AdError& e, const engine::AdInfo&) {
            steps.push_back(format + ".display failed " + e.name);
        };
        return listener;
    }

    // The network is never handed an engine, yet its loads finish on this world's frames and its
    // pause shows on this world's engine. As a fixture member the world is made before a test's
    // network and destroyed after it.
    testing_support::TestWorld world;
    std::vector<std::string> steps;
};

TEST_F(SimulatedAdNetworkTest, ARewardedVideoPaysOnlyWhenItRanToItsEndAndPausesTheGameMeanwhile) {
    engine::SimulatedAdNetwork network({.fill = engine::AdFill::Fill, .adSeconds = 7});
    HeldScreen screen;
    network.SetPresenter(&screen);
    network.SetListener(engine::AdFormat::Rewarded, Journal("rewarded"));
    // Both rounds use the same network. Showing uses the advertisement up, so the second round has
    // to load again.
    for (const bool toTheEnd : {true, false}) {
        steps.clear();
        network.Load(engine::AdFormat::Rewarded, "unit");
        EXPECT_FALSE(network.IsReady(engine::AdFormat::Rewarded, "unit")) << "a load answers on a later frame";
        world.Step();
        ASSERT_TRUE(network.IsReady(engine::AdFormat::Rewarded, "unit"));
        network.Show(engine::AdFormat::Rewarded, "unit", "hint");
        EXPECT_EQ(screen.shownSeconds, 7);
        EXPECT_TRUE(world.engine().isPaused());
        EXPECT_FALSE(network.IsReady(engine::AdFormat::Rewarded, "unit")) << "shown once";
        // Exactly one of the two flags is set per round: the first run ends with a reward and no
        // click, the second with a click and no reward. Revenue comes in both, as it belongs to
        // the showing and not to its end.
        screen.Close({.completed = toTheEnd, .clicked = !toTheEnd});
        EXPECT_FALSE(world.engine().isPaused());
        const std::vector<std::string> expected =
            toTheEnd ? std::vector<std::string>{"rewarded.loaded", "rewarded.displayed", "rewarded.revenue",
                                                "rewarded.reward", "rewarded.hidden"}
                     : std::vector<std::string>{"rewarded.loaded", "rewarded.displayed", "rewarded.revenue",
                                                "rewarded.clicked", "rewarded.hidden"};
        EXPECT_EQ(steps, expected);
    }
}

TEST_F(SimulatedAdNetworkTest, FailedLoadsAndShowsAreReportedWithTheirNames) {
    const struct {
        engine::AdFill fill;
        const char* failure;
    } cases[] = {{engine::AdFill::NoFill, "interstitial.failed NoFill"},
                 {engine::AdFill::Offline, "interstitial.failed NoNetwork"}};
    for (const auto& c : cases) {
        steps.clear();
        engine::SimulatedAdNetwork network({.fill = c.fill, .adSeconds = 5});
        network.SetListener(engine::AdFormat::Interstitial, Journal("interstitial"));
        network.Load(engine::AdFormat::Interstitial, "unit");
        world.Step();
        // Nothing was loaded, so this show must fail. The step after it gives a failure that
        // arrives on a later frame time to reach the journal.
        network.Show(engine::AdFormat::Interstitial, "unit");
        world.Step();
        // The load failure names its cause, but the show reports AdNotReady in both cases. The
        // game must not stay paused for an advertisement that never appeared.
        EXPECT_EQ(steps, (std::vector<std::string>{c.failure, "interstitial.display failed AdNotReady"}));
        EXPECT_FALSE(world.engine().isPaused());
    }
    // Loaded, but nothing to draw it on.
    steps.clear();
    // This network loads well with its default settings but never gets a presenter, and the show
    // fails with the same AdNotReady as an unloaded one.
    engine::SimulatedAdNetwork network;
    network.SetListener(engine::AdFormat::AppOpen, Journal("open"));
    network.Load(engine::AdFormat::AppOpen, "unit");
    world.Step();
    network.Show(engine::AdFormat::AppOpen, "unit");
    world.Step();
    EXPECT_EQ(steps, (std::vector<std::string>{"open.loaded", "open.display failed AdNotReady"}));
}

TEST_F(SimulatedAdNetworkTest, TheBannerShowsOnceLoadedAndGoesWhenDestroyed) {
    engine::SimulatedAdNetwork network;
    HeldScreen screen;
    network.SetPresenter(&screen);
    network.SetListener(engine::AdFormat::Banner, Journal("banner"));
    network.ShowBanner("strip");
    EXPECT_FALSE(screen.banner) << "nothing before the banner is made";
    // Creating the banner also starts its load: no Load call follows, yet the loaded notification
    // is there after one step.
    network.CreateBanner("strip", engine::BannerPosition::BottomCenter, {0, 0, 0, 1});
    network.ShowBanner("strip");
    EXPECT_FALSE(network.isBannerVisible()) << "not before it has loaded";
    world.Step();
    // Asked again after the load. The test therefore does not settle whether the earlier request
    // would have been remembered.
    network.ShowBanner("strip");
    EXPECT_TRUE(screen.banner);
    network.DestroyBanner("strip");
    EXPECT_FALSE(screen.banner);
    EXPECT_FALSE(network.isBannerVisible());
    network.ShowBanner("strip");
    EXPECT_FALSE(screen.banner) << "a destroyed banner stays away";
    // Four calls to ShowBanner but a single revenue: the ones made before creation, before the
    // load and after destruction pay nothing.
    EXPECT_EQ(steps, (std::vector<std::string>{"banner.loaded", "banner.revenue"}));
}

TEST(JsonLinesAttributionTest, EachRevenueRecordIsOneLineAtOnce) {
    testing_support::TestWorld world;
    const std::filesystem::path file = world.dataDir() / "attribution.jsonl";
    engine::JsonLinesAttribution attribution(file);
    attribution.Start("y3kviv8rgsa3", engine::AttributionEnvironment::Sandbox, engine::AttributionLogLevel::Suppress);
    EXPECT_TRUE(attribution.isStarted());
    attribution.TrackAdRevenue({.source = "house_mediation",
                                .revenue = 0.02,
                                .currency = "USD",
                                .network = "House",
                                .adUnit = "9104d2b14fb62b51",
                                .placement = "hint"});
    // Read while the attribution object is still alive and without a frame in between, so the line
    // must have reached the file by the time TrackAdRevenue returned.
    std::ifstream in(file);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    // The line is checked in two parts: the fields from "source" to the end as exact text, and the
    // time stamp before them by its start.
    const std::size_t fields = line.find(R"("source")");
    ASSERT_NE(fields, std::string::npos);
    EXPECT_EQ(line.substr(fields), R"("source":"house_mediation","revenue":0.02,"currency":"USD","network":"House",)"
                                   R"("ad_unit":"9104d2b14fb62b51","placement":"hint"})");
    // rfind with position 0 can match at the very start alone, so this is a starts-with test. It
    // stops at the seconds and leaves the fraction open.
    EXPECT_EQ(line.rfind(R"({"time":"2024-12-31T23:59:00)", 0), 0u) << line;
}

}  // namespace
