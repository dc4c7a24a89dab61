/*
 * Builds the interface of two tutorials, each on a canvas of its own above the level interface.
 * BuildFirstTutorial makes the covers and the hand, hands them to the Tutorial component and then
 * has BuildZoomTutorial make the second tutorial's template, which Tutorial keeps as tutorial2.
 * The components receive their covers and instruction layers as lists filled in creation order, so
 * that order is part of the contract with the steps. Covers, layers, veil and hand all start
 * inactive.
 */
#include "game/scenes/TutorialScene.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/levels/Tutorial.h"
#include "game/levels/Tutorial2.h"
#include "game/scenes/MainScene.h"

#include <string>
#include <string_view>

namespace game {

namespace {

constexpr std::string_view TutorialNodeName = "Tutorial";
constexpr std::string_view ZoomTutorialNodeName = "Tutorial2";
/// Above the level interface's canvas.
constexpr int TutorialSortingOrder = 10;
constexpr float HandSize = 120.0f;

const engine::Color InkColour{0.145f, 0.196f, 0.290f, 1.0f};
const engine::Color SheetColour{1.0f, 1.0f, 1.0f, 0.92f};
const engine::Color CoverColour{0.145f, 0.196f, 0.290f, 0.45f};
const engine::Color VeilColour{0.145f, 0.196f, 0.290f, 0.25f};
const engine::Color HandColour{1.0f, 1.0f, 1.0f, 0.95f};
const engine::Color FingertipColour{1.0f, 0.478f, 0.349f, 1.0f};

// Size and position are measured against the anchors and the pivot, so those are set first.
engine::RectTransform& Place(engine::Node& node, engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Vec2 pivot,
                             engine::Vec2 position, engine::Vec2 size) {
    engine::RectTransform& rect = engine::RectTransform::Of(node);
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

// Colours a node by giving it an image and leaves its layout alone; the rectangle has to come from
// Place. Call it once per node, since each call adds another image.
void Fill(engine::Node& node, engine::Color colour, bool raycastTarget, std::string_view sprite = {}) {
    auto& image = node.AddComponent<engine::Image>();
    image.color = colour;
    image.raycastTarget = raycastTarget;
    image.sprite = std::string(sprite);
}

engine::Node& OverlayCanvas(engine::Scene& scene, std::string_view name) {
    engine::Node& root = scene.CreateNode(std::string(name));
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = TutorialSortingOrder;
    auto& scaler = root.AddComponent<engine::CanvasScaler>();
    scaler.mode = engine::CanvasScaleMode::ScaleWithScreenSize;
    // The reference size is the main scene's, so the bar and tray heights taken from MainScene are
    // in the same units on this canvas.
    scaler.referenceResolution = {MainScene::ReferenceWidth, MainScene::ReferenceHeight};
    scaler.matchWidthOrHeight = 0;
    return root;
}

}  // namespace

engine::Node& BuildZoomTutorial(engine::Scene& scene) {
    engine::Node& templ = OverlayCanvas(scene, ZoomTutorialNodeName);
    // Made inactive before the component is added, so that the template does not begin to play by
    // itself.
    templ.SetActive(false);
    auto& steps = templ.AddComponent<Tutorial2>();
    // Fingers go through the veil: the pinch and the pan must reach the level.
    engine::Node& veil = templ.CreateChild("Mask");
    Place(veil, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Fill(veil, VeilColour, false);
    veil.SetActive(false);
    steps.mask = &veil;
    // One layer for each text, in the order of the steps. All of them share one place on the
    // screen, so they are meant to be shown one at a time.
    for (const char* text :
         {"Pinch to look closely", "Drag to look around", "Zoom out or press back to play on", "Well done!"}) {
        engine::Node& layer = templ.CreateChild("Layer");
        Place(layer, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 420}, {900, 130});
        // The card and its text let touches through for the same reason as the veil.
        Fill(layer, SheetColour, false, "card");
        engine::Node& line = layer.CreateChild("Label");
        Place(line, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto& label = line.AddComponent<engine::Text>();
        label.text = text;
        label.fontSize = 48;
        label.alignment = engine::TextAlignment::MiddleCenter;
        label.raycastTarget = false;
        label.color = InkColour;
        layer.SetActive(false);
        steps.layer.emplace_back(&layer);
    }
    return templ;
}

void BuildFirstTutorial(engine::Scene& scene) {
    engine::Node& root = OverlayCanvas(scene, TutorialNodeName);
    auto& tutorial = root.AddComponent<Tutorial>();
    tutorial.canvas = &root;
    // Covers, in the order the steps name them: the top bar (always covered), the building (open
    // while the player turns it) and the tray (open while the player drags or scrolls).
    const float top = MainScene::TopBarHeight;
    const float tray = MainScene::TrayHeight;
    // A cover has either a fixed size or insets from the canvas edges. Insets of zero mean that
    // the size given to Place stands.
    struct Cover {
        const char* name;
        engine::Vec2 anchorMin, anchorMax, pivot;
        engine::Vec2 size;
        float offsetBottom, offsetTop;
    };
    for (const Cover& cover : {Cover{"TopCover", {0, 1}, {1, 1}, {0.5f, 1}, {0, top}, 0, 0},
                               Cover{"BuildingCover", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, tray, top},
                               Cover{"TrayCover", {0, 0}, {1, 0}, {0.5f, 0}, {0, tray}, 0, 0}}) {
        engine::Node& node = root.CreateChild(cover.name);
        engine::RectTransform& rect = Place(node, cover.anchorMin, cover.anchorMax, cover.pivot, {0, 0}, cover.size);
        // Only the building cover gets insets. The other two are strips along an edge, and insets
        // would overwrite the height they were just given.
        if (cover.offsetBottom != 0 || cover.offsetTop != 0)
            rect.SetInsets({.left = 0, .right = 0, .bottom = cover.offsetBottom, .top = cover.offsetTop});
        // A cover takes presses, and that is what keeps the player from the part beneath it while
        // it is active.
        Fill(node, CoverColour, true);
        node.SetActive(false);
        // The position in this list is how a step finds its cover, so a new cover belongs at the
        // end unless the steps change too.
        tutorial.mask.emplace_back(&node);
    }
    // The hand: a fingertip that shows the gesture of each step.
    engine::Node& hand = root.CreateChild("Hand");
    // Anchored to the canvas's bottom left corner with a centred pivot, so the hand's anchored
    // position is the point its centre shows, measured from that corner.
    Place(hand, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {HandSize, HandSize});
    Fill(hand, HandColour, false, "round");
    engine::Node& tip = hand.CreateChild("Fingertip");
    // The fingertip is 54 units wide in a hand of 120 and is a child of it, so moving the hand
    // moves both.
    Place(tip, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {HandSize * 0.45f, HandSize * 0.45f});
    Fill(tip, FingertipColour, false, "round");
    hand.SetActive(false);
    tutorial.hand = &hand;
    tutorial.tutorial2 = &BuildZoomTutorial(scene);
}

}  // namespace game
