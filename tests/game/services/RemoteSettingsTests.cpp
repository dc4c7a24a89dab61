/*
 * Launches the remote settings against local servers, one plain and one over TLS, and checks which
 * values the getters return afterwards. Launch opens a world on a data folder, loads a start-up
 * scene holding the component and settles until requests and queued answers are done. The servers
 * are shared by the whole suite, while each test has its own folder, through which activated
 * values pass from one launch to the next. The last tests cover the separate settings endpoint and
 * its parser.
 */
#include "game/services/RemoteSettings.h"

#include "engine/storage/Prefs.h"
#include "tests/game/support/GameWorld.h"
#include "tests/support/LocalServices.h"

#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

using game::RemoteKey;
using game::RemoteSettings;
using testing_support::GameWorld;
using testing_support::LocalServices;

// Upper limit for a single wait, far above the half-second request timeout used with the faulty
// answers.
constexpr double WaitSeconds = 20.0;

/// Runs frames until every request has answered and every answer has run.
void Settle(GameWorld& world) {
    // One pass may not be enough, because an answer that runs in Step can start another request.
    // Fifty passes bound the loop if that never ends.
    for (int frame = 0; frame < 50; ++frame) {
        ASSERT_TRUE(world.engine().http().WaitUntilIdle(WaitSeconds));
        world.Step();
        // Both conditions count: a request may have finished while its answer still waits in the
        // main-thread queue.
        if (world.engine().http().inFlight() == 0 && world.engine().mainThread().empty()) return;
    }
    FAIL() << "the services kept answering";
}

/// One run of the game: the start-up scene with the remote settings, started and settled.
struct Launch {
    // Without net options there is no service address, so the launch runs offline.
    explicit Launch(const std::filesystem::path& dataDir, engine::NetOptions net = {})
        : world({.net = std::move(net), .dataDir = dataDir}) {
        engine::SceneManager::Register(
            "Boot", [](engine::Scene& scene) { scene.CreateNode("Services").AddComponent<RemoteSettings>(); });
        engine::SceneManager::LoadScene("Boot");
        Settle(world);
    }
    int Warnings() { return world.log().Count(engine::LogLevel::Warning); }
    GameWorld world;
};

// The initial values are what the keys read when nothing was fetched, so a test names only the
// members that differ, and ExpectValues({}) checks the defaults.
struct Expected {
    int64_t adsTime = 30;
    bool middleAds = false;
    std::string endLevel = "1111";
    std::string startLevel = "1111";
    bool reverseAndroid = true;
    bool reverseIos = true;
    bool isSale = false;
    double percentComboSale = 100.0;
};

void ExpectValues(const Expected& e) {
    EXPECT_EQ(RemoteSettings::GetInt(RemoteKey::AdsTime), e.adsTime);
    EXPECT_EQ(RemoteSettings::GetBool(RemoteKey::MiddleAds), e.middleAds);
    EXPECT_EQ(RemoteSettings::GetString(RemoteKey::InterstitialEndLevel), e.endLevel);
    EXPECT_EQ(RemoteSettings::GetString(RemoteKey::InterstitialStartLevel), e.startLevel);
    EXPECT_EQ(RemoteSettings::GetBool(RemoteKey::ReverseElementAndroid), e.reverseAndroid);
    EXPECT_EQ(RemoteSettings::GetBool(RemoteKey::ReverseElementIos), e.reverseIos);
    EXPECT_EQ(RemoteSettings::GetBool(RemoteKey::IsSale), e.isSale);
    EXPECT_DOUBLE_EQ(RemoteSettings::GetDouble(RemoteKey::PercentComboSale), e.percentComboSale);
}

// Each value here differs from its default. The start-level and iOS keys are left out on purpose
// of coverage: FetchedValues keeps "1111" and true for them, so a partial answer must not disturb
// the other defaults.
constexpr std::string_view Fetched =
    R"({"ads_time": 120, "middle_ads": true, "Interstitial_End_Level": "01", "is_sale": true,
        "percent_combo_sale": 62.5, "Reverse_Element_Android": false})";
const Expected FetchedValues{.adsTime = 120,
                             .middleAds = true,
                             .endLevel = "01",
                             .reverseAndroid = false,
                             .isSale = true,
                             .percentComboSale = 62.5};

class RemoteSettingsTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        plain = std::make_unique<LocalServices>(
            testing_support::LocalServicesOptions{.remoteConfig = std::string(Fetched)});
        tls = std::make_unique<LocalServices>(
            testing_support::LocalServicesOptions{.tls = true, .remoteConfig = std::string(Fetched)});
    }
    static void TearDownTestSuite() {
        plain.reset();
        tls.reset();
    }
    void SetUp() override {
        // A server that could not start reports its problem here, which stops the test before it
        // fails for a misleading reason.
        ASSERT_EQ(plain->problem(), "");
        ASSERT_EQ(tls->problem(), "");
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    // The test framework builds a new fixture for each test, so each one begins with its own
    // folder and removes it in TearDown.
    std::filesystem::path dataDir = testing_support::MakeTempFolder();
    static inline std::unique_ptr<LocalServices> plain;
    static inline std::unique_ptr<LocalServices> tls;
};

TEST_F(RemoteSettingsTest, OfflineFirstLaunchReadsEveryDefault) {
    Launch launch(dataDir);
    ExpectValues({});
    for (const std::string_view line : {RemoteSettings::ConfiguredLine, RemoteSettings::FetchingLine,
                                        RemoteSettings::FetchErrorLine, RemoteSettings::FailedUnknownLine})
        EXPECT_TRUE(launch.world.log().Contains(line)) << line;
    EXPECT_EQ(launch.Warnings(), 0) << "running offline is no fault";
    // Defaults are not written out, so a later launch cannot mistake them for fetched values.
    EXPECT_FALSE(std::filesystem::exists(dataDir / "remote-config.json"));
}

TEST_F(RemoteSettingsTest, FetchedValuesAreActivatedKeptAndReadOnLaterOfflineLaunches) {
    {
        Launch online(dataDir, {.servicesUrl = plain->url()});
        ExpectValues(FetchedValues);
        EXPECT_TRUE(online.world.log().Contains(RemoteSettings::FetchSucceededLine));
        // The text stops before the seconds, so the exact second of the fetch does not matter.
        EXPECT_TRUE(online.world.log().Contains("Remote data loaded and ready (last fetch time 2024-12-31T23:59:"));
        EXPECT_EQ(online.Warnings(), 0);
    }
    {
        SCOPED_TRACE("offline, before the start");
        // No scene is loaded, so no component has started: the getters must find the stored values
        // by themselves.
        GameWorld offline({.dataDir = dataDir});
        ExpectValues(FetchedValues);
    }
    SCOPED_TRACE("offline, after the start");
    Launch offline(dataDir);
    ExpectValues(FetchedValues);
}

TEST_F(RemoteSettingsTest, FetchOverTlsNeedsATrustedCertificate) {
    {
        Launch untrusted(dataDir, {.servicesUrl = tls->url()});
        // The refused connection leaves the defaults in use and stores nothing that the trusted
        // launch below could pick up.
        ExpectValues({});
        EXPECT_EQ(untrusted.Warnings(), 1);
        EXPECT_TRUE(untrusted.world.log().Contains(engine::LogLevel::Warning, "certificate"));
    }
    // Same server and folder; only the added authority file makes the difference.
    Launch trusted(dataDir, {.servicesUrl = tls->url(), .http = {.extraCaFile = tls->caFile()}});
    ExpectValues(FetchedValues);
    EXPECT_EQ(trusted.Warnings(), 0);
}

TEST_F(RemoteSettingsTest, EachBadAnswerIsOneLogLineAndTheValuesInUseStay) {
    // An earlier launch activated an ads_time of 45; every other key reads its default.
    for (const std::string kind : {"not-json", "wrong-types", "status-500", "redirect-loop", "stall", "huge"}) {
        SCOPED_TRACE(kind);
        // Rewritten for each kind, so no round depends on what the last one left. The temporary
        // stream closes at the end of the statement, before the launch reads the file. 45 is
        // neither the default 30 nor the served 120, so falling back to either would show.
        std::ofstream(dataDir / "remote-config.json") << R"({"ads_time": 45})";
        // The short timeout is what ends the "stall" case; Settle would otherwise wait much
        // longer.
        Launch launch(dataDir, {.servicesUrl = plain->FaultUrl(kind), .http = {.timeoutSeconds = 0.5}});
        ExpectValues({.adsTime = 45});
        EXPECT_EQ(launch.Warnings(), 1);
        EXPECT_EQ(launch.world.log().Count(engine::LogLevel::Error), 0);
        EXPECT_TRUE(launch.world.log().Contains(RemoteSettings::FetchErrorLine));
    }
}

