#include "game/scenes/SceneParts.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/MenuNotice.h"

namespace game::scene_parts {

engine::RectTransform& Rect(engine::Node& node, engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Vec2 pivot,
                            engine::Vec2 position, engine::Vec2 size) {
    engine::RectTransform& rect = engine::RectTransform::Of(node);
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

engine::RectTransform& Fill(engine::Node& node, float margin) {
    return Rect(node, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * margin, -2 * margin});
}

engine::Image& Panel(engine::Node& node, engine::Color colour, bool raycastTarget, std::string_view sprite) {
    auto& image = node.AddComponent<engine::Image>();
    image.color = colour;
    image.raycastTarget = raycastTarget;
    image.sprite = std::string(sprite);
    return image;
}

engine::Text& Label(engine::Node& node, const std::string& text, float fontSize, engine::TextAlignment alignment,
                    engine::Color colour) {
    auto& label = node.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.alignment = alignment;
    label.raycastTarget = false;
    label.color = colour;
    return label;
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
    Rect(line, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, bottom}, {860, 100});
    auto& notice = line.AddComponent<MenuNotice>();
    notice.label = &Label(line, "", 42, engine::TextAlignment::MiddleCenter, White);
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
