/*
 * Tests the reading of building models from JSON: which texts are accepted, what model they give,
 * and which problem is reported at which path for the others. Many inputs grow out of one small
 * valid building, into which a row splices fields, an identity or a further section.
 * ParseBuildingModel is held against CheckBuildingModel, whose model and problem list are the
 * yardstick, while QuickReadBuilding either gives a model or declines. In the problem tables an
 * empty path stands for a text that must be accepted.
 */
#include "game/building/BuildingModel.h"

#include "game/building/detail/QuickRead.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path Content = VELMORA_TEST_CONTENT_DIR;

// A small valid building: one section, a wall that unlocks a door.
std::string Building(const std::string& sectionsExtra, const std::string& wallId = R"({"iD": 1, "targets": [2]})") {
    // The result is plain pasted text, and callers rely on its shape. The opening brace is
    // character 0, so inserting at 1 adds top-level fields. sectionsExtra follows the first
    // section directly and must bring its own leading comma. wallId may close the id object and go
    // on with more fields, which then belong to the wall, because the wall's own closing brace
    // comes after it.
    return R"({"name": "Shed", "sections": [{"name": "Main", "parts": [
        {"name": "Wall", "meshes": [{"shape": "box", "color": "#F3E3C3"}], "id": )" +
           wallId + R"(},
        {"name": "Door", "id": {"iD": 2, "direction": "S"}}]})" +
           sectionsExtra + "]}";
}

// Every model: the shipped buildings and the downloadable ones the local services hold.
TEST(BuildingModelTest, ShippedBuildingsHaveNoProblems) {
    std::vector<std::filesystem::path> files;
    for (const std::filesystem::path& folder : {Content / "buildings", std::filesystem::path(VELMORA_TEST_WORLDS_DIR)})
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Keeps the loop below from passing on empty or wrong folders.
    EXPECT_GE(files.size(), 15u);
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.string());
        const game::BuildingLoadResult result = game::LoadBuildingModel(file);
        EXPECT_TRUE(result.problems.empty()) << game::FormatProblems(file, result.problems);
        // The next line dereferences the model, so a missing one ends the test here and later
        // files go unchecked.
        ASSERT_TRUE(result.model.has_value());
        EXPECT_FALSE(result.model->sections.empty());
    }
}

