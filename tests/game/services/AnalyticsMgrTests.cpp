/*
 * Follows an analytics report from the call to the local event file, the log and the upload
 * service. The first group of tests runs one game and reads its files directly. The upload tests
 * start several runs, one after another, on the same data folder, so that events left in the
 * outbox file by one run are found by the next. They compare what the local service recorded with
 * what still waits on disk, which shows both lost and doubled events.
 */
#include "game/services/AnalyticsMgr.h"

#include "game/services/ReportEvent.h"
#include "tests/game/support/GameWorld.h"
#include "tests/support/LocalServices.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A missing file gives an empty list, so callers need not check whether anything has been written
// yet.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

/// The JSON line without its time stamp.
std::string WithoutTime(const std::string& line) {
    // Keeps everything from the "event" key on. The opening brace goes with the time stamp but the
    // closing one stays, which is why the expected texts end in an unmatched brace. A line without
    // the key is returned whole.
    const auto event = line.find("\"event\"");
    return event == std::string::npos ? line : line.substr(event);
}

class AnalyticsMgrTest : public testing::Test {
protected:
    AnalyticsMgrTest() {
        engine::SceneManager::Register("Level", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Level");
        world.Step();
    }
    testing_support::GameWorld world;
};

TEST_F(AnalyticsMgrTest, EventsAreWrittenAtOnceBareOrWithTheirParameters) {
    game::AnalyticsMgr& analytics = *game::AnalyticsMgr::Instance();
    analytics.ReportEvent("auto_fill");
    // An empty parameter list is not the same as none: it is written as "params":{}, while the
    // bare call above has no such key.
    analytics.ReportEvent("convert", {});
    analytics.ReportEvent("hint", {{"isVideo", true}});
    analytics.ReportEvent("step_complete", {{"level", std::string("3")}, {"step", 2}});
    // No frame runs between the reports and this read, so a delayed write would fail the count.
    const std::vector<std::string> lines = Lines(world.dataDir() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 4u) << "each report is sent at once";
    EXPECT_EQ(WithoutTime(lines[0]), R"("event":"auto_fill"})");
    EXPECT_EQ(WithoutTime(lines[1]), R"("event":"convert","params":{}})");
    EXPECT_EQ(WithoutTime(lines[2]), R"("event":"hint","params":{"isVideo":true}})");
    EXPECT_EQ(WithoutTime(lines[3]), R"("event":"step_complete","params":{"level":"3","step":2}})");
}

TEST_F(AnalyticsMgrTest, TheReporterOutlivesTheScene) {
    // Taken before the scene changes, so the comparison at the end also fails if a new reporter
    // has replaced this one.
    const engine::Handle<game::AnalyticsMgr> analytics(game::AnalyticsMgr::Instance());
    engine::SceneManager::Register("Menu", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Menu");
    world.Step(2);
    ASSERT_TRUE(analytics);
    EXPECT_EQ(game::AnalyticsMgr::Instance(), analytics.Get());
}

TEST_F(AnalyticsMgrTest, VideoWatchRecordGoesToTheLogOnlyInBothForms) {
    // One call passes an enum value and the other a plain string. The record has the same form for
    // both, and the event name does not appear in it.
    game::ReportEvent::ReportVideoWatch(game::VideoRewardType::video_ads_available, "rewarded", "hint",
                                        "not_available");
    game::ReportEvent::ReportVideoWatch("video_ads_watch", "interstitial", "finish_level", "watched");
    const std::string expected[] = {
        "**********ad_type : rewarded \n**********placement : hint \n**********result : not_available \n"
        "**********connection : True \n",
        "**********ad_type : interstitial \n**********placement : finish_level \n**********result : watched \n"
        "**********connection : True \n",
    };
    std::vector<std::string> records;
    // A match at position 0 means that the line starts with the asterisks; other log lines are
    // left out.
    for (const engine::LogLine& line : world.log().lines())
        if (line.text.rfind("**********", 0) == 0) records.push_back(line.text);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], expected[0]);
    EXPECT_EQ(records[1], expected[1]);
    EXPECT_TRUE(Lines(world.dataDir() / "analytics.jsonl").empty()) << "nothing is sent";

    // Clears the records above, which would otherwise satisfy the check below.
    world.log().Clear();
    game::ReportEvent::DebugLog = false;
    game::ReportEvent::ReportVideoWatch(game::VideoRewardType::video_ads_started, "rewarded", "hint", "start");
    // The switch is static and shared with other tests, so it is put back right after the one
    // silent call.
    game::ReportEvent::DebugLog = true;
    EXPECT_FALSE(world.log().Contains("**********"));
    world.Step(2);
    EXPECT_TRUE(world.log().Contains("Error")) << "the internet check still ran, and found no connection";
}

}  // namespace

