/*
 * Builds the share screen as one hidden tree and wires its buttons. Under the root stand two
 * views: a card with the two pictures, and a full-screen presentation of the photograph with three
 * buttons of its own. The TakeScreenShot on the root ties them together, holding the camera masks,
 * the picture to fill, the nodes to hide and the effect to play. The button listeners keep handles
 * and look them up at each press, so a press does nothing to a component that has gone.
 */
#include "game/scenes/SharePanel.h"

#include "engine/loop/Engine.h"
#include "engine/render/Layers.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/building/MoveObject.h"
#include "game/capture/ImagePreview.h"
#include "game/capture/ScreenShotEffect.h"
#include "game/capture/TakeScreenShot.h"
#include "game/services/PanelKit.h"

#include <string>

namespace game {
namespace {

using panels::Fill;
using panels::Label;
using panels::LabelButton;
using panels::Panel;
using panels::Place;

// Anchors and pivot are all in the middle, so the position is the offset between the picture's
// centre and its parent's. The picture takes no presses.
engine::RawImage& Picture(engine::Node& parent, const std::string& name, engine::Vec2 position, engine::Vec2 size) {
    engine::Node& node = parent.CreateChild(name);
    Place(node, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    auto& picture = node.AddComponent<engine::RawImage>();
    picture.raycastTarget = false;
    return picture;
}

// Places a button that is already built and returns the same one, so the call can wrap LabelButton
// in a single expression.
engine::Button& At(engine::Button& button, engine::Vec2 position, engine::Vec2 size) {
    Place(button.node(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return button;
}

/// Everything but the tray's 3D copies: the level and its building, as the player sees them.
engine::LayerMask LevelLayers() {
    const int copies = engine::Layers::NameToLayer(MoveObject::UiObjectLayer);
    // Only the copies' bit is cleared from the full set, so a layer added to the game later is
    // photographed without a change here.
    return engine::AllLayers & ~engine::LayerBit(copies);
}

}  // namespace

TakeScreenShot& SharePanel::Build(engine::Node& canvasNode) {
    engine::Node& root = canvasNode.CreateChild(std::string(Name));
    Fill(root);
    // The veil takes presses, which keeps them from what lies behind the card.
    Panel(root, panels::Veil, true);
    auto& share = root.AddComponent<TakeScreenShot>();
    share.mask = LevelLayers();
    share.defaultMask = LevelLayers();

    engine::Node& card = root.CreateChild("Card");
    Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {960, 900});
    Panel(card, panels::Paper, true, "card");
    engine::Node& title = card.CreateChild("Title");
    // Stretched across the card's top edge: the card's 960 less 60 leaves a title 900 wide, 30
    // below the top.
    Place(title, {0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {-60, 100});
    Label(title, "Share your building", 60, engine::TextAlignment::MiddleCenter, panels::Ink);
    auto& before = card.AddComponent<ImagePreview>();
    // The pictures are 400 wide around -220 and 220, so they cover -420 to -20 and 20 to 420: 40
    // between them and 60 to each edge of the card.
    before.image = &Picture(card, "Unfinished", {-220, 40}, {400, 382});
    share.content = &Picture(card, "Finished", {220, 40}, {400, 382});
    engine::Button& capture =
        At(LabelButton(card, std::string(CaptureButton), "Take a picture", panels::Coral, panels::Paper), {-210, -320},
           {440, 140});
    engine::Button& close = At(LabelButton(card, std::string(CloseButton), "No thanks", panels::Mist, panels::Ink),
                               {230, -320}, {400, 140});
    // Only the card is listed, so the veil and the presentation are not switched along with it.
    share.hiden = {engine::Handle<engine::Node>(&card)};

    // The presentation: the photograph over the whole screen, shrinking into a frame.
    engine::Node& shown = root.CreateChild(std::string(EffectName));
    Fill(shown);
    auto& effect = shown.AddComponent<ScreenShotEffect>();
    engine::Node& photoNode = shown.CreateChild("Photo");
    Fill(photoNode);
    auto& photo = photoNode.AddComponent<engine::RawImage>();
    photo.raycastTarget = false;
    // Both components work on this one picture, so they have to be given the same pointer.
    share.image = &photo;
    effect.image = &photo;
    engine::Node& flash = shown.CreateChild("Flash");
    Fill(flash);
    effect.mask = &Panel(flash, panels::Paper, false);
    // Passing data() as a C string works because these views cover whole literals, which end in a
    // null. A view of part of a string would not do here.
    const char* names[] = {ShareButton.data(), BackButton.data(), DoneButton.data()};
    const char* captions[] = {"Share", "Again", "Done"};
    // The index decides the place and the action. The centres fall at -340, 0 and 340, which
    // leaves 40 between buttons 300 wide, and the listeners below reach the buttons by the same
    // index, so the order of the names must stay as it is.
    for (std::size_t i = 0; i < 3; ++i) {
        engine::Button& b =
            At(LabelButton(shown, names[i], captions[i], i == 0 ? panels::Coral : panels::Teal, panels::Paper),
               {-340.0f + 340.0f * static_cast<float>(i), -780}, {300, 130});
        b.node().SetActive(false);
        effect.button[i] = &b.node();
    }
    shown.SetActive(false);
    share.effect = &effect;

    const engine::Handle<TakeScreenShot> self(&share);
    const engine::Handle<ScreenShotEffect> presenting(&effect);
    // The card steps aside while the photograph is shown, and comes back for another go.
    capture.onClick.AddBoundListener([self] {
        if (TakeScreenShot* s = self.Get()) {
            // The card is switched off before the capture is asked for, so that it is out of the
            // way by then.
            s->SetActives(false);
            s->CaptureScreen();
        }
    });
    close.onClick.AddBoundListener([self] {
        if (TakeScreenShot* s = self.Get()) s->Close();
    });
    // Sharing hands the picture to the system, which offers what it can do with it.
    effect.button[0]->GetComponent<engine::Button>()->onClick.AddBoundListener([] {
        const std::filesystem::path file = TakeScreenShot::SharePath();
        // An empty path means there is no picture to hand over, and the press is ignored.
        if (!file.empty()) engine::Application::OpenUrl("file://" + file.string());
    });
    effect.button[1]->GetComponent<engine::Button>()->onClick.AddBoundListener([self, presenting] {
        if (ScreenShotEffect* e = presenting.Get()) {
            e->Back();
            e->node().SetActive(false);
        }
        // Checked apart from the effect, so the card returns even if the effect is gone.
        if (TakeScreenShot* s = self.Get()) s->SetActives(true);
    });
    effect.button[2]->GetComponent<engine::Button>()->onClick.AddBoundListener([self] {
        if (TakeScreenShot* s = self.Get()) s->Close();
    });
    root.SetActive(false);
    return share;
}

}  // namespace game
