#pragma once
// ChallengeLevel: a two-part level played as a challenge world of the given time, with "Main Scene"
// on top (its count-in, time-left label, time-out and complete panels) and an empty "Menu".

#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/building/House.h"
#include "game/economy/SaveSystem.h"
#include "game/levels/Challenge.h"
#include "game/levels/Countdown.h"
#include "game/levels/LevelManager.h"
#include "game/levels/UIManager.h"
#include "game/services/AdManager.h"
#include "game/services/HouseAdPresenter.h"
#include "tests/game/building/TrayLevel.h"

#include <algorithm>
#include <string>

namespace testing_support {

class ChallengeLevel : public TrayLevel {
public:
    static constexpr double CountInSeconds = 4.0;  // 3, 2, 1, 0
    static constexpr double AdSeconds = 5.0;

    void OpenChallenge(int minute, int seconds, int timerItems) {
        engine::SceneManager::Register("Menu", [](engine::Scene&) {});
        game::SaveSystem::SaveInt("Storage_Timer", timerItems);
        Open({{{{.id = 1}, {.id = 2}}}});
        game::LevelManager& levels = *game::LevelManager::Instance();
        levels.world.iD = "challenge";
        levels.world.levelType = game::LevelType::Challenge;
        levels.world.minute = minute;
        levels.world.seconds = seconds;
        levels.type = game::LevelType::Challenge;
        game::AdManager::Instance();
        Reopen();
        // An unlit finished model, as a real building has: the completion then offers the
        // light-up before the challenge's own panel (a building without one goes straight to the
        // reward panel, whatever the level type).
        if (game::House* house = engine::SceneManager::FindAny<game::House>()) {
            engine::Node& unlit = house->node().CreateChild("Unlit");
            unlit.SetActive(false);
            house->demoBuilt = &unlit;
        }

    }
    /// Takes the free first light-up the completion offers (once the completion fade lets taps
    /// through); the level's own closing panel follows a second after the dialog closes.
    void LightUpForFree() { Play("wait 3.2\ntap LightItUp\nwait 3\n"); }
    game::UIManager& ui() { return *engine::SceneManager::FindAny<game::UIManager>(); }
    game::Challenge& challenge() { return *engine::SceneManager::FindAny<game::Challenge>(); }
    std::string TimeLeft() { return ui().countdownText->text; }
    bool Shown(const engine::Handle<engine::Node>& node) { return node && node->activeInHierarchy(); }
    bool HasButton(std::string_view name) {
        const std::vector<std::string> shown = game::ReadPlayState().buttons;
        return std::find(shown.begin(), shown.end(), name) != shown.end();
    }
    /// Runs the clock out from its start (the count-in already over).
    void RunOut() {
        const game::Countdown* clock = challenge().countdown.Get();
        StepSeconds(clock->GetTimeLeft().totalSeconds() + 0.1);
    }
    void WatchVideo() {
        StepSeconds(1.05);
        ASSERT_NE(game::HouseAdPresenter::Current(), nullptr) << "the video is up";
        StepSeconds(AdSeconds + 0.1);
        Play("tap Close\n");
    }
    int Timers() const { return game::SaveSystem::LoadInt("Storage_Timer", 0); }
};

}  // namespace testing_support
