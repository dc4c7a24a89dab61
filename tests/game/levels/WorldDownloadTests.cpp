/*
 * Downloads a world's model and picture from local services and checks what is left in the data
 * folder after success, failure or being dropped midway. The news of a download is delivered in
 * frames, so the tests alternate between waiting for the network and stepping the GameWorld until
 * a condition holds. The services are started once for the suite and shared, while each download
 * gets a GameWorld of its own, whose servicesUrl picks normal answers or one kind of fault.
 */
#include "game/levels/WorldDownload.h"

#include "tests/game/support/GameWorld.h"
#include "tests/support/LocalServices.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using game::WorldDownload;
using game::WorldDownloadState;
using game::WorldFiles;
using testing_support::LocalServices;

constexpr double WaitSeconds = 20.0;

/// Frames, giving the network the real time the frames do not take, until the condition holds or
/// WaitSeconds have passed.
template <class Condition>
void FramesUntil(testing_support::GameWorld& world, Condition condition) {
    // Real time is measured, not game time, because the network runs outside the frames. Running
    // out of time is no failure here: the loop just ends, and the callers' own checks have to
    // notice.
    const auto start = std::chrono::steady_clock::now();
    // The condition is tested before the clock and once per round, so a condition that also
    // records things takes one sample for each frame.
    while (!condition() && std::chrono::steady_clock::now() - start < std::chrono::duration<double>(WaitSeconds)) {
        (void)world.engine().http().WaitForNews(0.05);
        world.Step();
    }
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Every file under the data folder's worlds folder, as paths relative to it.
std::vector<std::string> WorldFilesIn(const std::filesystem::path& data) {
    std::vector<std::string> files;
    const std::filesystem::path folder = data / WorldFiles::Folder;
    // With an error code the iterator does not throw when the folder is absent; the loop ends at
    // once and the list stays empty, which is how the tests see that nothing was left.
    std::error_code missing;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, missing);
         !missing && it != std::filesystem::recursive_directory_iterator(); ++it)
        if (it->is_regular_file()) files.push_back(std::filesystem::relative(it->path(), folder).string());
    return files;
}

class WorldDownloadTest : public testing::Test {
protected:
    static void SetUpTestSuite() { services = std::make_unique<LocalServices>(); }
    static void TearDownTestSuite() { services.reset(); }
    void SetUp() override { ASSERT_EQ(services->problem(), ""); }

    /// Runs frames as the network's news comes, until the download has ended.
    static void Finish(testing_support::GameWorld& world, const WorldDownload& download) {
        FramesUntil(world, [&download] { return download.state() != WorldDownloadState::Downloading; });
    }

    static inline std::unique_ptr<LocalServices> services;
};

TEST(WorldFilesTest, OnlyPlainNamesJoinedBySlashesNameAWorld) {
    for (const char* good : {"beach_hut", "Worlds/lighthouse", "a-b/c_d/E9"}) EXPECT_TRUE(WorldFiles::IsValidKey(good));
    for (const char* bad : {"", "/beach_hut", "beach_hut/", "a//b", "../prefs", "a/../b", "a/./b", "beach hut",
                            "beach_hut.json", "a\\b", "%2e%2e"})
        EXPECT_FALSE(WorldFiles::IsValidKey(bad)) << bad;
    EXPECT_FALSE(WorldFiles::IsValidKey(std::string(WorldFiles::MaxKeyLength + 1, 'a')));
    // The capitalised Worlds comes from the key and stays as a subfolder below the lower-case
    // worlds folder.
    EXPECT_EQ(WorldFiles::Model("/data", "Worlds/lighthouse"), "/data/worlds/Worlds/lighthouse.json");
    EXPECT_EQ(WorldFiles::Picture("/data", "beach_hut"), "/data/worlds/beach_hut.png");
}

