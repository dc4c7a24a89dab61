/*
 * Builds interface nodes for service panels by adding and configuring engine components, and
 * returns references to what it made. A caller starts with an overlay root, adds child nodes,
 * positions them with Place or Fill and gives them images, labels or buttons. Two further
 * functions form a pair around a panel's lifetime: CoverCameras turns cameras off and returns the
 * list that UncoverCameras needs to turn them on again.
 */
#include "game/services/PanelKit.h"

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game::panels {

namespace {
constexpr float ButtonLabelSize = 54.0f;
}

engine::Node& OverlayRoot(const std::string& name, int sortingOrder) {
    engine::Node& root = engine::Node::Create(name);
    // The root outlives scene changes, so a scene load does not remove the panel; whoever made it
    // has to take it down.
    engine::SceneManager::KeepAcrossLoads(root);
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.renderMode = engine::CanvasRenderMode::ScreenOverlay;
    canvas.sortingOrder = sortingOrder;
    auto& scaler = root.AddComponent<engine::CanvasScaler>();
    scaler.mode = engine::CanvasScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {ReferenceWidth, ReferenceHeight};
    scaler.matchWidthOrHeight = 0;
    return root;
}

engine::RectTransform& Place(engine::Node& node, engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Vec2 pivot,
                             engine::Vec2 position, engine::Vec2 size) {
    engine::RectTransform& rect = engine::RectTransform::Of(node);
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

// Anchors at the parent's opposite corners with no extra size or offset give exactly the parent's
// rectangle, so the node follows the parent when it is resized.
engine::RectTransform& Fill(engine::Node& node) { return Place(node, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}); }

engine::Image& Panel(engine::Node& node, engine::Color colour, bool blocksPresses, std::string_view sprite) {
    auto& image = node.AddComponent<engine::Image>();
    image.color = colour;
    image.raycastTarget = blocksPresses;
    image.sprite = std::string(sprite);
    return image;
}

engine::Text& Label(engine::Node& node, const std::string& text, float fontSize, engine::TextAlignment alignment,
                    engine::Color colour) {
    auto& label = node.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.alignment = alignment;
    label.color = colour;
    // Text does not catch presses, so a label lying over a button leaves the press to the button's
    // face.
    label.raycastTarget = false;
    return label;
}

engine::Button& LabelButton(engine::Node& parent, const std::string& name, const std::string& text, engine::Color face,
                            engine::Color ink) {
    engine::Node& node = parent.CreateChild(name);
    // The face must catch presses, since the label on top of it does not.
    Panel(node, face, true, "button");
    engine::Node& label = node.CreateChild("Label");
    Fill(label);
    Label(label, text, ButtonLabelSize, engine::TextAlignment::MiddleCenter, ink);
    return node.AddComponent<engine::Button>();
}

// Works in two passes: it first collects the enabled cameras, then disables them, so no camera
// changes state while the components are being visited. A camera that was already off is not
// listed and therefore stays off after UncoverCameras.
std::vector<engine::Handle<engine::Camera>> CoverCameras(bool keepMain) {
    std::vector<engine::Handle<engine::Camera>> covered;
    // A null main excludes nothing, so with keepMain false, or with no main camera, the enabled
    // cameras found are all covered.
    const engine::Camera* main = keepMain ? engine::Camera::main() : nullptr;
    engine::SceneManager::system().VisitActiveComponents([&covered, main](engine::Component& component) {
        if (auto* camera = dynamic_cast<engine::Camera*>(&component); camera && camera != main && camera->enabled())
            covered.emplace_back(camera);
        return false;
    });
    for (const engine::Handle<engine::Camera>& camera : covered) camera->SetEnabled(false);
    return covered;
}

// A camera destroyed while covered yields null from its handle and is skipped. Emptying the list
// makes a second call with it do nothing.
void UncoverCameras(std::vector<engine::Handle<engine::Camera>>& covered) {
    for (const engine::Handle<engine::Camera>& camera : covered)
        if (engine::Camera* view = camera.Get()) view->SetEnabled(true);
    covered.clear();
}

}  // namespace game::panels
