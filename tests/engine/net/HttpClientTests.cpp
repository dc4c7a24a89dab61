/*
 * Runs the engine's HTTP client against local servers and checks how requests end: answers,
 * errors, size caps, cancelling, saving to a file, certificates and reachability. Transfers
 * progress apart from the frame, but callbacks run only when a frame is stepped or the queue
 * drained. Tests therefore send, wait for the client, step the world and then look at what the
 * callback stored. The plain and TLS servers are shared by the whole suite, so a test that changes
 * what one serves must set it back, while each world brings its own client settings.
 */
#include "engine/net/CurlHttpClient.h"

#include "engine/loop/MainThread.h"
#include "engine/net/Reachability.h"
#include "tests/support/LocalServices.h"
#include "tests/support/TestWorld.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engine::HttpError;
using engine::HttpResponse;
using testing_support::LocalServices;
using testing_support::TestWorld;

constexpr double WaitSeconds = 20.0;
constexpr std::string_view SettingsPath = "/api/config/tesslyios";
constexpr std::string_view WorldModelPath = "/worlds/beach_hut.json";

// Binary mode keeps the bytes as they are on disk, so the size can be compared with byte counts
// from the client. A file that cannot be opened gives an empty string.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Runs frames as the client's news comes in, until the answer has run.
void FramesUntil(TestWorld& world, const std::optional<HttpResponse>& answer) {
    // The deadline uses the steady clock, which changes to the system time cannot move. When it
    // passes, the loop ends without a failure and leaves the answer empty, so callers must assert
    // that it is set before they read it.
    const auto start = std::chrono::steady_clock::now();
    while (!answer && std::chrono::steady_clock::now() - start < std::chrono::duration<double>(WaitSeconds)) {
        (void)world.engine().http().WaitForNews(0.05);
        // Callbacks run inside the step, so without it the answer would stay empty until the
        // deadline.
        world.Step();
    }
}

class HttpClientTest : public testing::Test {
protected:
    // The servers start once for all tests here. The plain one serves a fixed settings list, which
    // the header test compares byte for byte.
    static void SetUpTestSuite() {
        plain = std::make_unique<LocalServices>(testing_support::LocalServicesOptions{.settings = R"([{"id":1}])"});
        tls = std::make_unique<LocalServices>(testing_support::LocalServicesOptions{.tls = true});
    }
    static void TearDownTestSuite() {
        plain.reset();
        tls.reset();
    }
    // A fatal failure in SetUp keeps the test body from running, so a server that did not start
    // shows its own problem text and not a row of confusing request errors.
    void SetUp() override {
        ASSERT_EQ(plain->problem(), "");
        ASSERT_EQ(tls->problem(), "");
    }

    /// Sends one request through the world's client and runs frames until its answer has run.
    static std::optional<HttpResponse> Fetch(TestWorld& world, engine::HttpRequest request) {
        // The callback writes to this local by reference, so the step that runs it has to come
        // before the return. The result is empty if no answer ran, which callers check first.
        std::optional<HttpResponse> answer;
        world.engine().http().Send(std::move(request), [&answer](const HttpResponse& r) { answer = r; });
        EXPECT_TRUE(world.engine().http().WaitUntilIdle(WaitSeconds));
        world.Step();
        return answer;
    }

    static inline std::unique_ptr<LocalServices> plain;
    static inline std::unique_ptr<LocalServices> tls;
};

TEST_F(HttpClientTest, AnswersRunOnTheMainThreadInTheFrameAndCarryTheHeaders) {
    TestWorld world;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::optional<HttpResponse> withHeader;
    std::optional<HttpResponse> without;
    std::thread::id ranOn;
    engine::IHttpClient& http = world.engine().http();
    // The two requests differ only in the header. The first gets the settings and the second a
    // 400, which proves that the header reached the server.
    http.Send({.url = plain->url() + std::string(SettingsPath), .headers = {{"H-Offer-version", "1.0"}}},
              [&](const HttpResponse& r) {
                  withHeader = r;
                  ranOn = std::this_thread::get_id();
              });
    http.Send({.url = plain->url() + std::string(SettingsPath)}, [&](const HttpResponse& r) { without = r; });
    EXPECT_EQ(http.inFlight(), 2u);
    // Idle means the transfers are over, not that their callbacks have run. The step below is what
    // runs them, and on the thread that calls it.
    ASSERT_TRUE(http.WaitUntilIdle(WaitSeconds));
    EXPECT_FALSE(withHeader) << "answers wait for the frame's main-thread phase";
    world.Step();
    ASSERT_TRUE(withHeader && without);
    EXPECT_EQ(ranOn, mainThread);
    EXPECT_TRUE(withHeader->ok());
    EXPECT_EQ(withHeader->body, R"([{"id":1}])");
    EXPECT_EQ(without->status, 400) << "the server refuses a settings request without its header";
    EXPECT_EQ(http.inFlight(), 0u);
}

