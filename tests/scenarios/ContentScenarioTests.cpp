// Every building the game ships or serves, played to its end the way a player would: each part
// dragged from the tray in file order (which the building tool keeps playable), the section
// turned by swipes where a part needs it. Also what the catalogue promises about its worlds.

#include "engine/scene/SceneManager.h"
#include "game/building/BuildingModel.h"
#include "game/levels/SharedState.h"
#include "game/levels/World.h"
#include "game/localization/PhraseTables.h"
#include "game/scenes/LevelScene.h"
#include "tests/scenarios/ShippedLevels.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using testing_support::ShippedCatalogue;

const std::filesystem::path Content = VELMORA_TEST_CONTENT_DIR;
const std::filesystem::path Downloadable = VELMORA_TEST_WORLDS_DIR;

/// The catalogue's worlds that have a building of ours, by identifier.
std::vector<std::string> ShippedWorldIds() {
    std::vector<std::string> ids;
    for (const game::World& world : game::LoadCatalogue(Content / "catalogue.json").worlds)
        if (!world.building.empty()) ids.push_back(world.iD);
    return ids;
}

/// The building models the local services hand out for download, by file stem.
std::vector<std::string> DownloadableModels() {
    std::vector<std::string> stems;
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator(Downloadable, missing))
        if (entry.path().extension() == ".json") stems.push_back(entry.path().stem().string());
    std::sort(stems.begin(), stems.end());
    return stems;
}

/// Plays a building from its opened level to its end and says how long the script took.
class Player : public ShippedCatalogue {
public:
    /// Drags every part, in discovery order; the first tutorial's guided steps ask for the first
    /// part, a scroll of the tray to its end and the last part before the rest.
    double PlayEveryPart(bool guided) {
        const std::vector<int> ids = game::ReadPlayState().ids;
        EXPECT_FALSE(ids.empty());
        std::string script;
        std::vector<int> order = ids;
        if (guided && ids.size() >= 2) {
            script = fmt::format("drag-part {}\n{}drag-part {}\n", ids.front(), ScrollTrayToItsEnd, ids.back());
            order.assign(ids.begin() + 1, ids.end() - 1);
        }
        for (int id : order) script += fmt::format("drag-part {}\n", id);
        auto error = Touch().Append(script, "content", game::PlayCommands());
        EXPECT_FALSE(error) << *error;
        int frames = 0;
        for (; frames < 200000 && !Touch().finished(); ++frames) Step();
        EXPECT_TRUE(Touch().finished());
        return frames * frameSeconds;
    }

    /// The state after the last part: complete, every part on the building, none left behind.
    void ExpectComplete(const std::string& label, double seconds, std::size_t sections) {
        const game::PlayState state = game::ReadPlayState();
        EXPECT_TRUE(state.complete) << label << " stopped at " << state.counter;
        EXPECT_EQ(state.placed.size(), state.ids.size()) << label;
        // One line a building for the content table (ctest --verbose shows it).
        std::printf("building %s: %zu parts, %zu sections, finished by script in %.1f s\n", label.c_str(),
                    state.ids.size(), sections, seconds);
    }
};

class ShippedBuildingTest : public Player, public testing::TestWithParam<std::string> {};

TEST_P(ShippedBuildingTest, PlaysToTheEndThroughTheTray) {
    const game::World& world = WorldOf(GetParam());
    const game::BuildingLoadResult model = game::LoadBuildingModel(Content / "buildings" / world.building);
    ASSERT_TRUE(model.model) << game::FormatProblems(world.building, model.problems);
    Visit(world);
    if (world.levelType == game::LevelType::Challenge) StepSeconds(4.5);  // the count-in: 3, 2, 1, go
    const double seconds = PlayEveryPart(world.iD == game::TutorialWorldId);
    ExpectComplete(world.iD, seconds, model.model->sections.size());
    if (world.levelType == game::LevelType::Challenge) {
        const double limit = world.minute * 60.0 + world.seconds;
        EXPECT_GT(limit, 0) << "a race needs its time";
        // A player is slower than the script: the time leaves room for about twice its pace.
        EXPECT_GE(limit, 2 * seconds) << world.iD << " is too tight a race";
        EXPECT_FALSE(Shown("FailChallenge"));
    }
}

INSTANTIATE_TEST_SUITE_P(Content, ShippedBuildingTest, testing::ValuesIn(ShippedWorldIds()),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });

class DownloadableBuildingTest : public Player, public testing::TestWithParam<std::string> {};