std::string ReadText(const std::filesystem::path& file) {
    // Binary mode hands over the bytes as stored, with no line-ending translation. A file that
    // cannot be opened gives an empty string, not an error.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Wants the same model and the same problems in the same order from both calls, so a caller sees
// no difference whichever road was taken.
void ExpectSameAsTheCheckedReader(const std::string& text) {
    const game::BuildingLoadResult read = game::ParseBuildingModel(text);
    const game::BuildingLoadResult checked = game::CheckBuildingModel(text);
    EXPECT_EQ(read.model, checked.model);
    // The loop indexes both lists by one count, so they must be equally long. A failed ASSERT
    // leaves only this helper; the calling test goes on with its next text.
    ASSERT_EQ(read.problems.size(), checked.problems.size()) << game::FormatProblems("read", read.problems);
    for (std::size_t i = 0; i < read.problems.size(); ++i) {
        EXPECT_EQ(read.problems[i].path, checked.problems[i].path);
        EXPECT_EQ(read.problems[i].message, checked.problems[i].message);
    }
}

// The quick road takes every shipped building and fills the model the checked reader fills; at
// anything the checked reader has a word for, or reads differently, it steps aside.
TEST(BuildingModelTest, TheQuickRoadReadsWhatTheCheckedReaderReads) {
    for (const std::filesystem::path& folder : {Content / "buildings", std::filesystem::path(VELMORA_TEST_WORLDS_DIR)})
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() != ".json") continue;
            SCOPED_TRACE(entry.path().string());
            const std::string text = ReadText(entry.path());
            // Called directly, so a file the quick road declines fails here even if the full parse
            // would accept it.
            const std::optional<game::BuildingModel> quick = game::detail::QuickReadBuilding(text);
            ASSERT_TRUE(quick.has_value());
            EXPECT_EQ(quick, game::CheckBuildingModel(text).model);
        }

    const auto withTop = [](const std::string& fields) { return Building("").replace(1, 0, fields + ", "); };
    // Ends the id object early, so the given fields sit beside id on the wall, such as its tag,
    // scale or meshes.
    const auto withWall = [](const std::string& fields) {
        return Building("", R"({"iD": 1, "targets": [2]}, )" + fields);
    };
    struct Row {
        std::string text;
        bool quick;  // taken by the quick road
    };
    // A false row need not be an invalid text, only one the quick road must decline. Some refused
    // numbers sit just past a type: 2147483648 is one above the largest 32-bit int, and 1e39 fits
    // a double but not a float, whose limit is about 3.4e38.
    const Row rows[] = {
        {Building(""), true},
        {withTop(R"("seed": "shed-1", "sizeBox": 2, "completeDirection": "W", "cameraSize": 4.5,
                    "cameraTarget": [0, 1.25, -3e-2], "ground": [{"name": "Lawn", "scale": [9, 0.1, 9]}],
                    "built": [{"name": "Done", "children": [{"name": "Roof", "meshes": [{"shape": "wedge",
                    "emission": "#10203040", "lit": "#FFEEDD"}]}]}], "demoBuilt": [])"),
         true},
        {Building(R"(, {"name": "Yard", "size": 0.5, "position": [1, 2, 3], "scenery": [{"name": "Tree"}],
                  "parts": [{"name": "Gate", "tag": "Door", "rotation": [0, 90, 0], "masks": [{"name": "Hole"}],
                  "id": {"iD": 3, "allDirection": true, "oppositeDirection": false, "defaultLock": true,
                  "water": false, "scale": 0.25, "size": 2, "sizeDeltaX": 120,
                  "customDir": [{"iD": 1, "direction": "E"}]}}]})"),
         true},
        {withWall(R"("tag": "Sh\u00e9d \ud83c\udfe0")"), true},
        {withTop(R"("sizeBox": -0)"), true},   // an integer zero to both
        {withTop(R"("cameraSize": 100000000000000000000000)"), true},  // past every integer type
        {withTop(R"("sizeBox": 0.1000000000000000055511151231257827)"), true},
        // The checked reader takes these as well, reading them its own way; the quick road leaves them to it.
        {withTop(R"("seed": "A", "seed": "B")"), false},  // the last one given counts
        {withTop(R"("sizeBox": -0.0)"), false},
        {"\xEF\xBB\xBF" + Building(""), false},  // a byte-order mark
        {Building("") + std::string(1, '\0'), false},
        // And every file with a problem.
        {withTop(R"("cameraSize": 0)"), false},
        {withTop(R"("sizeBox": 1e39)"), false},
        {withTop(R"("extra": 1)"), false},
        {withWall(R"("scale": [1, 1, 2000])"), false},
        {withWall(R"("meshes": [{"shape": "sphere"}])"), false},
        {withWall(R"("meshes": [{"color": "#12345"}])"), false},
        {Building("", R"({"iD": 1.0})"), false},
        {Building("", R"({"iD": 2147483648})"), false},
        {Building("", R"({"iD": 1, "customDir": [{"iD": 2}]})"), false},
        {Building("", R"({"direction": "N"})"), false},
        {Building(R"(, {"name": "", "parts": []})"), false},
        {R"({"name": "Empty", "sections": []})", false},
        {R"({"name": "None"})", false},
        {Building("") + " x", false},
        {std::string(100, '[') + std::string(100, ']'), false},
        {withTop("\"name\": \"\xC3\x28\""), false},  // not UTF-8
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // The quick road must decide as the row says; the next check then runs in either case, so
        // a declined text must still end in the right model or problems.
        EXPECT_EQ(game::detail::QuickReadBuilding(row.text).has_value(), row.quick);
        ExpectSameAsTheCheckedReader(row.text);
    }
}

TEST(BuildingModelTest, ProblemsNameTheirJsonPath) {
    struct Row {
        std::string text;
        std::string path;
        std::string fragment;
    };
    const std::string lockedFirst =
        R"(,{"name": "Yard", "parts": [{"name": "Gate", "id": {"iD": 3, "defaultLock": true}}]})";
    // Paths count from zero and point at the exact value. When the wall takes iD 2, the clash is
    // reported at parts[1], the door, since the later part repeats the number. 1E400 fails while
    // the text is being read as JSON, so its path is $ and not the field.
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
        // One mistake may bring others with it, so the expected problem only has to be among those
        // reported.
        const bool found = std::any_of(result.problems.begin(), result.problems.end(), [&](const auto& p) {
            return p.path == row.path && p.message.find(row.fragment) != std::string::npos;
        });
        EXPECT_TRUE(found) << game::FormatProblems("x", result.problems);
    }
}