TEST_F(HttpClientTest, BadAnswersEndInOneClearResult) {
    struct Row {
        std::string url;
        HttpError error;
        int status;
    };
    // An HTTP status is not a transport error: a 500 or a body that is not JSON still ends with
    // HttpError::None. Where the client gives up after a response has begun, the status received
    // so far stays, such as 302 for the redirect loop. It is 0 when no response came at all.
    const Row rows[] = {
        {plain->FaultUrl("status-500") + "/remote-config.json", HttpError::None, 500},
        {plain->FaultUrl("not-json") + "/remote-config.json", HttpError::None, 200},
        {plain->FaultUrl("redirect-loop") + "/remote-config.json", HttpError::TooManyRedirects, 302},
        {plain->FaultUrl("huge") + "/remote-config.json", HttpError::TooLarge, 200},
        {plain->FaultUrl("stall") + "/remote-config.json", HttpError::Timeout, 0},
        {testing_support::ClosedPortUrl() + "/remote-config.json", HttpError::Offline, 0},
        {"ftp://127.0.0.1/remote-config.json", HttpError::Failed, 0},
    };
    // The short timeout lets the stalled row end after half a second.
    TestWorld world{{.net = {.http = {.timeoutSeconds = 0.5}}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.url);
        const std::optional<HttpResponse> answer = Fetch(world, {.url = row.url});
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->error, row.error) << answer->errorText;
        EXPECT_EQ(answer->status, row.status);
        // An answer carries an error text exactly when it was not answered. A 500 is answered, so
        // its text is empty.
        EXPECT_EQ(answer->answered(), answer->errorText.empty());
        // A failed request hands over no partial body, so the oversized row must come back empty
        // although its bytes had begun to arrive.
        if (!answer->answered()) {
            EXPECT_TRUE(answer->body.empty());
        }
    }
}

TEST_F(HttpClientTest, ABodyUpToTheCapArrivesWhole) {
    // The cap is inclusive: with 6 allowed, the six bytes of "123456" arrive and the seven of
    // "1234567" end in TooLarge.
    TestWorld world{{.net = {.http = {.maxBodyBytes = 6}}}};
    plain->SetRemoteConfig("123456");
    const std::optional<HttpResponse> atCap = Fetch(world, {.url = plain->url() + "/remote-config.json"});
    plain->SetRemoteConfig("1234567");
    const std::optional<HttpResponse> overCap = Fetch(world, {.url = plain->url() + "/remote-config.json"});
    // Set before the assertions, because a failed ASSERT leaves the test at once and the shared
    // server would go on serving the seven-byte text to later tests.
    plain->SetRemoteConfig("{}");
    ASSERT_TRUE(atCap && overCap);
    EXPECT_EQ(atCap->body, "123456");
    EXPECT_EQ(overCap->error, HttpError::TooLarge);
}

TEST_F(HttpClientTest, ACancelledRequestNeverAnswers) {
    TestWorld world;
    engine::IHttpClient& http = world.engine().http();
    int answers = 0;
    // The two requests cover both moments of cancelling: one is still waiting for its server, the
    // other has finished but its callback has not yet run.
    const auto stalled = http.Send({.url = plain->FaultUrl("stall") + "/x"}, [&](const HttpResponse&) { ++answers; });
    const auto finished =
        http.Send({.url = plain->url() + "/remote-config.json"}, [&](const HttpResponse&) { ++answers; });
    http.Cancel(stalled);
    ASSERT_TRUE(http.WaitUntilIdle(WaitSeconds)) << "a cancelled transfer is dropped at once";
    http.Cancel(finished);  // its answer is already waiting for the frame
    http.Cancel(12345);     // unknown ids are ignored
    // Frames run after the cancels, so an answer left in the queue would be counted here.
    world.Step(2);
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(http.inFlight(), 0u);
}

