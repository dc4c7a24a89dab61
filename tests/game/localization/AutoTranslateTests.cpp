// Machine translation of phrases against the local translation route of tools/services/serve.py,
// which answers "CODE: SENTENCE" for each sentence of the text: an entry filled from the first
// segment only, text that survives the address whole, and failures that leave their entry alone.

#include "game/localization/AutoTranslate.h"

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/localization/AutoTranslatePhrases.h"
#include "tests/game/support/GameWorld.h"
#include "tests/support/LocalServices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace {

using game::AutoTranslate;
using game::LocalizationPhrase;
using testing_support::GameWorld;
using testing_support::LocalServices;

constexpr double WaitSeconds = 20.0;

// The services run once for the suite, while the GameWorld and its log are new for each test.
// SetUp loads an empty scene, so there is one in place before Translator creates its nodes.
class AutoTranslateTest : public testing::Test {
protected:
    static void SetUpTestSuite() { services = std::make_unique<LocalServices>(); }
    static void TearDownTestSuite() { services.reset(); }
    void SetUp() override {
        ASSERT_EQ(services->problem(), "");
        engine::SceneManager::Register("Authoring", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Authoring");
        world.Step();
    }

    /// A phrase with one entry a language, each holding "old", and its translator.
    AutoTranslate& Translator(const std::vector<std::string>& codes, const std::string& source,
                              const std::string& endpoint) {
        engine::Node& node = engine::Node::Create("Phrase");
        // The phrase and its translator sit on one node, and Entries relies on that to get from
        // the translator back to the phrase.
        auto& phrase = node.AddComponent<LocalizationPhrase>();
        for (const std::string& code : codes) phrase.entries.push_back({code, "old"});
        auto& translator = node.AddComponent<AutoTranslate>();
        // The same codes in the same order make the entries and the targets, so the tests can
        // compare entries by position.
        translator.targetLang = codes;
        translator.source = source;
        translator.endpoint = endpoint;
        return translator;
    }
    static std::vector<std::string> Entries(const AutoTranslate& translator) {
        std::vector<std::string> texts;
        for (const LocalizationPhrase::Entry& entry : translator.node().GetComponent<LocalizationPhrase>()->entries)
            texts.push_back(entry.text);
        return texts;
    }
    /// Frames until every request has answered and its answer has run.
    void Settle() {
        // This first frame lets a change flag set just before be noticed; otherwise the first wait
        // would find nothing in flight.
        world.Step();
        for (int i = 0; i < 20; ++i) {
            ASSERT_TRUE(world.engine().http().WaitUntilIdle(WaitSeconds));
            world.Step();
            // No request in flight is not enough, because an answer may still be queued for the
            // main thread and running it may start more work. Both have to be empty in the same
            // round, and after 20 rounds the test fails.
            if (world.engine().http().inFlight() == 0 && world.engine().mainThread().empty()) return;
        }
        FAIL() << "the translations kept coming";
    }

    GameWorld world;
    static inline std::unique_ptr<LocalServices> services;
};

TEST_F(AutoTranslateTest, TheChangeFlagFillsEveryEntryWithTheFirstSegmentOnce) {
    AutoTranslate& translator = Translator({"ru", "th"}, "Build it. Then light it up.", services->url());
    translator.isDebug = true;
    // Only the flag is set and Translate is not called, so the frames run by Settle must pick the
    // flag up and clear it.
    translator.change = true;
    Settle();
    EXPECT_FALSE(translator.change);
    EXPECT_THAT(Entries(translator), testing::ElementsAre("ru: Build it.", "th: Build it."))
        << "the second sentence's segment is dropped";
    // The two answers may arrive in either order, so either one may be the text left here.
    EXPECT_THAT(translator.translatedText, testing::AnyOf("ru: Build it.", "th: Build it."));
    // The first ru: is the log line's own language label, and the second belongs to the service's
    // answer.
    EXPECT_TRUE(world.log().Contains("AutoTranslate: Build it. Then light it up. -> ru: ru: Build it."));

    world.log().Clear();
    Settle();
    EXPECT_EQ(world.log().lines().size(), 0u) << "nothing is asked again until the flag is set again";
}

TEST_F(AutoTranslateTest, BlanksAmpersandsAndUtf8ReachTheServiceWhole) {
    // The ampersand, equals sign, percent sign and blanks would split or change the query if they
    // were sent raw. The text is a single sentence, so the first segment holds all of it.
    const std::string text = "Tap & hold = 100% Café, สวัสดี?";
    AutoTranslate& translator = Translator({"es"}, text, services->url());
    translator.Translate();
    Settle();
    EXPECT_THAT(Entries(translator), testing::ElementsAre("es: " + text));
    EXPECT_EQ(AutoTranslate::RequestUrl("http://h", "auto", "es", "a b&c"),
              "http://h/translate_a/single?client=gtx&sl=auto&tl=es&dt=t&q=a%20b%26c");
}

TEST_F(AutoTranslateTest, AFailedRequestLeavesItsEntryAndLogsOneLine) {
    struct Row {
        std::string name;
        std::string endpoint;
        std::string why;
    };
    const Row rows[] = {
        {"status 500", services->FaultUrl("status-500"), "the service answered status 500"},
        {"an object", services->FaultUrl("wrong-types"), "not a JSON array"},
        {"not JSON", services->FaultUrl("not-json"), "not a JSON array"},
        {"nobody listening", testing_support::ClosedPortUrl(), "the request failed"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one log, so it is cleared for each of them; the count of one warning then
        // belongs to this row alone.
        world.log().Clear();
        AutoTranslate& translator = Translator({"ru"}, "Claim", row.endpoint);
        translator.Translate();
        Settle();
        EXPECT_THAT(Entries(translator), testing::ElementsAre("old"));
        EXPECT_EQ(translator.translatedText, "");
        EXPECT_EQ(world.log().Count(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "AutoTranslate: \"Claim\" into 'ru'"));
        EXPECT_TRUE(world.log().Contains(row.why));
    }
    SCOPED_TRACE("one unknown language among good ones");
    world.log().Clear();
    // One refused language does not stop the others: xx keeps its old text, while the entries
    // before and after it are filled.
    AutoTranslate& mixed = Translator({"ru", "xx", "vi"}, "Claim", services->url());
    mixed.Translate();
    Settle();
    EXPECT_THAT(Entries(mixed), testing::ElementsAre("ru: Claim", "old", "vi: Claim"));
    EXPECT_EQ(world.log().Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(world.log().Contains("status 400"));
}

// --- The phrase tool ---

void Write(const std::filesystem::path& file, const std::string& text) {
    // Binary mode keeps the line ends as written, which matters because whole files are compared
    // with exact texts.
    std::ofstream out(file, std::ios::binary);
    out << text;
}
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(AutoTranslateTest, ThePhraseToolFillsOnlyWhatALanguageLacksAndKeepsTheRest) {
    const std::filesystem::path folder = testing_support::MakeTempFolder("velmora-phrases");
    Write(folder / "languages.json", R"({"start": "English", "languages": ["English", "Russian", "Thai"]})");
    Write(folder / "English.json", "{\n    \"claim\": \"Claim & go\",\n    \"spin\": \"Spin\"\n}\n");
    Write(folder / "Russian.json", "{\n    \"spin\": \"Крутить\"\n}\n");
    // Thai has spin as an empty text, which counts as lacking, while its claim must stay. Russian
    // has no claim entry at all, so a new one is added after those already there.
    const std::string thai = "{\n    \"claim\": \"รับ\",\n    \"spin\": \"\"\n}\n";
    Write(folder / "Thai.json", thai);

    // The callback runs frames while the tool waits, since answers are delivered as the world
    // steps.
    const game::PhraseFill fill =
        game::FillMissingPhrases(folder, {"claim", "spin", "nowhere"}, services->url(), [this] { world.Step(); });
    EXPECT_THAT(fill.filled, testing::UnorderedElementsAre("claim (Russian)", "spin (Thai)"));
    EXPECT_THAT(fill.problems, testing::ElementsAre("nowhere: the start language English has no text to translate"));
    EXPECT_EQ(Read(folder / "Russian.json"), "{\n    \"spin\": \"Крутить\",\n    \"claim\": \"ru: Claim & go\"\n}\n")
        << "the entries there stay, in their order";
    EXPECT_EQ(Read(folder / "Thai.json"), "{\n    \"claim\": \"รับ\",\n    \"spin\": \"th: Spin\"\n}\n");

    SCOPED_TRACE("a service that fails changes no file");
    const std::string russian = Read(folder / "Russian.json");
    // Emptying the file makes spin missing in Russian again. Thai got its text in the first run,
    // so Russian is the only language left to ask for.
    Write(folder / "Russian.json", "{\n}\n");
    const game::PhraseFill failed =
        game::FillMissingPhrases(folder, {"spin"}, services->FaultUrl("status-500"), [this] { world.Step(); });
    EXPECT_THAT(failed.filled, testing::IsEmpty());
    EXPECT_THAT(failed.problems, testing::ElementsAre("spin (Russian): no translation came; left missing"));
    EXPECT_EQ(Read(folder / "Russian.json"), "{\n}\n");
    std::filesystem::remove_all(folder);
}

}  // namespace
