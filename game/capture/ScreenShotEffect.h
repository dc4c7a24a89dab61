#pragma once
// ScreenShotEffect: how the share screen presents a capture. The capture fills the screen and
// shrinks to a framed card over half a second while a white flash over it fades, then the screen's
// three buttons come up one after another.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <array>
#include <memory>

namespace engine {
class Image;
class Node;
class RawImage;
class Texture;
}  // namespace engine

namespace game {

class ScreenShotEffect : public engine::Component {
public:
    static constexpr float ShrinkSeconds = 0.5f;
    static constexpr float ShrunkScale = 0.55f;
    static constexpr float FlashSeconds = 0.5f;
    static constexpr float ButtonSeconds = 0.5f;
    static constexpr float ButtonGapSeconds = 0.25f;

    /// Shows the effect with the picture (nullptr: the picture shown before stays).
    void DoEffect(std::shared_ptr<engine::Texture> sprite);
    /// Hides the three buttons.
    void Back();

    // Scene configuration
    engine::Handle<engine::RawImage> image;  // shows the capture
    engine::Handle<engine::Image> mask;      // the flash over it
    std::array<engine::Handle<engine::Node>, 3> button;

private:
    void ShowButtons();
};

}  // namespace game