namespace {

using testing_support::LocalServices;

// An upper limit for each wait, not a delay: waiting ends as soon as the uploads are idle.
constexpr double WaitSeconds = 20.0;

/// One run of the game with the reporter in its first scene.
struct GameRun {
    // Settles before it returns, so whatever an earlier run left in the outbox has been tried by
    // the time a test looks at the result.
    GameRun(const std::filesystem::path& dataDir, std::string servicesUrl)
        : world({.net = {.servicesUrl = std::move(servicesUrl)}, .dataDir = dataDir}) {
        engine::SceneManager::Register("Level", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Level");
        Settle();
    }
    /// Runs frames until every upload has answered and its answer has run.
    void Settle() {
        // An answer runs on the main thread during a step and may start another upload, so one
        // pass is not enough. The loop ends when nothing is in flight and no answer is queued, and
        // 50 passes without that count as a failure.
        for (int frame = 0; frame < 50; ++frame) {
            ASSERT_TRUE(world.engine().http().WaitUntilIdle(WaitSeconds));
            world.Step();
            if (world.engine().http().inFlight() == 0 && world.engine().mainThread().empty()) return;
        }
        FAIL() << "uploads kept going";
    }
    // Reports all the names before any frame runs, so later events can pile up behind the upload
    // of the first.
    void Report(const std::vector<std::string>& names) {
        for (const std::string& name : names) game::AnalyticsMgr::Instance()->ReportEvent(name);
        Settle();
    }
    testing_support::GameWorld world;
};

class AnalyticsUploadTest : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running when the local service did not start.
    void SetUp() override { ASSERT_EQ(services.problem(), ""); }
    // Runs after the test body, when its GameRun objects are gone and no longer use the folder.
    void TearDown() override { std::filesystem::remove_all(dataDir); }
    // The outbox holds one line for each event not yet acknowledged.
    std::size_t Waiting() const { return Lines(dataDir / "analytics-outbox.jsonl").size(); }

    LocalServices services;
    std::filesystem::path dataDir = testing_support::MakeTempFolder();
};

TEST_F(AnalyticsUploadTest, EventsAreUploadedAsTheyAreSentAndOnlyOnce) {
    GameRun run(dataDir, services.url());
    run.Report({"spin", "watch_to_spin"});
    run.Report({"hint"});
    EXPECT_EQ(services.ReceivedEvents(), (std::vector<std::string>{"spin", "watch_to_spin", "hint"}));
    EXPECT_EQ(Waiting(), 0u);
    EXPECT_EQ(Lines(dataDir / "analytics.jsonl").size(), 3u) << "the local file keeps every event too";
}

TEST_F(AnalyticsUploadTest, EventsSentOfflineWaitOnDiskForTheNextRun) {
    {
        GameRun offline(dataDir, testing_support::ClosedPortUrl());
        offline.Report({"spin", "get_lucky_box"});
        EXPECT_EQ(Waiting(), 2u);
        // Two events wait, but the failure is logged only once.
        EXPECT_EQ(offline.world.log().Count(engine::LogLevel::Warning), 1) << "one line for the failed upload";
    }
    {
        GameRun serverDown(dataDir, services.FaultUrl("status-500"));
        serverDown.Report({"auto_fill"});
        // The two events of the offline run plus this one: an error answer from the server keeps
        // events just as a refused connection does.
        EXPECT_EQ(Waiting(), 3u);
    }
    EXPECT_TRUE(services.ReceivedEvents().empty());
    {
        GameRun online(dataDir, services.url());  // the next run uploads what waited, oldest first
        EXPECT_EQ(services.ReceivedEvents(), (std::vector<std::string>{"spin", "get_lucky_box", "auto_fill"}));
        EXPECT_EQ(Waiting(), 0u);
    }
    // One more run on the same folder shows that the outbox was really emptied.
    GameRun again(dataDir, services.url());
    EXPECT_EQ(services.ReceivedEvents().size(), 3u) << "acknowledged events are never sent again";
}

TEST_F(AnalyticsUploadTest, ABatchWhoseAcknowledgementWasLostIsRecordedOnce) {
    {
        // This address records the events but withholds the acknowledgement, so the service has
        // them while the game must assume they are lost.
        GameRun lost(dataDir, services.FaultUrl("no-ack"));
        lost.Report({"spin", "claim_gift_pack"});  // the second waits out the failed first upload
        EXPECT_EQ(services.ReceivedEvents(), std::vector<std::string>{"spin"});
        EXPECT_EQ(Waiting(), 2u) << "without an acknowledgement the events stay";
        // Makes the retry due without real waiting.
        lost.world.clock().AdvanceSeconds(engine::AnalyticsOutbox::RetrySeconds);
        lost.Report({"hint"});  // retried with the waiting ones
        // "spin" has now been sent twice and is still listed once, so the service recognises a
        // repeated event.
        EXPECT_EQ(services.ReceivedEvents(), (std::vector<std::string>{"spin", "claim_gift_pack", "hint"}));
        EXPECT_EQ(Waiting(), 3u);
    }
    // The three waiting events are sent yet again and this time acknowledged: the list stays the
    // same and the outbox empties.
    GameRun online(dataDir, services.url());
    EXPECT_EQ(services.ReceivedEvents(), (std::vector<std::string>{"spin", "claim_gift_pack", "hint"}));
    EXPECT_EQ(Waiting(), 0u);
}

TEST_F(AnalyticsUploadTest, WithoutServicesNothingWaitsForUpload) {
    GameRun offline(dataDir, "");
    offline.Report({"spin"});
    // The outbox file is not even created, while the local event file is still written.
    EXPECT_FALSE(std::filesystem::exists(dataDir / "analytics-outbox.jsonl"));
    EXPECT_EQ(Lines(dataDir / "analytics.jsonl").size(), 1u);
}

TEST(EnterTabNameTest, MenuTabsZeroToFourHaveNamesOthersAreEmpty) {
    // The rows 5 and -1 check the values just outside the range on either side.
    const std::pair<int, std::string_view> rows[] = {{0, "Gift"}, {1, "Journey"}, {2, "MyWorld"}, {3, "House"},
                                                     {4, "Shop"}, {5, ""},        {-1, ""}};
    for (const auto& [tab, name] : rows) EXPECT_EQ(game::EnterTabName(tab), name) << tab;
}

}  // namespace
