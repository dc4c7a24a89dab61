#pragma once
// HouseAds: the local ad network as the scenario tests drive it. The network is installed, with
// short advertisements, before the ad service starts; a video "is not ready" because the network
// does not fill; a shown advertisement is the house panel, closed by a tap on its "Close" either
// after its countdown (watched to the end) or before it (closed early).

#include "engine/loop/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/AdMediation.h"
#include "game/services/AdManager.h"
#include "game/services/HouseAdPresenter.h"
#include "tests/game/services/ServiceTesting.h"
#include "tests/game/support/GameWorld.h"

#include <gtest/gtest.h>

namespace testing_support {

/// Long enough to close one early, short enough to keep the tests quick.
constexpr double ShortAdSeconds = 0.5;

enum class AdEnding { Watched, ClosedEarly };

/// Installs the local network on the running engine. Must come before the ad service starts: the
/// service keeps the network it started with.
inline engine::SimulatedAdNetwork& InstallAdNetwork(engine::AdFill fill, double adSeconds = ShortAdSeconds) {
    EXPECT_EQ(engine::SceneManager::FindAny<game::AdManager>(), nullptr) << "the ad service has started already";
    auto* network = new engine::SimulatedAdNetwork({.fill = fill, .adSeconds = adSeconds});
    engine::Engine::Current().sdk().ads.reset(network);
    return *network;
}

/// Starts the ad service and lets the network start and answer the first loads.
inline game::AdManager& StartAds(GameWorld& world) {
    game::AdManager& ads = *game::AdManager::Instance();
    world.Step(3);
    return ads;
}

/// Waits (up to `seconds`) for the house advertisement and closes it the given way. False when
/// none came.
inline bool FinishHouseAd(GameWorld& world, AdEnding ending, double seconds = 2.0) {
    const int frames = static_cast<int>(seconds / world.frameSeconds) + 1;
    for (int i = 0; i < frames && game::HouseAdPresenter::Current() == nullptr; ++i) world.Step();
    game::HouseAdPanel* panel = game::HouseAdPresenter::Current();
    if (panel == nullptr) return false;
    if (ending == AdEnding::Watched) world.StepSeconds(panel->seconds - panel->elapsed + 0.05);
    EXPECT_EQ(panel->hasEnded(), ending == AdEnding::Watched);
    engine::Node* close = FindDeep(panel->node(), game::HouseAdPanel::CloseName);
    if (close == nullptr) {
        ADD_FAILURE() << "the house advertisement has no Close";
        return false;
    }
    Tap(world, *close);
    return true;
}

}  // namespace testing_support
