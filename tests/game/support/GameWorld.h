#pragma once
// GameWorld: the headless test engine plus the game's own shared state (the build-event bus, the
// singleton instances and every other static of the game), reset before and after each test.

#include "game/levels/SharedState.h"
#include "game/scenes/HeadlessPlay.h"
#include "game/scenes/MenuPlay.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

class GameWorld : public TestWorld {
public:
    explicit GameWorld(TestWorldOptions options = {}) : TestWorld(std::move(options)) { game::ResetSharedState(); }
    ~GameWorld() { game::ResetSharedState(); }

    /// Steps until the launch has settled, then five frames more for what it started.
    void SettleLaunch() {
        Step();
        for (int i = 0; i < 300 && !game::LaunchSettled(); ++i) Step();
        Step(5);
    }
    /// Plays menu and level script lines to their end; a line the reader refuses fails the test.
    void PlayToEnd(const std::string& text, const std::string& scriptName) {
        engine::ScriptCommands commands = game::MenuCommands();
        commands.merge(game::PlayCommands());
        auto error = Touch().Append(text, scriptName, commands);
        ASSERT_FALSE(error) << *error;
        for (int i = 0; i < 100000 && !Touch().finished(); ++i) Step();
        ASSERT_TRUE(Touch().finished());
    }
};

}  // namespace testing_support
