#pragma once
// PanelKit: the few building blocks the service panels (the store's confirm sheet, the house
// advertisement, the banner strip) are made of, in the level interface's look: an overlay canvas of
// their own above every scene, rectangles, plain panels, labels and buttons.

#include "engine/core/Math.h"

#include "engine/core/Handle.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class Camera;
class Image;
class Node;
class RectTransform;
class Text;
enum class TextAlignment : int;
}  // namespace engine

namespace game::panels {

inline constexpr float ReferenceWidth = 1080.0f;
inline constexpr float ReferenceHeight = 1920.0f;

inline const engine::Color Ink{0.145f, 0.196f, 0.290f, 1.0f};   // #25324A
inline const engine::Color Coral{1.0f, 0.478f, 0.349f, 1.0f};   // #FF7A59
inline const engine::Color Teal{0.169f, 0.702f, 0.639f, 1.0f};  // #2BB3A3
inline const engine::Color Paper{1.0f, 1.0f, 1.0f, 1.0f};
inline const engine::Color Mist{0.93f, 0.945f, 0.96f, 1.0f};
inline const engine::Color Veil{0.0f, 0.0f, 0.0f, 0.55f};
inline const engine::Color Night{0.09f, 0.12f, 0.2f, 1.0f};

/// A root node kept across scene loads with an overlay canvas drawn above the level's, scaled
/// from the reference size like the level interface.
engine::Node& OverlayRoot(const std::string& name, int sortingOrder);
engine::RectTransform& Place(engine::Node& node, engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Vec2 pivot,
                             engine::Vec2 position, engine::Vec2 size);
/// A node filling its parent.
engine::RectTransform& Fill(engine::Node& node);
engine::Image& Panel(engine::Node& node, engine::Color colour, bool blocksPresses, std::string_view sprite = {});
engine::Text& Label(engine::Node& node, const std::string& text, float fontSize, engine::TextAlignment alignment,
                    engine::Color colour);
/// A rounded button named `name` with a centred label.
engine::Button& LabelButton(engine::Node& parent, const std::string& name, const std::string& text, engine::Color face,
                            engine::Color ink);

/// Turns off the game's cameras (all, or all but the main one) so that a panel above the level
/// is not drawn over by cameras that draw after the interface; gives back the ones it turned off.
std::vector<engine::Handle<engine::Camera>> CoverCameras(bool keepMain);
void UncoverCameras(std::vector<engine::Handle<engine::Camera>>& covered);

}  // namespace game::panels
