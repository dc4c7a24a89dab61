/*
 * Builds the interface pieces that the scenes repeat, by adding child nodes and components to a
 * node the caller passes in. Rect, Panel and Label forward to the panels kit and the larger pieces
 * are put together from them, so a change in the kit reaches these too. The functions keep no
 * state of their own: each hands its work straight to the nodes it was given or has created.
 */
#include "game/scenes/SceneParts.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/MenuNotice.h"
#include "game/services/PanelKit.h"

namespace game::scene_parts {

// The plain pieces are the service panels' own; the scenes name them their way.
engine::RectTransform& Rect(engine::Node& node, engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Vec2 pivot,
                            engine::Vec2 position, engine::Vec2 size) {
    return panels::Place(node, anchorMin, anchorMax, pivot, position, size);
}

engine::RectTransform& Fill(engine::Node& node, float margin) {
    // With the anchors on the parent's corners, the size is added to the parent's own. A margin of
    // 20 gives -40 on each axis, which takes 20 off every side.
    return Rect(node, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * margin, -2 * margin});
}

engine::Image& Panel(engine::Node& node, engine::Color colour, bool raycastTarget, std::string_view sprite) {
    return panels::Panel(node, colour, raycastTarget, sprite);
}

engine::Text& Label(engine::Node& node, const std::string& text, float fontSize, engine::TextAlignment alignment,
                    engine::Color colour) {
    return panels::Label(node, text, fontSize, alignment, colour);
}

engine::Node& Icon(engine::Node& parent, std::string_view sprite, float size, engine::Color colour) {
    engine::Node& icon = parent.CreateChild("Icon");
    Rect(icon, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size, size});
    Panel(icon, colour, false, sprite);
    return icon;
}

engine::Button& CaptionButton(engine::Node& node, const std::string& caption, engine::Color face, engine::Color ink,
                              float fontSize) {
    Panel(node, face, true, "button");
    engine::Node& label = node.CreateChild("Label");
    Fill(label);
    Label(label, caption, fontSize, engine::TextAlignment::MiddleCenter, ink);
    return node.AddComponent<engine::Button>();
}

void BuildNotice(engine::Node& root, float bottom) {
    engine::Node& pill = root.CreateChild("NoticeBacking");
    Rect(pill, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, bottom}, {900, 100});
    Panel(pill, Ink, false, "button");
    engine::Node& line = root.CreateChild("Notice");
    // The text line is 860 wide on a pill of 900, so the text keeps 20 units clear of each end.
    Rect(line, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, bottom}, {860, 100});
    auto& notice = line.AddComponent<MenuNotice>();
    notice.label = &Label(line, "", 42, engine::TextAlignment::MiddleCenter, White);
    // The pill is a sibling of the text line, not its child, so MenuNotice needs its own pointer
    // to it.
    notice.backing = &pill;
}

engine::Canvas& PortraitCanvas(engine::Scene& scene, const std::string& name) {
    engine::Node& canvasNode = scene.CreateNode(name);
    auto& canvas = canvasNode.AddComponent<engine::Canvas>();
    auto& scaler = canvasNode.AddComponent<engine::CanvasScaler>();
    scaler.mode = engine::CanvasScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {ReferenceWidth, ReferenceHeight};
    scaler.matchWidthOrHeight = 0;
    return canvas;
}

}  // namespace game::scene_parts
