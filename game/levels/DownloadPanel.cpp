/*
 * Builds the download panel in code and hands out its parts. Create makes the whole node tree once
 * and stores handles to the bar's image, the text and the cancel button. The panel neither moves
 * the bar nor listens to the button; its owner does both through those handles. Show and Hide only
 * switch the root node, so the fill amount and the listeners outlast a hide.
 */
#include "game/levels/DownloadPanel.h"

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/PanelKit.h"

namespace game {

namespace {

constexpr float CardWidth = 860.0f;
constexpr float CardHeight = 560.0f;
constexpr float BarWidth = 700.0f;
constexpr float BarHeight = 56.0f;
constexpr float ButtonWidth = 420.0f;
constexpr float ButtonHeight = 130.0f;

}  // namespace

DownloadPanel& DownloadPanel::Create() {
    engine::Node& root = panels::OverlayRoot(std::string(DownloadPanelNames::Panel), SortingOrder);
    auto& panel = root.AddComponent<DownloadPanel>();

    // The veil keeps presses off the menu while the panel is up.
    engine::Node& veil = root.CreateChild("Veil");
    panels::Fill(veil);
    panels::Panel(veil, panels::Veil, true);

    engine::Node& card = root.CreateChild("Card");
    panels::Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {CardWidth, CardHeight});
    panels::Panel(card, panels::Paper, true, "sheet");

    engine::Node& title = card.CreateChild("Title");
    panels::Place(title, {0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {-80, 90});
    panels::Label(title, std::string(DownloadPanelNames::Title), 64, engine::TextAlignment::MiddleCenter, panels::Ink);

    engine::Node& sizeLine = card.CreateChild(std::string(DownloadPanelNames::Size));
    panels::Place(sizeLine, {0, 1}, {1, 1}, {0.5f, 1}, {0, -150}, {-80, 70});
    panel.size = &panels::Label(sizeLine, std::string(DownloadPanelNames::SizeText), 40,
                                engine::TextAlignment::MiddleCenter, panels::Night);

    engine::Node& bar = card.CreateChild(std::string(DownloadPanelNames::Bar));
    // The bar is centred, so its 700 units leave 80 free on either side of the 860 wide card.
    panels::Place(bar, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -260}, {BarWidth, BarHeight});
    panels::Panel(bar, panels::Mist, false, "button");
    engine::Node& fill = bar.CreateChild(std::string(DownloadPanelNames::Fill));
    panels::Fill(fill);
    engine::Image& filled = panels::Panel(fill, panels::Teal, false);
    // The image covers the whole bar and shows only its filled share: an amount of 0.25 uncovers
    // 175 of the 700 units. It starts at 0, so no progress shows before the first update.
    filled.type = engine::ImageType::Filled;
    filled.SetFillAmount(0);
    panel.filter = &filled;

    engine::Button& cancel =
        panels::LabelButton(card, std::string(DownloadPanelNames::Cancel), std::string(DownloadPanelNames::CancelText),
                            panels::Coral, panels::Paper);
    panels::Place(cancel.node(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {ButtonWidth, ButtonHeight});
    panel.button = &cancel;

    // The panel is returned hidden, so whoever creates it has to call Show.
    root.SetActive(false);
    return panel;
}

void DownloadPanel::Show() { node().SetActive(true); }

void DownloadPanel::Hide() { node().SetActive(false); }

bool DownloadPanel::IsShown() const { return node().activeInHierarchy(); }

}  // namespace game
