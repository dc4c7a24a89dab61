/*
 * Checks that reported events are held back until Send and then land in analytics.jsonl, one JSON
 * object per line in the order they were reported. The test world's clock starts at a fixed
 * instant, so whole lines can be compared, time stamp included.
 */
#include "engine/sdk/Analytics.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// A file that does not exist yet gives no lines, which is how the test sees that nothing was
// written.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(AnalyticsTest, EventsAreAppendedAsJsonLinesWhenSent) {
    testing_support::TestWorld world{{.startUtc = 1'798'761'599'123'000}};  // 2026-12-31 23:59:59.123 UTC
    engine::IAnalytics& analytics = world.engine().analytics();
    analytics.ReportEvent("auto_fill");
    // An empty parameter list is not the same as none: this line carries "params":{}, while the
    // first event has no params at all.
    analytics.ReportEvent("convert", {});
    analytics.ReportEvent("step_complete", {{"level", std::string("7")}, {"step", 2}, {"isVideo", false}});
    const auto file = world.dataDir() / "analytics.jsonl";
    EXPECT_TRUE(ReadLines(file).empty()) << "nothing is written before the send";
    analytics.Send();
    const std::vector<std::string> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], R"({"time":"2026-12-31T23:59:59.123Z","event":"auto_fill"})");
    EXPECT_EQ(lines[1], R"({"time":"2026-12-31T23:59:59.123Z","event":"convert","params":{}})");
    EXPECT_EQ(
        lines[2],
        R"({"time":"2026-12-31T23:59:59.123Z","event":"step_complete","params":{"level":"7","step":2,"isVideo":false}})");
    analytics.Send();
    EXPECT_EQ(ReadLines(file).size(), 3u) << "a second send does not repeat lines";
}

}  // namespace
