#pragma once
// GameWorld: the headless test engine plus the game's own shared state (the build-event bus and
// the singleton instances, the phrase library), reset before and after each test.

#include "game/core/MyEvent.h"
#include "game/core/SceneSingleton.h"
#include "game/localization/Translation.h"
#include "game/localization/TranslationTime.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

class GameWorld : public TestWorld {
public:
    explicit GameWorld(TestWorldOptions options = {}) : TestWorld(std::move(options)) { ResetGameState(); }
    ~GameWorld() { ResetGameState(); }

private:
    static void ResetGameState() {
        game::MyEvent::Reset();
        game::SceneSingletons::ResetAll();
        game::Translation::Reset();
        game::TranslationTime::ResetPatterns();
    }
};

}  // namespace testing_support