TEST_F(HttpClientTest, AClientDestroyedMidRequestRunsNoCallback) {
    // The queue is declared outside the inner block and so outlives the client. At the closing
    // brace one answer is queued and one request is still open. Draining afterwards must run
    // neither callback, since both belong to a client that is gone.
    engine::MainThreadQueue queue;
    int answers = 0;
    {
        engine::CurlHttpClient http(queue);
        http.Send({.url = plain->url() + "/remote-config.json"}, [&](const HttpResponse&) { ++answers; });
        ASSERT_TRUE(http.WaitUntilIdle(WaitSeconds));  // its answer waits in the queue
        http.Send({.url = plain->FaultUrl("stall") + "/x"}, [&](const HttpResponse&) { ++answers; });
    }
    queue.Drain();
    EXPECT_EQ(answers, 0);
}

TEST_F(HttpClientTest, ABodySavedToAFileReportsItsProgressBeforeTheAnswer) {
    TestWorld world;
    const std::string served = ReadAll(LocalServices::worldsFolder() / "beach_hut.json");
    // The body has to be big enough to come in pieces, or the check for at least two progress
    // reports would mean nothing.
    ASSERT_GT(served.size(), 2048u);
    const std::filesystem::path file = world.dataDir() / "model.json";
    struct Report {
        uint64_t received;
        std::optional<uint64_t> declared;
    };
    std::vector<Report> reports;
    std::optional<HttpResponse> answer;
    std::size_t reportsBeforeAnswer = 0;
    // The slow server spreads the body over time. Frames are stepped while it arrives, not only at
    // the end as Fetch does, so progress can be reported along the way.
    world.engine().http().Send({.url = plain->FaultUrl("slow") + std::string(WorldModelPath),
                                .saveTo = file,
                                .onProgress =
                                    [&](uint64_t received, std::optional<uint64_t> declared) {
                                        reports.push_back({received, declared});
                                    }},
                               [&](const HttpResponse& r) {
                                   answer = r;
                                   // Noting the count inside the answer callback fixes the order:
                                   // any report that ran after the answer would make the final
                                   // count larger.
                                   reportsBeforeAnswer = reports.size();
                               });
    FramesUntil(world, answer);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->ok()) << answer->errorText;
    EXPECT_TRUE(answer->body.empty()) << "the body went to the file";
    EXPECT_EQ(answer->bodyBytes, served.size());
    EXPECT_EQ(ReadAll(file), served);
    ASSERT_GE(reports.size(), 2u) << "a body that comes in pieces reports more than once";
    EXPECT_EQ(reportsBeforeAnswer, reports.size()) << "no progress after the answer";
    // Each report carries the running total, not the size of the last piece. It must grow every
    // time and end at the full size, while the declared size stays the same throughout.
    for (std::size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].declared, std::optional<uint64_t>(served.size()));
        if (i > 0) {
            EXPECT_GT(reports[i].received, reports[i - 1].received);
        }
    }
    EXPECT_EQ(reports.back().received, served.size());
}