// A document whose iD value is an array nested `depth` deep.
std::string NestedBuilding(std::size_t depth) {
    return Building("", R"({"iD": )" + std::string(depth, '[') + std::string(depth, ']') + "}");
}

// True when the text holds no control byte and no byte outside ASCII other than those of "…".
bool IsPlainText(std::string text) {
    // The ellipsis takes three bytes in UTF-8, hence the 3. The search restarts from the front
    // after each removal, on the function's own copy of the text.
    for (std::size_t at = text.find("…"); at != std::string::npos; at = text.find("…")) text.erase(at, 3);
    // Bytes from 0x80 up fail whether char is signed or not: signed, they are negative and so
    // below 0x20; unsigned, they are above 0x7E.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

TEST(BuildingModelTest, ValuesThePlayCannotUseAreRefusedAtTheirPath) {
    struct Row {
        std::string text;
        std::string path;
        std::string fragment;
    };
    const auto withTop = [](const std::string& fields) { return Building("").replace(1, 0, fields + ", "); };
    // The seed is pasted in as JSON source, so its escapes are resolved by the JSON reader: the
    // doubled backslash in a raw string row stands for a single one in the seed.
    const auto withSeed = [&](const std::string& seed) { return withTop(R"("seed": ")" + seed + '"'); };
    const auto withNode = [](const std::string& fields) {
        return Building("", R"({"iD": 1, "targets": [2]}, )" + fields);
    };
    // Limits are tested from both sides: a seed of 247 characters is accepted, 248 refused. A
    // cameraSize of 1e39 is a valid double too large for a float, so it is reported at its own
    // field, while 1e400 overflows a double and is reported at $. The number 4294967298 is 2^32 +
    // 2: cut to 32 bits it would become 2, the door's iD, so its rows show that the range is
    // checked before narrowing. Control characters are expected back as visible escapes.
    const Row rows[] = {
        // A building played with no world saves its progress under its seed.
        {withSeed("../../x"), "$.seed", R"("../../x" cannot name a save file)"},
        {withSeed(""), "$.seed", "cannot name a save file"},
        {withSeed("."), "$.seed", "cannot name a save file"},
        {withSeed(".."), "$.seed", "cannot name a save file"},
        {withSeed("a/b"), "$.seed", "cannot name a save file"},
        {withSeed(R"(a\\b)"), "$.seed", "cannot name a save file"},
        {withSeed(R"(a\u0000b)"), "$.seed", R"("a\u0000b" cannot name a save file)"},
        {withSeed(std::string(300, 's')), "$.seed", "…"},
        {withSeed(std::string(247, 's')), "", ""},
        {withSeed(std::string(248, 's')), "$.seed", "cannot name a save file"},
        {withSeed("Seed..2"), "", ""},
        {withTop(R"("cameraSize": -6)"), "$.cameraSize", "-6 is not above 0"},
        {withTop(R"("cameraSize": 0)"), "$.cameraSize", "0 is not above 0"},
        {withTop(R"("cameraSize": 1e39)"), "$.cameraSize", "1e+39 is too large"},
        {withTop(R"("cameraSize": 1e400)"), "$", "number overflow"},
        {withNode(R"("scale": [1e308, 1, 1])"), "$.sections[0].parts[0].scale", "expected [x, y, z]"},
        {withNode(R"("scale": [1, 1e4, 1])"), "$.sections[0].parts[0].scale[1]", "outside the range 0.001 to 1000"},
        {withNode(R"("scale": [1, 1, -1])"), "$.sections[0].parts[0].scale[2]", "outside the range"},
        {withNode(R"("meshes": [{"scale": [0, 1, 1]}])"), "$.sections[0].parts[0].meshes[0].scale[0]",
         "0 is outside the range"},
        {withNode(R"("children": [{"name": "Sill", "scale": [1, 0.0001, 1]}])"),
         "$.sections[0].parts[0].children[0].scale[1]", "outside the range"},
        {withNode(R"("position": [0, 1e39, 0])"), "$.sections[0].parts[0].position", "expected [x, y, z]"},
        {Building(R"(,{"name": "Yard", "size": 0})"), "$.sections[1].size", "outside the range"},
        {Building(R"(,{"name": "Yard", "size": 1e38})"), "$.sections[1].size", "outside the range"},
        {Building("", R"({"iD": 1, "targets": [2], "scale": -1})"), "$.sections[0].parts[0].id.scale",
         "outside the range"},
        {Building("", R"({"iD": 1, "targets": [2], "scale": 0})"), "", ""},  // 0: no tray scale of its own
        {Building("", R"({"iD": 4294967298, "targets": [2]})"), "$.sections[0].parts[0].id.iD",
         "expected a whole number from -2147483648 to 2147483647, found 4294967298"},
        {Building("", R"({"iD": 1, "targets": [4294967298]})"), "$.sections[0].parts[0].id.targets[0]",
         "expected a part iD"},
        // Values echoed in messages are cut short and never carry control bytes or broken UTF-8.
        {Building("", R"({"iD": 1, "targets": [2], "water": ")" + std::string(10000, 'w') + R"("})"),
         "$.sections[0].parts[0].id.water", "found \"wwwww"},
        {Building("", R"({"iD": 1, "targets": [2], "direction": "\u001b[31m\u0085"})"),
         "$.sections[0].parts[0].id.direction", R"(found "\u001B[31m\u0085")"},
        {withTop(R"("\u0007bell": 1)"), R"($.\u0007bell)", "unknown field"},
        {withTop("\"name\": \"a\xff\""), "$", R"(last read: '"a\xFF')"},
        {withTop("\"name\": \"a\x01\""), "$", "not valid JSON"},
        {withTop(R"("name": ")" + std::string(5000, 'n') + "\xC0\x80\""), "$", "nnnn…"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.substr(0, 200));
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
        for (const game::BuildingProblem& problem : result.problems) {
            // Path and message are checked together, because an unknown field's name ends up in
            // the path.
            EXPECT_TRUE(IsPlainText(problem.path + problem.message)) << problem.path << ": " << problem.message;
            // size() counts bytes, so an ellipsis uses three of the 500. The values of 10000 and
            // 5000 characters would break this limit if echoed whole.
            EXPECT_LE(problem.message.size(), 500u) << problem.message;
        }
    }
}

TEST(BuildingModelTest, NestingDeeperThanTheLimitIsAProblemNotACrash) {
    // Six objects and arrays enclose the iD value: the building, sections, a section, parts, a part, id.
    const std::size_t around = 6;
    // With the 64 levels named in the message below, 64 - 6 leaves 58 brackets as the deepest
    // value still read.
    const std::size_t deepest = static_cast<std::size_t>(game::JsonFields::MaxDepth) - around;
    // 58 fills the limit exactly and 59 breaks it by one. 100000 levels could exhaust the stack of
    // a reader that recursed into each one, so the limit has to stop it early.
    for (const std::size_t depth : {deepest, deepest + 1, std::size_t{100000}}) {
        SCOPED_TRACE(depth);
        const game::BuildingLoadResult result = game::ParseBuildingModel(NestedBuilding(depth));
        // A text nested too deeply must bring no follow-up complaints, and problems[0] below needs
        // an entry to exist.
        ASSERT_EQ(result.problems.size(), 1u) << game::FormatProblems("x", result.problems);
        if (depth == deepest) {
            // Read whole, and refused as no whole number, shown cut short.
            EXPECT_EQ(result.problems[0].path, "$.sections[0].parts[0].id.iD");
            // The value is 116 characters long, 58 opening and 58 closing brackets; the message
            // keeps the first 59 and then the ellipsis.
            EXPECT_THAT(result.problems[0].message, testing::EndsWith("found " + std::string(deepest, '[') + "]…"));
        } else {
            EXPECT_EQ(game::FormatProblems("deep.json", result.problems),
                      "deep.json: $: arrays and objects nest deeper than 64 levels\n");
        }
    }
}

TEST(BuildingModelTest, EveryProblemIsReportedAtOnce) {
    const game::BuildingLoadResult result =
        game::ParseBuildingModel(Building("", R"({"iD": 2, "targets": [5], "water": "yes", "extra": 0})"));
    // The wall carries four faults: iD 2 collides with the door, no part has iD 5, water is given
    // as a string, and extra is unknown. A reader that stopped at the first would report one.
    EXPECT_GE(result.problems.size(), 4u) << game::FormatProblems("x", result.problems);
    EXPECT_THAT(game::FormatProblems("shed.json", result.problems),
                testing::HasSubstr("shed.json: $.sections[0].parts[0].id.extra: unknown field\n"));
}

}  // namespace
