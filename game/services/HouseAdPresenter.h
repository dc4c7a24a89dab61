#pragma once
// HouseAdPresenter: draws the local ad network's advertisements with the game's own interface:
// the full-screen panel "Ad" that shows one of our buildings with a countdown and "Close", and the
// banner strip "Banner" at the bottom of the screen. Closing before the countdown ends is a
// cancel; a tap on the picture counts as a click.

#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/sdk/AdMediation.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace game {

/// The panel on screen; it counts real time, since the game may be paused behind it.
class HouseAdPanel : public engine::Component {
public:
    static constexpr std::string_view NodeName = "Ad";
    static constexpr std::string_view CloseName = "Close";
    static constexpr std::string_view PictureName = "Picture";
    static constexpr std::string_view CountdownName = "Countdown";

    void OnUpdate() override;
    /// Gives the game's cameras back.
    void OnDestroy() override;
    /// Turns the game's cameras off while the panel covers the screen, as another screen would.
    void CoverGame();
    void Close();
    void Click() { clicked = true; }
    bool hasEnded() const { return elapsed >= seconds; }

    engine::AdFormat format = engine::AdFormat::Interstitial;
    double seconds = 5;
    double elapsed = 0;
    bool clicked = false;
    engine::Handle<engine::Text> countdown;
    std::function<void(engine::IAdPresenter::Outcome)> done;

private:
    void ShowCountdown();

    std::vector<engine::Handle<engine::Camera>> covered;
};

class HouseAdPresenter final : public engine::IAdPresenter {
public:
    static constexpr std::string_view BannerName = "Banner";
    static constexpr int AdSortingOrder = 1500;  // above the level, below the store's sheet
    static constexpr int BannerSortingOrder = 1400;

    static HouseAdPresenter& Shared();

    void PresentFullScreen(engine::AdFormat format, const engine::AdInfo& info, double seconds,
                           std::function<void(Outcome)> done) override;
    void SetBanner(bool visible, engine::Color background) override;

    /// The panel on screen, or nullptr.
    static HouseAdPanel* Current();
    /// The building the next advertisement shows, from the catalogue, in turn.
    std::string NextBuilding();

private:
    std::vector<std::string> buildings;
    bool buildingsRead = false;
    std::size_t nextBuilding = 0;
    engine::Handle<engine::Node> banner;
};

}  // namespace game
