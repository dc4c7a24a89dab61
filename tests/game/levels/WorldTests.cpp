#include "game/levels/World.h"

#include "tests/support/TestWorld.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(CatalogueTest, ShippedCatalogueHasNoProblems) {
    const game::CatalogueLoadResult result =
        game::LoadCatalogue(std::filesystem::path(VELMORA_TEST_CONTENT_DIR) / "catalogue.json");
    EXPECT_TRUE(result.problems.empty()) << result.problems.front();
    EXPECT_NE(game::FindWorld(result.worlds, "cottage"), nullptr);
}

// A broken file is a problem naming the file, never a crash or a world.
TEST(CatalogueTest, BrokenFilesAreProblems) {
    struct Row {
        std::string text;
        std::string fragment;
    };
    const Row rows[] = {
        {"{not json", "not valid JSON"},
        {R"({"worlds": [{"iD": "a", "price": 1E400}]})", "not valid JSON"},  // too large for a double
        {R"({"worlds": {}})", "expected an object with a \"worlds\" array"},
        {R"({"worlds": [{"iD": "a"}, {"iD": "a"}]})", "\"a\" is already used by $.worlds[0]"},
    };
    const std::filesystem::path folder = testing_support::MakeTempFolder();
    const std::filesystem::path file = folder / "catalogue.json";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        std::ofstream(file) << row.text;
        const game::CatalogueLoadResult result = game::LoadCatalogue(file);
        const bool found = std::any_of(result.problems.begin(), result.problems.end(), [&](const std::string& p) {
            return p.starts_with(file.string() + ": ") && p.find(row.fragment) != std::string::npos;
        });
        EXPECT_TRUE(found) << (result.problems.empty() ? "no problem" : result.problems.front());
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
