/*
 * Plays small buildings in a TrayLevel and reads what the tray shows and stores: the best time,
 * the part counter and the release of locked parts. Each test opens its own world, acts through
 * events or scripted drags, then compares labels, preferences and thumbnail state. Opening comes
 * first, since the tray, its thumbnails and the preference key are read from the opened level.
 */
#include "game/building/Inventory.h"

#include "engine/storage/DateTime.h"
#include "engine/storage/TimeSpan.h"
#include "game/building/BuildingKeys.h"
#include "game/core/MyEvent.h"
#include "tests/game/building/TrayLevel.h"

#include <gtest/gtest.h>

namespace {

using testing_support::TrayLevel;

TEST(InventoryTest, BestTimeKeepsTheShorterNonZeroTime) {
    struct Row {
        int stored, seconds;
        const char* record;
        const char* old;
        int after;
    };
    // A stored 0 counts as no best time yet, so no old record is shown beside the new one. An
    // equal time is still a record. The last row is 86400 + 3600 + 60 + 1 seconds: the label drops
    // the day, the stored value keeps all 90061.
    const Row rows[] = {
        {0, 75, "New Record: 00:01:15", "", 75},
        {90, 75, "New Record: 00:01:15", "Old Record: 00:01:30", 75},
        {60, 60, "New Record: 00:01:00", "Old Record: 00:01:00", 60},
        {60, 75, "Record: 00:01:15", "Best Record: 00:01:00", 60},
        {60, 0, "Best Record: 00:01:00", "", 60},  // opened complete: the best time, labelled
        {0, 0, "New Record: 00:00:00", "", 0},
        {0, 90061, "New Record: 01:01:01", "", 90061},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.stored << " then " << r.seconds);
        TrayLevel world;
        world.Open({{{{.id = 1}}}});
        game::Inventory& tray = world.tray();
        const std::string key = game::InventoryPrefKey::BestTime(world.generator().path);
        if (r.stored != 0) engine::Prefs::SetInt(key, r.stored);
        // Moving the start back makes the level seem to have lasted that many seconds without
        // waiting.
        tray.now = engine::DateTime::Now() - engine::TimeSpan::FromSeconds(r.seconds);
        game::MyEvent::OnEvent(game::MyEventType::OnCompleteAllPart);
        world.Step();
        EXPECT_EQ(tray.timeRecord->text, r.record);
        EXPECT_EQ(tray.timeOld->text, r.old);
        // The default of -1 tells a key never written from one written as 0, which the row with
        // both times 0 expects.
        EXPECT_EQ(engine::Prefs::GetInt(key, -1), r.after);
    }
}

TEST(InventoryTest, CounterShowsThePartsOnTheBuildingRestoredOnesIncluded) {
    TrayLevel world;
    world.Open({{{{.id = 1}, {.id = 2}, {.id = 3}}}});
    EXPECT_EQ(world.tray().amount->text, "0/3");
    world.Play("drag-part 1\n");
    EXPECT_EQ(world.tray().amount->text, "1/3");

    world.Reopen();
    EXPECT_EQ(world.tray().amount->text, "1/3") << "the restored part still stands on the building";
    EXPECT_EQ(world.tray().currentItem, 0) << "this visit has placed nothing yet";
    EXPECT_EQ(world.AllThumbnails().size(), 2u) << "a placed part gets no thumbnail";
}

TEST(InventoryTest, LockedPartWaitsForItsTab) {
    TrayLevel world;
    world.Open({{{{.id = 1}, {.id = 2}}}, {{{.id = 3, .defaultLock = true}, {.id = 4}}}});
    game::MoveObject& locked = *world.Thumbnail(3);
    EXPECT_TRUE(locked.isLock);
    EXPECT_TRUE(locked.mask->activeSelf());
    EXPECT_FALSE(world.Thumbnail(4)->mask) << "only a locked card carries the veil";
    world.Play("drag-part 1\ndrag-part 2\n");
    EXPECT_FALSE(locked.isLock) << "the first tab's completion releases the first locked part";
    EXPECT_FALSE(locked.mask->activeSelf());
}

}  // namespace
