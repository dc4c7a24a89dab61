/*
 * Checks how MyEvent passes four kinds of level event to their subscribers. OnEvent picks the
 * handler list from the kind and runs it, with the start-up flag visible to handlers through
 * IsInit. Listener adds a letter for each handler that runs, so its string shows which ran and how
 * often. The lists and the flag are static, and ClearAll empties the lists between levels.
 */
#include "game/core/MyEvent.h"

#include "engine/core/Exceptions.h"
#include "tests/game/support/GameWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using game::MyEvent;
using game::MyEventType;

// A listener that notes what ran and whether the start-up flag was up at the time.
struct Listener {
    // Has to read the flag inside the handler, since OnEvent has lowered it again by the time it
    // returns.
    void Placed() { heard += MyEvent::IsInit ? "P(init)" : "P"; }
    void Started() { heard += "S"; }
    void TabDone() { heard += "T"; }
    void AllDone() { heard += "A"; }
    void Fail() { throw std::runtime_error("handler failed"); }
    std::string heard;
};

class MyEventTest : public testing::Test {
protected:
    // Puts one handler with its own letter on each list, so an event sent to the wrong list shows
    // up as a wrong letter.
    void SubscribeAll(Listener& listener) {
        MyEvent::OnPutObjectComplete.Add(&listener, &Listener::Placed);
        MyEvent::OnStartPutObject.Add(&listener, &Listener::Started);
        MyEvent::OnCompletePart.Add(&listener, &Listener::TabDone);
        MyEvent::OnCompleteAllPart.Add(&listener, &Listener::AllDone);
    }
    // GoogleTest builds a new fixture for each test, so each one gets its own world.
    testing_support::GameWorld world;
};

TEST_F(MyEventTest, EachKindRunsOnlyItsOwnHandlers) {
    struct Row {
        MyEventType type;
        bool isInit;
        const char* heard;
    };
    const Row rows[] = {
        {MyEventType::OnCompleteAllPart, true, "A"},    {MyEventType::OnCompletePart, false, "T"},
        {MyEventType::OnPutObjectComplete, false, "P"}, {MyEventType::OnPutObjectComplete, true, "P(init)"},
        {MyEventType::OnStartPutObject, true, "S"},
    };
    Listener listener;
    SubscribeAll(listener);
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.type));
        // The listener stays subscribed through all rows, so its notes are emptied to compare one
        // raise at a time.
        listener.heard.clear();
        MyEvent::OnEvent(row.type, row.isInit);
        EXPECT_EQ(listener.heard, row.heard);
        EXPECT_FALSE(MyEvent::IsInit);
    }
}

// Handlers are kept as pairs of object and method, with duplicates. The first raise gives "TT" and
// "T"; after one removal the second raise adds a single "T" to each.
TEST_F(MyEventTest, ThePairAddedTwiceRunsTwiceAndOneRemovalLeavesOne) {
    Listener first, second;
    MyEvent::OnCompletePart.Add(&first, &Listener::TabDone);
    MyEvent::OnCompletePart.Add(&second, &Listener::TabDone);
    MyEvent::OnCompletePart.Add(&first, &Listener::TabDone);
    MyEvent::OnEvent(MyEventType::OnCompletePart, false);
    EXPECT_EQ(first.heard, "TT");
    MyEvent::OnCompletePart.Remove(&first, &Listener::TabDone);
    MyEvent::OnCompletePart.Remove(&second, &Listener::AllDone);  // never added: nothing happens
    MyEvent::OnEvent(MyEventType::OnCompletePart, false);
    EXPECT_EQ(first.heard, "TTT");
    EXPECT_EQ(second.heard, "TT");
}

TEST_F(MyEventTest, StartUpFlagIsClearedAfterTheRaiseEvenWithNoHandlerOrAFailingOne) {
    // Nothing is subscribed yet, so this raise covers the empty list.
    MyEvent::OnEvent(MyEventType::OnPutObjectComplete, true);
    EXPECT_FALSE(MyEvent::IsInit);

    Listener listener, late;
    // Added before the second handler on purpose: handlers run in the order they were added, so
    // the second stays silent only if the exception ends the raise.
    MyEvent::OnPutObjectComplete.Add(&listener, &Listener::Fail);
    MyEvent::OnPutObjectComplete.Add(&late, &Listener::Placed);
    EXPECT_THROW(MyEvent::OnEvent(MyEventType::OnPutObjectComplete, true), std::runtime_error);
    EXPECT_EQ(late.heard, "");  // the failure stopped the raise
    EXPECT_FALSE(MyEvent::IsInit);
}

TEST_F(MyEventTest, AnUnknownKindFailsNamingTypeAndRunsNothing) {
    Listener listener;
    SubscribeAll(listener);
    try {
        MyEvent::OnEvent(static_cast<MyEventType>(4), false);
        // Reached only when nothing was thrown; without it the test would pass in that case.
        ADD_FAILURE() << "raised an unknown kind";
    } catch (const engine::ArgumentOutOfRange& error) {
        EXPECT_EQ(error.argumentName(), "type");
        EXPECT_NE(std::string(error.what()).find("4"), std::string::npos) << error.what();
    }
    // A negative value checks the lower bound, which a test against the highest kind alone would
    // let through.
    EXPECT_THROW(MyEvent::OnEvent(static_cast<MyEventType>(-1), true), engine::ArgumentOutOfRange);
    EXPECT_EQ(listener.heard, "");
}

TEST_F(MyEventTest, AfterClearAllNoHandlerOfThePreviousLevelRuns) {
    Listener previousLevel, nextLevel;
    SubscribeAll(previousLevel);
    // Set by hand, outside a raise, to show that ClearAll touches the handler lists only.
    MyEvent::IsInit = true;
    MyEvent::ClearAll();
    EXPECT_TRUE(MyEvent::IsInit);  // ClearAll leaves the flag alone
    MyEvent::IsInit = false;
    MyEvent::OnCompleteAllPart.Add(&nextLevel, &Listener::AllDone);
    // Raises all four kinds, because a single list left uncleared would still reach the previous
    // level's listener.
    for (MyEventType type : {MyEventType::OnCompleteAllPart, MyEventType::OnCompletePart,
                             MyEventType::OnPutObjectComplete, MyEventType::OnStartPutObject})
        MyEvent::OnEvent(type, false);
    EXPECT_EQ(previousLevel.heard, "");
    EXPECT_EQ(nextLevel.heard, "A");
}

}  // namespace