TEST_F(WorldDownloadTest, AWholeWorldTakesItsNamesOnlyOnceBothFilesHaveCome) {
    testing_support::GameWorld world({.net = {.servicesUrl = services->FaultUrl("slow")}});
    std::optional<bool> result;
    WorldDownload download("beach_hut", "beach_hut", [&result](bool ok) { result = ok; });
    download.Start();
    std::vector<float> seen;
    // The condition doubles as a probe: while the download runs, each frame notes the progress and
    // checks that the files on disk still carry the part suffix.
    FramesUntil(world, [&] {
        if (download.state() != WorldDownloadState::Downloading) return true;
        seen.push_back(download.PercentComplete());
        for (const std::string& file : WorldFilesIn(world.dataDir()))
            EXPECT_TRUE(file.ends_with(WorldFiles::PartSuffix)) << file << ": no real name while the files come";
        return false;
    });
    ASSERT_EQ(result, std::optional<bool>(true)) << download.problem();
    const std::string model = ReadAll(LocalServices::worldsFolder() / "beach_hut.json");
    const std::string picture = ReadAll(LocalServices::worldsFolder() / "beach_hut.png");
    EXPECT_EQ(ReadAll(WorldFiles::Model(world.dataDir(), "beach_hut")), model);
    EXPECT_EQ(ReadAll(WorldFiles::Picture(world.dataDir(), "beach_hut")), picture);
    // Directory order is unspecified, so the names are sorted before comparing. Exactly two names
    // also means that no part file remains.
    std::vector<std::string> files = WorldFilesIn(world.dataDir());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"beach_hut.json", "beach_hut.png"}));
    EXPECT_EQ(download.bytes(), model.size() + picture.size());
    EXPECT_EQ(download.total(), std::optional<uint64_t>(model.size() + picture.size()));
    EXPECT_FLOAT_EQ(download.PercentComplete(), 1.0f);
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "the bar only moves on";
    // One value below 1 proves the bar was seen before the end; a bar standing at 1 throughout
    // would also count as sorted.
    EXPECT_LT(seen.front(), 1.0f);
}

TEST_F(WorldDownloadTest, AnythingButTwoWholeGoodFilesLeavesNoFileBehind) {
    struct Row {
        std::string services;  // the services' address
        std::string key;
    };
    const Row rows[] = {
        {services->url(), "not_served"},                  // 404
        {services->FaultUrl("status-404"), "beach_hut"},  // 404
        {services->FaultUrl("status-500"), "beach_hut"},
        {services->FaultUrl("cut"), "beach_hut"},       // the connection closes halfway
        {services->FaultUrl("not-json"), "beach_hut"},  // an HTML page: not a model, not a picture
        {services->FaultUrl("oversize"), "beach_hut"},  // more than it declares: the declared part is no model
        {services->FaultUrl("huge"), "beach_hut"},      // past the cap
        {testing_support::ClosedPortUrl(), "beach_hut"},
        {"", "beach_hut"},              // offline
        {services->url(), "../prefs"},  // a key that would leave the worlds folder
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.services + " " + row.key);
        testing_support::GameWorld world({.net = {.servicesUrl = row.services}});
        std::optional<bool> result;
        WorldDownload download(row.key, "beach_hut", [&result](bool ok) { result = ok; });
        download.Start();
        // The callback must not run inside Start, not even for an empty address or a rejected key.
        EXPECT_FALSE(result) << "the news comes in a later frame";
        Finish(world, download);
        EXPECT_EQ(result, std::optional<bool>(false));
        EXPECT_EQ(download.state(), WorldDownloadState::Failed);
        EXPECT_FALSE(download.problem().empty());
        EXPECT_TRUE(WorldFilesIn(world.dataDir()).empty());
        // Seen from the worlds folder, ../prefs would end up as prefs.json in the data folder
        // itself, where WorldFilesIn does not look.
        EXPECT_FALSE(std::filesystem::exists(world.dataDir() / "prefs.json"));
    }
}

TEST_F(WorldDownloadTest, ADownloadDroppedMidwayLeavesNoFile) {
    testing_support::GameWorld world({.net = {.servicesUrl = services->FaultUrl("pause-300")}});
    bool called = false;
    auto download = std::make_unique<WorldDownload>("beach_hut", "beach_hut", [&called](bool) { called = true; });
    download->Start();
    FramesUntil(world, [&download] { return download->bytes() >= 600; });
    ASSERT_EQ(download->bytes(), 600u) << "300 bytes of each file, then the services hold back";
    EXPECT_EQ(download->state(), WorldDownloadState::Downloading);
    // For 600 bytes to be under a fifth, the two files together must exceed 3000 bytes, so
    // progress is measured against the full size and not against what has come.
    EXPECT_LT(download->PercentComplete(), 0.2f);
    EXPECT_FALSE(WorldFilesIn(world.dataDir()).empty()) << "the parts are written as they come";
    // Destroying the object is what cancels it. The wait and the two frames after it give late
    // answers their chance to write a file or run the callback, so the checks below would catch
    // either.
    download.reset();
    ASSERT_TRUE(world.engine().http().WaitUntilIdle(WaitSeconds));
    world.Step(2);
    EXPECT_TRUE(WorldFilesIn(world.dataDir()).empty());
    EXPECT_FALSE(called);
}

}  // namespace
