/*
 * Builds full-screen and banner advertisements out of the game's own UI nodes. PresentFullScreen
 * creates a HouseAdPanel, hands it the format, the duration and the done callback, then lays out
 * the picture, countdown and Close button around it. The panel counts time in OnUpdate, records
 * taps in Click, and Close reports both through done. Both kinds of advertisement take their
 * building name from NextBuilding, which reads the catalogue once and then goes round the names.
 */
#include "game/services/HouseAdPresenter.h"

#include "engine/loop/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/levels/World.h"
#include "game/localization/Translation.h"
#include "game/scenes/CatalogueScenes.h"
#include "game/services/PanelKit.h"
#include "game/services/UiContent.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

namespace game {

namespace {

constexpr std::string_view TutorialWorld = "tutorial";
constexpr std::string_view FallbackBuilding = "Cottage";
constexpr std::string_view ClosesInFormat = "{0}";

std::string HeadlineOf(engine::AdFormat format) {
    switch (format) {
        case engine::AdFormat::Rewarded:
            return Translation::Get("house_ad_watch", "Watch and win");
        case engine::AdFormat::AppOpen:
            return Translation::Get("house_ad_welcome", "Welcome back, builder");
        case engine::AdFormat::Interstitial:
        // Both formats leave the switch and share the general headline below.
        case engine::AdFormat::Banner:
            break;
    }
    return Translation::Get("house_ad_next", "Your next building awaits");
}

}  // namespace

// --- The panel ---

void HouseAdPanel::OnUpdate() {
    // The frame that crosses the limit has already drawn the final text, so later frames have
    // nothing to do.
    if (hasEnded()) return;
    elapsed += static_cast<double>(engine::Time::unscaledDeltaTime());
    ShowCountdown();
}

void HouseAdPanel::ShowCountdown() {
    engine::Text* label = countdown.Get();
    if (label == nullptr) return;
    // Rounds up, so 0 is not shown while time remains: with seconds 5 and elapsed 3.2, the 1.8
    // left reads as 2. The text changes to its ended form once elapsed reaches 5.
    const int left = static_cast<int>(std::ceil(std::max(0.0, seconds - elapsed)));
    if (format == engine::AdFormat::Rewarded)
        label->text =
            hasEnded() ? Translation::Get("house_ad_reward_earned", "Reward earned")
                       : Translation::Get("house_ad_reward_in", "Reward in {time}", {{"time", std::to_string(left)}});
    else
        label->text = hasEnded() ? std::string() : fmt::format(ClosesInFormat, left);
}

// The returned list is what OnDestroy needs to give the cameras back; a second call would
// overwrite it.
void HouseAdPanel::CoverGame() { covered = panels::CoverCameras(false); }

// Restoring here rather than in Close also covers a panel destroyed without its button being
// pressed.
void HouseAdPanel::OnDestroy() { panels::UncoverCameras(covered); }

void HouseAdPanel::Close() {
    // Taking the callback out of the member means a second Close finds it empty and cannot answer
    // twice. The outcome is also copied before the node is destroyed, so the answer uses locals
    // only and comes after the destroy request.
    std::function<void(engine::IAdPresenter::Outcome)> answer = std::exchange(done, {});
    const engine::IAdPresenter::Outcome outcome{.completed = hasEnded(), .clicked = clicked};
    node().Destroy();
    if (answer) answer(outcome);
}

// --- The presenter ---

HouseAdPresenter& HouseAdPresenter::Shared() {
    static HouseAdPresenter presenter;
    return presenter;
}

HouseAdPanel* HouseAdPresenter::Current() { return engine::SceneManager::FindAny<HouseAdPanel>(); }

std::string HouseAdPresenter::NextBuilding() {
    if (!buildingsRead) {
        // Set before the read, so a missing content folder or an empty catalogue is not searched
        // again; such a run stays on the fallback name.
        buildingsRead = true;
        const std::filesystem::path content = FindContentFolder();
        if (!content.empty())
            for (const World& world : LoadCatalogue(content / "catalogue.json").worlds)
                if (world.iD != TutorialWorld && !world.nameOfWorld.empty()) buildings.push_back(world.nameOfWorld);
    }
    if (buildings.empty()) return std::string(FallbackBuilding);
    // The counter grows with each call and wraps by the remainder: three names give positions 0,
    // 1, 2, then 0 again. The empty check above keeps the divisor from being zero.
    return buildings[nextBuilding++ % buildings.size()];
}

void HouseAdPresenter::PresentFullScreen(engine::AdFormat format, const engine::AdInfo&, double seconds,
                                         std::function<void(Outcome)> done) {
    engine::Node& root = panels::OverlayRoot(std::string(HouseAdPanel::NodeName), AdSortingOrder);
    auto& panel = root.AddComponent<HouseAdPanel>();
    // The fields are set before the countdown is first drawn below, because its text depends on
    // format and seconds.
    panel.format = format;
    panel.seconds = seconds;
    panel.done = std::move(done);
    panel.CoverGame();

    engine::Node& back = root.CreateChild("Back");
    panels::Fill(back);
    panels::Panel(back, panels::Night, true);

    engine::Node& headline = root.CreateChild("Headline");
    panels::Place(headline, {0, 1}, {1, 1}, {0.5f, 1}, {0, -260}, {-120, 120});
    panels::Label(headline, HeadlineOf(format), 64, engine::TextAlignment::MiddleCenter, panels::Paper);

    // The picture: a card with the building's name; a tap on it is a click.
    const std::string building = Shared().NextBuilding();
    engine::Node& picture = root.CreateChild(std::string(HouseAdPanel::PictureName));
    panels::Place(picture, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {840, 900});
    panels::Panel(picture, panels::Paper, true, "panel");
    engine::Node& name = picture.CreateChild("Building");
    panels::Place(name, {0, 1}, {1, 1}, {0.5f, 1}, {0, -80}, {-80, 140});
    panels::Label(name, building, 64, engine::TextAlignment::MiddleCenter, panels::Ink);
    engine::Node& play = picture.CreateChild("Play");
    panels::Place(play, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -240}, {160, 160});
    panels::Panel(play, panels::Teal, false, "round");
    engine::Node& playIcon = play.CreateChild("Icon");
    panels::Place(playIcon, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {6, 0}, {84, 84});
    panels::Panel(playIcon, panels::Paper, false, "icon/play");
    engine::Node& pitch = picture.CreateChild("Pitch");
    panels::Place(pitch, {0, 0}, {1, 0}, {0.5f, 0}, {0, 260}, {-80, 160});
    panels::Label(
        pitch,
        Translation::Get("house_ad_pitch", "Build the {building} part by part in Velmora", {{"building", building}}),
        48, engine::TextAlignment::MiddleCenter, panels::Ink);
    engine::Node& badge = picture.CreateChild("Badge");
    panels::Place(badge, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 80}, {480, 140});
    panels::Panel(badge, panels::Coral, false, "button");
    engine::Node& badgeText = badge.CreateChild("Label");
    panels::Fill(badgeText);
    panels::Label(badgeText, Translation::Get("house_ad_play", "Play now"), 56, engine::TextAlignment::MiddleCenter,
                  panels::Paper);
    // Both button listeners capture this handle instead of the panel's reference and do nothing
    // when it no longer yields a panel.
    const engine::Handle<HouseAdPanel> self(&panel);
    picture.AddComponent<engine::Button>().onClick.AddBoundListener([self] {
        if (HouseAdPanel* target = self.Get()) target->Click();
    });

    engine::Node& count = root.CreateChild(std::string(HouseAdPanel::CountdownName));
    panels::Place(count, {0, 0}, {1, 0}, {0.5f, 0}, {0, 330}, {-120, 100});
    panel.countdown = &panels::Label(count, "", 56, engine::TextAlignment::MiddleCenter, panels::Paper);
    // Must follow the assignment of countdown, since ShowCountdown returns without a label. The
    // call also adds the current frame's time to elapsed.
    panel.OnUpdate();  // the first text before the first frame

    engine::Button& close = panels::LabelButton(root, std::string(HouseAdPanel::CloseName),
                                                Translation::Get("close", "Close"), panels::Mist, panels::Ink);
    panels::Place(close.node(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 150}, {440, 140});
    close.onClick.AddBoundListener([self] {
        if (HouseAdPanel* target = self.Get()) target->Close();
    });
}

void HouseAdPresenter::SetBanner(bool visible, engine::Color background) {
    if (!visible) {
        if (engine::Node* strip = banner.Get()) strip->Destroy();
        // Clearing the handle lets the next show request build a new strip; hiding when no banner
        // exists is harmless.
        banner = {};
        return;
    }
    // A repeated show request keeps the existing strip, including its building name and colour; a
    // new background applies only after hiding and showing again.
    if (banner.Get() != nullptr) return;
    engine::Node& root = panels::OverlayRoot(std::string(BannerName), BannerSortingOrder);
    banner = &root;
    engine::Node& strip = root.CreateChild("Strip");
    // Anchored across the full width and up to BannerShare of the height, so the strip scales with
    // its parent instead of having a fixed size.
    panels::Place(strip, {0, 0}, {1, UiContent::BannerShare()}, {0.5f, 0}, {0, 0}, {0, 0});
    panels::Panel(strip, background, true);
    engine::Node& text = strip.CreateChild("Label");
    panels::Fill(text);
    panels::Label(text, fmt::format("Velmora \u00B7 build the {} next", NextBuilding()), 44,
                  engine::TextAlignment::MiddleCenter, panels::Paper);
}

}  // namespace game
