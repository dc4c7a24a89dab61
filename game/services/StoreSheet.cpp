/*
 * Builds the confirm sheet from code and carries its answer back. Show cancels an open sheet,
 * creates an overlay with the component on its root, and lays out the texts and the two buttons.
 * Both buttons end in Answer, which destroys the root; OnDestroy then gives the cameras back.
 */
#include "game/services/StoreSheet.h"

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/PanelKit.h"

#include <utility>

namespace game {

namespace {

// Two buttons of 440 and two margins of 60 take 1000 units, so the sheet must be at least that
// wide to keep them apart.
constexpr float SheetHeight = 760.0f;
constexpr float ButtonWidth = 440.0f;
constexpr float ButtonHeight = 140.0f;
constexpr float Margin = 60.0f;

// Places a text row across the sheet, its upper edge `top` units below the sheet's. The width of
// -2 * Margin is relative to the stretched anchors and leaves 60 units free on either side. Title,
// at 110 and 100 high, ends at 210, just before Description at 220.
engine::Node& TextRow(engine::Node& sheet, const char* name, const std::string& text, float top, float height,
                      float fontSize, engine::Color colour) {
    engine::Node& row = sheet.CreateChild(name);
    panels::Place(row, {0, 1}, {1, 1}, {0.5f, 1}, {0, -top}, {-2 * Margin, height});
    panels::Label(row, text, fontSize, engine::TextAlignment::MiddleLeft, colour);
    return row;
}

}  // namespace

StoreSheet* StoreSheet::Current() { return engine::SceneManager::FindAny<StoreSheet>(); }

void StoreSheet::Show(const engine::StoreProduct& product, std::function<void(bool buy)> answer) {
    // One sheet at a time: a sheet still open is cancelled first.
    if (StoreSheet* open = Current()) open->Answer(false);
    engine::Node& root = panels::OverlayRoot(std::string(NodeName), SortingOrder);
    auto& sheetComponent = root.AddComponent<StoreSheet>();
    sheetComponent.pending = std::move(answer);
    sheetComponent.covered = panels::CoverCameras(true);  // the level stays in view behind the veil

    engine::Node& veil = root.CreateChild("Veil");
    panels::Fill(veil);
    panels::Panel(veil, panels::Veil, true);

    engine::Node& sheet = root.CreateChild("Sheet");
    panels::Place(sheet, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, SheetHeight});
    panels::Panel(sheet, panels::Paper, true, "sheet");
    TextRow(sheet, "Store", "Local Store", 40, 60, 40, panels::Teal);
    TextRow(sheet, "Title", product.title, 110, 100, 64, panels::Ink);
    TextRow(sheet, "Description", product.description, 220, 130, 42, panels::Ink);
    TextRow(sheet, "Price", product.priceText, 360, 100, 72, panels::Ink);

    // The listeners hold a handle instead of a pointer, so a press after the component is gone
    // finds null and does nothing.
    const engine::Handle<StoreSheet> self(&sheetComponent);
    engine::Button& cancel = panels::LabelButton(sheet, std::string(CancelName), "Cancel", panels::Mist, panels::Ink);
    panels::Place(cancel.node(), {0, 0}, {0, 0}, {0, 0}, {Margin, Margin}, {ButtonWidth, ButtonHeight});
    cancel.onClick.AddBoundListener([self] {
        if (StoreSheet* target = self.Get()) target->Answer(false);
    });
    engine::Button& buy = panels::LabelButton(sheet, std::string(BuyName), "Buy", panels::Teal, panels::Paper);
    panels::Place(buy.node(), {1, 0}, {1, 0}, {1, 0}, {-Margin, Margin}, {ButtonWidth, ButtonHeight});
    buy.onClick.AddBoundListener([self] {
        if (StoreSheet* target = self.Get()) target->Answer(true);
    });
}

void StoreSheet::OnDestroy() { panels::UncoverCameras(covered); }

void StoreSheet::Answer(bool buy) {
    // Moved to a local first: the callback outlives the component's destruction, and a second
    // press finds nothing left to call.
    std::function<void(bool)> answer = std::exchange(pending, {});
    node().Destroy();
    if (answer) answer(buy);
}

}  // namespace game