// A downloaded world arrives as its model file: opened directly, as `velmora --building` does.
TEST_P(DownloadableBuildingTest, PlaysToTheEndFromItsModelFile) {
    const std::filesystem::path file = Downloadable / (GetParam() + ".json");
    game::BuildingLoadResult loaded = game::LoadBuildingModel(file);
    ASSERT_TRUE(loaded.model) << game::FormatProblems(file, loaded.problems);
    const std::size_t sections = loaded.model->sections.size();
    const std::string scene = "building:" + loaded.model->name;
    game::RegisterLevelScene(scene, std::move(*loaded.model));
    game::ResetLevelState();
    engine::SceneManager::LoadScene(scene);
    engine::SceneManager::LoadScene(std::string(game::MainScene::Name), engine::LoadMode::Additive);
    for (int i = 0; i < 10 && !Started(); ++i) Step();
    ASSERT_TRUE(Started());
    ExpectComplete(GetParam(), PlayEveryPart(false), sections);
}

INSTANTIATE_TEST_SUITE_P(Content, DownloadableBuildingTest, testing::ValuesIn(DownloadableModels()),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });

// What the menu offers: three ages of buildings and an announced one, every price kind and mode,
// downloadable worlds whose models the services hold, and an economy a player can follow.
TEST(ShippedCatalogueContentTest, AgesModesAndPricesFormAPlayableJourney) {
    const game::CatalogueLoadResult result = game::LoadCatalogue(Content / "catalogue.json");
    ASSERT_THAT(result.problems, testing::IsEmpty());
    const game::Catalogue& catalogue = result.catalogue;
    int playableAges = 0;
    std::set<game::PriceType> kinds;
    std::set<std::string> buildings;
    int challenges = 0, bigMaps = 0, downloads = 0;
    for (const game::Age& age : catalogue.ages) {
        if (!age.isComingSoon && age.levelTable.Count() > 0) ++playableAges;
        for (const game::Level& level : age.levelTable.worlds) {
            const game::World& w = level.world;
            kinds.insert(w.priceType);
            challenges += w.levelType == game::LevelType::Challenge ? 1 : 0;
            bigMaps += w.levelType == game::LevelType::BigMap ? 1 : 0;
            if (w.priceType == game::PriceType::ComingSoon) continue;
            if (!w.isLocal) {
                ++downloads;
                EXPECT_TRUE(w.building.empty() && w.scene.empty()) << w.iD << " is not built into the game";
                const std::filesystem::path file = Downloadable / (w.linkScene + ".json");
                EXPECT_TRUE(game::LoadBuildingModel(file).model) << w.iD << ": no good model at " << file;
                buildings.insert("download:" + w.linkScene);
            } else {
                EXPECT_FALSE(w.building.empty()) << w.iD;
                buildings.insert(w.building);
            }
        }
    }
    EXPECT_GE(playableAges, 3);
    EXPECT_EQ(kinds.size(), 6u) << "every price kind";
    EXPECT_GE(challenges, 2);
    EXPECT_GE(bigMaps, 1);
    EXPECT_GE(downloads, 2);
    buildings.insert(catalogue.tutorial.world.building);
    EXPECT_GE(buildings.size(), 15u) << "distinct buildings, the tutorial's included";

    // Coins in menu order: each coin world is bought from what the worlds before it paid, and the
    // first one from the free worlds alone. Only levels that end on the reward panel pay: races
    // and the big map do not.
    int coins = catalogue.tutorial.world.reward;
    int fromFreeWorlds = coins;
    bool firstCoinWorld = true;
    for (const game::Age& age : catalogue.ages)
        for (const game::Level& level : age.levelTable.worlds) {
            const game::World& w = level.world;
            if (w.priceType == game::PriceType::Coin) {
                EXPECT_GE(coins, w.price) << "a player cannot yet afford " << w.iD;
                if (firstCoinWorld) {
                    EXPECT_GE(fromFreeWorlds, w.price) << "the free worlds pay for " << w.iD;
                }
                firstCoinWorld = false;
                coins -= w.price;
            }
            if (w.levelType != game::LevelType::None || w.priceType == game::PriceType::ComingSoon) continue;
            coins += w.reward;
            if (w.priceType == game::PriceType::Free) fromFreeWorlds += w.reward;
        }
    EXPECT_FALSE(firstCoinWorld) << "a world for coins";
}

TEST(ShippedCatalogueContentTest, EveryAgeHeaderHasItsPhraseInEveryLanguage) {
    const game::PhraseTablesLoad loaded = game::LoadPhraseTables(Content / "localization");
    ASSERT_TRUE(loaded.tables);
    const game::CatalogueLoadResult catalogue = game::LoadCatalogue(Content / "catalogue.json");
    for (const std::string& language : loaded.tables->languages())
        for (const game::Age& age : catalogue.catalogue.ages) {
            std::string key = age.name;
            for (char& c : key) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const auto phrase = loaded.tables->Phrase(language, key);
            EXPECT_TRUE(phrase && !phrase->empty()) << language << " lacks the age \"" << key << "\"";
        }
}

}  // namespace
