#include "game/services/AnalyticsMgr.h"

#include "game/services/ReportEvent.h"
#include "tests/game/support/GameWorld.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

/// The JSON line without its time stamp.
std::string WithoutTime(const std::string& line) {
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
    analytics.ReportEvent("convert", {});
    analytics.ReportEvent("hint", {{"isVideo", true}});
    analytics.ReportEvent("step_complete", {{"level", std::string("3")}, {"step", 2}});
    const std::vector<std::string> lines = Lines(world.dataDir() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 4u) << "each report is sent at once";
    EXPECT_EQ(WithoutTime(lines[0]), R"("event":"auto_fill"})");
    EXPECT_EQ(WithoutTime(lines[1]), R"("event":"convert","params":{}})");
    EXPECT_EQ(WithoutTime(lines[2]), R"("event":"hint","params":{"isVideo":true}})");
    EXPECT_EQ(WithoutTime(lines[3]), R"("event":"step_complete","params":{"level":"3","step":2}})");
}

TEST_F(AnalyticsMgrTest, TheReporterOutlivesTheScene) {
    const engine::Handle<game::AnalyticsMgr> analytics(game::AnalyticsMgr::Instance());
    engine::SceneManager::Register("Menu", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Menu");
    world.Step(2);
    ASSERT_TRUE(analytics);
    EXPECT_EQ(game::AnalyticsMgr::Instance(), analytics.Get());
}

TEST_F(AnalyticsMgrTest, VideoWatchRecordGoesToTheLogOnlyInBothForms) {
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
    for (const engine::LogLine& line : world.log().lines())
        if (line.text.rfind("**********", 0) == 0) records.push_back(line.text);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], expected[0]);
    EXPECT_EQ(records[1], expected[1]);
    EXPECT_TRUE(Lines(world.dataDir() / "analytics.jsonl").empty()) << "nothing is sent";

    world.log().Clear();
    game::ReportEvent::DebugLog = false;
    game::ReportEvent::ReportVideoWatch(game::VideoRewardType::video_ads_started, "rewarded", "hint", "start");
    game::ReportEvent::DebugLog = true;
    EXPECT_FALSE(world.log().Contains("**********"));
    world.Step(2);
    EXPECT_TRUE(world.log().Contains("Error")) << "the internet check still ran, and found no connection";
}

}  // namespace
