#pragma once
// RewardLevel: a one-part level with "Main Scene" on top and an empty "Menu" to go back to, for the
// end-of-level panels: the building pays `coin` when it is finished, videos come from the local ad
// network and are watched to their end (or closed early) through the house advertisement.

#include "engine/storage/Prefs.h"
#include "game/building/GameManger.h"
#include "game/building/House.h"
#include "game/levels/UIManager.h"
#include "game/rewards/LuckyBox.h"
#include "game/rewards/RewardPanel.h"
#include "game/scenes/HeadlessPlay.h"
#include "game/services/AdManager.h"
#include "game/services/HouseAdPresenter.h"
#include "game/services/RemoteSettings.h"
#include "tests/game/building/TrayLevel.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

namespace testing_support {

class RewardLevel : public TrayLevel {
public:
    static constexpr double AdSeconds = 5.0;  // the local network's default

    /// Opens the level with the remote end-of-level pattern and the interstitial pacing in seconds.
    void OpenPaying(int coin, const std::string& pattern = "0", int adsTime = 30) {
        engine::Engine::Current().remoteConfig().SetDefaults(
            {{std::string(game::RemoteKey::InterstitialEndLevel), pattern},
             {std::string(game::RemoteKey::AdsTime), int64_t{adsTime}}});
        engine::SceneManager::Register("Menu", [](engine::Scene&) {});
        Open({{{{.id = 1}}}});
        engine::SceneManager::FindAny<game::House>()->coin = coin;
        game::AdManager::Instance();  // made at start-up in the game
        Step(3);                      // the ad network starts and loads
    }
    /// Places the one part, then waits out the completion fade that holds every tap.
    void Finish() {
        Play("drag-part 1\n");
        StepSeconds(game::GameManger::CompleteFadeSeconds + 0.05);
    }

    /// The level interface's panel, also while it is hidden.
    game::RewardPanel& panel() { return *engine::SceneManager::FindAny<game::UIManager>()->reward; }
    std::string SceneName() const { return engine::SceneManager::GetActiveScene().name; }
    bool HasPanel(std::string_view name) {
        const std::vector<std::string> open = game::ReadPlayState().panels;
        return std::find(open.begin(), open.end(), name) != open.end();
    }
    bool HasButton(std::string_view name) {
        const std::vector<std::string> shown = game::ReadPlayState().buttons;
        return std::find(shown.begin(), shown.end(), name) != shown.end();
    }
    /// Waits out the loading overlay, then watches the video to its end (or closes it early).
    void WatchVideo(bool toTheEnd = true) {
        StepSeconds(1.05);
        ASSERT_NE(game::HouseAdPresenter::Current(), nullptr) << "the video is up";
        StepSeconds(toTheEnd ? AdSeconds + 0.1 : 1.0);
        Play("tap Close\n");
    }
    std::string Analytics() const {
        std::ifstream in(dataDir() / "analytics.jsonl");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    int Count(const std::string& text) const {
        const std::string all = Analytics();
        int n = 0;
        for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
        return n;
    }
};

}  // namespace testing_support