TEST_F(RemoteSettingsTest, SettingsEndpointStoresEachRecordUnderItsTwoKeys) {
    plain->SetSettings(R"([{"id": 1, "int_value": 2, "key_name": "LevelFinish", "string_value": "2"},
                           {"id": 2, "int_value": -7, "key_name": "Banner", "string_value": "off", "extra": 1}])");
    Launch launch(dataDir, {.servicesUrl = plain->url()});
    // The start-up fetch does not cover this endpoint, so the request is made by hand and needs
    // its own Settle.
    RemoteSettings::Instance()->RequestSettings();
    Settle(launch.world);
    EXPECT_EQ(engine::Prefs::GetInt("LevelFinish_Int"), 2);
    EXPECT_EQ(engine::Prefs::GetString("LevelFinish_String"), "2");
    // The name in key_name gets the endings _Int and _String. The negative number is kept and the
    // unknown "extra" member does no harm.
    EXPECT_EQ(engine::Prefs::GetInt("Banner_Int"), -7);
    EXPECT_EQ(engine::Prefs::GetString("Banner_String"), "off");
    EXPECT_TRUE(launch.world.log().Contains("Received: [{\"id\": 1"));
}

TEST_F(RemoteSettingsTest, SettingsAnswersThatAreNotArraysOfRecordsStoreNothing) {
    // The first record is complete and the second lacks string_value. The empty kind below serves
    // this body; the other kinds use a faulty address.
    plain->SetSettings(R"([{"id": 1, "int_value": 2, "key_name": "LevelFinish", "string_value": "2"},
                           {"id": 2, "int_value": 3, "key_name": "Banner"}])");
    for (const std::string kind : {"", "not-json", "wrong-types", "not-array", "status-500", "redirect-loop", "huge"}) {
        SCOPED_TRACE(kind);
        const std::string url = kind.empty() ? plain->url() : plain->FaultUrl(kind);
        Launch launch(dataDir, {.servicesUrl = url});
        // The start-up fetch used the same address and may have warned already, so the log is
        // emptied to count only the settings request.
        launch.world.log().Clear();
        RemoteSettings::Instance()->RequestSettings();
        Settle(launch.world);
        EXPECT_FALSE(engine::Prefs::HasKey("LevelFinish_Int")) << "a bad record spoils the whole answer";
        EXPECT_FALSE(engine::Prefs::HasKey("LevelFinish_String"));
        EXPECT_EQ(launch.Warnings(), 1);
    }
}

TEST(ParseSettingsTest, RecordsNeedEveryMemberOfItsType) {
    struct Row {
        std::string body;
        bool ok;
    };
    // The number rows sit on the edge of a signed 32-bit integer: 2147483647 is accepted, one more
    // is refused, and so is the fraction 2.5. The rest drop a member, give one the wrong type, or
    // replace the record or the array itself. An empty array is valid.
    const Row rows[] = {
        {R"([])", true},
        {R"([{"id": 1, "int_value": 2147483647, "key_name": "A", "string_value": ""}])", true},
        {R"([{"id": 1, "int_value": 2147483648, "key_name": "A", "string_value": ""}])", false},
        {R"([{"id": 1, "int_value": 2.5, "key_name": "A", "string_value": ""}])", false},
        {R"([{"id": 1, "int_value": 2, "string_value": ""}])", false},
        {R"([{"id": 1, "int_value": 2, "key_name": "A", "string_value": 5}])", false},
        {R"([7])", false},
        {R"({"config": []})", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.body);
        std::string why;
        EXPECT_EQ(game::ParseSettings(row.body, why).has_value(), row.ok) << why;
        // The reason is filled in exactly when parsing fails; a fresh string per row keeps an
        // earlier reason from leaking in.
        EXPECT_EQ(why.empty(), row.ok);
    }
}

}  // namespace
