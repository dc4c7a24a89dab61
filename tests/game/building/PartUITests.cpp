/*
 * Plays a two-section level through scripted drags and checks what finishing a tab changes: the
 * stored tab number, the toggle with its mask, and the analytics file. A second visit then shows
 * that restored progress moves the tab on without another report.
 */
#include "game/building/PartUI.h"

#include "engine/ui/Toggle.h"
#include "game/levels/LevelManager.h"
#include "tests/game/building/TrayLevel.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using testing_support::TrayLevel;

// Counts lines, not matches within a line. The closing quote is part of the search, so a longer
// event name does not count, and a file that cannot be opened gives 0.
int CountEvents(const TrayLevel& world, const std::string& name) {
    std::ifstream file(world.dataDir() / "analytics.jsonl");
    int count = 0;
    for (std::string line; std::getline(file, line);)
        if (line.find("\"event\":\"" + name + "\"") != std::string::npos) ++count;
    return count;
}

TEST(PartUITest, FinishedTabMovesOnAndReportsItsStepOnlyWhenPlayed) {
    TrayLevel world;
    world.Open({{{{.id = 1}, {.id = 2}}}, {{{.id = 3}, {.id = 4}}}});
    game::World played;
    played.iD = "tray";
    // This value is the 7 in the expected log text "7/step_complete: 1".
    played.levelString = "7";
    game::LevelManager::Instance()->world = played;
    world.Reopen();
    ASSERT_EQ(game::ReadPlayState().tab, 1);

    world.Play("drag-part 1\ndrag-part 2\n");
    EXPECT_EQ(game::ReadPlayState().tab, 2);
    EXPECT_EQ(CountEvents(world, "step_complete"), 1);
    EXPECT_TRUE(world.log().Contains("7/step_complete: 1"));
    auto& firstTab = *world.tray()._toggles[0];
    EXPECT_FALSE(firstTab.interactable);
    EXPECT_TRUE(firstTab.node().GetComponent<game::PartUI>()->mask->activeSelf());

    world.Reopen();
    EXPECT_EQ(game::ReadPlayState().tab, 2) << "the tab finished on the first visit is skipped";
    EXPECT_EQ(CountEvents(world, "step_complete"), 1) << "no report for the start-up refresh";
}

}  // namespace
