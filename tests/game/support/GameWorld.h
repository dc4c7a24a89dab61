#pragma once
// GameWorld: the headless test engine plus the game's own shared state (the build-event bus, the
// singleton instances and every other static of the game), reset before and after each test.

#include "game/levels/SharedState.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

class GameWorld : public TestWorld {
public:
    explicit GameWorld(TestWorldOptions options = {}) : TestWorld(std::move(options)) { game::ResetSharedState(); }
    ~GameWorld() { game::ResetSharedState(); }
};

}  // namespace testing_support
