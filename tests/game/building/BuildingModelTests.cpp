#include "game/building/BuildingModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

const std::filesystem::path Content = VELMORA_TEST_CONTENT_DIR;

// A small valid building: one section, a wall that unlocks a door.
std::string Building(const std::string& sectionsExtra, const std::string& wallId = R"({"iD": 1, "targets": [2]})") {
    return R"({"name": "Shed", "sections": [{"name": "Main", "parts": [
        {"name": "Wall", "meshes": [{"shape": "box", "color": "#F3E3C3"}], "id": )" +
           wallId + R"(},
        {"name": "Door", "id": {"iD": 2, "direction": "S"}}]})" +
           sectionsExtra + "]}";
}

TEST(BuildingModelTest, ShippedBuildingsHaveNoProblems) {
    for (const char* file : {"cottage.json", "townhouse.json", "tutorial.json"}) {
        SCOPED_TRACE(file);
        const game::BuildingLoadResult result = game::LoadBuildingModel(Content / "buildings" / file);
        EXPECT_TRUE(result.problems.empty()) << game::FormatProblems(file, result.problems);
        ASSERT_TRUE(result.model.has_value());
        EXPECT_FALSE(result.model->sections.empty());
    }
}

TEST(BuildingModelTest, ProblemsNameTheirJsonPath) {
    struct Row {
        std::string text;
        std::string path;
        std::string fragment;
    };
    const std::string lockedFirst = R"(,{"name": "Yard", "parts": [{"name": "Gate", "id": {"iD": 3, "defaultLock": true}}]})";
    const Row rows[] = {
        {Building("").replace(1, 0, R"("colour": 1, )"), "$.colour", "unknown field"},
        {Building("", R"({"iD": "one"})"), "$.sections[0].parts[0].id.iD", "expected a whole number"},
        {Building("", R"({"iD": 1, "targets": [9]})"), "$.sections[0].parts[0].id.targets[0]", "no part has iD 9"},
        {Building("", R"({"iD": 1, "customDir": [{"iD": 7, "direction": "W"}]})"),
         "$.sections[0].parts[0].id.customDir[0].iD", "no part has iD 7"},
        {Building("", R"({"iD": 2})"), "$.sections[0].parts[1].id.iD", "iD 2 is already used"},
        {Building("", R"({"iD": 1, "direction": "NE"})"), "$.sections[0].parts[0].id.direction", "expected one of"},
        {Building("", R"({"iD": 1, "defaultLock": true})"), "$.sections[0].parts[0].id.defaultLock",
         "must lie in a later tab"},
        {Building(lockedFirst), "", ""},  // a locked part in tab 2 is released by tab 1: fine
        {R"({"sections": []})", "$.sections", "at least one section"},
        {"{not json", "$", "not valid JSON"},
        {R"({"sizeBox": 1E400})", "$", "not valid JSON"},  // too large for a double
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const game::BuildingLoadResult result = game::ParseBuildingModel(row.text);
        if (row.path.empty()) {
            EXPECT_TRUE(result.problems.empty()) << game::FormatProblems("x", result.problems);
            continue;
        }
        EXPECT_FALSE(result.model.has_value());
        const bool found = std::any_of(result.problems.begin(), result.problems.end(), [&](const auto& p) {
            return p.path == row.path && p.message.find(row.fragment) != std::string::npos;
        });
        EXPECT_TRUE(found) << game::FormatProblems("x", result.problems);
    }
}

TEST(BuildingModelTest, EveryProblemIsReportedAtOnce) {
    const game::BuildingLoadResult result =
        game::ParseBuildingModel(Building("", R"({"iD": 2, "targets": [5], "water": "yes", "extra": 0})"));
    EXPECT_GE(result.problems.size(), 4u) << game::FormatProblems("x", result.problems);
    EXPECT_THAT(game::FormatProblems("shed.json", result.problems),
                testing::HasSubstr("shed.json: $.sections[0].parts[0].id.extra: unknown field\n"));
}

}  // namespace
