#pragma once
// Small builders shared by the menu and start-up scenes: rectangles, coloured panels, labels,
// buttons and the portrait canvas, in the look of the level interface (white cards, navy ink).

#include "engine/core/Math.h"
#include "engine/ui/Text.h"

#include <string>
#include <string_view>

namespace engine {
class Button;
class Canvas;
class Image;
class Node;
class RectTransform;
class Scene;
}  // namespace engine

namespace game::scene_parts {

inline constexpr float ReferenceWidth = 1080.0f;
inline constexpr float ReferenceHeight = 1920.0f;

inline const engine::Color Sky{0.851f, 0.922f, 0.969f, 1.0f};  // #D9EBF7
inline const engine::Color Card{1.0f, 1.0f, 1.0f, 1.0f};
inline const engine::Color Sheet{1.0f, 1.0f, 1.0f, 0.92f};
inline const engine::Color Ink{0.145f, 0.196f, 0.290f, 1.0f};   // #25324A
inline const engine::Color Coral{1.0f, 0.478f, 0.349f, 1.0f};   // #FF7A59
inline const engine::Color Teal{0.169f, 0.702f, 0.639f, 1.0f};  // #2BB3A3
inline const engine::Color Pale{0.93f, 0.945f, 0.96f, 1.0f};
inline const engine::Color Veil{0.655f, 0.690f, 0.745f, 0.6f};  // #A7B0BE
inline const engine::Color Muted{0.45f, 0.50f, 0.58f, 1.0f};
inline const engine::Color White{1.0f, 1.0f, 1.0f, 1.0f};
inline const engine::Color Clear{0.0f, 0.0f, 0.0f, 0.0f};

engine::RectTransform& Rect(engine::Node& node, engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Vec2 pivot,
                            engine::Vec2 position, engine::Vec2 size);
/// Fills the parent, inset by the margin on every side.
engine::RectTransform& Fill(engine::Node& node, float margin = 0);
engine::Image& Panel(engine::Node& node, engine::Color colour, bool raycastTarget = true, std::string_view sprite = {});
engine::Text& Label(engine::Node& node, const std::string& text, float fontSize, engine::TextAlignment alignment,
                    engine::Color colour = Ink);
/// A child icon centred in its parent; presses go through it.
engine::Node& Icon(engine::Node& parent, std::string_view sprite, float size, engine::Color colour);
/// A rounded button with a centred caption.
engine::Button& CaptionButton(engine::Node& node, const std::string& caption, engine::Color face, engine::Color ink,
                              float fontSize = 48);
/// The notice line near the bottom of the screen: a dark pill with white text, hidden until a
/// notice comes (MenuNotice).
void BuildNotice(engine::Node& root, float bottom);
/// A screen-space canvas scaled from the portrait reference size.
engine::Canvas& PortraitCanvas(engine::Scene& scene, const std::string& name = "Canvas");

}  // namespace game::scene_parts
