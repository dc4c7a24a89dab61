// What the save file keeps while a level is played through the scripted touch: saves that fail and
// recover, and saved lists that name parts the building does not have.

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/NrbfFile.h"
#include "engine/ui/RectTransform.h"
#include "game/building/SaveNotice.h"
#include "game/economy/SaveSystem.h"
#include "game/scenes/HeadlessPlay.h"
#include "tests/game/building/TrayLevel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using game::Direction;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::TrayLevel;
using testing_support::TrayPart;

constexpr std::string_view Key = "tray-level";  // a level opened without a world saves under its seed

// Reads the list back through the save system, not from the running level. A list that cannot be
// loaded comes back empty, so an empty result does not tell a missing save from a saved empty
// list.
std::vector<int> Saved() {
    auto loaded = game::SaveSystem::Load<std::vector<int32_t>>(Key);
    return loaded ? std::vector<int>(loaded->begin(), loaded->end()) : std::vector<int>{};
}

// Counts lines, not occurrences: a line that holds the fragment twice counts once, and the level
// of the line plays no part.
int LinesWith(const engine::CapturingLog& log, std::string_view fragment) {
    int count = 0;
    for (const engine::LogLine& line : log.lines()) count += line.text.find(fragment) != std::string::npos ? 1 : 0;
    return count;
}

// One tray section of six parts, which is why the counters in these tests read "2/6". No test
// drags part 99, so the building is never finished while saving is being checked.
std::vector<testing_support::TraySection> FiveParts() {
    return {{{{.id = 1}, {.id = 2}, {.id = 3}, {.id = 4}, {.id = 5}, {.id = 99, .direction = Direction::N}}}};
}

TEST(SavingScenarioTest, AFailingSaveKeepsThePlacementForTheNextAndTellsThePlayerOncePerRun) {
    TrayLevel world;
    world.Open(FiveParts());
    const game::SaveNotice& notice = *engine::SceneManager::FindAny<game::SaveNotice>();
    EXPECT_FALSE(notice.IsShown());
    world.Play("drag-part 1\n");
    EXPECT_THAT(Saved(), ElementsAre(1));

    // A folder where the save's new file would be written fails the write, also for root. It goes
    // in once the save before it has been written off the frame and its new file is gone.
    const std::filesystem::path blocker = game::SaveSystem::PathOf(Key).string() + ".tmp";
    engine::NrbfFile::WaitUntilWritten();
    std::filesystem::create_directory(blocker);
    world.Play("drag-part 2\n");
    EXPECT_TRUE(world.Thumbnail(2)->wasPut) << "the part is placed all the same";
    // Three views differ while the save fails: the tray counts both parts on the building, but the
    // file and the play state still hold part 1 alone.
    EXPECT_EQ(world.tray().amount->text, "2/6");
    EXPECT_THAT(Saved(), ElementsAre(1));
    EXPECT_THAT(game::ReadPlayState().placed, ElementsAre(1)) << "the state shows what is saved";
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "the placed parts of 'tray-level' could not be saved"));
    EXPECT_TRUE(notice.IsShown());
    EXPECT_EQ(notice.label->text, game::SaveNotice::ProgressNotSavedText);
    // The extra tenth of a second carries the clock past the end of the notice's time, so the
    // check does not hang on the exact frame.
    world.StepSeconds(game::SaveNotice::ShownSeconds + 0.1);
    EXPECT_FALSE(notice.IsShown()) << "it goes after a few seconds";

    world.Play("drag-part 3\n");
    EXPECT_THAT(game::ReadPlayState().placed, ElementsAre(1));
    // The notice had already gone by itself, so seeing it hidden here means that the second
    // failure in a row did not raise it again.
    EXPECT_FALSE(notice.IsShown()) << "once for a run of failures";

    std::filesystem::remove(blocker);
    world.Play("drag-part 4\n");
    // Parts 2 and 3 were placed while saving failed and are written together with part 4, so the
    // file goes from one entry to four in a single save.
    EXPECT_THAT(Saved(), ElementsAre(1, 2, 3, 4)) << "the next save that succeeds writes every placement";
    EXPECT_THAT(game::ReadPlayState().placed, ElementsAre(1, 2, 3, 4));
    EXPECT_FALSE(notice.IsShown());

    // The save of parts 1 to 4 may still be using the blocked path, so it has to end before the
    // folder can go in again.
    engine::NrbfFile::WaitUntilWritten();
    std::filesystem::create_directory(blocker);
    world.Play("drag-part 5\n");
    EXPECT_TRUE(notice.IsShown()) << "a new run of failures tells the player again";
    std::filesystem::remove(blocker);
}

TEST(SavingScenarioTest, AVisitThatDidNotRestoreTheSavedPartsAddsToThemUntilARestart) {
    TrayLevel world;
    // Written before the level opens, so that the visit starts with a file it did not make itself.
    game::SaveSystem::Save(Key, std::vector<int32_t>{1, 2});
    world.Open(FiveParts(), /*tutorialDone*/ false);
    // A restored part has no thumbnail in the tray, so finding one for part 1 means that it still
    // waits to be dragged.
    EXPECT_NE(world.Thumbnail(1), nullptr) << "before the first tutorial the saved parts are not restored";
    EXPECT_THAT(game::ReadPlayState().placed, ElementsAre(1, 2)) << "but they stay saved";

    world.Play("drag-part 3\ndrag-part 1\n");
    // Part 3 is added to the saved 1 and 2, while part 1, dragged as well, is in the file already
    // and does not appear twice.
    EXPECT_THAT(Saved(), ElementsAre(1, 2, 3)) << "never shorter than what the file held";

    const engine::RectTransform& restart = engine::RectTransform::Of(*engine::SceneManager::FindNode("Restart"));
    world.Touch().Press(0, restart.LocalToScreen(restart.rect().center())).Release(0);
    // A few frames let the button take the touch and the restart run before the file is read.
    world.Step(4);
    EXPECT_THAT(Saved(), IsEmpty()) << "a restart forgets the building's progress";
    world.Play("drag-part 4\n");
    // The earlier 1 and 2 are no longer merged in: after the restart the list starts from nothing.
    EXPECT_THAT(Saved(), ElementsAre(4));
}

TEST(SavingScenarioTest, SavedIdentifiersOfNoPartOrRepeatedAreLeftOutAndNotWrittenBack) {
    TrayLevel world;
    // Of these five entries the first 1 and the 2 are kept. 77 and -5 name no part of the level
    // and the second 1 is a repeat, so the log names 77, 1 and -5 in the order of the list.
    game::SaveSystem::Save(Key, std::vector<int32_t>{1, 77, 1, 2, -5});
    world.Open(FiveParts());
    EXPECT_EQ(world.Thumbnail(1), nullptr) << "restored";
    EXPECT_EQ(world.Thumbnail(2), nullptr) << "restored";
    EXPECT_THAT(game::ReadPlayState().placed, ElementsAre(1, 2));
    EXPECT_EQ(world.tray().amount->text, "2/6") << "the restored parts count";
    EXPECT_EQ(LinesWith(world.log(), "the saved parts of 'tray-level' are read without [77,1,-5]"), 1);

    world.Play("drag-part 3\n");
    EXPECT_THAT(Saved(), ElementsAre(1, 2, 3));
    // The shorter fragment also matches a line that names other identifiers, so a second reading
    // that dropped anything would be counted here.
    EXPECT_EQ(LinesWith(world.log(), "are read without"), 1) << "logged once";
}

}  // namespace