TEST_F(HttpClientTest, ABodySavedToAFileStaysOnlyWhenItCameWholeWithA2xx) {
    struct Row {
        std::string url;
        std::filesystem::path file;
        HttpError error;
        int status;
    };
    TestWorld world;
    const std::filesystem::path here = world.dataDir() / "saved.json";
    // Four ways to end without a file: an answer that is not a 2xx, a body cut short, a body over
    // the cap, and a target whose folder does not exist. The 404 has no error at all, so the
    // missing file cannot be told from the error field alone.
    const Row rows[] = {
        {plain->FaultUrl("status-404") + std::string(WorldModelPath), here, HttpError::None, 404},
        {plain->FaultUrl("cut") + std::string(WorldModelPath), here, HttpError::Failed, 200},
        {plain->FaultUrl("huge") + std::string(WorldModelPath), here, HttpError::TooLarge, 200},
        {plain->url() + std::string(WorldModelPath), world.dataDir() / "no-such-folder" / "saved.json",
         HttpError::Failed, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.url);
        std::optional<HttpResponse> answer;
        // The cap is set on the request here, at 65536 bytes, and holds for a body going to a file
        // as well.
        world.engine().http().Send({.url = row.url, .maxBodyBytes = 64 * 1024, .saveTo = row.file},
                                   [&](const HttpResponse& r) { answer = r; });
        FramesUntil(world, answer);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->error, row.error) << answer->errorText;
        EXPECT_EQ(answer->status, row.status);
        // The first three rows share one path, so a file left by one of them would also spoil the
        // next.
        EXPECT_FALSE(std::filesystem::exists(row.file));
    }
}

TEST_F(HttpClientTest, ACancelledSaveLeavesNoFile) {
    TestWorld world;
    engine::IHttpClient& http = world.engine().http();
    const std::filesystem::path file = world.dataDir() / "paused.json";
    uint64_t received = 0;
    int answers = 0;
    // The server sends 100 bytes and then holds the rest, which leaves the transfer open with a
    // partly written file. That is the state in which the cancel has to clean up.
    const auto id = http.Send({.url = plain->FaultUrl("pause-100") + std::string(WorldModelPath),
                               .saveTo = file,
                               .onProgress = [&](uint64_t bytes, std::optional<uint64_t>) { received = bytes; }},
                              [&](const HttpResponse&) { ++answers; });
    const auto start = std::chrono::steady_clock::now();
    // Progress is reported in frames, so the loop steps the world until the 100 bytes are seen or
    // the deadline passes.
    while (received < 100 && std::chrono::steady_clock::now() - start < std::chrono::duration<double>(WaitSeconds)) {
        (void)http.WaitForNews(0.05);
        world.Step();
    }
    ASSERT_EQ(received, 100u) << "the server holds the rest back";
    EXPECT_TRUE(std::filesystem::exists(file)) << "the body is written as it comes";
    http.Cancel(id);
    // The file is looked for only after the client is idle and two more frames have run, which
    // also gives a wrongly kept answer the chance to be counted.
    ASSERT_TRUE(http.WaitUntilIdle(WaitSeconds));
    world.Step(2);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(answers, 0);
}

TEST_F(HttpClientTest, CertificatesAreVerifiedAndAnExtraCaAddsTrust) {
    const std::string url = tls->url() + "/remote-config.json";
    // This world has no extra CA, so the server's certificate cannot be verified. The second world
    // differs only in naming the CA file, and the same address then succeeds.
    TestWorld untrusting;
    const std::optional<HttpResponse> refused = Fetch(untrusting, {.url = url});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->error, HttpError::Certificate) << refused->errorText;

    TestWorld trusting{{.net = {.http = {.extraCaFile = tls->caFile()}}}};
    const std::optional<HttpResponse> accepted = Fetch(trusting, {.url = url});
    ASSERT_TRUE(accepted);
    EXPECT_TRUE(accepted->ok()) << accepted->errorText;
}

TEST_F(HttpClientTest, ReachabilityAnswersFromItsProbeAddress) {
    struct Row {
        std::string probe;
        bool reachable;
    };
    const Row rows[] = {
        {plain->url() + "/", true},  // any answer counts, a 404 too
        {testing_support::ClosedPortUrl(), false},
        {"", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.probe);
        // The probe address is part of the world's settings, so each row needs a new world.
        TestWorld world{{.net = {.reachabilityUrl = row.probe}}};
        std::optional<bool> answer;
        world.engine().reachability().Check([&answer](bool reachable) { answer = reachable; });
        // Holds for every row, the one without an address too: Check does not call back before it
        // returns, so a caller can rely on one order of events.
        EXPECT_FALSE(answer) << "the answer comes in a later frame";
        ASSERT_TRUE(world.engine().http().WaitUntilIdle(WaitSeconds));
        world.Step();
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, row.reachable);
    }
}

}  // namespace
